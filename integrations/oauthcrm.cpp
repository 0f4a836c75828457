/*
 * Signs a CRM integration in with OAuth and answers caller look-ups from a per-number cache. The
 * constructor wires the code flow's signals once. appAuthorizationSuccess binds the selected
 * user's preference item, whose changes then reach settingsChanged. authorize then reports the
 * state, refreshes with a stored refresh token or starts a browser sign-in. Each grant re-arms a
 * single-shot timer that refreshes the access token ahead of expiry, and new refresh tokens are
 * written back to the bound item. lookupNumber creates or reuses a cache record, the subclass's
 * search fills it and calls endSearch, and endLookup emits the result and may open the page.
 */
#include "oauthcrm.h"

#include "logger.h"
#include "oauthintegration.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace zov {

oauthCrm::oauthCrm(QObject *parent)
    : crmIntegration(parent)
    , m_flow(this)
{
    // Single-shot: every grant calls scheduleRefresh, which starts it again from the new expiry,
    // so timed refreshes never pile up.
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        trace(QStringLiteral("authorization token lifetime timedout, refreshing access token.."));
        m_flow.refresh();
    });
    m_flow.setUserAgent("Halvane Desktop");
    // Runs on every grant, whether from a sign-in or a refresh: the refresh is rescheduled from
    // the new expiry, listeners learn the state, and the subclass's afterGrant hook runs last.
    connect(&m_flow, &oauthCodeFlow::granted, this, [this] {
        trace(logName() + QStringLiteral(" authorization granted"),
              QStringLiteral("is valid until: %1").arg(m_flow.expiresAt().toString()));
        scheduleRefresh();
        updateAuthorizationState();
        afterGrant();
    });
    // This slot only logs and reports authorized(false); it leaves the timer and any held tokens
    // as they are.
    connect(&m_flow, &oauthCodeFlow::failed, this,
            [this](const QString &error, const QString &description) {
                logger::instance()->error(logName(), error + QStringLiteral(" | ") +
                                                                description);
                emit authorized(false);
            });
    connect(&m_flow, &oauthCodeFlow::refreshRefused, this, [this] { refreshRefused(); });
    // m_settings is a QPointer, so a deleted item is skipped; otherwise the new refresh token is
    // stored so that a later authorize can re-use it.
    connect(&m_flow, &oauthCodeFlow::refreshTokenChanged, this, [this](const QString &token) {
        if (m_settings)
            m_settings->setRefreshToken(token);
        trace(QStringLiteral("refreshTokenChanged()"));
    });
}

bool oauthCrm::isEnabled() const
{
    return m_settings && m_settings->enabled();
}

zovPref::integrationItem *oauthCrm::preferences() const
{
    return m_settings.data();
}

// The due time is rebuilt from the timer's remaining milliseconds: 120000 ms left gives now (UTC)
// plus two minutes.
QDateTime oauthCrm::refreshDueAt() const
{
    if (!m_refreshTimer.isActive())
        return {};
    return QDateTime::currentDateTimeUtc().addMSecs(m_refreshTimer.remainingTime());
}

// Rebinds only when the selected item differs. The old item's connections to this object are
// dropped so its edits no longer reach settingsChanged, and Qt::UniqueConnection keeps a repeated
// call from connecting twice.
void oauthCrm::appAuthorizationSuccess()
{
    if (zovPref::oauthIntegration *item = selectedItem()) {
        if (m_settings != item) {
            if (m_settings)
                disconnect(m_settings, nullptr, this, nullptr);
            m_settings = item;
            connect(item, &listItem::dataChanged, this, &oauthCrm::settingsChanged,
                    Qt::UniqueConnection);
        }
    }
    if (isEnabled() && !isAuthorized())
        authorize();
}

void oauthCrm::settingsChanged()
{
    // revokeAuthorization writes the item itself (switching it off, clearing its refresh token);
    // returning here keeps those writes from starting another sign-in or revocation.
    if (m_revoking)
        return;
    if (!isEnabled())
        // Switched off: a sign-in the user left in the browser ends, so that on again starts one.
        m_flow.cancelSignIn();
    // A browser sign-in already waiting is left to finish rather than started twice; switching off
    // revokes only where signsOutWhenSwitchedOff is true.
    if (isEnabled() && !isAuthorized() && !m_flow.signInPending()) {
        trace(logName() + QStringLiteral("->SettingsChanged()"),
              QStringLiteral("isEnabled && !isAuthorized"));
        authorize();
    } else if (!isEnabled() && isAuthorized() && signsOutWhenSwitchedOff()) {
        trace(logName() + QStringLiteral("->SettingsChanged()"),
              QStringLiteral("!isEnabled && isAuthorized"));
        revokeAuthorization();
    }
}

// Copies the bound item's client credentials and the subclass's scopes into the flow before each
// use, so edited settings take effect on the next authorize; m_settings must be non-null here.
void oauthCrm::configureFlow()
{
    m_flow.setClient(m_settings->clientId(), m_settings->clientSecret());
    m_flow.setScopes(scopes());
    if (environment())
        m_flow.setOpener([this](const QUrl &url) { return openPage(url); });
    m_flow.setNetwork(network());
}

// Steps in order: no item does nothing; a switched-off item may revoke; a held token only
// re-reports the state; a stored refresh token is tried before any browser sign-in; a sign-in
// already waiting is not restarted.
void oauthCrm::authorize()
{
    trace(QStringLiteral("authorize() called.."));
    if (!m_settings)
        return;
    if (!m_settings->enabled()) {
        if (isAuthorized() && signsOutWhenSwitchedOff())
            revokeAuthorization();
        return;
    }
    configureFlow();
    if (isAuthorized()) {
        updateAuthorizationState();
        return;
    }
    if (!m_settings->refreshToken().isEmpty()) {
        trace(QStringLiteral("authorize"), QStringLiteral("re-using old refreshToken.."));
        m_flow.setRefreshToken(m_settings->refreshToken());
        m_flow.refresh();
        return;
    }
    if (m_flow.signInPending())
        return;
    trace(QStringLiteral("authorize"), QStringLiteral("requesting authorization.."));
    // A false return means the sign-in could not begin at all, which is logged and reported as not
    // authorized.
    if (!startSignIn()) {
        logger::instance()->error(logName(),
                                  QStringLiteral("Failed to start listening for requests to "
                                                 "redirect_uri"));
        emit authorized(false);
    }
}

// Cancelling first clears the pending sign-in, so authorize below starts a fresh one with the
// current settings instead of returning at its signInPending check.
void oauthCrm::restartSignIn()
{
    m_flow.cancelSignIn();
    authorize();
}

// The first test is exactly the case in which authorize would start a browser sign-in (on, no
// token, no refresh token). Every path that remains makes authorize revoke, report, refresh or do
// nothing.
void oauthCrm::checkAuthorization()
{
    if (m_settings && m_settings->enabled() && !isAuthorized() &&
        m_settings->refreshToken().isEmpty()) {
        emit authorized(false);
        return;
    }
    if (m_flow.signInPending()) {
        updateAuthorizationState();
        return;
    }
    authorize();
}

// Example: a token valid for 3600 s arms the timer at 3,600,000 − 300,000 = 3,300,000 ms. A token
// with no valid expiry, or one expiring within the five-minute margin, arms nothing, so no timed
// refresh happens.
void oauthCrm::scheduleRefresh()
{
    m_refreshTimer.stop();
    const QDateTime expiry = m_flow.expiresAt();
    if (!expiry.isValid())
        return;
    const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(expiry) - refreshMarginMs;
    if (ms <= 0)
        return;
    m_refreshTimer.start(std::chrono::milliseconds(ms));
    trace(QStringLiteral("Access token will be refreshed at: "),
          QDateTime::currentDateTime().addMSecs(ms).toString());
}

// m_revoking is raised before the item is switched off and lowered only after every step, so the
// item's change signals are ignored meanwhile. The timer stops before the tokens are cleared so no
// refresh fires without them. The cache is cleared so names found under the old account are not
// served again.
void oauthCrm::revokeAuthorization()
{
    trace(QStringLiteral("revoke authorization"));
    m_revoking = true;
    if (m_settings)
        m_settings->setEnabled(false);
    m_refreshTimer.stop();
    m_flow.clearTokens();
    if (m_settings)
        m_settings->setRefreshToken(QString());
    m_cache.clear();
    clearFiredTriggers();
    forget();
    m_revoking = false;
    updateAuthorizationState();
}

void oauthCrm::updateAuthorizationState()
{
    // True only while the item is on and an access token is held.
    emit authorized(isEnabled() && isAuthorized());
}

void oauthCrm::trace(const QString &description, const QString &data) const
{
    if (logger::instance()->logIntegrationsEvents())
        logger::instance()->debug(logName(), description, data);
}

// The current access token is read at send time, so the next request after a refresh carries the
// new token.
QNetworkReply *oauthCrm::sendRequest(const QUrl &url)
{
    QNetworkRequest request = lookupRequest(url);
    request.setRawHeader("Authorization", "Bearer " + m_flow.token().toUtf8());
    return network()->get(request);
}

// Every failure is logged with its text and code; only a 401 asks for a refresh, and the failed
// search is not repeated here.
void oauthCrm::searchFailed(QNetworkReply *reply)
{
    logger::instance()->error(logName(), logName() + QStringLiteral("api errorOccurred()"),
                              QStringLiteral("%1 (%2)").arg(reply->errorString()).arg(int(reply->error())));
    if (reply->error() == QNetworkReply::AuthenticationRequiredError) {
        logger::instance()->error(logName(),
                                  logName() +
                                      QStringLiteral("api Authentication Required Error detected, "
                                                     "attempting to refresh access token"));
        m_flow.refresh();
    }
}

// Example with repeatSearchSeconds 60: a number searched without result at now() 1000 is ignored
// at 1030 (elapsed 30) and searched again at 1070. A search still running is never duplicated,
// whatever its age, and a found name is answered from the cache with no request.
void oauthCrm::lookupNumber(const QString &number, bool autoOpen)
{
    if (!isAuthorized() || number.isEmpty() || !network())
        return;
    const qint64 current = now();
    // operator[] inserts a null entry for a new number, filled below, so the record is cached
    // before the search starts and later look-ups see searching set.
    auto &record = m_cache[number];
    if (record) {
        if (!record->name.isEmpty()) {
            endLookup(number, *record, autoOpen);
            return;
        }
        // qAbs counts a clock set backwards like one set forwards, so a large jump either way lets
        // the number be searched again.
        const qint64 elapsed = qAbs(current - record->searchedAt);
        if (elapsed <= repeatSearchSeconds || record->searching) {
            trace(QStringLiteral("lookupNumber"),
                  QStringLiteral("Ignoring search request b.c.o query was recently issued, %1 "
                                 "seconds have elapsed since last check for: %2")
                      .arg(elapsed)
                      .arg(number));
            // An auto-open request that arrives during a search is remembered, and endLookup opens
            // the page when that search ends.
            if (autoOpen)
                record->autoOpenPending = true;
            return;
        }
    } else {
        record = QSharedPointer<crmContactInfo>::create();
    }
    // The window runs from the latest search, so an unknown number is searched once per window.
    record->searchedAt = current;
    record->searching = true;
    // This search carries its own autoOpen, so a deferred request from an earlier window is
    // dropped.
    record->autoOpenPending = false;
    search(number, record, autoOpen);
}

void oauthCrm::endSearch(const QString &number, const QSharedPointer<crmContactInfo> &record,
                         bool autoOpen)
{
    // Clearing searching lets a look-up after the window start a new search.
    record->searching = false;
    trace(QStringLiteral("finished processing contact results.."));
    endLookup(number, *record, autoOpen);
}

// Emits only when a name was found. The page opens when this call or a deferred one asked for it,
// and only if a URL was found.
void oauthCrm::endLookup(const QString &number, crmContactInfo &record, bool autoOpen)
{
    if (!record.name.isEmpty())
        emit contactInfoFound(number, formatLookupName(record), record.url, autoOpen);
    if (!autoOpen && !record.autoOpenPending)
        return;
    record.autoOpenPending = false;
    if (!record.url.isEmpty())
        openPage(QUrl(record.url));
}

QString oauthCrm::cleanupNumberBeforeLookup(const QString &number) const
{
    const QString term = crm::phoneCharacters(number);
    // Example: "0046701234" (10 characters) becomes "046701234"; "0012345" (7 characters) is left
    // as is.
    if (term.size() >= 8 && term.startsWith(QStringLiteral("00"))) {
        trace(QStringLiteral("cleanupNumberBeforeLookup"),
              QStringLiteral("this phonenumber [%1] starts with double zeroes, the first zero have "
                             "been removed, new phonenumber is: [%2]")
                  .arg(term, term.mid(1)));
        return term.mid(1);
    }
    return term;
}

QString oauthCrm::formatLookupName(const crmContactInfo &record)
{
    // "Ann" with "Acme" gives "Ann Acme"; without a company only the name is returned, and an
    // empty name gives an empty result even when a company is set.
    if (!record.name.isEmpty() && !record.company.isEmpty())
        return record.name + u' ' + record.company;
    return record.name;
}

} // namespace zov
