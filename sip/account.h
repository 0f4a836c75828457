#pragma once

#include <QObject>
#include <QString>
#include <memory>

class endpoint;

namespace linphone {
class Account;
class AccountParams;
class Call;
class Core;
} // namespace linphone

// What the SIP account is created or modified with.
struct accountConfig
{
    enum class srtpUse { disabled, optional, mandatory };

    QString idUri;
    QString registrarUri;
    QString username;
    QString password;
    int registrationSec = 300;
    srtpUse srtp = srtpUse::disabled;
    int mediaPort = 0;
    int mediaPortRange = 1;
    int mediaDscp = 0;
};

// The one SIP account: its registration with the registrar, and the INVITEs that arrive for it,
// which it hands on at once through incomingCall. Lives in the SIP thread with the endpoint;
// failures of create and modify are thrown as libraryError.
class account : public QObject
{
    Q_OBJECT
public:
    explicit account(QObject *parent = nullptr);
    ~account() override;

    // Whether the account exists in the library.
    bool isValid() const;
    // The account's index in the library, -1 when it does not exist.
    int getId() const;

    void create(endpoint &library, const accountConfig &config);
    void modify(const accountConfig &config);
    // Lets go of the library's account; the library unregisters it when it is destroyed.
    void shutdown();

signals:
    // An INVITE arrived; emitted before the library answers anything.
    void incomingCall(std::shared_ptr<linphone::Call> call);
    // The registrar refused the registration or could not be reached: the SIP status and reason.
    void registrationFailed(int status, QString reason);

private:
    class listener;

    static std::shared_ptr<linphone::Account>
    add(linphone::Core &core, const std::shared_ptr<linphone::AccountParams> &params);
    void attach(const std::shared_ptr<linphone::Account> &added);

    std::shared_ptr<linphone::Account> libraryAccount;
    std::shared_ptr<listener> events;
};
