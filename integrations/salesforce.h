#pragma once

#include "oauthcrm.h"

namespace zov {

/*
 * Salesforce: the user signs in with the device grant (the connect page opens in the browser
 * with the user code, and the program polls for the tokens while the user approves). Callers are
 * found with a full-text search of the organisation: a contact is shown with its account's name,
 * a lead with its company. The organisation's own address, which the token replies name, is the
 * only place the access token and the searches go.
 *
 * Switching Salesforce off stops its look-ups but keeps the sign-in; a refresh token the
 * organisation refuses is forgotten and the device sign-in starts again.
 */
class salesforce : public oauthCrm
{
    Q_OBJECT

public:
    explicit salesforce(QObject *parent = nullptr);

    // The login host (device codes, polls, the connect page) and the host that refreshes the
    // tokens; installations may set them in basics.ini, tests point them at stand-ins.
    void setHosts(const QUrl &login, const QUrl &refresh);
    QUrl instanceUrl() const { return m_instanceUrl; }

public slots:
    // Signs in: with the stored refresh token, else with the device grant (once while pending).
    void authenticate() { authorize(); }
    void testNumber(const QString &number, bool autoOpen) { lookupNumber(number, autoOpen); }

signals:
    void salesforceAuthorizationFinished(bool success);
    void salesforceInfoFound(const QString &number, const QString &name, const QString &url,
                             bool autoOpen);

protected:
    zovPref::oauthIntegration *selectedItem() const override;
    QStringList scopes() const override { return {}; }
    void search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                bool autoOpen) override;
    bool startSignIn() override { return m_flow.grantDevice(); }
    bool signsOutWhenSwitchedOff() const override { return false; }
    void refreshRefused() override;

private:
    // An address on the organisation's own origin from a path the organisation gave; invalid
    // for anything that leads elsewhere.
    QUrl onInstance(const QString &path) const;
    void takeSearch(const QString &number, const QSharedPointer<crmContactInfo> &record,
                    bool autoOpen, QNetworkReply *reply);
    void takeRecord(const QString &number, const QSharedPointer<crmContactInfo> &record,
                    bool autoOpen, bool isLead, const QJsonObject &details);

    QUrl m_login;
    QUrl m_instanceUrl;
};

} // namespace zov
