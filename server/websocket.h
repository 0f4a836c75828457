#pragma once

#include <QJsonObject>
#include <QNetworkProxy>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <chrono>

class websocketWorker;

namespace zov {

/*
 * The main-thread face of the event feed. It owns the feed thread and its websocketWorker, passes
 * commands to the worker as queued signals, re-emits the worker's event signals in the main
 * thread under the same names, publishes whether the feed is connected, and supervises the
 * connection: a heartbeat timer notices a silent feed (reconnecting after three silent periods)
 * and a reconnect timer retries after errors and disconnections.
 */
class websocket : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    explicit websocket(QObject *parent = nullptr);
    // Ends the feed thread (if the application has not already) and frees the worker.
    ~websocket() override;

    bool connected() const { return m_connected; }

    // 40 s and 10 s by default; tests shorten them.
    void setHeartbeatInterval(std::chrono::milliseconds interval);
    void setReconnectInterval(std::chrono::milliseconds interval);
    bool heartbeatActive() const { return m_heartbeatTimer.isActive(); }
    bool reconnectActive() const { return m_reconnectTimer.isActive(); }
    bool isThreadRunning() const { return m_thread.isRunning(); }

public slots:
    void initialize() { emit sigInitialize(); }
    void initConnection();
    void closeConnection();
    void setAccessToken(const QString &value);
    void setProxy(const QNetworkProxy &proxy) { emit sigSetProxy(proxy); }
    // Overrides the feed origin (a setting); ignored unless wss, or ws on loopback.
    void setFeedUrl(const QUrl &url);

signals:
    void sigInitialize();
    void sigInitConnection();
    void sigCloseConnection();
    void sigSetProxy(const QNetworkProxy &proxy);
    void sigSetAccessToken(const QString &value);
    void sigSetFeedUrl(const QUrl &url);
    void connectedChanged();
    void authorizationFailed();
    void authorizationSuccess();
    void unreadCountEvent(const QJsonObject &object);
    void queueEvent(const QJsonObject &object);
    void queueCdrEvent(const QJsonObject &object);
    void userUpdateEvent(const QJsonObject &object);
    void userStatusEvent(const QJsonObject &object);
    void userCallsEvent(const QJsonObject &object);
    void recordingEvent(const QJsonObject &object);
    void voicemailEvent(const QJsonObject &object);
    void cdrEvent(const QJsonObject &object);
    void chatMessageCreateEvent(const QJsonObject &object);
    void chatMessageUpdateEvent(const QJsonObject &object);
    void chatMessageRemoveEvent(const QJsonObject &object);
    void chatMemberRemoveEvent(const QJsonObject &object);
    void chatMemberAddEvent(const QJsonObject &object);
    void chatUpdateEvent(const QJsonObject &object);
    void chatWrittingStatusEvent(const QJsonObject &object);
    void transcriptionStarted(const QJsonObject &object);
    void transcriptionStopped(const QJsonObject &object);
    void transcriptionSegmentAdded(const QJsonObject &object);
    void transcriptionSummary(const QJsonObject &object);
    void webchatSessionCreatedEvent(const QJsonObject &object);
    void webchatSessionTerminatedEvent(const QJsonObject &object);
    void webchatSessionParticipantStateChangedEvent(const QJsonObject &object);
    void webchatMessageCreatedEvent(const QJsonObject &object);
    void webchatMessageUpdatedEvent(const QJsonObject &object);
    void webchatMessageDeletedEvent(const QJsonObject &object);
    void webchatMessageDeliveredEvent(const QJsonObject &object);
    void webchatChannelUpdatedEvent(const QJsonObject &object);
    void webchatErrorEvent(const QJsonObject &object);
    void userScheduleNextEvent(const QJsonObject &object);
    void userScheduleCreateEvent(const QJsonObject &object);
    void userScheduleRemoveEvent(const QJsonObject &object);
    void userScheduleUpdateEvent(const QJsonObject &object);
    void scheduleCreateTbr(const QJsonObject &object);
    void scheduleUpdateTbr(const QJsonObject &object);
    void scheduleDeleteTbr(const QJsonObject &object);
    void tbrScheduledQueue(const QJsonObject &object);
    void tbrScheduled(const QJsonObject &object);
    void userFieldCreateEvent(const QJsonObject &object);
    void userFieldUpdateEvent(const QJsonObject &object);
    void userFieldRemoveEvent(const QJsonObject &object);
    void contactFieldCreateEvent(const QJsonObject &object);
    void contactFieldUpdateEvent(const QJsonObject &object);
    void contactFieldRemoveEvent(const QJsonObject &object);
    void smsConfirmationEvent(const QJsonObject &object);
    void ticketUpdatedEvent(const QJsonObject &object);
    void ticketCreatedEvent(const QJsonObject &object);
    void callFlowControlCreateEvent(const QJsonObject &object);
    void callFlowControlUpdateEvent(const QJsonObject &object);
    void callFlowControlRemoveEvent(const QJsonObject &object);
    void queueCdrHandledEvent(const QJsonObject &object);
    void calleridNextCallEvent(const QJsonObject &object);

private slots:
    void setConnectionStatus(bool success);
    void resetHeartbeatCounter();
    void heartbeatTimeout();

private:
    void connectEvents();
    void stopSupervision();
    void scheduleReconnect();

    bool m_connected = false;
    QThread m_thread;
    websocketWorker *m_worker = nullptr;
    QTimer m_heartbeatTimer;
    QTimer m_reconnectTimer;
    int m_missedHeartbeats = 0;
    // The feed is wanted from initConnection until it is closed, its token is taken away or the
    // service refuses the token; only a wanted feed reconnects by itself.
    bool m_wanted = false;
};

} // namespace zov
