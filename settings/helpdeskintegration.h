#pragma once

#include "integrationitem.h"

namespace zovPref {

// An integration that reaches a help desk on the customer's own domain with an API token.
class helpdeskIntegration : public integrationItem
{
    Q_OBJECT
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY dataChanged)
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY dataChanged)

public:
    QString domain() const { return m_domain; }
    void setDomain(const QString &domain) { assignAndNotify(m_domain, domain); }
    QString token() const { return m_token; }
    void setToken(const QString &token) { assignAndNotify(m_token, token); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

protected:
    explicit helpdeskIntegration(bool enabled);

    QString m_domain;
    QString m_token;
};

} // namespace zovPref
