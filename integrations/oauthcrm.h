#pragma once

#include "crmintegration.h"
#include "oauthcodeflow.h"
#include "oauthintegration.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>

namespace zov {

// One number's record in an OAuth CRM's cache: found (a name) or not found yet.
struct crmContactInfo
{
    QString name;    // the person's name; empty while nobody was found
    QString company; // the person's company or organisation
    QString url;     // the person's page
    QString id;
    QString companyId;
    qint64 searchedAt = 0; // when the number was last searched, seconds since the epoch
    bool autoOpenPending = false;
    bool searching = false;
};

/*
 * A CRM that the user signs in to with OAuth in the browser (HubSpot, Pipedrive): bound to the
 * selected user's preference item at each login, it signs in when switched on (with the stored
 * refresh token when there is one, else in the browser), refreshes the access token five minutes
 * before it expires and when the CRM answers 401, and forgets everything when switched off.
 *
 * Look-ups are answered from a cache of numbers: a found person at once; a number without result
 * is searched again only when its last search is more than `repeatSearchSeconds` old.
 */
class oauthCrm : public crmIntegration
{
    Q_OBJECT

public:
    static constexpr int repeatSearchSeconds = 60;
    static constexpr qint64 refreshMarginMs = 300'000;

    bool isEnabled() const;
    bool isAuthorized() const { return !m_flow.token().isEmpty(); }
    oauthCodeFlow *flow() { return &m_flow; }
    // When the refresh timer fires; invalid while it does not run.
    QDateTime refreshDueAt() const;
    int cachedNumbers() const { return int(m_cache.size()); }

public slots:
    // Signs in: with the refresh token when stored, else in the browser (once while pending).
    void authorize();
    // The user saved the settings: a sign-in still waiting for the browser is given up and
    // started afresh (with the settings as saved).
    void restartSignIn();
    // The integrations list's check: like authorize, but never opens the browser; without
    // tokens it reports the state.
    void checkAuthorization();
    void cleanCache() { m_cache.clear(); }
    void lookupNumber(const QString &number, bool autoOpen);
    void settingsChanged();
    void appAuthorizationSuccess();

signals:
    void authorized(bool success);
    void contactInfoFound(const QString &number, const QString &name, const QString &url,
                          bool autoOpen);

protected:
    explicit oauthCrm(QObject *parent = nullptr);

    // The selected user's item of this CRM.
    virtual zovPref::oauthIntegration *selectedItem() const = 0;
    virtual QStringList scopes() const = 0;
    // Sends the search of `number` that fills `record`, then calls endSearch.
    virtual void search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                        bool autoOpen) = 0;
    virtual void afterGrant() {}
    virtual void forget() {}
    // Starts the sign-in in the browser (the code grant unless the CRM signs in otherwise).
    virtual bool startSignIn() { return m_flow.grant(); }
    // Whether switching the item off signs out (forgets the tokens, the cache and the keys).
    virtual bool signsOutWhenSwitchedOff() const { return true; }
    // The CRM refused the stored refresh token.
    virtual void refreshRefused() {}

    zovPref::integrationItem *preferences() const override;
    void lookUp(const QString &number, const QString &, bool autoOpen) override
    {
        lookupNumber(number, autoOpen);
    }

    zovPref::oauthIntegration *bound() const { return m_settings.data(); }
    void revokeAuthorization();
    void updateAuthorizationState();
    // Debug lines, written only while the integrations' events are logged. Never a token.
    void trace(const QString &description, const QString &data = QString()) const;
    // A GET with the access token; only ever to the CRM's own API address.
    QNetworkReply *sendRequest(const QUrl &url);
    // A reply failed: 401 refreshes the tokens once.
    void searchFailed(QNetworkReply *reply);
    void endSearch(const QString &number, const QSharedPointer<crmContactInfo> &record,
                   bool autoOpen);
    void endLookup(const QString &number, crmContactInfo &record, bool autoOpen);
    // A 00 number of 8 characters or more is searched with one zero less; phone characters
    // only.
    QString cleanupNumberBeforeLookup(const QString &number) const;
    static QString formatLookupName(const crmContactInfo &record);

    oauthCodeFlow m_flow;

private:
    void scheduleRefresh();
    void configureFlow();

    QPointer<zovPref::oauthIntegration> m_settings;
    QTimer m_refreshTimer;
    // Revoking changes the item, whose change must not start a new sign-in.
    bool m_revoking = false;
    QHash<QString, QSharedPointer<crmContactInfo>> m_cache;
};

} // namespace zov
