#include "endpoint.h"

#include "libraryerror.h"
#include "portprobe.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <dirent.h>
#include <linphone++/linphone.hh>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// How long shutting down may wait for the registrar and the peers to confirm.
constexpr int unregisterTimeoutMs = 4000;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString codecId(const std::shared_ptr<linphone::PayloadType> &codec)
{
    return QStringLiteral("%1/%2/%3")
        .arg(QString::fromStdString(codec->getMimeType()), QString::number(codec->getClockRate()),
             QString::number(codec->getChannels()));
}

// OpenSSL's override of the trust store when it is set, else the system's bundle.
QString rootCertificates()
{
    return qEnvironmentVariable("SSL_CERT_FILE",
                                QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
}

// The library reads these before it starts; nothing comes from a user's file.
QString coreConfig(const QString &dir)
{
    return QStringLiteral("[sip]\n"
                          "use_ipv6=0\n"
                          "register_only_when_network_is_up=0\n"
                          "keepalive_period=15000\n"
                          "refresher_retry_after=10000\n"
                          "[sound]\n"
                          "echocancellation=0\n"
                          "[storage]\n"
                          "uri=%1/linphone.db\n"
                          "call_logs_db_uri=%1/call-history.db\n")
        .arg(dir);
}

std::shared_ptr<linphone::Transports> noTransports()
{
    auto transports = linphone::Factory::get()->createTransports();
    transports->setUdpPort(0);
    transports->setTcpPort(0);
    transports->setTlsPort(0);
    transports->setDtlsPort(0);
    return transports;
}

void setPort(linphone::Transports &transports, endpoint::transportType type, int port)
{
    switch (type) {
    case endpoint::transportType::udp:
        return transports.setUdpPort(port);
    case endpoint::transportType::tcp:
        return transports.setTcpPort(port);
    case endpoint::transportType::tls:
        return transports.setTlsPort(port);
    }
}

int portOf(const linphone::Transports &transports, endpoint::transportType type)
{
    switch (type) {
    case endpoint::transportType::udp:
        return transports.getUdpPort();
    case endpoint::transportType::tcp:
        return transports.getTcpPort();
    case endpoint::transportType::tls:
        return transports.getTlsPort();
    }
    return 0;
}

// The port of a socket's own address (local) or of its peer's; 0 when it has none.
int socketPort(int fd, bool local)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int result = local ? getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length)
                             : getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (result != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    }
    return 0;
}

// The library keeps its sockets to itself, so they are found among the process's open files:
// those bound to one of its transport ports (the UDP socket, listening and accepted
// connections), and those connected to a registrar's port (its own TCP and TLS connections).
QSet<int> sipSockets(const QSet<int> &localPorts, const QSet<int> &peerPorts)
{
    QSet<int> found;
    DIR *folder = opendir("/proc/self/fd");
    if (!folder) {
        return found;
    }
    const int own = dirfd(folder);
    while (const dirent *entry = readdir(folder)) {
        bool number = false;
        const int fd = QByteArray(entry->d_name).toInt(&number);
        struct stat info
        {
        };
        if (!number || fd == own || fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
            continue;
        }
        if (localPorts.contains(socketPort(fd, true)) ||
            peerPorts.contains(socketPort(fd, false))) {
            found.insert(fd);
        }
    }
    closedir(folder);
    return found;
}

} // namespace

endpoint::endpoint(QObject *parent)
    : QObject(parent)
{}

endpoint::~endpoint() = default;

void endpoint::libCreate()
{
    if (lc) {
        throw libraryError{-1, QStringLiteral("libCreate"), QStringLiteral("already created")};
    }
    const QString dir = dataDir();
    // Debian's media library ships a video plugin linked to Qt 5, which must never be loaded
    // into this Qt 6 process. The softphone needs no plugin, so the library's plugin folder is
    // one of our own that stays empty.
    const QString plugins = dir + QStringLiteral("/plugins");
    if (!QDir().mkpath(plugins)) {
        throw libraryError{-1, QStringLiteral("libCreate"),
                           QStringLiteral("cannot create ") + plugins};
    }
    auto factory = linphone::Factory::get();
    factory->setDataDir(utf8(dir + '/'));
    factory->setConfigDir(utf8(dir + '/'));
    factory->setMspluginsDir(utf8(plugins));
    linphone::LoggingService::get()->setLogLevel(qEnvironmentVariableIsSet("ZOV_SIP_TRACE") ? linphone::LogLevel::Message : linphone::LogLevel::Fatal);
    lc = factory->createCoreWithConfig(factory->createConfigFromString(utf8(coreConfig(dir))),
                                       nullptr);
    if (!lc) {
        throw libraryError{-1, QStringLiteral("libCreate"), QStringLiteral("core not created")};
    }
}

void endpoint::libInit(const QString &userAgent)
{
    auto core = this->core();
    core->setUserAgent(utf8(userAgent), "");
    // The registrar's certificate must chain to a trusted root and name the registrar's host.
    core->setRootCa(utf8(rootCertificates()));
    core->verifyServerCertificates(true);
    core->verifyServerCn(true);
    core->enableIpv6(false);
    core->setMaxCalls(maxCalls);
    core->enableAutoSendRinging(false);
    core->enableVideoCapture(false);
    core->enableVideoDisplay(false);
    core->enableKeepAlive(true);
    // Plain contacts: a registrar or proxy that does not route GRUUs must still reach this phone
    // within its calls (hold, transfer, hang-up from the far end).
    core->removeSupportedTag("gruu");
    // DTMF as RFC 2833 telephone events in the media stream.
    core->setUseRfc2833ForDtmf(true);
    core->setUseInfoForDtmf(false);
    // No SIP port is opened until the account asks for its transport.
    core->setTransports(noTransports());
}

void endpoint::libStart()
{
    auto core = this->core();
    if (core->start() != 0) {
        throw libraryError{-1, QStringLiteral("libStart"), QStringLiteral("core not started")};
    }
    iterateTimer = new QTimer(this);
    iterateTimer->setTimerType(Qt::PreciseTimer);
    connect(iterateTimer, &QTimer::timeout, this, &endpoint::iterate);
    pace.activity(iteratePace::clock::now());
    iterateTimer->start(pace.pace().busy);
}

void endpoint::iterate()
{
    lc->iterate();
    const auto now = iteratePace::clock::now();
    const auto interval = pace.next(underWay(), now);
    if (pace.idle(now)) {
        watchSockets();
    } else {
        unwatchSockets();
    }
    if (iterateTimer->intervalAsDuration() != interval) {
        iterateTimer->start(interval);
    }
}

bool endpoint::underWay() const
{
    if (lc->getCallsNb() > 0 || lc->getGlobalState() != linphone::GlobalState::On) {
        return true;
    }
    const auto accounts = lc->getAccountList();
    return std::any_of(accounts.begin(), accounts.end(), [](const auto &account) {
        return account->getState() == linphone::RegistrationState::Progress;
    });
}

void endpoint::watchSockets()
{
    QSet<int> localPorts;
    const auto used = lc->getTransportsUsed();
    for (const int port : {used->getUdpPort(), used->getTcpPort(), used->getTlsPort()}) {
        if (port > 0) {
            localPorts.insert(port);
        }
    }
    QSet<int> peerPorts;
    for (const auto &account : lc->getAccountList()) {
        const auto server = account->getParams()->getServerAddress();
        if (!server) {
            continue;
        }
        const bool tls = server->getTransport() == linphone::TransportType::Tls;
        peerPorts.insert(server->getPort() > 0 ? server->getPort() : tls ? 5061 : 5060);
    }
    const QSet<int> sockets = sipSockets(localPorts, peerPorts);
    for (auto it = watchers.begin(); it != watchers.end();) {
        if (sockets.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->setEnabled(false);
        it.value()->deleteLater();
        it = watchers.erase(it);
    }
    for (const int fd : sockets) {
        if (watchers.contains(fd)) {
            continue;
        }
        auto *watcher = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // Traffic: the library reads it now, and keeps the busy pace for what follows.
        connect(watcher, &QSocketNotifier::activated, this, [this] {
            unwatchSockets();
            pace.activity(iteratePace::clock::now());
            iterate();
        });
        watchers.insert(fd, watcher);
    }
}

void endpoint::unwatchSockets()
{
    // Disabled at once: the library may close these sockets before the watchers are deleted.
    for (QSocketNotifier *watcher : std::as_const(watchers)) {
        watcher->setEnabled(false);
        watcher->deleteLater();
    }
    watchers.clear();
}

void endpoint::setIterateIntervals(const iteratePace::intervals &intervals)
{
    pace.setPace(intervals);
    if (iterateTimer) {
        iterateTimer->start(pace.idle(iteratePace::clock::now()) ? intervals.idle : intervals.busy);
    }
}

std::chrono::milliseconds endpoint::iterateInterval() const
{
    return iterateTimer ? iterateTimer->intervalAsDuration() : std::chrono::milliseconds(0);
}

void endpoint::wake()
{
    if (!iterateTimer) {
        return;
    }
    unwatchSockets();
    pace.activity(iteratePace::clock::now());
    if (iterateTimer->intervalAsDuration() != pace.pace().busy) {
        iterateTimer->start(pace.pace().busy);
    }
}

bool endpoint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MetaCall) {
        wake();
    }
    return QObject::eventFilter(watched, event);
}

void endpoint::libDestroy()
{
    if (!lc) {
        return;
    }
    mustBeInSipThread();
    unwatchSockets();
    delete iterateTimer;
    iterateTimer = nullptr;
    callTable = callSlots(maxCalls);
    devices.clear();
    // The library unregisters only accounts whose registration has gone through, so one that
    // is under way is let finish first.
    const QDeadlineTimer deadline(unregisterTimeoutMs);
    iterateUntil(deadline, [this] {
        const auto accounts = lc->getAccountList();
        return std::none_of(accounts.begin(), accounts.end(), [](const auto &account) {
            return account->getState() == linphone::RegistrationState::Progress;
        });
    });
    lc->stopAsync();
    iterateUntil(deadline, [this] { return lc->getGlobalState() == linphone::GlobalState::Off; });
    lc->stop();
    lc.reset();
}

void endpoint::iterateUntil(const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    while (!done() && !deadline.hasExpired()) {
        lc->iterate();
        QThread::msleep(10);
    }
}

int endpoint::codecSetPriority(const QString &codecIdPrefix, int priority)
{
    auto codecs = core()->getAudioPayloadTypes();
    bool found = false;
    for (const auto &codec : codecs) {
        if (codecId(codec).startsWith(codecIdPrefix, Qt::CaseInsensitive)) {
            codecPriorities.insert(codecId(codec), priority);
            codec->enable(priority > 0);
            found = true;
        }
    }
    if (!found) {
        return -1;
    }
    // Codecs without a priority of ours keep their order behind the ones that have one.
    codecs.sort([this](const auto &a, const auto &b) {
        return codecPriorities.value(codecId(a), -1) > codecPriorities.value(codecId(b), -1);
    });
    lc->setAudioPayloadTypes(codecs);
    return 0;
}

void endpoint::transportCreate(transportType type, int port, int portRange)
{
    auto core = this->core();
    for (int candidate = port; candidate < port + portRange; ++candidate) {
        // The library's own bind would also take a port another SIP program holds.
        if (bindUnshared(type == transportType::udp ? SOCK_DGRAM : SOCK_STREAM, candidate) !=
            candidate) {
            continue;
        }
        auto transports = noTransports();
        setPort(*transports, type, candidate);
        // The library accepts a port that it cannot bind and then reports it as 0.
        if (core->setTransports(transports) == 0 &&
            portOf(*core->getTransportsUsed(), type) == candidate) {
            return;
        }
    }
    core->setTransports(noTransports());
    throw libraryError{
        -1, QStringLiteral("transportCreate"),
        QStringLiteral("no free port from %1 to %2").arg(port).arg(port + portRange - 1)};
}

void endpoint::handleIpChange()
{
    // The library's own way through a change of network: it drops its connections and registers
    // again when the network comes back.
    auto core = this->core();
    core->setNetworkReachable(false);
    core->setNetworkReachable(true);
}

void endpoint::hangupAllCalls()
{
    core()->terminateAllCalls();
}

std::shared_ptr<linphone::Core> endpoint::core() const
{
    if (!lc) {
        throw libraryError{-1, QStringLiteral("core"),
                           QStringLiteral("the library is not created")};
    }
    mustBeInSipThread();
    return lc;
}

callSlots &endpoint::calls()
{
    return callTable;
}

QList<endpoint::deviceInfo> endpoint::refreshAudioDevices()
{
    auto core = this->core();
    core->reloadSoundDevices();
    const auto scanned = core->getExtendedAudioDevices();
    devices.assign(scanned.begin(), scanned.end());
    const auto defaultInput = core->getDefaultInputAudioDevice();
    const auto defaultOutput = core->getDefaultOutputAudioDevice();

    QList<deviceInfo> listed;
    for (int id = 0; id < int(devices.size()); ++id) {
        const auto &device = devices[id];
        deviceInfo info;
        info.id = id;
        info.name = QString::fromStdString(device->getDeviceName());
        // Conferencing programs' virtual devices are no choice for a phone.
        if (info.name.contains(QLatin1String("Teams"), Qt::CaseInsensitive))
            continue;
        info.isInput = device->hasCapability(linphone::AudioDevice::Capabilities::CapabilityRecord);
        info.isOutput = device->hasCapability(linphone::AudioDevice::Capabilities::CapabilityPlay);
        info.isDefaultInput = info.isInput && defaultInput &&
                              device->getId() == defaultInput->getId();
        info.isDefaultOutput = info.isOutput && defaultOutput &&
                               device->getId() == defaultOutput->getId();
        listed.append(info);
    }
    // A default that is not listed (or none) gives way to the first device of its kind.
    for (auto [isKind, isDefault] : {std::pair{&deviceInfo::isInput, &deviceInfo::isDefaultInput},
                                     std::pair{&deviceInfo::isOutput, &deviceInfo::isDefaultOutput}}) {
        const bool any = std::any_of(listed.begin(), listed.end(),
                                     [&](const deviceInfo &info) { return info.*isDefault; });
        if (any)
            continue;
        const auto first = std::find_if(listed.begin(), listed.end(),
                                        [&](const deviceInfo &info) { return info.*isKind; });
        if (first != listed.end())
            (*first).*isDefault = true;
    }
    return listed;
}

std::shared_ptr<linphone::AudioDevice> endpoint::audioDevice(int id, deviceUse use) const
{
    if (!lc)
        return nullptr;
    const auto capability = use == deviceUse::playback
                                ? linphone::AudioDevice::Capabilities::CapabilityPlay
                                : linphone::AudioDevice::Capabilities::CapabilityRecord;
    if (id == -2 || id == -1) {
        const auto chosen = use == deviceUse::playback ? lc->getDefaultOutputAudioDevice()
                                                       : lc->getDefaultInputAudioDevice();
        return std::const_pointer_cast<linphone::AudioDevice>(chosen);
    }
    if (id < 0 || id >= int(devices.size()) || !devices[id]->hasCapability(capability))
        return nullptr;
    return devices[id];
}

QString endpoint::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/sip");
}

void endpoint::mustBeInSipThread() const
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "endpoint", "used outside the SIP thread");
}
