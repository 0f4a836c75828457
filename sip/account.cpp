/*
 * Runs the softphone's single SIP account on the linphone core. create and modify turn an
 * accountConfig into account parameters, push credentials, SRTP and media ports into the core, and
 * add or update the account. attach then puts one listener on both account and core, turning
 * incoming INVITEs and failed registrations into Qt signals. shutdown detaches it; the destructor
 * and a replacing modify both call it.
 */
#include "account.h"

#include "endpoint.h"
#include "libraryerror.h"

#include <QDebug>
#include <linphone++/linphone.hh>

namespace {

// Parses through the library factory; a URI it cannot read throws, so create and modify stop
// before the core changes.
std::shared_ptr<linphone::Address> address(const QString &uri)
{
    auto parsed = linphone::Factory::get()->createAddress(uri.toStdString());
    if (!parsed) {
        throw libraryError{-1, QStringLiteral("createAddress"),
                           QStringLiteral("invalid URI ") + uri};
    }
    return parsed;
}

// Registration is always switched on; the expiry is registrationSec, 300 seconds unless the config
// says otherwise.
std::shared_ptr<linphone::AccountParams> filled(std::shared_ptr<linphone::AccountParams> params,
                                                const accountConfig &config)
{
    params->setIdentityAddress(address(config.idUri));
    params->setServerAddress(address(config.registrarUri));
    params->enableRegister(true);
    params->setExpires(config.registrationSec);
    return params;
}

// Credentials and media settings belong to the core; the softphone's one account sets them.
// Credentials of another user name stay, so that a replaced account can still unregister.
void applyToCore(linphone::Core &core, const accountConfig &config)
{
    const std::string username = config.username.toStdString();
    // Only an entry under the same user name is removed, so applying the same name again leaves
    // one set of credentials, not two.
    if (const auto previous = core.findAuthInfo("", username, "")) {
        core.removeAuthInfo(previous);
    }
    core.addAuthInfo(linphone::Factory::get()->createAuthInfo(
        username, "", config.password.toStdString(), "", "", ""));
    const bool srtp = config.srtp != accountConfig::srtpUse::disabled;
    core.setMediaEncryption(srtp ? linphone::MediaEncryption::SRTP
                                 : linphone::MediaEncryption::None);
    core.setMediaEncryptionMandatory(config.srtp == accountConfig::srtpUse::mandatory);
    // The range is inclusive: mediaPort 10000 with mediaPortRange 20 gives 10000 to 10019, and a
    // range of 1 gives the single port.
    core.setAudioPortRange(config.mediaPort, config.mediaPort + config.mediaPortRange - 1);
    core.setAudioDscp(config.mediaDscp);
}

} // namespace

// One object serves as core and account listener; it holds a reference to its owner, so shutdown
// must remove it before the owner goes.
class account::listener : public linphone::CoreListener, public linphone::AccountListener
{
public:
    explicit listener(account &owner)
        : owner(owner)
    {}

    // The core reports every call it has; only new incoming ones are passed on, the rest belong to
    // each call's own listener.
    void onCallStateChanged(const std::shared_ptr<linphone::Core> &,
                            const std::shared_ptr<linphone::Call> &call,
                            linphone::Call::State state, const std::string &) override
    {
        if (state == linphone::Call::State::IncomingReceived) {
            emit owner.incomingCall(call);
        }
    }

    void onRegistrationStateChanged(const std::shared_ptr<linphone::Account> &libraryAccount,
                                    linphone::RegistrationState state,
                                    const std::string &message) override
    {
        qDebug().noquote() << "SIP: registration" << QString::fromStdString(message);
        if (state != linphone::RegistrationState::Failed) {
            return;
        }
        // Without error info the status is 0 and the reason is the library's message.
        const auto error = libraryAccount->getErrorInfo();
        emit owner.registrationFailed(error ? error->getProtocolCode() : 0,
                                      QString::fromStdString(error ? error->getPhrase() : message));
    }

private:
    account &owner;
};

account::account(QObject *parent)
    : QObject(parent)
{}

account::~account()
{
    shutdown();
}

bool account::isValid() const
{
    return libraryAccount != nullptr;
}

int account::getId() const
{
    if (!libraryAccount) {
        return -1;
    }
    int id = 0;
    for (const auto &each : libraryAccount->getCore()->getAccountList()) {
        if (each == libraryAccount) {
            return id;
        }
        ++id;
    }
    return -1;
}

void account::create(endpoint &library, const accountConfig &config)
{
    auto core = library.core();
    auto params = filled(core->createAccountParams(), config);
    // Parameters are filled first, so a bad URI throws before the core changes; if add throws, the
    // core already holds the new credentials and media settings.
    applyToCore(*core, config);
    attach(add(*core, params));
}

void account::modify(const accountConfig &config)
{
    auto core = libraryAccount->getCore();
    auto params = filled(libraryAccount->getParams()->clone(), config);
    applyToCore(*core, config);
    const auto current = libraryAccount->getParams();
    if (params->getIdentityAddress()->equal(current->getIdentityAddress()) &&
        params->getServerAddress()->equal(current->getServerAddress())) {
        if (libraryAccount->setParams(params) != 0) {
            throw libraryError{-1, QStringLiteral("setParams"),
                               QStringLiteral("account not modified")};
        }
        // New credentials alone do not make the library register again.
        libraryAccount->refreshRegister();
        return;
    }
    // Another name or registrar makes a new registration; removing the old account ends its own.
    auto replacement = add(*core, params);
    const auto previous = libraryAccount;
    shutdown();
    core->removeAccount(previous);
    attach(replacement);
}

std::shared_ptr<linphone::Account>
account::add(linphone::Core &core, const std::shared_ptr<linphone::AccountParams> &params)
{
    auto created = core.createAccount(params);
    if (!created || core.addAccount(created) != 0) {
        throw libraryError{-1, QStringLiteral("addAccount"), QStringLiteral("account not added")};
    }
    return created;
}

void account::attach(const std::shared_ptr<linphone::Account> &added)
{
    libraryAccount = added;
    events = std::make_shared<listener>(*this);
    libraryAccount->addListener(events);
    libraryAccount->getCore()->addListener(events);
}

void account::shutdown()
{
    // Does nothing without an account, so the destructor may follow an explicit shutdown.
    if (!libraryAccount) {
        return;
    }
    libraryAccount->removeListener(events);
    libraryAccount->getCore()->removeListener(events);
    libraryAccount.reset();
    events.reset();
}
