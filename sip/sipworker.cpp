#include "sipworker.h"

#include "libraryerror.h"

#include <QDebug>
#include <QSysInfo>
#include <linphone++/linphone.hh>
#include <random>
#include <utility>

namespace {

// Codec preference: wideband first, then the narrowband codecs of the telephone network.
constexpr std::pair<const char *, int> codecPriorities[] = {
    {"G722", 255},
    {"opus", 254},
    {"PCMA/8000", 253},
    {"PCMU/8000", 252},
};

constexpr int sipPortFirst = 49152;
constexpr int mediaPortFirst = 55000;
constexpr int portRange = 1000;
constexpr int registrationSec = 300;
constexpr int voiceDscp = 46; // expedited forwarding

accountConfig::srtpUse srtpUse(const QString &srtp)
{
    const QString mode = srtp.toLower();
    if (mode == QLatin1String("yes")) {
        return accountConfig::srtpUse::mandatory;
    }
    if (mode == QLatin1String("prefer")) {
        return accountConfig::srtpUse::optional;
    }
    return accountConfig::srtpUse::disabled;
}

endpoint::transportType transportType(const QString &transport)
{
    const QString name = transport.toLower();
    if (name == QLatin1String("tls")) {
        return endpoint::transportType::tls;
    }
    if (name == QLatin1String("tcp")) {
        return endpoint::transportType::tcp;
    }
    if (name == QLatin1String("udp")) {
        return endpoint::transportType::udp;
    }
    throw libraryError{0, QStringLiteral("Invalid transport"), QString()};
}

} // namespace

sipWorker::sipWorker(QObject *parent)
    : QObject(parent)
{
    // Every request of the program wakes the library before it runs.
    installEventFilter(&sipEndpoint);
    connect(&sipAccount, &account::incomingCall, this, &sipWorker::incomingCall,
            Qt::DirectConnection);
    connect(&sipAccount, &account::registrationFailed, this, [this](int status, QString reason) {
        emitError(SipError::Account, {status, QStringLiteral("Registration failed"), reason}, {});
    });
}

void sipWorker::setIterateIntervals(qint64 busyMs, qint64 idleMs, qint64 lingerMs)
{
    using std::chrono::milliseconds;
    sipEndpoint.setIterateIntervals(
        {milliseconds(busyMs), milliseconds(idleMs), milliseconds(lingerMs)});
}

void sipWorker::init(QString branding, QString appVersion, QString versionBuild,
                     QString versionBranch)
{
    static const QString userAgent =
        QStringLiteral("%1 %2 %3 %4/%5")
            .arg(branding, appVersion, versionBuild, versionBranch, QSysInfo::prettyProductName());
    try {
        sipEndpoint.libCreate();
        sipEndpoint.libInit(userAgent);
        for (const auto &[codec, priority] : codecPriorities) {
            const int status = sipEndpoint.codecSetPriority(QLatin1String(codec), priority);
            if (status == 0) {
                qDebug() << "Codec" << codec << "priority set to" << priority;
            } else {
                qWarning() << "Failed to set priority for" << codec << "status =" << status;
            }
        }
        sipEndpoint.libStart();
    } catch (const libraryError &error) {
        emitError(SipError::Init, error, {});
        return;
    }
    emit initialized();
}

void sipWorker::createAccount(QString host, QString username, QString password, QString srtp,
                              QString transport, int port)
{
    std::random_device seed("/dev/urandom");
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> sipPort(sipPortFirst, sipPortFirst + portRange - 1);
    std::uniform_int_distribution<int> mediaPort(mediaPortFirst, mediaPortFirst + portRange - 1);
    const bool exists = sipAccount.isValid();
    try {
        if (exists) {
            if (isProvisioned(host, username, password, srtp, transport, port)) {
                sipEndpoint.handleIpChange();
                return;
            }
            sipEndpoint.hangupAllCalls();
        } else {
            sipEndpoint.transportCreate(transportType(transport), sipPort(generator), portRange);
        }
        this->host = host;
        this->username = username;
        this->password = password;
        this->srtp = srtp;
        this->transport = transport;
        this->port = port;

        const accountConfig config = provisionedConfig(mediaPort(generator));
        if (exists) {
            sipAccount.modify(config);
            emit accountModified();
        } else {
            sipAccount.create(sipEndpoint, config);
            emit accountCreated();
        }
    } catch (const libraryError &error) {
        emitError(SipError::Account, error, {});
    }
}

void sipWorker::shutdown()
{
    sipAccount.shutdown();
    sipEndpoint.libDestroy();
    emit finished();
}

void sipWorker::incomingCall(std::shared_ptr<linphone::Call> call)
{
    const int id = sipEndpoint.calls().take(call);
    if (id < 0) {
        call->decline(linphone::Reason::Busy);
        return;
    }
    call->notifyRinging();
    const auto headers = call->getRemoteParams();
    const auto from = call->getRemoteAddress();
    const QString number = QString::fromStdString(from->getUsername()).section(u';', 0, 0);
    emit callIncoming(id + sipCallIdOffset, sipAccount.getId(),
                      QString::fromStdString(headers->getCustomHeader("X-GUID")),
                      QString::fromStdString(headers->getCustomHeader("X-ChannelID")),
                      QString::fromStdString(from->getDisplayName()), number);
}

void sipWorker::emitError(SipError code, const libraryError &error, const QString &data)
{
    emit this->error(code, error.status, error.title, error.reason, data);
}

accountConfig sipWorker::provisionedConfig(int mediaPort) const
{
    accountConfig config;
    config.idUri = QStringLiteral("sip:%1@%2").arg(username, host);
    config.registrarUri =
        QStringLiteral("sip:%1:%2;transport=%3").arg(host, QString::number(port), transport);
    config.username = username;
    config.password = password;
    config.registrationSec = registrationSec;
    config.srtp = srtpUse(srtp);
    config.mediaPort = mediaPort;
    config.mediaPortRange = portRange;
    config.mediaDscp = voiceDscp;
    return config;
}

bool sipWorker::isProvisioned(const QString &host, const QString &username, const QString &password,
                              const QString &srtp, const QString &transport, int port) const
{
    return host == this->host && username == this->username && password == this->password &&
           srtp == this->srtp && transport == this->transport && port == this->port;
}
