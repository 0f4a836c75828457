/*
 * Converts a server CRM integration to and from the service's record JSON. parseFromJSON takes the
 * id, the "active" flag, the subclass's connection keys, the all-accounts flag and the five
 * trigger flags; toJSON writes the same values back with every flag as 0 or 1. Both walk the one
 * recordTriggers table, so each trigger's key and flag stay paired in a single place.
 */
#include "serverintegration.h"

namespace zovPref {

namespace {
const QString settingsKey = QStringLiteral("settings");
const QString triggersKey = QStringLiteral("triggers");
const QString allAccountsKey = QStringLiteral("trigger_on_all_accounts");
} // namespace

serverIntegration::serverIntegration(const QString &crmType)
    : integrationItem(false, true)
    , m_crmType(crmType)
{}

bool serverIntegration::parseFromJSON(const QJsonObject &json)
{
    // A record that came from the service already exists there, so later toJSON calls leave out
    // crm_type.
    m_isNew = false;
    readId(json);
    readBool(json, QStringLiteral("active"), m_enabled);
    // Without a "settings" object the connection and the all-accounts flag keep their current
    // values; the same holds for "triggers" below.
    if (json.contains(settingsKey)) {
        const QJsonObject settings = json.value(settingsKey).toObject();
        readConnection(settings);
        readBool(settings, allAccountsKey, m_triggerOnAllPhoneDevices);
    }
    if (json.contains(triggersKey)) {
        const QJsonObject triggers = json.value(triggersKey).toObject();
        // Called on non-const *this, recordTriggers yields pointers to writable flags, so readBool
        // can fill each one in place.
        for (const auto &[key, flag] : recordTriggers(*this))
            readBool(triggers, key, *flag);
    }
    emit dataChanged();
    return true;
}

QJsonObject serverIntegration::toJSON() const
{
    QJsonObject json;
    if (m_isNew)
        json.insert(QStringLiteral("crm_type"), m_crmType);
    // int() turns the flag into the record's 0/1 form.
    json.insert(QStringLiteral("active"), int(m_enabled));

    QJsonObject settings;
    writeConnection(settings);
    settings.insert(allAccountsKey, int(m_triggerOnAllPhoneDevices));
    json.insert(settingsKey, settings);

    QJsonObject triggers;
    // Here *this is const, so the same table yields read-only flag pointers.
    for (const auto &[key, flag] : recordTriggers(*this))
        triggers.insert(key, int(*flag));
    json.insert(triggersKey, triggers);
    return json;
}

} // namespace zovPref
