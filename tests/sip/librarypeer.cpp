#include "librarypeer.h"

#include <QDir>
#include <linphone++/linphone.hh>

libraryPeer::libraryPeer(const QString &identity)
{
    auto factory = linphone::Factory::get();
    const std::string folder = dir.path().toStdString() + '/';
    QDir(dir.path()).mkpath(QStringLiteral("plugins"));
    factory->setDataDir(folder);
    factory->setConfigDir(folder);
    factory->setMspluginsDir(folder + "plugins");
    core = factory->createCoreWithConfig(
        factory->createConfigFromString("[sip]\nuse_ipv6=0\nguess_hostname=0\n"
                                        "register_only_when_network_is_up=0\n"
                                        "[storage]\nuri=" +
                                        folder + "peer.db\ncall_logs_db_uri=" + folder +
                                        "calls.db\n"),
        nullptr);
    auto transports = factory->createTransports();
    transports->setUdpPort(-1); // any free port
    transports->setTcpPort(0);
    transports->setTlsPort(0);
    core->setTransports(transports);
    core->enableIpv6(false);
    core->setAudioPortRange(20000, 40000);
    core->setUseFiles(true);
    core->enableVideoCapture(false);
    core->enableVideoDisplay(false);
    core->setPrimaryContact(identity.toStdString());
    core->start();
    connect(&iterateTimer, &QTimer::timeout, this, [this] { core->iterate(); });
    iterateTimer.start(10);
}

libraryPeer::~libraryPeer()
{
    iterateTimer.stop();
    core->terminateAllCalls();
    core->stop();
}

std::shared_ptr<linphone::Call> libraryPeer::call(const QString &uri, const headerList &headers,
                                                  bool srtpOnly)
{
    core->setMediaEncryptionMandatory(srtpOnly);
    auto params = core->createCallParams(nullptr);
    params->setMediaEncryption(srtpOnly ? linphone::MediaEncryption::SRTP
                                        : linphone::MediaEncryption::None);
    for (const auto &[name, value] : headers) {
        params->addCustomHeader(name.toStdString(), value.toStdString());
    }
    return core->inviteAddressWithParams(core->createAddress(uri.toStdString()), params);
}

bool libraryPeer::isRinging(const std::shared_ptr<linphone::Call> &call)
{
    return call->getState() == linphone::Call::State::OutgoingRinging;
}

int libraryPeer::failureStatus(const std::shared_ptr<linphone::Call> &call)
{
    const auto error = call->getErrorInfo();
    return error ? error->getProtocolCode() : 0;
}
