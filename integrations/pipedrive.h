#pragma once

#include "oauthcrm.h"

namespace zov {

/*
 * Pipedrive: finds the remote party among the persons of the company's Pipedrive, whose API
 * and pages are at the address the token reply names ("api_domain"). The browser's answer comes
 * back through the service's redirect relay to the local listener.
 */
class pipedrive : public oauthCrm
{
    Q_OBJECT

public:
    explicit pipedrive(QObject *parent = nullptr);

    // The OAuth host; installations may set it in basics.ini, tests point it at a stand-in.
    void setOAuthHost(const QUrl &host);

protected:
    zovPref::oauthIntegration *selectedItem() const override;
    QStringList scopes() const override;
    void search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                bool autoOpen) override;

private:
    // The item's API domain as a web address, or invalid.
    QUrl apiDomain() const;
    void takePerson(const QString &number, const QSharedPointer<crmContactInfo> &record,
                    bool autoOpen, const QByteArray &body);
};

} // namespace zov
