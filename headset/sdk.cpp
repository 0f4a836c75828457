#include "sdk.h"

#include "peerowner.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

sdk::sdk(HeadsetType type, ushort port, const QString &applicationDir)
    : sdk(type, port, applicationDir, timing{}, {})
{}

sdk::sdk(HeadsetType type, ushort port, const QString &applicationDir, const timing &times,
         peerCheck ownPeer, const QByteArray &fixedToken)
    : m_type(type)
    , m_port(port)
    , m_timing(times)
    , m_ownPeer(ownPeer ? std::move(ownPeer) : peerCheck(&zov::peerIsOwnUser))
    , m_fixedToken(fixedToken)
{
    m_process.setWorkingDirectory(applicationDir);
    m_process.setProgram(applicationDir + QLatin1Char('/') + headsetTypeToProcessFileName(type));
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("ZOV_HELPER_PORT"), QString::number(port));
    // Nothing reads the helper's own output; a pipe left unread would stall it once full.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // A program that dies without ending its helper (killed, crashed) must not leave the helper
    // holding its port and the headset: the helper gets SIGTERM when its parent goes. Checked
    // once more after the request, for a parent that went before it.
    m_process.setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::raise(SIGTERM);
    });
    m_pingTimer.setInterval(m_timing.pingInterval);

    connect(&m_process, &QProcess::started, this, [this] {
        m_portTaken = false;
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
                if (status == QProcess::NormalExit && exitCode == 1) {
                    m_portTaken = true;
                    delayedSocketConnection(m_timing.restartDelay);
                }
            });

    connect(&m_socket, &QTcpSocket::connected, this, &sdk::socketConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_pingTimer.stop();
        emit log(QStringLiteral("Disconnected from %1 SDK process: %2")
                     .arg(displayText(), m_socket.errorString()));
        if (greetingRefused())
            return holderRefusedGreeting();
        // This side's own close leaves the error unknown and is not followed by a reconnection.
        if (m_socket.error() != QAbstractSocket::UnknownSocketError)
            delayedSocketConnection(m_timing.restartDelay);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        emit error(QStringLiteral("Headset %1 SDK connection error: %2")
                       .arg(displayText(), m_socket.errorString()));
        if (greetingRefused())
            return holderRefusedGreeting();
        if (m_process.state() == QProcess::Running)
            delayedSocketConnection(m_timing.restartDelay);
        else
            delayedStartProcess(m_timing.restartDelay);
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        // A helper that answers serves this link: a later refusal is worth a line again.
        m_heard = true;
        m_refusalLogged = false;
        emit socketReadyRead(m_socket.readAll());
    });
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
    m_token = m_fixedToken;
    if (m_token.isEmpty()) {
        QByteArray secret(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(secret.begin(), secret.end());
        m_token = secret.toHex();
    }
    QProcessEnvironment environment = m_environment;
    environment.insert(QStringLiteral("ZOV_HELPER_TOKEN"), QString::fromLatin1(m_token));
    m_process.setProcessEnvironment(environment);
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
    m_greeted = false;
    m_heard = false;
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
        waitForHolder();
        m_socket.abort();
        return;
    }
    // Small messages one at a time: a button press must not wait for a delayed acknowledgement.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_stream = {};
    // The helper serves a connection only after this greeting.
    m_socket.write(jsonToByteArray({{QStringLiteral("type"), QStringLiteral("hello")},
                                    {QStringLiteral("token"), QString::fromLatin1(m_token)}}));
    m_socket.flush();
    m_greeted = true;
    emit log(QStringLiteral("Connected to %1 SDK process").arg(displayText()));
    m_pingTimer.start();
}

void sdk::waitForHolder()
{
    // Until the delay is over nothing starts or connects, however the events fall.
    m_foreignHolderWait.setRemainingTime(m_timing.foreignHolderDelay);
    QTimer::singleShot(m_timing.foreignHolderDelay, this, [this] {
        m_foreignHolderWait = QDeadlineTimer();
        startProcess();
    });
}

bool sdk::greetingRefused() const
{
    return m_greeted && !m_heard && m_portTaken && m_process.state() == QProcess::NotRunning;
}

void sdk::holderRefusedGreeting()
{
    // The second close event of the same connection finds nothing more to do.
    m_greeted = false;
    // Starting a helper of its own would only find the port taken again, every few seconds for
    // as long as the other instance runs.
    if (!m_refusalLogged) {
        m_refusalLogged = true;
        emit log(QStringLiteral("Headset %1 SDK port %2 is held by a helper that serves another "
                                "instance of the program")
                     .arg(displayText(), QString::number(m_port)));
    }
    waitForHolder();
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
