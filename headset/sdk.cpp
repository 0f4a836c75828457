#include "sdk.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>
#include <QtEndian>

#include <optional>

#include <unistd.h>

sdk::sdk(HeadsetType type, ushort port, const QString &applicationDir)
    : sdk(type, port, applicationDir, timing{}, {})
{}

sdk::sdk(HeadsetType type, ushort port, const QString &applicationDir, const timing &times,
         peerCheck ownPeer)
    : m_type(type)
    , m_port(port)
    , m_timing(times)
    , m_ownPeer(ownPeer ? std::move(ownPeer) : peerCheck(&sdk::peerIsOwnUser))
{
    m_process.setWorkingDirectory(applicationDir);
    m_process.setProgram(applicationDir + QLatin1Char('/') + headsetTypeToProcessFileName(type));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOV_HELPER_PORT"), QString::number(port));
    m_process.setProcessEnvironment(environment);
    // Nothing reads the helper's own output; a pipe left unread would stall it once full.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_pingTimer.setInterval(m_timing.pingInterval);

    connect(&m_process, &QProcess::started, this, [this] {
        emit log(QStringLiteral("Started headset process: ") + displayText());
        delayedSocketConnection(m_timing.connectDelay);
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError problem) {
        emit error(QStringLiteral("SDK process error: ") + m_process.errorString());
        // A crash is restarted from the closed connection instead.
        if (problem != QProcess::Crashed)
            delayedStartProcess(m_timing.restartDelay);
    });
    connect(&m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                emit log(QStringLiteral("SDK process finished: ") + displayText() +
                         QStringLiteral(" status: ") + QString::number(exitCode));
                // Code 1: the port was taken, as a rule by another instance of the helper.
                if (status == QProcess::NormalExit && exitCode == 1)
                    delayedSocketConnection(m_timing.restartDelay);
            });

    connect(&m_socket, &QTcpSocket::connected, this, &sdk::socketConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_pingTimer.stop();
        emit log(QStringLiteral("Disconnected from %1 SDK process: %2")
                     .arg(displayText(), m_socket.errorString()));
        // This side's own close leaves the error unknown and is not followed by a reconnection.
        if (m_socket.error() != QAbstractSocket::UnknownSocketError)
            delayedSocketConnection(m_timing.restartDelay);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        emit error(QStringLiteral("Headset %1 SDK connection error: %2")
                       .arg(displayText(), m_socket.errorString()));
        if (m_process.state() == QProcess::Running)
            delayedSocketConnection(m_timing.restartDelay);
        else
            delayedStartProcess(m_timing.restartDelay);
    });
    connect(&m_socket, &QTcpSocket::readyRead, this,
            [this] { emit socketReadyRead(m_socket.readAll()); });
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        if (!isConnected())
            return;
        m_socket.write(jsonToByteArray({{QStringLiteral("type"), QStringLiteral("ping")}}));
        m_socket.flush();
    });

    // From the event loop, so that whoever built the link hears what the start says.
    QTimer::singleShot(0, this, &sdk::startProcess);
}

sdk::~sdk()
{
    terminateHelper();
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForFinished(int(m_timing.terminateWait.count()));
}

void sdk::terminateHelper()
{
    if (m_ending)
        return;
    m_ending = true;
    m_process.disconnect(this);
    m_socket.disconnect(this);
    m_pingTimer.stop();
    m_socket.abort();
    if (m_process.state() != QProcess::NotRunning)
        m_process.terminate();
}

bool sdk::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool sdk::helperInstalled()
{
    const QFileInfo program(m_process.program());
    if (program.isFile() && program.isExecutable())
        return true;
    // Without its program the link stays idle: starting it again would only fail again.
    if (!m_missingReported) {
        m_missingReported = true;
        emit error(QStringLiteral("SDK process not installed: ") + m_process.program());
    }
    return false;
}

void sdk::startProcess()
{
    if (m_ending || !m_foreignHolderWait.hasExpired() ||
        m_process.state() != QProcess::NotRunning || !helperInstalled())
        return;
    m_process.start(QIODevice::ReadWrite);
}

void sdk::delayedStartProcess(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, &sdk::startProcess);
}

void sdk::delayedSocketConnection(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, &sdk::connectSocket);
}

void sdk::connectSocket()
{
    // A second attempt scheduled by another close event finds the first under way.
    if (m_ending || !m_foreignHolderWait.hasExpired() ||
        m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port, QIODevice::ReadWrite);
    emit log(QStringLiteral("Headset %1 SDK process started Connecting to port: %2")
                 .arg(displayText(), QString::number(m_port)));
}

void sdk::socketConnected()
{
    if (!m_ownPeer(m_socket)) {
        // Anyone may listen on a local port: what holds it now could take the call events
        // and press buttons. Neither talk to it nor listen to it.
        emit error(QStringLiteral("Headset %1 SDK port %2 is held by another user's process")
                       .arg(displayText(), QString::number(m_port)));
        // Until the delay is over nothing starts or connects, however the events fall.
        m_foreignHolderWait.setRemainingTime(m_timing.foreignHolderDelay);
        m_socket.abort();
        QTimer::singleShot(m_timing.foreignHolderDelay, this, [this] {
            m_foreignHolderWait = QDeadlineTimer();
            startProcess();
        });
        return;
    }
    // Small messages one at a time: a button press must not wait for a delayed acknowledgement.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_stream = {};
    emit log(QStringLiteral("Connected to %1 SDK process").arg(displayText()));
    m_pingTimer.start();
}

void sdk::sendRequest(const QString &type, int callId)
{
    if (!isConnected()) {
        emit error(QStringLiteral("SDK process not running"));
        return;
    }
    m_socket.write(
        jsonToByteArray({{QStringLiteral("type"), type}, {QStringLiteral("callId"), callId}}));
    m_socket.flush();
}

QByteArray sdk::jsonToByteArray(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QList<QJsonObject> sdk::readMessages(const QByteArray &data)
{
    return m_stream.append(data);
}

namespace {

// "0100007F:1E62" (the address as the kernel stores it, in hex, and the port) from
// /proc/net/tcp; false when it is not an IPv4 address and port.
bool parseEndpoint(const QByteArray &text, quint32 &address, quint16 &port)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2 || parts[0].size() != 8)
        return false;
    bool addressOk = false;
    bool portOk = false;
    // The kernel prints the address's bytes in memory order as one number.
    address = qFromBigEndian(parts[0].toUInt(&addressOk, 16));
    port = parts[1].toUShort(&portOk, 16);
    return addressOk && portOk;
}

// The uid of the row whose local end is the peer and whose remote end is this socket.
std::optional<uint> connectionOwner(quint32 localAddress, quint16 localPort, quint32 peerAddress,
                                    quint16 peerPort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // TIME_WAIT rows (06) are the kernel's own, without an owner.
        if (fields.size() < 8 || fields[3] == "06")
            continue;
        quint32 rowLocal = 0;
        quint32 rowRemote = 0;
        quint16 rowLocalPort = 0;
        quint16 rowRemotePort = 0;
        if (!parseEndpoint(fields[1], rowLocal, rowLocalPort) ||
            !parseEndpoint(fields[2], rowRemote, rowRemotePort))
            continue;
        if (rowLocal != peerAddress || rowLocalPort != peerPort || rowRemote != localAddress ||
            rowRemotePort != localPort)
            continue;
        bool ok = false;
        const uint owner = fields[7].toUInt(&ok);
        if (ok)
            return owner;
    }
    return std::nullopt;
}

} // namespace

bool sdk::peerIsOwnUser(const QTcpSocket &socket)
{
    // The far end's half of the connection is the row whose local end is the peer and whose
    // remote end is this socket; its uid column names the owner of the listening socket.
    bool isIpv4 = false;
    const quint32 peerAddress = socket.peerAddress().toIPv4Address(&isIpv4);
    const quint32 localAddress = socket.localAddress().toIPv4Address();
    if (!isIpv4)
        return false;
    // The far end's half may reach the table a moment after this end saw the connection.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
            QThread::msleep(2);
        if (const std::optional<uint> owner =
                connectionOwner(localAddress, socket.localPort(), peerAddress, socket.peerPort()))
            return *owner == uint(geteuid());
    }
    return false;
}
