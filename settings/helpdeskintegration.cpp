/*
 * Reads and writes the domain, token, switch and triggers of a help-desk integration; the trigger
 * base is told to trigger on all phone devices.
 */
#include "helpdeskintegration.h"

namespace zovPref {

helpdeskIntegration::helpdeskIntegration(bool enabled)
    : integrationItem(enabled, true)
{}

bool helpdeskIntegration::parseFromJSON(const QJsonObject &json)
{
    readString(json, QStringLiteral("domain"), m_domain);
    readString(json, QStringLiteral("token"), m_token);
    readBool(json, QStringLiteral("enabled"), m_enabled);
    readTriggers(json);
    // One dataChanged follows the whole read, including subclass fields read before this call.
    emit dataChanged();
    return true;
}

QJsonObject helpdeskIntegration::toJSON() const
{
    QJsonObject json{{QStringLiteral("enabled"), m_enabled},
                     {QStringLiteral("domain"), escaped(m_domain)},
                     {QStringLiteral("token"), escaped(m_token)}};
    writeTriggers(json);
    return json;
}

} // namespace zovPref
