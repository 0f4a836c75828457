#pragma once

#include "serverintegration.h"

namespace zovPref {

// Preferences of the Lime CRM integration, kept on the service as a "lime_crm" record.
class limeIntegration : public serverIntegration
{
    Q_OBJECT
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY dataChanged)
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY dataChanged)

public:
    limeIntegration();

    QString domain() const { return m_domain; }
    void setDomain(const QString &domain) { assignAndNotify(m_domain, domain); }
    QString token() const { return m_token; }
    void setToken(const QString &token) { assignAndNotify(m_token, token); }

protected:
    void readConnection(const QJsonObject &settings) override;
    void writeConnection(QJsonObject &settings) const override;

private:
    QString m_domain;
    QString m_token;
};

} // namespace zovPref
