/*
 * Maps the Lime CRM domain and token to and from the connection settings of its lime_crm record.
 */
#include "limeintegration.h"

namespace zovPref {

limeIntegration::limeIntegration()
    : serverIntegration(QStringLiteral("lime_crm"))
{}

void limeIntegration::readConnection(const QJsonObject &settings)
{
    readString(settings, QStringLiteral("domain"), m_domain);
    readString(settings, QStringLiteral("token"), m_token);
}

void limeIntegration::writeConnection(QJsonObject &settings) const
{
    // Inserted plain, without the escaping used in the user file.
    settings.insert(QStringLiteral("domain"), m_domain);
    settings.insert(QStringLiteral("token"), m_token);
}

} // namespace zovPref
