#pragma once

#include "generation.h"
#include "memorytrimmer.h"
#include "webchatenvironment.h"
#include "webchatsession.h"

#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <functional>

namespace zovPref {
class notifications;
}

namespace zov {

class models;
class notifier;
class omnigroup;
class omnigroups;
class queue;
class queues;
class restAPIManager;
class settings;
class webchatHistory;
class webchatMessage;
class websocket;

/*
 * The live web chats of the user's queues. Each init (after the login and every reconnection of
 * the feed) reloads the open sessions; the feed's web-chat events then create, assign, return,
 * end and remove sessions and add, change, delete and deliver their messages. The manager
 * decides which sessions are the user's (the reserved tabs) and which wait in the user's queues,
 * picks the next waiting one, counts the sessions with unread messages, tells the user of a new
 * waiting chat and of a visitor's message (with a reply field and a tone), sends a reply typed
 * into that notice, and pages the user's own web-chat history.
 *
 * It installs the web-chat items' environment while it lives.
 */
class webchatSessions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized WRITE setIsInitialized NOTIFY
                   isInitializedChanged)
    Q_PROPERTY(int allHistoryRowsCount READ allHistoryRowsCount WRITE setAllHistoryRowsCount NOTIFY
                   allHistoryRowsCountChanged)
    Q_PROPERTY(bool isLoadingHistory READ isLoadingHistory WRITE setIsLoadingHistory NOTIFY
                   isLoadingHistoryChanged)
    Q_PROPERTY(bool isDisplayingHistory READ isDisplayingHistory WRITE setIsDisplayingHistory
                   NOTIFY isDisplayingHistoryChanged)

public:
    static constexpr int historyPageSize = 25;
    static constexpr int notificationTimeout = 7000;

    webchatSessions(restAPIManager &rest, models &registry, websocket &feed, settings &store,
                    notifier &desktop, queues &queueManager, omnigroups &groups,
                    QObject *parent = nullptr);
    ~webchatSessions() override;

    bool isInitialized() const { return m_isInitialized; }
    void setIsInitialized(const bool &value);
    int allHistoryRowsCount() const { return m_allHistoryRowsCount; }
    void setAllHistoryRowsCount(int value);
    bool isLoadingHistory() const { return m_isLoadingHistory; }
    void setIsLoadingHistory(const bool &value);
    bool isDisplayingHistory() const { return m_isDisplayingHistory; }
    void setIsDisplayingHistory(const bool &value);

    // Plays the new-message tone (the file's local address); unset, nothing sounds.
    void setTonePlayer(std::function<void(const QString &source)> play)
    {
        m_playTone = std::move(play);
    }
    QString toneSource() const;
    // What the web-chat items are handed (tests replace the clock).
    webchatEnvironment &environment() { return m_environment; }
    // Hands the memory of closed sessions back to the system a moment after the last one
    // closed (tests and benchmarks set its interval).
    zov::memoryTrimmer &trimmer() { return m_trimmer; }

    // Builds a session from a session object and loads it; returns the listed session.
    QSharedPointer<zov::webchatSession> webchatSessionCreated(const QJsonObject &json);
    // Applies a participant state; returns the session, null for an unknown one.
    QSharedPointer<zov::webchatSession>
    webchatSessionParticipantStateChanged(const QJsonObject &json);
    // Appends a new session, or lets the listed one with the same id take its reading.
    QSharedPointer<zov::webchatSession> loadSession(const QSharedPointer<zov::webchatSession> &session);
    void unloadSession(const QSharedPointer<zov::webchatSession> &session);
    void updateLongestWaitingSession();
    void updateUnreadMessagesCount();
    void triggerNewQueueSessionNotification(const QSharedPointer<zov::webchatSession> &session);
    void triggerNewWebchatMessageNotification(const QSharedPointer<zov::webchatSession> &session,
                                              const QSharedPointer<zov::webchatMessage> &message);
    void loadHistoryItem(const QSharedPointer<zov::webchatHistory> &item);

    // Marks `session` as the selected one among the reserved sessions of `sessions`.
    static void selectSession(const zov::list &sessions,
                              const QSharedPointer<zov::webchatSession> &session);
    // Filters of the registry's views: reserved by the own user, and waiting in one of the
    // user's queues.
    static bool reservedSessionsFilter(models &registry, int row);
    static bool unreservedSessionsFilter(models &registry, int row);

    // Sessions with unread messages among the reserved tabs left and right of those in view.
    Q_INVOKABLE int unreadMessagesCountLeftOfSessionView(const QStringList &visibleSessionsIndexes) const;
    Q_INVOKABLE int
    unreadMessagesCountRightOfSessionView(const QStringList &visibleSessionsIndexes) const;

public slots:
    // Reloads the open sessions; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    void requestGetSession(int sessionId);
    // One page of the user's history; `forceLoadFromStart` asks for the newest page again.
    void getHistory(bool forceLoadFromStart);
    void getHistory() { getHistory(false); }
    // The user's answer to a desktop notification: a reply to a visitor's message.
    void notificationAnswered(const QString &itemId, const QString &itemType,
                              const QJsonObject &data);

signals:
    void isInitializedChanged();
    void allHistoryRowsCountChanged();
    void isLoadingHistoryChanged();
    void isDisplayingHistoryChanged();

private slots:
    void webchatSessionTerminated(const QJsonObject &json);
    void webchatMessageCreated(const QJsonObject &json);
    void webchatMessageUpdated(const QJsonObject &json);
    void webchatMessageDeleted(const QJsonObject &json);
    void webchatMessageDelivered(const QJsonObject &json);
    void webchatErrorReceived(const QJsonObject &json);
    void webchatChannelUpdated(const QJsonObject &json);
    void omnigroupCreated(const QSharedPointer<zov::omnigroup> &group);
    void queueCreated();

private:
    void webchatChannelsReceived(const QJsonDocument &reply);
    QSharedPointer<zov::webchatSession> session(const QString &id) const;
    // The session of a message event and the message it names, or nulls.
    std::pair<QSharedPointer<zov::webchatSession>, QSharedPointer<zov::webchatMessage>>
    storedMessage(const QSharedPointer<zov::webchatMessage> &message) const;
    bool isLookingAt(const QSharedPointer<zov::webchatSession> &session) const;
    // Whether the user's notification preference (a getter of theirs) lets a notice through.
    bool noticeWanted(bool (zovPref::notifications::*preference)() const) const;
    void warn(const QString &description, const QString &data) const;

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_store;
    notifier &m_desktop;
    queues &m_queues;
    webchatEnvironment m_environment;
    zov::memoryTrimmer m_trimmer;
    std::function<void(const QString &)> m_playTone;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    int m_allHistoryRowsCount = -1;
    bool m_isInitialized = false;
    bool m_isLoadingHistory = false;
    bool m_isDisplayingHistory = false;
};

} // namespace zov
