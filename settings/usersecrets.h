#pragma once

#include <QJsonObject>
#include <QSharedPointer>
#include <QString>
#include <functional>

namespace zovPref {
class user;
}

namespace zov {

class secretStore;

// The secrets among an account's stored preferences (its refresh token, the CRM refresh tokens and
// the help-desk API tokens) and how they move between the account's JSON object and the secret
// store, so that the settings files never hold them. A secret is keyed by settings file, account
// and item, e.g. "shared/alice%40example.com/hubspotIntegration/refreshToken".
class userSecrets
{
public:
    // scope names the settings file ("shared" or "local").
    userSecrets(secretStore &store, const QString &scope);

    // Asks the store for the account's secrets and gives each to the account as it arrives;
    // `answered` runs once for each secret asked for. A secret that the account already holds (a
    // file written before secrets moved out) stays when the store has none.
    void restore(const QSharedPointer<zovPref::user> &user, QObject *context,
                 const std::function<void()> &answered) const;
    // How many secrets restore() asks for.
    static int count();
    // Takes the secrets out of the account's JSON object and hands them to the store.
    void keep(QJsonObject &user) const;
    // Removes every secret of the account from the store, read or not.
    void forget(const QString &login) const;

private:
    QString key(const QString &login, const QString &item, const QString &field) const;

    secretStore &m_store;
    QString m_scope;
};

} // namespace zov
