#pragma once

#include "helpdeskintegration.h"

namespace zovPref {

// Preferences of the Zendesk integration (user key "zendeskIntegration"): the help-desk fields and
// the agent's e-mail address for the API. Like the others it starts switched off: switched on
// without credentials it could only fail on every call.
class zendeskIntegration : public helpdeskIntegration
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY dataChanged)

public:
    zendeskIntegration();

    QString email() const { return m_email; }
    void setEmail(const QString &email) { assignAndNotify(m_email, email); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

private:
    QString m_email;
};

} // namespace zovPref
