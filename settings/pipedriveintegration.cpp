/*
 * Adds the Pipedrive API domain to the OAuth JSON form and clears the authorisation when the
 * integration is switched off.
 */
#include "pipedriveintegration.h"

namespace zovPref {

pipedriveIntegration::pipedriveIntegration()
    : oauthIntegration(QStringLiteral("Integrations/Pipedrive"), QStringLiteral("5c1e0b97a4d2e8f1"),
                       QStringLiteral(ZOV_PIPEDRIVE_CLIENT_SECRET))
{}

void pipedriveIntegration::setEnabled(bool enabled)
{
    // An unchanged switch returns before anything is cleared.
    if (enabled == m_enabled)
        return;
    oauthIntegration::setEnabled(enabled);
    if (!enabled) {
        // Cleared after the switch changes, so listeners see it off first.
        setRefreshToken(QString());
        setApiDomain(QString());
    }
}

bool pipedriveIntegration::parseFromJSON(const QJsonObject &json)
{
    readString(json, QStringLiteral("apiDomain"), m_apiDomain);
    return oauthIntegration::parseFromJSON(json);
}

QJsonObject pipedriveIntegration::toJSON() const
{
    QJsonObject json = oauthIntegration::toJSON();
    json.insert(QStringLiteral("apiDomain"), escaped(m_apiDomain));
    return json;
}

} // namespace zovPref
