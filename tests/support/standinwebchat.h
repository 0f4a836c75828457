#pragma once

#include "standinexchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zov::test {

/*
 * The web chats of the stand-in exchange. It serves the omni-channel groups, the open sessions
 * with their message pages, the own user's web-chat history with its events, and answers the
 * agent's requests as the service does: a reserve assigns the session on the feed, a return to
 * the queue unassigns it, an end terminates it, a sent message comes back with its id (and, when
 * echoing, also on the feed), edits and deletions are told on the feed. It plays visitors too:
 * one arrives, types, writes and leaves. Tests drive it step by step; the demo for local trials
 * lets a visitor come and chat on a timer.
 */
class standInWebchat : public QObject
{
    Q_OBJECT

public:
    // `agentId`: the user whose requests the stand-in answers (the own user's base id).
    standInWebchat(standInExchange &exchange, const QString &agentId, QObject *parent = nullptr);

    // Forgets every session, message and history entry.
    void reset();
    // Groups as the service writes them ({"id", "name", "channels": {"webchatt": ...}}).
    void setGroups(const QJsonArray &groups) { m_groups = groups; }
    // Whether a reserve request assigns the session to the agent at once (else the test does).
    void setAssignOnReserve(bool assign) { m_assignOnReserve = assign; }
    // Whether a sent message is also pushed on the feed ("WebChatReceiveMessage").
    void setEcho(bool echo) { m_echo = echo; }
    // The finished sessions of the own user's history, newest first.
    void setHistory(const QJsonArray &sessions) { m_history = sessions; }
    // The recorded events of a finished session, newest first.
    void setHistoryEvents(const QString &sessionId, const QJsonArray &events)
    {
        m_historyEvents.insert(sessionId, events);
    }

    // A session object of a visitor, not yet announced; waiting unless an agent holds it.
    QJsonObject addSession(const QString &sessionId, const QString &groupId,
                           const QString &name, const QString &email = {},
                           const QString &agentId = u"0"_qs);
    // Adds messages to a session's store (as pages serve them), oldest first.
    void addStoredMessages(const QString &sessionId, int count, const QString &authorId = "0");
    // Forgets a session and its messages without telling anyone.
    void forget(const QString &sessionId);
    QJsonArray sessions() const { return m_sessions; }
    QJsonObject session(const QString &sessionId) const;

    // The visitor's side on the feed.
    void visitorArrives(const QString &sessionId, const QString &groupId, const QString &name,
                        const QString &email = {});
    QJsonObject visitorSays(const QString &sessionId, const QString &text);
    void visitorTypes(const QString &sessionId, bool typing);
    void visitorLeaves(const QString &sessionId);
    // An agent's participant state ("WebChatPartStatus") on the feed.
    void participantState(const QString &sessionId, int status, const QString &actor);
    void terminate(const QString &sessionId, const QString &cause);

    // A visitor arrives in the group, greets, and writes again every step.
    void runDemo(const QString &groupId, std::chrono::milliseconds step);

    static QJsonObject messageObject(const QString &sessionId, const QString &messageId,
                                     const QString &authorId, const QString &text);

private:
    int indexOf(const QString &sessionId) const;
    void storeMessage(const QJsonObject &message);
    cannedReply messagePage(const recordedRequest &request) const;
    cannedReply historyEventsPage(const recordedRequest &request) const;
    QString nextMessageId() { return QString::number(++m_lastMessageId); }
    void demoStep();

    standInExchange &m_exchange;
    QString m_agentId;
    QJsonArray m_groups;
    QJsonArray m_sessions;
    QHash<QString, QJsonArray> m_messages;
    QJsonArray m_history;
    QHash<QString, QJsonArray> m_historyEvents;
    int m_lastMessageId = 1000;
    bool m_echo = true;
    bool m_assignOnReserve = true;
    QTimer m_demo;
    QString m_demoGroup;
    int m_demoStep = 0;
};

} // namespace zov::test
