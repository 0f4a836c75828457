#pragma once

#include "integrationitem.h"

namespace zovPref {

// An integration that signs in to its CRM with OAuth: the program's client credentials (fixed for
// the run) and the refresh token the integration obtained.
class oauthIntegration : public integrationItem
{
    Q_OBJECT
    Q_PROPERTY(QString clientId READ clientId CONSTANT)
    Q_PROPERTY(QString clientSecret READ clientSecret CONSTANT)
    Q_PROPERTY(QString refreshToken READ refreshToken WRITE setRefreshToken NOTIFY dataChanged)

public:
    QString clientId() const { return m_clientId; }
    QString clientSecret() const { return m_clientSecret; }
    QString refreshToken() const { return m_refreshToken; }
    void setRefreshToken(const QString &token) { assignAndNotify(m_refreshToken, token); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

protected:
    // The credentials come from the configuration key prefix + "ClientId" / "ClientSecret"; the
    // built-in secret is the build's (empty unless the build brought one).
    oauthIntegration(const QString &configurationPrefix, const QString &builtInClientId,
                     const QString &builtInClientSecret);

    QString m_clientId;
    QString m_clientSecret;
    QString m_refreshToken;
};

} // namespace zovPref
