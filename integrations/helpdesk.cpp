/*
 * Looks up a caller's number on a help desk through a base class that does the shared work and
 * three subclasses that supply the settings item, the credentials, the search path and text, and
 * the reading of the answer. testNumber answers from the cache first. Otherwise it checks the
 * address and credentials, joins a check already running with the same connection data, and holds
 * back numbers that failed recently. Only then does it send a GET with Basic authorisation.
 * numberChecked drops replies that were replaced or whose connection data changed, and records
 * failures. It passes every other body to takeAnswer and processJson, which cache it through keep,
 * report the person found and emit authorizationFinished. Each subclass forwards the base signals
 * to its own named signals.
 */
#include "helpdesk.h"

#include "freshdeskintegration.h"
#include "settings.h"
#include "supportpalintegration.h"
#include "user.h"
#include "utility.h"
#include "zendeskintegration.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace zov {

namespace {

// Without a store there is no user, so each subclass's item() returns null and testNumber stops
// before any request.
zov::settings::userPtr selectedUser(zov::settings *store)
{
    return store ? store->selectedUserShared() : nullptr;
}

// A number in phone characters with its "00" prefix as "+".
QString international(const QString &number)
{
    // For example, "0049301234" becomes "+49301234". Only a leading "00" is changed.
    const QString term = crm::phoneCharacters(number);
    return term.startsWith(QStringLiteral("00")) ? u'+' + term.mid(2) : term;
}

// Only a settings item that qobject_cast accepts as a freshdeskIntegration yields a code; for any
// other item the code is empty.
QString countryCode(const zovPref::helpdeskIntegration &item)
{
    const auto *withCode = qobject_cast<const zovPref::freshdeskIntegration *>(&item);
    return withCode ? crm::phoneCharacters(withCode->countryCode()) : QString();
}

} // namespace

helpdeskCrm::helpdeskCrm(QObject *parent)
    : crmIntegration(parent)
{}

zovPref::integrationItem *helpdeskCrm::preferences() const
{
    return item();
}

// Both the domain and the token must be non-empty. zendesk also requires an e-mail address.
bool helpdeskCrm::hasCredentials(const zovPref::helpdeskIntegration &item) const
{
    return !item.domain().isEmpty() && !item.token().isEmpty();
}

// Basic authorisation with the token as the user name and "x" as the password, as in "token:x".
QByteArray helpdeskCrm::credentials(const zovPref::helpdeskIntegration &item) const
{
    return item.token().toUtf8() + ":x";
}

QUrl helpdeskCrm::helpdeskAddress() const
{
    const zovPref::helpdeskIntegration *settings = item();
    if (!settings)
        return {};
    const QString domain = settings->domain().trimmed();
    const QUrl url = crm::webAddress(m_scheme + QStringLiteral("://") + domain);
    // A host name only: a path, a query or a user would send the token somewhere else.
    if (!url.isValid() || domain.contains(u'/') || domain.contains(u'@') ||
        domain.contains(u'?') || domain.contains(u'#'))
        return {};
    return url;
}

// Pending checks are left running, so an answer arriving after this is still cached.
void helpdeskCrm::cleanCache()
{
    m_cache.clear();
    m_failedAt.clear();
}

void helpdeskCrm::testNumber(const QString &number, bool autoOpen)
{
    if (number.isEmpty())
        return;
    // A cached answer is replayed through processJson without a request. It reports again,
    // re-emits authorizationFinished and opens the page when autoOpen is set.
    const auto cached = m_cache.constFind(number);
    if (cached != m_cache.cend()) {
        processJson(number, *cached, autoOpen);
        return;
    }
    const zovPref::helpdeskIntegration *settings = item();
    if (!settings)
        return;
    const QUrl address = helpdeskAddress();
    // Missing credentials or an unusable domain count as a failed authorisation, and nothing is
    // sent.
    if (!hasCredentials(*settings) || !address.isValid()) {
        emit authorizationFinished(false);
        return;
    }
    const QByteArray madeFor = connectionData(*settings, address);
    const auto pending = m_pending.find(number);
    // Same connection data: the running check serves this call too. If either call asked to open
    // the page, the page is opened.
    if (pending != m_pending.end() && pending->madeFor == madeFor) {
        pending->autoOpen = pending->autoOpen || autoOpen;
        return;
    }
    const auto failed = m_failedAt.constFind(number);
    // qAbs also holds back a failure time that lies ahead of now(). For example, a failure at 1000
    // blocks until now() exceeds 1060. This check comes after the pending check, so a running
    // request is joined even for a failed number.
    if (failed != m_failedAt.cend() && qAbs(now() - *failed) <= retrySeconds)
        return;
    if (!network())
        return;
    const QUrl url(address.toString(QUrl::StripTrailingSlash) + searchPath() +
                       searchText(number, *settings),
                   QUrl::TolerantMode);
    QNetworkRequest request = lookupRequest(url);
    request.setRawHeader("Authorization", "Basic " + credentials(*settings).toBase64());
    QNetworkReply *reply = network()->get(request);
    // A check made with other connection data is replaced: its answer no longer counts.
    m_pending.insert(number, {reply, madeFor, autoOpen});
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, number] { numberChecked(reply, number); });
}

// Any change of scheme, domain, token or (for zendesk) e-mail changes the hash. A check made
// before the change then no longer matches.
QByteArray helpdeskCrm::connectionData(const zovPref::helpdeskIntegration &settings,
                                       const QUrl &address) const
{
    // Hashed: the token is not kept twice.
    return QCryptographicHash::hash(address.toEncoded() + '\n' + credentials(settings),
                                    QCryptographicHash::Sha256);
}

void helpdeskCrm::numberChecked(QNetworkReply *reply, const QString &number)
{
    // Scheduled before any early return, so every finished reply is freed.
    reply->deleteLater();
    const auto pending = m_pending.constFind(number);
    if (pending == m_pending.cend() || pending->reply != reply)
        return; // replaced by a check of newer connection data
    // Removed before the answer is read, so a new testNumber can start a fresh check even if this
    // answer is dropped below.
    const pendingCheck check = m_pending.take(number);
    // The connection data changed while it ran: what it says is of the old data.
    const zovPref::helpdeskIntegration *settings = item();
    // If the settings are gone, or their data no longer match the request, the answer is discarded
    // uncached and nothing is emitted.
    if (!settings || connectionData(*settings, helpdeskAddress()) != check.madeFor)
        return;
    const bool autoOpen = check.autoOpen;
    const int status = crm::httpStatus(reply);
    // Only no status or a 5xx counts as no answer. A 401, for example, still goes to takeAnswer,
    // where an "error" body emits authorizationFinished(false).
    if (reply->error() != QNetworkReply::NoError && (status == 0 || status >= 500)) {
        // No answer from the help desk: nothing is kept, the number is asked again later.
        m_failedAt.insert(number, now());
        emit authorizationFinished(false);
        return;
    }
    takeAnswer(number, reply->readAll(), autoOpen);
    // A body that the subclass did not cache (for freshdesk, one that is not an object or has no
    // "results") is timed like a failure, so it is retried only after retrySeconds.
    if (m_cache.contains(number))
        m_failedAt.remove(number);
    else
        m_failedAt.insert(number, now());
}

void helpdeskCrm::takeAnswer(const QString &number, const QByteArray &body, bool autoOpen)
{
    // Whatever came is kept, an empty object for a body that is no JSON object.
    processJson(number, QJsonDocument::fromJson(body).object(), autoOpen);
}

// Precision 42 with 'g' prints an integral double in full digits, without an exponent. For
// example, 12345 becomes "12345". A value that is not a number reads as 0 and gives "0".
QString helpdeskCrm::idText(const QJsonValue &value)
{
    return QString::number(value.toDouble(), 'g', 42);
}

// With no valid address nothing is reported. The signal is emitted before the page is opened.
void helpdeskCrm::report(const QString &number, const QString &name, const QString &pagePath,
                         bool autoOpen)
{
    const QUrl address = helpdeskAddress();
    if (!address.isValid())
        return;
    const QUrl page(address.toString(QUrl::StripTrailingSlash) + pagePath, QUrl::TolerantMode);
    emit contactInfoFound(number, name, page.toString(), autoOpen);
    if (autoOpen)
        openPage(page);
}

void helpdeskCrm::readCounted(const QString &number, const QJsonObject &json, bool autoOpen,
                              const QString &listKey,
                              const std::function<void(const QJsonObject &record)> &found)
{
    // Kept first, so an error body or a zero count is cached too, and later lookups of the number
    // replay it without a request.
    keep(number, json);
    if (json.contains(u"count")) {
        const QJsonArray list = json.value(listKey).toArray();
        // For {"count":0,"data":[]} no record is reported, yet authorizationFinished(true) is
        // still emitted. A body with neither "count" nor "error" emits nothing.
        if (utility::parseInt(json.value(u"count"), -1) > 0 && !list.isEmpty() &&
            list.first().toObject().contains(u"id"))
            found(list.first().toObject());
        emit authorizationFinished(true);
    } else if (json.contains(u"error")) {
        emit authorizationFinished(false);
    }
    Q_UNUSED(autoOpen)
}

// Forwards the base signals to the SupportPal-named signals. freshdesk and zendesk do the same
// with their own names.
supportpal::supportpal(QObject *parent)
    : helpdeskCrm(parent)
{
    connect(this, &helpdeskCrm::contactInfoFound, this, &supportpal::supportpalInfoFound);
    connect(this, &helpdeskCrm::authorizationFinished, this,
            &supportpal::supportpalAuthorizationFinished);
}

zovPref::helpdeskIntegration *supportpal::item() const
{
    const auto user = selectedUser(store());
    return user ? user->supportpalIntegration() : nullptr;
}

QString supportpal::searchText(const QString &number,
                               const zovPref::helpdeskIntegration &item) const
{
    // A national number such as "0301234" loses its leading 0 and takes the item's country code in
    // front. A number that is already international stays as it is.
    QString term = international(number);
    if (term.startsWith(u'0'))
        term = countryCode(item) + term.mid(1);
    // "+" would read as a blank in the query.
    return crm::queryValue(term);
}

void supportpal::processJson(const QString &number, const QJsonObject &json, bool autoOpen)
{
    // The reference captures are safe because readCounted calls the lambda before returning. The
    // name is formatted_name, followed by the organisation's name when there is one.
    readCounted(number, json, autoOpen, QStringLiteral("data"), [&](const QJsonObject &record) {
        QString name = utility::parseString(record.value(u"formatted_name"));
        const QString organisation =
            utility::parseString(record.value(u"organisation").toObject().value(u"name"));
        if (!organisation.isEmpty())
            name += u' ' + organisation;
        report(number, name,
               QStringLiteral("/admin/user/manage/") + idText(record.value(u"id")) +
                   QStringLiteral("/ticket"),
               autoOpen);
    });
}

freshdesk::freshdesk(QObject *parent)
    : helpdeskCrm(parent)
{
    connect(this, &helpdeskCrm::contactInfoFound, this, &freshdesk::freshdeskInfoFound);
    connect(this, &helpdeskCrm::authorizationFinished, this,
            &freshdesk::freshdeskAuthorizationFinished);
}

zovPref::helpdeskIntegration *freshdesk::item() const
{
    const auto user = selectedUser(store());
    return user ? user->freshdeskIntegration() : nullptr;
}

// With a code of "+49": "0049301234" and "0301234" both reduce to "301234", which is searched as
// "+49301234" and "0301234". "+33123" differs from the code, so both forms are "+33123".
QString freshdesk::searchText(const QString &number,
                              const zovPref::helpdeskIntegration &item) const
{
    QString local = international(number);
    const QString code = countryCode(item);
    if (!code.isEmpty() && local.startsWith(code))
        local = local.mid(code.size());
    if (local.startsWith(u'0'))
        local = local.mid(1);
    // A number of another country is searched as it stands.
    const bool foreign = local.startsWith(u'+');
    const QString inInternational = foreign ? local : code + local;
    const QString inNational = foreign ? local : u'0' + local;
    const QString query = QStringLiteral("\"phone:'%1' OR mobile:'%1' OR phone:'%2' OR "
                                         "mobile:'%2'\"")
                              .arg(inInternational, inNational);
    return crm::queryValue(query);
}

// A body that is not a JSON object emits a failed authorisation and is not cached, so
// numberChecked records it as a failure.
void freshdesk::takeAnswer(const QString &number, const QByteArray &body, bool autoOpen)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        emit authorizationFinished(false);
        return;
    }
    QJsonObject json = document.object();
    // The first search result is cached in place of the whole body. An empty result list caches an
    // empty object, which on replay reports nothing and emits nothing. A body without "results" is
    // not cached at all.
    if (json.contains(u"results")) {
        const QJsonArray results = json.value(u"results").toArray();
        if (!results.isEmpty()) {
            json = results.first().toObject();
            keep(number, json);
        } else {
            keep(number, QJsonObject());
        }
    }
    processJson(number, json, autoOpen);
}

// A record is recognised by its "id". Its page is "/a/contacts/<id>" on the help desk.
void freshdesk::processJson(const QString &number, const QJsonObject &json, bool autoOpen)
{
    if (json.contains(u"id")) {
        report(number, utility::parseString(json.value(u"name")),
               QStringLiteral("/a/contacts/") + idText(json.value(u"id")), autoOpen);
        emit authorizationFinished(true);
    } else if (json.contains(u"error")) {
        emit authorizationFinished(false);
    }
}

zendesk::zendesk(QObject *parent)
    : helpdeskCrm(parent)
{
    connect(this, &helpdeskCrm::contactInfoFound, this, &zendesk::zendeskInfoFound);
    connect(this, &helpdeskCrm::authorizationFinished, this,
            &zendesk::zendeskAuthorizationFinished);
}

zovPref::helpdeskIntegration *zendesk::item() const
{
    const auto user = selectedUser(store());
    return user ? user->zendeskIntegration() : nullptr;
}

// Only a Zendesk settings item carries the e-mail address. Any other item fails the check.
bool zendesk::hasCredentials(const zovPref::helpdeskIntegration &item) const
{
    const auto *withEmail = qobject_cast<const zovPref::zendeskIntegration *>(&item);
    return withEmail && !withEmail->email().isEmpty() && helpdeskCrm::hasCredentials(item);
}

// The agent's token form of Basic authorisation: "email/token:TOKEN".
QByteArray zendesk::credentials(const zovPref::helpdeskIntegration &item) const
{
    const auto *withEmail = qobject_cast<const zovPref::zendeskIntegration *>(&item);
    return (withEmail ? withEmail->email() : QString()).toUtf8() + "/token:" +
           item.token().toUtf8();
}

// The number is searched as its phone characters only, with no country-code handling.
QString zendesk::searchText(const QString &number, const zovPref::helpdeskIntegration &) const
{
    return crm::queryValue(crm::phoneCharacters(number));
}

void zendesk::processJson(const QString &number, const QJsonObject &json, bool autoOpen)
{
    // Zendesk lists the users under "results". The first one links to "/agent/users/<id>/tickets".
    readCounted(number, json, autoOpen, QStringLiteral("results"), [&](const QJsonObject &record) {
        report(number, utility::parseString(record.value(u"name")),
               QStringLiteral("/agent/users/") + idText(record.value(u"id")) +
                   QStringLiteral("/tickets"),
               autoOpen);
    });
}

} // namespace zov
