#pragma once

#include <QAbstractHttpServer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrlQuery>

// A stand-in for the Plantronics hub's local HTTP interface: answers under "/Spokes" as the hub
// does, hands out a session hash on attach, and serves the headset events queued by the test.
class standInHub : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct request
    {
        QString path; // without "/Spokes"
        QUrlQuery query;
    };

    explicit standInHub(const QString &sessionHash = QStringLiteral("hash-1"));

    // Listens on the loopback interface; port 0 picks a free one.
    quint16 listenOn(quint16 port = 0);

    // Headset events answered by the next headset-events poll, in one array.
    void queueHeadsetEvents(const QStringList &eventNames) { m_headsetEvents.enqueue(eventNames); }
    // Paths answered with HTTP 500.
    QStringList failingPaths;
    // The attach reply, by default a session hash.
    QJsonObject attachReply;

    QList<request> requests;
    // Requests whose path starts with prefix, e.g. "/CallServices/".
    QList<request> requestsUnder(const QString &prefix) const;
    // The call requests as "Operation id" (or "MuteCall true").
    QStringList callRequests() const;

signals:
    void requestReceived(const QString &path);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    QQueue<QStringList> m_headsetEvents;
};
