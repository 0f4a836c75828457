#include "abstractsdkprocess.h"

#include "peerowner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTcpSocket>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zov {

namespace {

// The request types in the order of the virtual call operations.
enum class request {
    activate,
    hold,
    unhold,
    incoming,
    outgoing,
    microphoneMute,
    microphoneUnmute,
    localAnswer,
    localHangup,
    localReject,
    remoteAnswer,
    remoteHangup,
    remoteReject,
    ping,
};

const QHash<QString, request> &requestTypes()
{
    static const QHash<QString, request> types{
        {QStringLiteral("callActivate"), request::activate},
        {QStringLiteral("callHold"), request::hold},
        {QStringLiteral("callUnhold"), request::unhold},
        {QStringLiteral("callIncoming"), request::incoming},
        {QStringLiteral("callOutgoing"), request::outgoing},
        {QStringLiteral("callMicrophoneMute"), request::microphoneMute},
        {QStringLiteral("callMicrophoneUnmute"), request::microphoneUnmute},
        {QStringLiteral("callLocalAnswer"), request::localAnswer},
        {QStringLiteral("callLocalHangup"), request::localHangup},
        {QStringLiteral("callLocalReject"), request::localReject},
        {QStringLiteral("callRemoteAnswer"), request::remoteAnswer},
        {QStringLiteral("callRemoteHangup"), request::remoteHangup},
        {QStringLiteral("callRemoteReject"), request::remoteReject},
        {QStringLiteral("ping"), request::ping},
    };
    return types;
}

// A whole number within 32 bits, else -1.
int callIdOf(const QJsonObject &message)
{
    const QJsonValue value = message.value(QLatin1String("callId"));
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    if (number < INT_MIN || number > INT_MAX || number != std::trunc(number))
        return -1;
    return static_cast<int>(number);
}

// The program's token for this helper, read from the environment once per process. Its bytes are
// wiped where they lie, in the block the process started with (which /proc/<pid>/environ shows),
// and the variable removed, so that no process the helper or a vendor library starts inherits it.
QByteArray clientToken()
{
    static const QByteArray token = [] {
        const char *const name = "ZOV_HELPER_TOKEN";
        char *value = std::getenv(name);
        if (!value)
            return QByteArray();
        const QByteArray taken(value);
        std::memset(value, 0, std::strlen(value));
        qunsetenv(name);
        return taken;
    }();
    return token;
}

} // namespace

abstractSdkProcess::abstractSdkProcess(int argc, char **argv, ushort port)
    : m_argc(argc)
    , m_application(QCoreApplication::instance() ? nullptr : new QCoreApplication(m_argc, argv))
    , m_server(std::make_unique<QTcpServer>())
    , m_port(port)
    , m_idleTimer(std::make_unique<QTimer>())
    , m_ownPeer(&peerOwnerOf)
    , m_token(clientToken())
{
    bool ok = false;
    const int idleMs = qEnvironmentVariableIntValue("ZOV_HELPER_IDLE_MS", &ok);
    m_idleTimer->setInterval(ok && idleMs > 0 ? std::chrono::milliseconds(idleMs)
                                              : defaultIdleInterval);
    connect(m_server.get(), &QTcpServer::newConnection, this, &abstractSdkProcess::clientConnect);
    connect(m_idleTimer.get(), &QTimer::timeout, this, &abstractSdkProcess::finishProcess);
    m_idleTimer->start();
}

abstractSdkProcess::~abstractSdkProcess()
{
    // The server closes its sockets as it goes, after the members they report to.
    const QList<QTcpSocket *> sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->disconnect(this);
}

int abstractSdkProcess::exec()
{
    if (!listen())
        return 1;
    if (m_token.isEmpty())
        qWarning("No client token in ZOV_HELPER_TOKEN: no connection will be served");
    return QCoreApplication::exec();
}

bool abstractSdkProcess::listen()
{
    // Loopback only: the main program is on the same machine, and nobody else may drive the
    // headsets or read their buttons.
    if (m_server->isListening())
        return true;
    if (!m_server->listen(QHostAddress::LocalHost, m_port)) {
        qWarning().noquote() << "Cannot listen on port" << m_port << ":" << m_server->errorString();
        return false;
    }
    return true;
}

ushort abstractSdkProcess::serverPort() const
{
    return m_server->serverPort();
}

QList<QTcpSocket *> abstractSdkProcess::connections() const
{
    return m_server->findChildren<QTcpSocket *>();
}

void abstractSdkProcess::setIdleInterval(std::chrono::milliseconds interval)
{
    m_idleTimer->setInterval(interval);
    if (m_idleTimer->isActive())
        m_idleTimer->start();
}

std::chrono::milliseconds abstractSdkProcess::idleInterval() const
{
    return m_idleTimer->intervalAsDuration();
}

void abstractSdkProcess::setPeerCheck(peerCheck ownPeer)
{
    m_ownPeer = std::move(ownPeer);
}

ushort abstractSdkProcess::portSetting(ushort defaultPort)
{
    bool ok = false;
    const uint port = qEnvironmentVariable("ZOV_HELPER_PORT").toUInt(&ok);
    return ok && port <= 0xffff ? static_cast<ushort>(port) : defaultPort;
}

QByteArray abstractSdkProcess::jsonToByteArray(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void abstractSdkProcess::resetConnectionTimer()
{
    m_idleTimer->stop();
    m_idleTimer->start();
}

void abstractSdkProcess::clientConnect()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Another user's process would receive the headset's buttons and could drive it; its
        // connection changes nothing here, neither the current client nor the vendor session.
        // Nor does one whose owner cannot be found, as when the process has no descriptor left
        // to read the tables with.
        const peerOwner owner = m_ownPeer(*socket);
        if (owner == peerOwner::other) {
            refuse(socket, m_refusalLogged,
                   QStringLiteral("Refused a connection on port %1 from another user's process "
                                  "(port %2)")
                       .arg(m_server->serverPort())
                       .arg(socket->peerPort()));
            continue;
        }
        if (owner != peerOwner::own) {
            refuse(socket, m_unknownOwnerLogged,
                   QStringLiteral("Dropped a connection on port %1 whose owner could not be "
                                  "found (port %2)")
                       .arg(m_server->serverPort())
                       .arg(socket->peerPort()));
            continue;
        }
        // Messages are small and written one by one: without this a button press can wait for
        // the acknowledgement of the previous write (Nagle's algorithm against delayed ACKs).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, &abstractSdkProcess::clientReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        // A connection that never greets would hold its descriptor for good: enough of them and
        // the program's own connection can no longer be accepted.
        QTimer::singleShot(m_greetingTimeout, socket, [this, socket] {
            const auto state = m_connections.constFind(socket);
            if (state != m_connections.constEnd() && !state->proven)
                refuseUnproven(socket);
        });
    }
}

void abstractSdkProcess::refuse(QTcpSocket *socket, bool &logged, const QString &text)
{
    // Once: a process that keeps connecting must not fill the log.
    if (!logged) {
        logged = true;
        qWarning().noquote() << text;
        sendLog(text);
    }
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void abstractSdkProcess::refuseUnproven(QTcpSocket *socket)
{
    refuse(socket, m_unprovenLogged,
           QStringLiteral("Dropped a connection on port %1 that did not prove to be the program "
                          "(port %2)")
               .arg(m_server->serverPort())
               .arg(socket->peerPort()));
}

void abstractSdkProcess::clientReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    const auto state = m_connections.find(socket);
    if (state == m_connections.end())
        return;
    const QByteArray bytes = socket->readAll();
    QList<QJsonObject> messages;
    if (!state->proven) {
        if (!takeGreeting(socket, *state, messages, bytes))
            return;
    } else {
        messages = state->stream.append(bytes);
    }
    resetConnectionTimer();
    for (const QJsonObject &message : std::as_const(messages)) {
        // The connection may go away while a request is handled (nested event loops).
        if (!m_connections.contains(socket))
            return;
        m_requester = socket;
        dispatch(message);
        m_requester = nullptr;
    }
}

bool abstractSdkProcess::takeGreeting(QTcpSocket *socket, connection &state,
                                      QList<QJsonObject> &messages, const QByteArray &bytes)
{
    // The program's greeting is small; a browser's request starts with its method.
    constexpr qsizetype greetingLimit = 4096;
    const auto unproven = [&] {
        refuseUnproven(socket);
        return false;
    };
    if (bytes.isEmpty())
        return false;
    if (state.stream.pending() == 0 && !bytes.startsWith('{'))
        return unproven();
    messages = state.stream.append(bytes);
    if (messages.isEmpty())
        return state.stream.pending() > greetingLimit ? unproven() : false;
    if (!isGreeting(messages.takeFirst()))
        return unproven();
    state.proven = true;
    // An earlier connection stays served; messages of the helper's own now go here.
    m_client = socket;
    initProcess();
    return m_connections.contains(socket);
}

bool abstractSdkProcess::isGreeting(const QJsonObject &message) const
{
    if (message.value(QLatin1String("type")).toString() != QLatin1String("hello"))
        return false;
    const QByteArray token = message.value(QLatin1String("token")).toString().toUtf8();
    // Compared in full whatever differs first, so the time taken tells nothing of the token.
    if (m_token.isEmpty() || token.size() != m_token.size())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        difference |= char(token[i] ^ m_token[i]);
    return difference == 0;
}

void abstractSdkProcess::dispatch(const QJsonObject &message)
{
    if (!message.contains(QLatin1String("type")))
        return;
    const QString type = message.value(QLatin1String("type")).toString();
    const auto found = requestTypes().constFind(type);
    if (found == requestTypes().constEnd()) {
        sendError(QStringLiteral("Unsupported request type: ") + type);
        return;
    }
    const int callId = callIdOf(message);
    switch (*found) {
    case request::activate:
        setCallActivate(callId);
        break;
    case request::hold:
        setCallHold(callId);
        break;
    case request::unhold:
        setCallUnhold(callId);
        break;
    case request::incoming:
        setCallIncoming(callId);
        break;
    case request::outgoing:
        setCallOutgoing(callId);
        break;
    case request::microphoneMute:
        setCallMicrophoneMute(callId);
        break;
    case request::microphoneUnmute:
        setCallMicrophoneUnmute(callId);
        break;
    case request::localAnswer:
        setCallLocalAnswer(callId);
        break;
    case request::localHangup:
        setCallLocalHangup(callId);
        break;
    case request::localReject:
        setCallLocalReject(callId);
        break;
    case request::remoteAnswer:
        setCallRemoteAnswer(callId);
        break;
    case request::remoteHangup:
        setCallRemoteHangup(callId);
        break;
    case request::remoteReject:
        setCallRemoteReject(callId);
        break;
    case request::ping:
        sendPong();
        break;
    }
}

void abstractSdkProcess::finishProcess()
{
    qDebug() << "No client connected. Finishing process";
    stopProcess();
}

void abstractSdkProcess::write(const QJsonObject &message)
{
    QTcpSocket *socket = m_requester ? m_requester.data() : m_client.data();
    if (!socket)
        return;
    socket->write(jsonToByteArray(message));
    socket->flush();
}

namespace {

QJsonObject callMessage(const char *type, int callId)
{
    return {{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("callId"), callId}};
}

QJsonObject textMessage(const char *type, const char *key, const QString &text)
{
    return {{QStringLiteral("type"), QLatin1String(type)}, {QLatin1String(key), text}};
}

} // namespace

void abstractSdkProcess::sendCallHold(int callId)
{
    write(callMessage("callHold", callId));
}
void abstractSdkProcess::sendCallUnhold(int callId)
{
    write(callMessage("callUnhold", callId));
}
void abstractSdkProcess::sendCallDisconnected(int callId)
{
    write(callMessage("callDisconnected", callId));
}
void abstractSdkProcess::sendCallAccepted(int callId)
{
    write(callMessage("callAccepted", callId));
}
void abstractSdkProcess::sendCallRejected(int callId)
{
    write(callMessage("callRejected", callId));
}
void abstractSdkProcess::sendCallMuted(int callId)
{
    write(callMessage("callMuted", callId));
}
void abstractSdkProcess::sendCallUnmuted(int callId)
{
    write(callMessage("callUnmuted", callId));
}
void abstractSdkProcess::sendCallOriginated(const QString &number)
{
    write(textMessage("callOriginated", "number", number));
}
void abstractSdkProcess::sendLog(const QString &text)
{
    write(textMessage("log", "text", text));
}
void abstractSdkProcess::sendError(const QString &text)
{
    write(textMessage("error", "text", text));
}
void abstractSdkProcess::sendPong()
{
    write({{QStringLiteral("type"), QStringLiteral("pong")}});
}
void abstractSdkProcess::sendHeadsetConnected(const QString &name)
{
    write(textMessage("headsetConnected", "name", name));
}
void abstractSdkProcess::sendHeadsetRemoved(const QString &name)
{
    write(textMessage("headsetRemoved", "name", name));
}
void abstractSdkProcess::sendHeadsetAvailable(const QString &name)
{
    write(textMessage("headsetAvailable", "name", name));
}

} // namespace zov
