/*
 * Adds the agent's e-mail to the help-desk JSON round trip: it is read before the base fields and
 * written, escaped, into the base object's output.
 */
#include "zendeskintegration.h"

namespace zovPref {

zendeskIntegration::zendeskIntegration()
    : helpdeskIntegration(false)
{}

bool zendeskIntegration::parseFromJSON(const QJsonObject &json)
{
    readString(json, QStringLiteral("email"), m_email);
    return helpdeskIntegration::parseFromJSON(json);
}

QJsonObject zendeskIntegration::toJSON() const
{
    QJsonObject json = helpdeskIntegration::toJSON();
    json.insert(QStringLiteral("email"), escaped(m_email));
    return json;
}

} // namespace zovPref
