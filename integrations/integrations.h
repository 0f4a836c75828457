#pragma once

#include "crmintegration.h"
#include "generation.h"
#include "gpt.h"
#include "helpdesk.h"
#include "hubspot.h"
#include "pipedrive.h"
#include "salesforce.h"
#include "servercrm.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <array>

namespace zov {

class auth;
class list;
class models;
class permissions;

/*
 * The CRM and help-desk integrations and the AI assistant. Once the user's permissions are known
 * it fetches the CRM records that the service keeps for the user (Lime, Dynamics 365) into the
 * preference items; `blocked` holds while that fetch has not succeeded.
 *
 * It follows the registry's calls list: every change of a kept call, and its end, goes to each
 * integration's trigger pass, in one fixed order.
 */
class integrations : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::zendesk *zendeskIntegration READ zendeskIntegration CONSTANT)
    Q_PROPERTY(zov::salesforce *salesforceIntegration READ salesforceIntegration CONSTANT)
    Q_PROPERTY(zov::hubspot *hubspotIntegration READ hubspotIntegration CONSTANT)
    Q_PROPERTY(zov::pipedrive *pipedriveIntegration READ pipedriveIntegration CONSTANT)
    Q_PROPERTY(zov::supportpal *supportpalIntegration READ supportpalIntegration CONSTANT)
    Q_PROPERTY(zov::freshdesk *freshdeskIntegration READ freshdeskIntegration CONSTANT)
    Q_PROPERTY(gpt *gptIntegration READ gptIntegration CONSTANT)
    Q_PROPERTY(zov::dynamics365 *dynamics365Integration READ dynamics365Integration CONSTANT)
    Q_PROPERTY(zov::lime *limeIntegration READ limeIntegration CONSTANT)
    Q_PROPERTY(bool blocked READ blocked WRITE setBlocked NOTIFY blockedChanged)

public:
    // What the integrations use; all must outlive the container's use of them.
    struct services
    {
        restAPIManager *rest = nullptr;
        zov::settings *store = nullptr;
        models *registry = nullptr;
        auth *login = nullptr;
        permissions *rights = nullptr;
    };

    explicit integrations(QObject *parent = nullptr);
    ~integrations() override;

    // Connects the permissions (init), the login and the calls list. Once.
    void start(const services &with);
    // Tests replace the browser and the clock here.
    crmEnvironment &environment() { return m_environment; }

    zov::zendesk *zendeskIntegration() { return &m_zendesk; }
    zov::salesforce *salesforceIntegration() { return &m_salesforce; }
    zov::hubspot *hubspotIntegration() { return &m_hubspot; }
    zov::pipedrive *pipedriveIntegration() { return &m_pipedrive; }
    zov::supportpal *supportpalIntegration() { return &m_supportpal; }
    zov::freshdesk *freshdeskIntegration() { return &m_freshdesk; }
    gpt *gptIntegration() { return &m_gpt; }
    zov::dynamics365 *dynamics365Integration() { return &m_dynamics365; }
    zov::lime *limeIntegration() { return &m_lime; }

    bool blocked() const { return m_blocked; }
    void setBlocked(bool blocked);

    // The integrations in the order each call change reaches them.
    QList<crmIntegration *> callOrder();

public slots:
    // Fetches the service's CRM records of the user into the preference items.
    void init();

signals:
    void blockedChanged();

private:
    void takeRecords(const QJsonDocument &reply);
    void followCalls(list *calls);
    void watchCall(QObject *call);
    void callChanged();
    void loginStatusChanged();

    services m_with;
    crmEnvironment m_environment;
    QNetworkAccessManager m_network;
    generation m_runs;
    bool m_blocked = true;

    zov::zendesk m_zendesk;
    zov::salesforce m_salesforce;
    zov::hubspot m_hubspot;
    zov::pipedrive m_pipedrive;
    zov::supportpal m_supportpal;
    zov::freshdesk m_freshdesk;
    gpt m_gpt;
    zov::dynamics365 m_dynamics365;
    zov::lime m_lime;
};

} // namespace zov
