#pragma once

#include "generation.h"
#include "queueenvironment.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <chrono>

namespace zov {

class models;
class notifier;
class queue;
class restAPIManager;
class settings;
class websocket;

/*
 * The company's call queues that the user may see. Each init loads them in one request and
 * replaces the registry's queue list as a whole, in the order the user stored; the feed's queue
 * events then update the queues in place. A one-second tick advances the waiting times and the
 * members' call times, and warns about callers waiting longer than a queue's service level, at
 * most every 30 s per queue. The manager also decides which queues the screens show, stores
 * the user's order and hidden flags, steps from one visible queue to the next, and picks a
 * caller up from the new-caller notice. It also keeps the follow-up notes typed for calls and
 * not saved yet, so that they outlive the screen they were typed in, until the session ends,
 * and a note the service refused, which waits there for its call like a typed one.
 */
class queues : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds longWaitNoticeSpacing{30};

    queues(restAPIManager &rest, models &registry, websocket &feed, settings &store,
           notifier &desktop, QObject *parent = nullptr);
    // The queues reach the manager's environment: they leave the lists with it.
    ~queues() override;

    // Filter of the registry's visible queues: a hidden queue shows only while the user
    // searches; otherwise a queue shows when one blank-separated word of the search is in its
    // name or number.
    bool queuesFilter(int row) const;
    // The first queue whose omni-channel group is that one; null when none.
    QSharedPointer<zov::queue> findWithOmnigroupId(const QString &omnigroupId) const;
    // Stores the order of the registry's queues as the user's queue order.
    void initNewQueuesOrder();
    // What each queue is handed (tests replace the clock).
    queueEnvironment &environment() { return m_environment; }
    QTimer &tickTimer() { return m_tick; }

    Q_INVOKABLE QString nextQueueId(const QString &id) const;
    Q_INVOKABLE QString prevQueueId(const QString &id) const;

    // The most notes kept unsaved at once; beyond it the one left alone longest goes.
    static constexpr int noteDraftLimit = 100;
    // Keeps `note` as the unsaved follow-up note of the call with id `callId`; nothing from the
    // session's end (stop) to the next start (init), so that none waits for the next user.
    Q_INVOKABLE void keepNoteDraft(const QString &callId, const QString &note);
    // The call's unsaved note; null (undefined in QML) when none waits.
    Q_INVOKABLE QVariant noteDraft(const QString &callId) const;
    // The note was saved, or is the call's saved one again: nothing waits for the call.
    Q_INVOKABLE void dropNoteDraft(const QString &callId);

public slots:
    // The service refused the follow-up of the call `callId`: `note` becomes its draft unless
    // another was typed since, and the refusal is told on whatever screen is up. The rows'
    // refusals come here only in the session they were sent in.
    void handledRefused(const QString &callId, const QString &message, const QString &note);
    // (Re)loads the queues and (re)starts the tick; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way and the unsaved notes: the session has ended.
    void stop();
    void setAllQueuesIsHidden(bool yes);
    // Forgets the stored order and loads the queues again in the default order.
    void resetQueuesOrdering();
    // The one-second tick.
    void updateData();
    // The answer of a desktop notification: "queueCall" picks that caller up.
    void notificationAnswered(const QString &itemId, const QString &itemType,
                              const QJsonObject &data = {});
    // Replaces the queue list with the queues of a "/combifetch" reply.
    void parseQueues(const QJsonArray &array);

signals:
    void queueCreated(QSharedPointer<zov::queue> queue);
    // A "Queue" event brought web-chat sessions into the registry's list.
    void webchatSessionsMerged();
    // A call's follow-up was refused; `message` is for the user.
    void handledUpdateFailed(const QString &callId, const QString &message);

private:
    void queueEvent(const QJsonObject &event);
    void queueCdrHandledEvent(const QJsonObject &event);
    void queueCdrEvent(const QJsonObject &event);
    bool queueOrderLessThan(const QSharedPointer<zov::queue> &a,
                            const QSharedPointer<zov::queue> &b, const QJsonArray &order) const;
    void storeOrder();
    // Removes the callers whose queue is not one of `current`.
    void dropCallersOfOtherQueues(const QList<QSharedPointer<zov::queue>> &current);

    models &m_registry;
    settings &m_settings;
    queueEnvironment m_environment;
    QTimer m_tick;
    // When the long-wait notice was last shown, per queue id; kept across runs.
    QHash<QString, QDateTime> m_lastLongWaitNotice;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    // The unsaved notes by call id, and the ids from the one left alone longest; kept across
    // the runs of a session (every reconnection starts one).
    QHash<QString, QString> m_noteDrafts;
    QStringList m_noteDraftOrder;
    // Typing between the session's end and the next start keeps nothing.
    bool m_inSession = false;
    // A new one at each session end: a follow-up refused after it is not told, nor its note
    // kept.
    generation m_sessions;
};

} // namespace zov
