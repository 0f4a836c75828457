/*
 * Maps the five Dynamics 365 connection fields to and from the connection settings object handed
 * in by the server integration base, which is given the record name.
 */
#include "dynamics365integration.h"

namespace zovPref {

dynamics365Integration::dynamics365Integration()
    : serverIntegration(QStringLiteral("dynamics_365"))
{}

void dynamics365Integration::readConnection(const QJsonObject &settings)
{
    readString(settings, QStringLiteral("client_id"), m_clientId);
    readString(settings, QStringLiteral("tenant_id"), m_tenantId);
    readString(settings, QStringLiteral("client_secret"), m_clientSecret);
    readString(settings, QStringLiteral("url"), m_url);
    readString(settings, QStringLiteral("api"), m_api);
}

void dynamics365Integration::writeConnection(QJsonObject &settings) const
{
    // Unlike the user-file items, these values are inserted without escaping.
    settings.insert(QStringLiteral("client_id"), m_clientId);
    settings.insert(QStringLiteral("tenant_id"), m_tenantId);
    settings.insert(QStringLiteral("client_secret"), m_clientSecret);
    settings.insert(QStringLiteral("url"), m_url);
    settings.insert(QStringLiteral("api"), m_api);
}

} // namespace zovPref
