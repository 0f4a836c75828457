#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "jsonobjectstream.h"
#include "peerowner.h"

class QCoreApplication;
class QTcpSocket;

namespace zov {

// The server side of the headset helper protocol that every helper program derives from: it
// listens on the loopback interface only, turns each request of the main program into one of the
// virtual call operations, answers pings and writes the helper's messages back. It serves only
// processes of its own user: on a shared machine anyone may connect to a loopback port.
//
// The user's own browser may connect too, for any web page (a text/plain POST needs no
// preflight), so a connection counts only once it proves that it is the program: its first
// message must be the greeting {"token":...,"type":"hello"} with the token that the program put
// in this helper's environment ("ZOV_HELPER_TOKEN") when it started it. The token is read once
// and taken out of the environment, so that nothing the helper starts inherits it. A connection
// whose first bytes are not a message (an HTTP request line), whose first message is anything
// else, or that has not greeted within the greeting time-out is closed unread; until the greeting
// it is not the current client and its data does not keep the helper alive.
//
// Compact JSON objects travel back to back over TCP. Replies (pong, errors, and whatever a
// request's operation writes) go to the connection that sent the request; messages the helper
// starts on its own (headset buttons, devices) go to the connection accepted last. The helper ends
// itself once nothing has been received for the idle interval (30 s).
class abstractSdkProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultIdleInterval{30000};
    static constexpr std::chrono::milliseconds defaultGreetingTimeout{5000};
    // Who runs the far end of an accepted connection.
    using peerCheck = std::function<peerOwner(const QTcpSocket &)>;

    // Builds the program's application object unless one exists already (as in tests), and takes
    // the client's token from the environment (the first helper object of a process takes it;
    // later ones share it). The idle interval may be shortened by the environment variable
    // "ZOV_HELPER_IDLE_MS" (tests).
    abstractSdkProcess(int argc, char **argv, ushort port);
    ~abstractSdkProcess() override;

    // Listens on the port and runs the event loop; 1 when the port is taken, else the loop's code.
    int exec();

    // Listens without running the event loop; false when the port is taken.
    bool listen();
    // The port actually listened on (port 0 asks the system for a free one).
    ushort serverPort() const;

    // The open client connections, the current one among them, and those not yet proven.
    QList<QTcpSocket *> connections() const;

    void setIdleInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds idleInterval() const;

    // How long a new connection may take to greet before it is dropped.
    void setGreetingTimeout(std::chrono::milliseconds timeout) { m_greetingTimeout = timeout; }

    // Replaces the check of each connection's owner (default: zov::peerOwnerOf).
    void setPeerCheck(peerCheck ownPeer);

    // The port given in the environment variable "ZOV_HELPER_PORT", else defaultPort; lets the
    // tests run helpers side by side on ports of their own.
    static ushort portSetting(ushort defaultPort);

    static QByteArray jsonToByteArray(const QJsonObject &object);

public slots:
    void sendCallHold(int callId);
    void sendCallUnhold(int callId);
    void sendCallDisconnected(int callId);
    void sendCallAccepted(int callId);
    void sendCallRejected(int callId);
    void sendCallMuted(int callId);
    void sendCallUnmuted(int callId);
    void sendCallOriginated(const QString &number);
    void sendLog(const QString &text);
    void sendError(const QString &text);
    void sendPong();
    void sendHeadsetConnected(const QString &name);
    void sendHeadsetRemoved(const QString &name);
    void sendHeadsetAvailable(const QString &name);

protected:
    virtual void setCallActivate(int callId) = 0;
    virtual void setCallHold(int callId) = 0;
    virtual void setCallUnhold(int callId) = 0;
    virtual void setCallIncoming(int callId) = 0;
    virtual void setCallOutgoing(int callId) = 0;
    virtual void setCallMicrophoneMute(int callId) = 0;
    virtual void setCallMicrophoneUnmute(int callId) = 0;
    virtual void setCallLocalAnswer(int callId) = 0;
    virtual void setCallLocalHangup(int callId) = 0;
    virtual void setCallLocalReject(int callId) = 0;
    virtual void setCallRemoteAnswer(int callId) = 0;
    virtual void setCallRemoteHangup(int callId) = 0;
    virtual void setCallRemoteReject(int callId) = 0;
    // On every accepted connection: starts, restarts or keeps the vendor side.
    virtual void initProcess() = 0;
    // After the idle interval without data: releases the vendor side and quits the event loop.
    virtual void stopProcess() = 0;

    void resetConnectionTimer();

private slots:
    void clientReadyRead();
    void clientConnect();
    void finishProcess();

private:
    struct connection
    {
        jsonObjectStream stream;
        bool proven = false; // its greeting carried the token
    };

    // Reads a connection's first message; true once it has proven itself (and is the current
    // client), false while the greeting is incomplete or after the connection was dropped.
    bool takeGreeting(QTcpSocket *socket, connection &state, QList<QJsonObject> &messages,
                      const QByteArray &bytes);
    bool isGreeting(const QJsonObject &message) const;
    void dispatch(const QJsonObject &message);
    void write(const QJsonObject &message);
    // Closes a connection unread: another user's process, one whose owner cannot be found, or one
    // that did not prove itself. The first of each kind is logged.
    void refuse(QTcpSocket *socket, bool &logged, const QString &text);
    void refuseUnproven(QTcpSocket *socket);

    int m_argc; // QCoreApplication keeps a reference to it
    std::unique_ptr<QCoreApplication> m_application;
    std::unique_ptr<QTcpServer> m_server;
    ushort m_port;
    QPointer<QTcpSocket> m_client;
    std::unique_ptr<QTimer> m_idleTimer;
    // The connection whose request is being handled: replies go back to it.
    QPointer<QTcpSocket> m_requester;
    QHash<QTcpSocket *, connection> m_connections;
    peerCheck m_ownPeer;
    QByteArray m_token;
    std::chrono::milliseconds m_greetingTimeout = defaultGreetingTimeout;
    bool m_refusalLogged = false;
    bool m_unknownOwnerLogged = false;
    bool m_unprovenLogged = false;
};

} // namespace zov
