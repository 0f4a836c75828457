#pragma once

#include "oauthintegration.h"

namespace zovPref {

// Preferences of the Pipedrive integration (user key "pipedriveIntegration"): besides the OAuth
// fields, the company's API base address that the token reply names. Switching it off forgets the
// authorisation.
class pipedriveIntegration : public oauthIntegration
{
    Q_OBJECT
    Q_PROPERTY(QString apiDomain READ apiDomain WRITE setApiDomain NOTIFY dataChanged)

public:
    pipedriveIntegration();

    // Switching off also empties the refresh token and the API domain.
    void setEnabled(bool enabled) override;
    QString apiDomain() const { return m_apiDomain; }
    void setApiDomain(const QString &domain) { assignAndNotify(m_apiDomain, domain); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

private:
    QString m_apiDomain;
};

} // namespace zovPref
