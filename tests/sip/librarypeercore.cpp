/*
 * Runs the library core inside the peer program and keeps the state its commands read. The
 * constructor points the library's data, configuration and plugin folders at a temporary folder,
 * builds the core from a configuration held in a string and bound to loopback, starts it, and then
 * calls iterate every 10 ms on a timer, which is what makes the core do its work and call the
 * listener. The listener gives every incoming call a new id, answers or declines it by the answer
 * mode, notes when each known call first connects and appends received DTMF digits. Calls stay in
 * the id map until the destructor, which ends them and drops them before stopping the core.
 */
#include "librarypeercore.h"
#include "peerprocess.h"

#include <QDir>
#include <linphone++/linphone.hh>

// Holds its owner by reference; the owner's destructor removes it from the core before the core
// stops.
class libraryPeerCore::listener : public linphone::CoreListener
{
public:
    explicit listener(libraryPeerCore &owner)
        : owner(owner)
    {}

    void onCallStateChanged(const std::shared_ptr<linphone::Core> &,
                            const std::shared_ptr<linphone::Call> &call,
                            linphone::Call::State state, const std::string &) override
    {
        // try_emplace keeps the first time, so a call that is connected again, after a resume for
        // instance, keeps its first connection time.
        if (state == linphone::Call::State::Connected)
            owner.connected.try_emplace(owner.idOf(call), std::chrono::steady_clock::now());
        if (state != linphone::Call::State::IncomingReceived)
            return;
        // Every incoming call gets a new id, even one that is declined or left ringing, and
        // becomes the one incoming() gives.
        owner.lastIncoming = owner.add(call);
        if (owner.autoAnswer) {
            call->accept();
        } else if (owner.declineStatus != 0) {
            auto error = linphone::Factory::get()->createErrorInfo();
            // The status goes in as a SIP status, e.g. 486, so the decline carries that status
            // code.
            error->set("SIP", linphone::Reason::None, owner.declineStatus, "Declined", "");
            call->declineWithErrorInfo(error);
        }
    }

    void onDtmfReceived(const std::shared_ptr<linphone::Core> &,
                        const std::shared_ptr<linphone::Call> &, int dtmf) override
    {
        // dtmf is the digit's character code, e.g. '5' appends "5".
        owner.receivedDigits.append(QChar(dtmf));
    }

private:
    libraryPeerCore &owner;
};

libraryPeerCore::libraryPeerCore(const QString &identity)
    : events(std::make_shared<listener>(*this))
{
    auto factory = linphone::Factory::get();
    // The trailing slash lets file names be appended directly, as with "peer.db" below.
    const std::string folder = dir.path().toStdString() + '/';
    // An empty plugins folder of its own, made before the factory is pointed at it.
    QDir(dir.path()).mkpath(QStringLiteral("plugins"));
    factory->setDataDir(folder);
    factory->setConfigDir(folder);
    factory->setMspluginsDir(folder + "plugins");
    // IPv6 and hostname guessing are off, registering does not wait for the network, RTP binds to
    // loopback, and both databases sit in the temporary folder, which goes with the object.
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
    // Files take the place of sound devices: the play and record files of setFiles.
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
    QObject::connect(&iterateTimer, &QTimer::timeout, [this] { core->iterate(); });
    iterateTimer.start(10);
}

libraryPeerCore::~libraryPeerCore()
{
    // No iterate runs from here on during teardown.
    iterateTimer.stop();
    core->terminateAllCalls();
    // The calls' wrappers go while their core still runs: released after the core has stopped,
    // the library calls back into a wrapper that is already being destroyed.
    calls.clear();
    // The listener is removed before the core stops, so the state changes of stopping do not reach
    // it while its owner is being destroyed.
    core->removeListener(events);
    core->stop();
}

void libraryPeerCore::registerAt(int registrarPort, const QString &user, const QString &password)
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
    // Marking the network reachable lets the account begin registering now.
    core->setNetworkReachable(true);
}

bool libraryPeerCore::isRegistered() const
{
    const auto account = core->getDefaultAccount();
    // False before registerAt, when there is no default account.
    return account && account->getState() == linphone::RegistrationState::Ok;
}

void libraryPeerCore::setAnswerMode(bool autoAnswer, int declineStatus)
{
    this->autoAnswer = autoAnswer;
    this->declineStatus = declineStatus;
}

void libraryPeerCore::setFiles(const QString &microphoneWav, const QString &heardWav)
{
    core->setPlayFile(microphoneWav.toStdString());
    core->setRecordFile(heardWav.toStdString());
}

int libraryPeerCore::call(const QString &uri, const headerList &headers, bool srtpOnly)
{
    // The mandatory flag is a setting of the core, so it holds for the calls it receives too,
    // until the next call() sets it again.
    core->setMediaEncryptionMandatory(srtpOnly);
    auto params = core->createCallParams(nullptr);
    params->setMediaEncryption(srtpOnly ? linphone::MediaEncryption::SRTP
                                        : linphone::MediaEncryption::None);
    for (const auto &[name, value] : headers) {
        params->addCustomHeader(name.toStdString(), value.toStdString());
    }
    const auto call = core->inviteAddressWithParams(core->createAddress(uri.toStdString()), params);
    return call ? add(call) : 0;
}

std::shared_ptr<linphone::Call> libraryPeerCore::find(int id) const
{
    const auto found = calls.find(id);
    // Null for an id never given, e.g. 0.
    return found == calls.end() ? nullptr : found->second;
}

std::chrono::steady_clock::time_point libraryPeerCore::connectedAt(int id) const
{
    const auto found = connected.find(id);
    return found == connected.end() ? std::chrono::steady_clock::time_point() : found->second;
}

int libraryPeerCore::add(const std::shared_ptr<linphone::Call> &call)
{
    // Calls are only removed in the destructor, so size + 1 gives 1, 2, 3 ... in the order calls
    // begin, never reused.
    const int id = int(calls.size()) + 1;
    calls.emplace(id, call);
    return id;
}

int libraryPeerCore::idOf(const std::shared_ptr<linphone::Call> &call) const
{
    // A linear search comparing the shared pointers; 0 for a call it never added.
    for (const auto &[id, known] : calls) {
        if (known == call)
            return id;
    }
    return 0;
}
