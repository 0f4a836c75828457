#pragma once

#include "oauthcrm.h"

namespace zov {

/*
 * HubSpot: finds the remote party among the contacts of the user's HubSpot account, completes
 * the company name, and names the contact's page. The page address needs the account's hub id,
 * which the access token's details give after each grant.
 */
class hubspot : public oauthCrm
{
    Q_OBJECT

public:
    explicit hubspot(QObject *parent = nullptr);

    // The API host (also of the token URL), the sign-in page host and the web application host;
    // installations may set them in basics.ini, tests point them at stand-ins.
    void setHosts(const QUrl &api, const QUrl &signIn, const QUrl &app);
    QString hubId() const { return m_hubId; }

protected:
    zovPref::oauthIntegration *selectedItem() const override;
    QStringList scopes() const override;
    void search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                bool autoOpen) override;
    void afterGrant() override;
    void forget() override;

private:
    void takeContact(const QString &number, const QSharedPointer<crmContactInfo> &record,
                     bool autoOpen, const QJsonObject &reply);
    void getCompanyDetails(const QString &number, const QSharedPointer<crmContactInfo> &record,
                           bool autoOpen);

    QUrl m_apiBaseUrl;
    QUrl m_appUrl;
    QString m_userId;
    QString m_hubId;
};

} // namespace zov
