/*
 * Declares the Dynamics 365 preference item: five string properties, each with a notifying setter,
 * plus the connection read and write hooks of the server integration base.
 */
#pragma once

#include "serverintegration.h"

namespace zovPref {

// Preferences of the Dynamics 365 integration, kept on the service as a "dynamics_365" record:
// the Azure application the service signs in with and the organisation's addresses.
class dynamics365Integration : public serverIntegration
{
    Q_OBJECT
    Q_PROPERTY(QString clientId READ clientId WRITE setClientId NOTIFY dataChanged)
    Q_PROPERTY(QString tenantId READ tenantId WRITE setTenantId NOTIFY dataChanged)
    Q_PROPERTY(QString clientSecret READ clientSecret WRITE setClientSecret NOTIFY dataChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY dataChanged)
    Q_PROPERTY(QString api READ api WRITE setApi NOTIFY dataChanged)

public:
    // Passes the record name to the base; the five fields start empty.
    dynamics365Integration();

    QString clientId() const { return m_clientId; }
    // Each setter goes through assignAndNotify, so all five fields share the one dataChanged
    // signal.
    void setClientId(const QString &id) { assignAndNotify(m_clientId, id); }
    QString tenantId() const { return m_tenantId; }
    void setTenantId(const QString &id) { assignAndNotify(m_tenantId, id); }
    QString clientSecret() const { return m_clientSecret; }
    void setClientSecret(const QString &secret) { assignAndNotify(m_clientSecret, secret); }
    QString url() const { return m_url; }
    void setUrl(const QString &url) { assignAndNotify(m_url, url); }
    QString api() const { return m_api; }
    void setApi(const QString &api) { assignAndNotify(m_api, api); }

protected:
    // Each field uses the snake-case form of its name as its key, such as client_id for clientId.
    void readConnection(const QJsonObject &settings) override;
    void writeConnection(QJsonObject &settings) const override;

private:
    QString m_clientId;
    QString m_tenantId;
    QString m_clientSecret;
    QString m_url;
    QString m_api;
};

} // namespace zovPref
