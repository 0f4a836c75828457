#pragma once

#include <QAbstractSocket>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

class QWebSocket;

/*
 * Owns the event-feed socket in the feed thread: opens the feed address with the access token,
 * authenticates when the server opens the session ("o"), unpacks event frames ("a[...]") into one
 * signal per known event, and reports close frames ("c[...]"), state changes and every sign of
 * life. zov::websocket drives it through queued connections only; it never reconnects by itself.
 */
class websocketWorker : public QObject
{
    Q_OBJECT

public:
    using eventSignal = void (websocketWorker::*)(const QJsonObject &);
    struct eventRoute
    {
        QString name; // as the service sends it
        eventSignal signal;
    };
    // The events the program consumes; any other name is ignored.
    static const QList<eventRoute> &eventTable();

    explicit websocketWorker(QObject *parent = nullptr);

    void authenticate();
    // A message above this size ends the connection while it arrives, before it fills memory.
    void setMaxFrameSize(qsizetype bytes);
    QUrl feedUrl() const { return m_feedUrl; }

public slots:
    void initialize();
    void initConnection();
    void closeConnection();
    void setAccessToken(const QString &value) { m_accessToken = value; }
    void setProxy(const QNetworkProxy &proxy);
    // Origin the connection address is built on, e.g. "wss://feed.example:443".
    void setFeedUrl(const QUrl &url) { m_feedUrl = url; }
    void shutdown();

signals:
    void finished();
    void socketError(QAbstractSocket::SocketError error);
    void connectedChanged(bool success);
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
    void heartbeat();
    void socketDisconnected();

private slots:
    void textMessageReceived(const QString &data);

private:
    QUrl connectionUrl() const;
    void closeSocket();
    void applyMaxFrameSize();
    void readEvents(QStringView frame);
    void readClose(QStringView frame);
    void dropFrame(const QString &reason, qsizetype size);

    QString m_accessToken;
    QWebSocket *m_socket = nullptr;
    QUrl m_feedUrl;
    qsizetype m_maxFrameSize = 16 * 1024 * 1024;
};
