/*
 * Adds the country code to the help-desk JSON form on read and write; the integration starts
 * switched off.
 */
#include "freshdeskintegration.h"

namespace zovPref {

freshdeskIntegration::freshdeskIntegration()
    : helpdeskIntegration(false)
{}

bool freshdeskIntegration::parseFromJSON(const QJsonObject &json)
{
    readString(json, QStringLiteral("countryCode"), m_countryCode);
    // The base emits dataChanged after the code is read, so one signal covers both.
    return helpdeskIntegration::parseFromJSON(json);
}

QJsonObject freshdeskIntegration::toJSON() const
{
    QJsonObject json = helpdeskIntegration::toJSON();
    json.insert(QStringLiteral("countryCode"), escaped(m_countryCode));
    return json;
}

} // namespace zovPref
