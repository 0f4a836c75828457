#include "librarypeer.h"
#include "peerprocess.h"

#include <QDir>
#include <linphone++/linphone.hh>

namespace {
// The library's C++ factory wraps its C object anew whenever nobody holds the wrapper, and two
// threads wrapping it at once (this peer here, the softphone's SIP thread there) free the same
// memory twice. Held from the start of the test program, the wrapper is only ever looked up.
const std::shared_ptr<linphone::Factory> heldFactory = linphone::Factory::get();
} // namespace

class libraryPeer::listener : public linphone::CoreListener
{
public:
    explicit listener(libraryPeer &owner)
        : owner(owner)
    {}

    void onCallStateChanged(const std::shared_ptr<linphone::Core> &core,
                            const std::shared_ptr<linphone::Call> &call,
                            linphone::Call::State state, const std::string &) override
    {
        if (state != linphone::Call::State::IncomingReceived)
            return;
        owner.lastIncoming = call;
        if (owner.autoAnswer) {
            call->accept();
        } else if (owner.declineStatus != 0) {
            auto error = linphone::Factory::get()->createErrorInfo();
            error->set("SIP", linphone::Reason::None, owner.declineStatus, "Declined", "");
            call->declineWithErrorInfo(error);
        }
        Q_UNUSED(core)
    }

    void onDtmfReceived(const std::shared_ptr<linphone::Core> &,
                        const std::shared_ptr<linphone::Call> &, int dtmf) override
    {
        owner.receivedDigits.append(QChar(dtmf));
    }

private:
    libraryPeer &owner;
};

libraryPeer::libraryPeer(const QString &identity)
    : events(std::make_shared<listener>(*this))
{
    auto factory = linphone::Factory::get();
    const std::string folder = dir.path().toStdString() + '/';
    QDir(dir.path()).mkpath(QStringLiteral("plugins"));
    factory->setDataDir(folder);
    factory->setConfigDir(folder);
    factory->setMspluginsDir(folder + "plugins");
    core = factory->createCoreWithConfig(
        factory->createConfigFromString("[sip]\nuse_ipv6=0\nguess_hostname=0\n"
                                        "register_only_when_network_is_up=0\n[rtp]\nbind_address=127.0.0.1\n"
                                        "[storage]\nuri=" +
                                        folder + "peer.db\ncall_logs_db_uri=" + folder +
                                        "calls.db\n"),
        nullptr);
    auto transports = factory->createTransports();
    // A port nobody holds: the library's own random choice may take one that another socket
    // holds sharing its address (the registrar's, another phone's) and then shares its traffic.
    transports->setUdpPort(freePort());
    transports->setTcpPort(0);
    transports->setTlsPort(0);
    core->setTransports(transports);
    core->enableIpv6(false);
    core->setAudioPortRange(20000, 40000);
    core->setUseFiles(true);
    core->enableVideoCapture(false);
    core->enableVideoDisplay(false);
    core->setPrimaryContact(identity.toStdString());
    core->addListener(events);
    core->removeSupportedTag("gruu"); // the test registrar does not route GRUUs
    core->start();
    // The contact carries the port the peer listens on, for requests within its calls.
    if (auto contact = factory->createAddress(identity.toStdString())) {
        contact->setPort(core->getTransportsUsed()->getUdpPort());
        core->setPrimaryContact(contact->asString());
    }
    connect(&iterateTimer, &QTimer::timeout, this, [this] { core->iterate(); });
    iterateTimer.start(10);
}

libraryPeer::~libraryPeer()
{
    iterateTimer.stop();
    core->terminateAllCalls();
    // The call's wrapper goes while its core still runs: released after the core has stopped,
    // the library calls back into a wrapper that is already being destroyed.
    lastIncoming.reset();
    core->removeListener(events);
    core->stop();
}

void libraryPeer::registerAt(int registrarPort, const QString &user, const QString &password)
{
    auto factory = linphone::Factory::get();
    auto params = core->createAccountParams();
    params->setIdentityAddress(
        factory->createAddress(QStringLiteral("sip:%1@localhost").arg(user).toStdString()));
    params->setServerAddress(factory->createAddress(
        QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(registrarPort).toStdString()));
    params->enableRegister(true);
    core->addAuthInfo(
        factory->createAuthInfo(user.toStdString(), "", password.toStdString(), "", "", ""));
    auto account = core->createAccount(params);
    core->addAccount(account);
    core->setDefaultAccount(account);
    core->setNetworkReachable(true);
}

bool libraryPeer::isRegistered() const
{
    const auto account = core->getDefaultAccount();
    return account && account->getState() == linphone::RegistrationState::Ok;
}

void libraryPeer::setAnswerMode(bool autoAnswer, int declineStatus)
{
    this->autoAnswer = autoAnswer;
    this->declineStatus = declineStatus;
}

void libraryPeer::setFiles(const QString &microphoneWav, const QString &heardWav)
{
    core->setPlayFile(microphoneWav.toStdString());
    core->setRecordFile(heardWav.toStdString());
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
