#pragma once

#include "standinexchange.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zov::test {

/*
 * The call queues of the stand-in exchange. It answers the queues request ("/combifetch" with
 * "browse_queues[]"; every other "/combifetch" keeps the company's own answer), the call-record
 * pages of "/queue/cdr" with their filters, the web-chat history, pick-ups and pauses, and it
 * plays callers arriving in and leaving a queue as "Queue" events of the feed, as the service
 * does. Tests drive it step by step; the demo for local trials lets callers come and go on a
 * timer.
 */
class standInQueues : public QObject
{
    Q_OBJECT

public:
    // `combifetch`: the company's answer to the other "/combifetch" requests.
    standInQueues(standInExchange &exchange, const QJsonObject &combifetch,
                  QObject *parent = nullptr);

    // Queue objects as the service writes them ("id", "name", "members", "callers", ...).
    void setQueues(const QJsonArray &queues) { m_queues = queues; }
    QJsonArray queues() const { return m_queues; }
    // The call records of all queues, newest first ("id", "ast_queue_id", "disposition",
    // "handled": {"status"}, ...).
    void setCallRecords(const QJsonArray &records) { m_records = records; }
    QJsonArray callRecords() const { return m_records; }
    // The finished web chats of the queues' web-chat channels, newest first, as "/webchat/history"
    // pages them (every channel asked for gets them all).
    void setChatRecords(const QJsonArray &records) { m_chatRecords = records; }
    // Follow-ups saved from the Handle Call form ("PATCH /queue/cdr/handled/<id>") stay on their
    // call under `userName`; the answer carries the follow-up back and "queue.cdr.handled" on the
    // feed tells every list that shows the call. Without it the route answers 404.
    void serveFollowUps(const QString &userName);

    // A caller joins the end of the queue, or leaves it; each pushes the queue's event.
    void callerArrives(const QString &queueId, const QString &callerId, const QString &number);
    void callerLeaves(const QString &queueId, const QString &callerId);
    // A member's pause changes; pushes the queue's event.
    void setPaused(const QString &queueId, const QString &memberId, bool paused);
    // A user joins the queue as its last member (named after `name`, "User <id>" without one),
    // or a member leaves it; each pushes the queue's event, as the service answers the member
    // requests.
    void memberJoins(const QString &queueId, const QString &userId, const QString &name = {});
    void memberLeaves(const QString &queueId, const QString &memberId);
    // The names the stand-in gives the users that join by request.
    void setUserNames(const QHash<QString, QString> &names) { m_userNames = names; }
    // {"queue": {...}, "members": [...], "callers": [...]} of that queue, pushed on the feed.
    void push(const QString &queueId);
    QJsonObject event(const QString &queueId) const;

    // Lets a caller arrive in the first queue every `step` and the longest waiting leave every
    // other step.
    void runDemo(std::chrono::milliseconds step);

    static QJsonObject member(const QString &queueId, const QString &id, const QString &userId,
                              const QString &name, int priority, bool paused = false);

private:
    int indexOf(const QString &queueId) const;
    QJsonObject queueObject(const QString &queueId) const;
    void replaceQueue(const QJsonObject &queue);
    cannedReply callRecordPage(const recordedRequest &request) const;
    cannedReply chatRecordPage(const recordedRequest &request) const;
    void demoStep();

    standInExchange &m_exchange;
    QJsonObject m_combifetch;
    QJsonArray m_queues;
    QJsonArray m_records;
    QJsonArray m_chatRecords;
    QHash<QString, QString> m_userNames;
    int m_nextMemberId = 1000;
    QTimer m_demo;
    int m_demoStep = 0;
};

} // namespace zov::test
