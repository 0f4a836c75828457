/*
 * Looks up callers in HubSpot on top of an OAuth integration. The constructor reads the API,
 * sign-in and app addresses from configuration, defaulting to HubSpot's public hosts, and points
 * the OAuth flow at them. After a grant, afterGrant asks for the token's details to learn the hub
 * id used in record links and to log missing scopes. search queries contacts by number, and
 * takeContact fills the shared record from the first contact. takeContact either ends the search
 * or goes on to getCompanyDetails, which fetches the company name before endSearch. One record
 * object is passed through every step, so each step adds to the same object.
 */
#include "hubspot.h"

#include "configuration.h"
#include "hubspotintegration.h"
#include "logger.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>

namespace zov {

namespace {
// Each name becomes its own "property" query item, so the search answer carries these properties
// for each contact.
const QStringList searchProperties{
    QStringLiteral("associatedcompanyid"), QStringLiteral("firstname"),
    QStringLiteral("lastname"), QStringLiteral("email"), QStringLiteral("phone"),
    QStringLiteral("hs_calculated_phone_number"),
    QStringLiteral("hs_searchable_calculated_phone_number"), QStringLiteral("mobilephone"),
    QStringLiteral("hs_calculated_mobile_number"),
    QStringLiteral("hs_searchable_calculated_mobile_number"), QStringLiteral("company"),
    QStringLiteral("website")};

// In this answer a contact property is an object whose "value" holds the text.
QString getPropertyObjectStringValue(const QJsonObject &properties, const QString &key)
{
    return utility::parseString(properties.value(key).toObject().value(u"value"));
}

// A numeric id is printed as integral digits, such as 12345.0 giving "12345". Any other value is
// read as a string.
QString idText(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(qint64(value.toDouble()))
                            : utility::parseString(value);
}
} // namespace

hubspot::hubspot(QObject *parent)
    : oauthCrm(parent)
{
    setHosts(QUrl(configuration::value(QStringLiteral("Integrations/HubspotApiUrl"),
                                       QStringLiteral("https://api.hubapi.com"))),
             QUrl(configuration::value(QStringLiteral("Integrations/HubspotSignInUrl"),
                                       QStringLiteral("https://app.hubspot.com"))),
             QUrl(configuration::value(QStringLiteral("Integrations/HubspotAppUrl"),
                                       QStringLiteral("https://app.hubspot.com"))));
    m_flow.setListenPort(13391);
}

void hubspot::setHosts(const QUrl &api, const QUrl &signIn, const QUrl &app)
{
    m_apiBaseUrl = api;
    m_appUrl = app;
    m_flow.setAuthorizationUrl(QUrl(signIn.toString(QUrl::StripTrailingSlash) +
                                    QStringLiteral("/oauth/authorize")));
    m_flow.setTokenUrl(
        QUrl(api.toString(QUrl::StripTrailingSlash) + QStringLiteral("/oauth/v1/token")));
}

zovPref::oauthIntegration *hubspot::selectedItem() const
{
    const auto user = store() ? store()->selectedUserShared() : nullptr;
    return user ? user->hubspotIntegration() : nullptr;
}

// The same two scopes are checked in the grant details by afterGrant.
QStringList hubspot::scopes() const
{
    return {QStringLiteral("crm.objects.contacts.read"),
            QStringLiteral("crm.objects.companies.read")};
}

// Without a hub id, takeContact builds no record link until afterGrant runs again.
void hubspot::forget()
{
    m_userId.clear();
    m_hubId.clear();
}

void hubspot::afterGrant()
{
    if (!isAuthorized())
        return;
    trace(QStringLiteral("Retreiving details for current oauth token"));
    // HubSpot names the token in the path; the address is never logged.
    QNetworkReply *reply =
        sendRequest(QUrl(m_apiBaseUrl.toString(QUrl::StripTrailingSlash) +
                         QStringLiteral("/oauth/v1/access-tokens/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(m_flow.token()))));
    // The reply's error is not checked. A failed request parses to an empty object, leaving the
    // ids empty and no scopes, so the missing-scope error is logged.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QJsonObject details = QJsonDocument::fromJson(reply->readAll()).object();
        m_userId = utility::parseString(details.value(u"user_id"));
        m_hubId = utility::parseString(details.value(u"hub_id"));
        QStringList scopes;
        for (const QJsonValue &scope : details.value(u"scopes").toArray())
            scopes << scope.toString();
        trace(QStringLiteral("userId: %1, username: %2, hubId: %3, scopes: [%4]")
                  .arg(m_userId, utility::parseString(details.value(u"user")), m_hubId,
                       scopes.join(u'|')));
        if (!scopes.contains(u"crm.objects.contacts.read") ||
            !scopes.contains(u"crm.objects.companies.read"))
            logger::instance()->error(logName(),
                                      QStringLiteral("Missing needed permission scopes, make sure "
                                                     "both: contacts.read and companies.read is "
                                                     "granted"));
    });
}

void hubspot::search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                     bool autoOpen)
{
    trace(QStringLiteral("LookupNumber"), number);
    QUrl url(m_apiBaseUrl.toString(QUrl::StripTrailingSlash) +
             QStringLiteral("/contacts/v1/search/query"));
    QUrlQuery query;
    // The query holds q with the cleaned number, then one property item for each entry of
    // searchProperties.
    query.addQueryItem(QStringLiteral("q"), crm::queryValue(cleanupNumberBeforeLookup(number)));
    for (const QString &name : searchProperties)
        query.addQueryItem(QStringLiteral("property"), name);
    url.setQuery(query);
    QNetworkReply *reply = sendRequest(url);
    connect(reply, &QNetworkReply::finished, this, [this, reply, number, record, autoOpen] {
        reply->deleteLater();
        // After searchFailed the body is still read. With no JSON object there are no contacts,
        // and the flow still reaches endSearch through takeContact.
        if (reply->error() != QNetworkReply::NoError)
            searchFailed(reply);
        takeContact(number, record, autoOpen, QJsonDocument::fromJson(reply->readAll()).object());
    });
}

void hubspot::takeContact(const QString &number, const QSharedPointer<crmContactInfo> &record,
                          bool autoOpen, const QJsonObject &reply)
{
    trace(QStringLiteral("Search result contain : %1 contacts, for query-parameter: [%2]")
              .arg(utility::parseInt(reply.value(u"total")))
              .arg(utility::parseString(reply.value(u"query"))));
    const QJsonArray contacts = reply.value(u"contacts").toArray();
    if (!contacts.isEmpty()) {
        const QJsonObject contact = contacts.first().toObject();
        // Only the first contact is taken.
        record->id = idText(contact.value(u"vid"));
        if (contact.contains(u"properties")) {
            const QJsonObject properties = contact.value(u"properties").toObject();
            const QString first = getPropertyObjectStringValue(properties, QStringLiteral("firstname"));
            const QString last = getPropertyObjectStringValue(properties, QStringLiteral("lastname"));
            // "Ann" and "Lee" give "Ann Lee". When one part is empty, the other stands alone,
            // without a space.
            record->name = first.isEmpty() || last.isEmpty() ? first + last : first + u' ' + last;
            record->companyId = getPropertyObjectStringValue(properties, QStringLiteral("associatedcompanyid"));
            record->company = getPropertyObjectStringValue(properties, QStringLiteral("company"));
            // The link needs the hub id from afterGrant and a valid app address. Otherwise
            // record->url stays as it was.
            if (!m_hubId.isEmpty() && m_appUrl.isValid())
                record->url = m_appUrl.toString(QUrl::StripTrailingSlash) +
                              QStringLiteral("/contacts/") + crm::queryValue(m_hubId) +
                              QStringLiteral("/record/0-1/") + crm::queryValue(record->id);
        }
    }
    // With both a name and a company, the company request is skipped.
    if (!record->name.isEmpty() && !record->company.isEmpty()) {
        endSearch(number, record, autoOpen);
        return;
    }
    getCompanyDetails(number, record, autoOpen);
}

void hubspot::getCompanyDetails(const QString &number,
                                const QSharedPointer<crmContactInfo> &record, bool autoOpen)
{
    // Without a company id there is no company to ask for.
    if (record->companyId.isEmpty() || !isAuthorized()) {
        endSearch(number, record, autoOpen);
        return;
    }
    trace(QStringLiteral("Retreiving details for company-id: %1").arg(record->companyId));
    QUrl url(m_apiBaseUrl.toString(QUrl::StripTrailingSlash) +
             QStringLiteral("/crm/v3/objects/companies/") + crm::queryValue(record->companyId));
    url.setQuery(QStringLiteral("properties=domain&properties=name&properties=website"));
    QNetworkReply *reply = sendRequest(url);
    connect(reply, &QNetworkReply::finished, this, [this, reply, number, record, autoOpen] {
        reply->deleteLater();
        const QJsonObject company = QJsonDocument::fromJson(reply->readAll()).object();
        const QJsonObject properties = company.value(u"properties").toObject();
        // The name from the answer replaces record->company, even when it is empty, for example
        // after a failed request.
        record->company = utility::parseString(properties.value(u"name"));
        trace(QStringLiteral("Found company with id: %1").arg(utility::parseString(company.value(u"id"))));
        endSearch(number, record, autoOpen);
    });
}

} // namespace zov
