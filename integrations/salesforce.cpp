/*
 * Salesforce look-up on top of oauthCrm. The flow signs in with the device grant against the login
 * host and refreshes against a separate host. Every token reply sets the organisation's instance
 * address, and onInstance admits only paths on that origin. A look-up runs up to three requests in
 * sequence: a full-text search, the first hit's record and, for a contact, its account. Each step
 * fills the cached record and ends in endSearch.
 */
#include "salesforce.h"

#include "configuration.h"
#include "salesforceintegration.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace zov {

namespace {
const QLatin1String apiPath("/services/data/v53.0");
} // namespace

salesforce::salesforce(QObject *parent)
    : oauthCrm(parent)
{
    setHosts(QUrl(configuration::value(QStringLiteral("Integrations/SalesforceLoginUrl"),
                                       QStringLiteral("https://login.salesforce.com"))),
             QUrl(configuration::value(QStringLiteral("Integrations/SalesforceRefreshUrl"),
                                       QStringLiteral("https://login.salesforce.com"))));
    // Signal-to-signal connections: each authorized and contactInfoFound emission is repeated
    // under the salesforce-specific names.
    connect(this, &oauthCrm::authorized, this, &salesforce::salesforceAuthorizationFinished);
    connect(this, &oauthCrm::contactInfoFound, this, &salesforce::salesforceInfoFound);
    connect(&m_flow, &oauthCodeFlow::tokensReceived, this, [this](const QJsonObject &reply) {
        // The token goes only where a web address sends it; anything else leaves no instance.
        m_instanceUrl = crm::webAddress(utility::parseString(reply.value(u"instance_url")));
        if (!m_instanceUrl.isValid())
            trace(QStringLiteral("instance_url is no web address, ignored"));
    });
}

void salesforce::setHosts(const QUrl &login, const QUrl &refresh)
{
    m_login = login;
    const QString token = QStringLiteral("/services/oauth2/token");
    m_flow.setTokenUrl(QUrl(login.toString(QUrl::StripTrailingSlash) + token));
    m_flow.setRefreshUrl(QUrl(refresh.toString(QUrl::StripTrailingSlash) + token));
    m_flow.setDeviceGrant(QUrl(login.toString(QUrl::StripTrailingSlash) + token),
                          QStringLiteral("device"), [this](const QJsonObject &reply) {
                              // m_login is read when the device reply arrives, so a later setHosts
                              // moves the connect page too; a user code ABC gives
                              // "/setup/connect?user_code=ABC".
                              QUrl page(m_login.toString(QUrl::StripTrailingSlash) +
                                        QStringLiteral("/setup/connect"));
                              page.setQuery(QStringLiteral("user_code=") +
                                                crm::queryValue(utility::parseString(
                                                    reply.value(u"user_code"))),
                                            QUrl::StrictMode);
                              return page;
                          });
}

zovPref::oauthIntegration *salesforce::selectedItem() const
{
    const auto user = store() ? store()->selectedUserShared() : nullptr;
    return user ? user->salesforceIntegration() : nullptr;
}

// Clearing the access token, the instance and the stored refresh token makes authorize skip both
// the isAuthorized and the refresh-token branches and start the device sign-in.
void salesforce::refreshRefused()
{
    trace(QStringLiteral("refresh token refused, signing in again"));
    m_flow.clearTokens();
    m_instanceUrl.clear();
    if (bound())
        bound()->setRefreshToken(QString());
    authorize();
}

QUrl salesforce::onInstance(const QString &path) const
{
    if (!m_instanceUrl.isValid() || !path.startsWith(u'/') || path.startsWith(QStringLiteral("//")))
        return {};
    const QUrl url(m_instanceUrl.toString(QUrl::StripTrailingSlash) + path, QUrl::StrictMode);
    return crm::sameOrigin(url, m_instanceUrl) ? url : QUrl();
}

void salesforce::search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                        bool autoOpen)
{
    const QString term = crm::phoneCharacters(number);
    const QUrl url = onInstance(apiPath + QStringLiteral("/search/"));
    // No phone characters or no instance: nothing is sent and the record ends without a name.
    if (term.isEmpty() || !url.isValid()) {
        endSearch(number, record, autoOpen);
        return;
    }
    // FIND {term}: the plus sign is a search operator and is escaped; the term holds nothing
    // else that the search language reads.
    QString statement = QStringLiteral("FIND {") + term + u'}';
    // Example: the term "+4670123" gives "FIND {\+4670123}".
    statement.replace(u'+', QStringLiteral("\\+"));
    QUrl search = url;
    search.setQuery(QStringLiteral("q=") + crm::queryValue(statement), QUrl::StrictMode);
    trace(QStringLiteral("LookupNumber"), number);
    QNetworkReply *reply = sendRequest(search);
    connect(reply, &QNetworkReply::finished, this, [this, reply, number, record, autoOpen] {
        reply->deleteLater();
        takeSearch(number, record, autoOpen, reply);
    });
}

void salesforce::takeSearch(const QString &number, const QSharedPointer<crmContactInfo> &record,
                            bool autoOpen, QNetworkReply *reply)
{
    // A failure is logged (a 401 asks for a refresh) and the body is still parsed; a body without
    // usable hits ends below with no name.
    if (reply->error() != QNetworkReply::NoError)
        searchFailed(reply);
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonArray found = json.value(u"searchRecords").toArray();
    const QJsonObject first = found.first().toObject();
    const QJsonObject attributes = first.value(u"attributes").toObject();
    const QString type = utility::parseString(attributes.value(u"type")).toLower();
    const QString id = utility::parseString(first.value(u"Id"));
    const QUrl details = onInstance(utility::parseString(attributes.value(u"url")));
    // Only a contact or a lead whose record URL stays on the instance is followed.
    if (found.isEmpty() || id.isEmpty() || (type != u"contact" && type != u"lead") ||
        !details.isValid()) {
        endSearch(number, record, autoOpen);
        return;
    }
    record->id = id;
    // The page URL is stored now; later steps clear it when no name results, so endLookup never
    // opens a page for a nameless record.
    record->url = onInstance(QStringLiteral("/lightning/r/Contact/") + crm::queryValue(id) +
                             QStringLiteral("/view"))
                      .toString();
    // The type decides what takeRecord reads from the details reply.
    const bool isLead = type == u"lead";
    QNetworkReply *next = sendRequest(details);
    connect(next, &QNetworkReply::finished, this, [this, next, number, record, autoOpen, isLead] {
        next->deleteLater();
        if (next->error() != QNetworkReply::NoError)
            searchFailed(next);
        takeRecord(number, record, autoOpen, isLead,
                   QJsonDocument::fromJson(next->readAll()).object());
    });
}

void salesforce::takeRecord(const QString &number, const QSharedPointer<crmContactInfo> &record,
                            bool autoOpen, bool isLead, const QJsonObject &details)
{
    // A lead carries its own Name and Company; without both, the page is dropped and no name is
    // shown.
    if (isLead) {
        if (details.contains(u"Name") && details.contains(u"Company")) {
            record->name = utility::parseString(details.value(u"Name"));
            record->company = utility::parseString(details.value(u"Company"));
        } else {
            record->url.clear();
        }
        endSearch(number, record, autoOpen);
        return;
    }
    // A contact's company is its account's name, which needs a third request on the account id.
    const QString accountId = utility::parseString(details.value(u"AccountId"));
    const QUrl account =
        onInstance(apiPath + QStringLiteral("/sobjects/Account/") + crm::queryValue(accountId));
    if (!details.contains(u"Name") || accountId.isEmpty() || !account.isValid()) {
        record->url.clear();
        endSearch(number, record, autoOpen);
        return;
    }
    const QString name = utility::parseString(details.value(u"Name"));
    QNetworkReply *reply = sendRequest(account);
    connect(reply, &QNetworkReply::finished, this, [this, reply, number, record, autoOpen, name] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            searchFailed(reply);
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        // An account reply without a Name leaves the contact unnamed and drops its page.
        if (json.contains(u"Name")) {
            record->name = name;
            record->company = utility::parseString(json.value(u"Name"));
        } else {
            record->url.clear();
        }
        endSearch(number, record, autoOpen);
    });
}

} // namespace zov
