#pragma once

#include "helpdeskintegration.h"

namespace zovPref {

// Preferences of the Freshdesk integration (user key "freshdeskIntegration"): the help-desk fields
// and the country calling code that the number look-up uses.
class freshdeskIntegration : public helpdeskIntegration
{
    Q_OBJECT
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY dataChanged)

public:
    freshdeskIntegration();

    QString countryCode() const { return m_countryCode; }
    void setCountryCode(const QString &code) { assignAndNotify(m_countryCode, code); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

private:
    QString m_countryCode;
};

} // namespace zovPref
