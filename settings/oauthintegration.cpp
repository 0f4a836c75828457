/*
 * Builds an OAuth integration whose client credentials are looked up once in the configuration at
 * construction, and reads and writes its switch, refresh token and triggers.
 */
#include "oauthintegration.h"

#include "configuration.h"

namespace zovPref {

oauthIntegration::oauthIntegration(const QString &configurationPrefix,
                                   const QString &builtInClientId,
                                   const QString &builtInClientSecret)
    : integrationItem(false, false)
    , m_clientId(zov::configuration::value(configurationPrefix + QStringLiteral("ClientId"),
                                           builtInClientId))
    , m_clientSecret(zov::configuration::value(configurationPrefix + QStringLiteral("ClientSecret"),
                                               builtInClientSecret))
{}

bool oauthIntegration::parseFromJSON(const QJsonObject &json)
{
    readBool(json, QStringLiteral("enabled"), m_enabled);
    readString(json, QStringLiteral("refreshToken"), m_refreshToken);
    readTriggers(json);
    emit dataChanged();
    return true;
}

QJsonObject oauthIntegration::toJSON() const
{
    // The client id and secret are not written; they always come from the configuration or the
    // built-in values.
    QJsonObject json{{QStringLiteral("enabled"), m_enabled},
                     {QStringLiteral("refreshToken"), escaped(m_refreshToken)}};
    writeTriggers(json);
    return json;
}

} // namespace zovPref
