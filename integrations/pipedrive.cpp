/*
 * Pipedrive look-up on top of oauthCrm. The constructor points the code flow at the configured
 * OAuth host, with a redirect relayed through the service's API, and stores the api_domain each
 * token reply names on the bound item. A look-up builds a persons search on that domain and sends
 * it with the access token. takePerson copies the first person's id, name and organisation into
 * the cached record, and endSearch hands the record back to oauthCrm.
 */
#include "pipedrive.h"

#include "configuration.h"
#include "logger.h"
#include "pipedriveintegration.h"
#include "restapimanager.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>

namespace zov {

pipedrive::pipedrive(QObject *parent)
    : oauthCrm(parent)
{
    // The configured address is used when present; the built-in host otherwise.
    setOAuthHost(QUrl(configuration::value(QStringLiteral("Integrations/PipedriveOAuthUrl"),
                                           QStringLiteral("https://oauth.pipedrive.com"))));
    m_flow.setListenPort(13392);
    // Pipedrive sends the browser to the service, which forwards it to the local listener.
    m_flow.setRedirectUri([this](quint16 port) {
        const QString relay = QStringLiteral("/redirect/http://localhost:%1").arg(port);
        const QString uri = rest() ? serverRequest::url(rest()->apiUrl(), relay).toString()
                                   : relay;
        trace(QStringLiteral("default redirect_uri replaced with: "), uri);
        return uri;
    });
    // A token reply without api_domain keeps the domain already stored; the item is updated only
    // when it is a Pipedrive item.
    connect(&m_flow, &oauthCodeFlow::tokensReceived, this, [this](const QJsonObject &reply) {
        if (!reply.contains(u"api_domain"))
            return;
        const QString domain = reply.value(u"api_domain").toString();
        // Only a web address becomes the place the token is sent to.
        if (!crm::webAddress(domain).isValid()) {
            logger::instance()->warning(logName(),
                                        QStringLiteral("api_domain is no web address, ignored"));
            return;
        }
        trace(QStringLiteral("will use api_domain = "), u'[' + domain + u']');
        if (auto *item = qobject_cast<zovPref::pipedriveIntegration *>(bound()))
            item->setApiDomain(domain);
    });
}

void pipedrive::setOAuthHost(const QUrl &host)
{
    const QString base = host.toString(QUrl::StripTrailingSlash);
    m_flow.setAuthorizationUrl(QUrl(base + QStringLiteral("/oauth/authorize")));
    m_flow.setTokenUrl(QUrl(base + QStringLiteral("/oauth/token")));
}

zovPref::oauthIntegration *pipedrive::selectedItem() const
{
    // Null when there is no store or no selected user.
    const auto user = store() ? store()->selectedUserShared() : nullptr;
    return user ? user->pipedriveIntegration() : nullptr;
}

QStringList pipedrive::scopes() const
{
    return {QStringLiteral("contacts.read")};
}

QUrl pipedrive::apiDomain() const
{
    const auto *item = qobject_cast<zovPref::pipedriveIntegration *>(bound());
    return item ? crm::webAddress(item->apiDomain()) : QUrl();
}

void pipedrive::search(const QString &number, const QSharedPointer<crmContactInfo> &record,
                       bool autoOpen)
{
    const QUrl domain = apiDomain();
    // Without a valid API domain nothing is sent; endSearch returns the record without a name, so
    // the number is searched again once the repeat window passes.
    if (!domain.isValid()) {
        endSearch(number, record, autoOpen);
        return;
    }
    QUrl url(domain.toString(QUrl::StripTrailingSlash) + QStringLiteral("/api/v1/persons/search"));
    trace(QStringLiteral("LookupNumber using uri: "), u'[' + url.toString() + u']');
    // The cleaned number is encoded by crm::queryValue; StrictMode makes QUrl reject badly encoded
    // query text rather than repair it.
    url.setQuery(QStringLiteral("term=") + crm::queryValue(cleanupNumberBeforeLookup(number)) +
                     QStringLiteral("&fields=phone&exact_match=false"),
                 QUrl::StrictMode);
    QNetworkReply *reply = sendRequest(url);
    // The reply is freed after the slot. A failure is logged, and a 401 asks for a refresh. The
    // body is still parsed, so a failed search ends through takePerson with no name.
    connect(reply, &QNetworkReply::finished, this, [this, reply, number, record, autoOpen] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            searchFailed(reply);
        takePerson(number, record, autoOpen, reply->readAll());
    });
}

void pipedrive::takePerson(const QString &number, const QSharedPointer<crmContactInfo> &record,
                           bool autoOpen, const QByteArray &body)
{
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    // A body without a "success" key is logged by its size alone; a success that is false ends the
    // search with no name.
    if (!reply.contains(u"success")) {
        // The body may be anything; its size says enough.
        logger::instance()->warning(logName(), QStringLiteral("Search failed with content: "),
                                    QStringLiteral("[%1 bytes]").arg(body.size()));
    } else if (utility::parseBool(reply.value(u"success"))) {
        const QJsonArray items = reply.value(u"data").toObject().value(u"items").toArray();
        if (!items.isEmpty()) {
            // Only the first match is taken.
            const QJsonObject person = items.first().toObject().value(u"item").toObject();
            record->id = QString::number(utility::parseInt(person.value(u"id")));
            record->name = utility::parseString(person.value(u"name"));
            const QJsonObject organization = person.value(u"organization").toObject();
            record->companyId = QString::number(utility::parseInt(organization.value(u"id")));
            record->company = utility::parseString(organization.value(u"name"));
            // The page URL is built only while the domain is still valid; otherwise a name is
            // shown with no page to open.
            const QUrl domain = apiDomain();
            if (domain.isValid())
                record->url = QUrl(domain.toString(QUrl::StripTrailingSlash) +
                                   QStringLiteral("/person/") + record->id)
                                  .toString();
            trace(QStringLiteral("Id: %1, Name: %2, Companyid: %3, Company: %4")
                      .arg(record->id, record->name, record->companyId, record->company));
        }
    }
    endSearch(number, record, autoOpen);
}

} // namespace zov
