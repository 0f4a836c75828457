#include "restapimanager.h"

#include "buildconfig.h"
#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "ownserviceurls.h"
#include "serviceaddress.h"
#include "utility.h"

#include <QHash>
#include <QMutexLocker>
#include <QNetworkDiskCache>
#include <QSysInfo>

namespace zov {

namespace {

QString languageCode(const QString &language)
{
    static const QHash<QString, QString> codes{{u"Polish"_qs, u"pl"_qs},
                                               {u"Swedish"_qs, u"sv"_qs},
                                               {u"English"_qs, u"en"_qs},
                                               {u"Norwegian"_qs, u"no"_qs}};
    return codes.value(language);
}

// Queries and user info may carry tokens or passwords: logs get the address without them.
QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// A request whose path holds a secret names the form to log in its user data "loggedUrl".
QString loggedUrl(const networkRequest &request)
{
    if (request.containsUserData(u"loggedUrl"_qs))
        return request.userData(u"loggedUrl"_qs).toString();
    return loggableUrl(request.request().url());
}

QString withoutUrl(QString text, const QUrl &url)
{
    for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded)})
        text.replace(form, loggableUrl(url));
    return text;
}

} // namespace

restAPIManager::restAPIManager(QObject *parent)
    : QNetworkAccessManager(parent)
    , m_userAgent(defaultUserAgent())
    , m_apiUrl(serviceAddress::api())
{
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(utility::cacheDir());
    setCache(cache);
    setAutoDeleteReplies(false);
}

restAPIManager::restAPIManager(QObject *parent, const restAPIManager &main)
    : QNetworkAccessManager(parent)
{
    takeValues(main);
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    setAutoDeleteReplies(false);
}

restAPIManager::~restAPIManager()
{
    for (networkRequest *request : std::as_const(m_pending))
        request->deleteLater();
}

void restAPIManager::takeValues(const restAPIManager &main)
{
    QMutexLocker mainLocker(&main.m_lock);
    QMutexLocker locker(&m_lock);
    m_acceptLanguage = main.m_acceptLanguage;
    m_accessToken = main.m_accessToken;
    m_userAgent = main.m_userAgent.isEmpty() ? defaultUserAgent() : main.m_userAgent;
    m_apiUrl = main.m_apiUrl;
}

QString restAPIManager::defaultUserAgent()
{
    return u"%1 %2 %3 %4/%5"_qs.arg(
        QString::fromUtf8(build::branding), QString::fromUtf8(build::version),
        QString::fromUtf8(build::versionBuild), QString::fromUtf8(build::versionBranch),
        QSysInfo::prettyProductName());
}

QString restAPIManager::read(const QString &member) const
{
    QMutexLocker locker(&m_lock);
    return member;
}

bool restAPIManager::store(QString &member, const QString &value)
{
    QMutexLocker locker(&m_lock);
    if (member == value)
        return false;
    member = value;
    return true;
}

QString restAPIManager::acceptLanguage() const
{
    return read(m_acceptLanguage);
}

void restAPIManager::setAcceptLanguage(const QString &value)
{
    if (store(m_acceptLanguage, value))
        emit acceptLanguageChanged();
}

QString restAPIManager::accessToken() const
{
    return read(m_accessToken);
}

void restAPIManager::setAccessToken(const QString &value)
{
    if (store(m_accessToken, value))
        emit accessTokenChanged();
}

QString restAPIManager::userAgent() const
{
    return read(m_userAgent);
}

void restAPIManager::setUserAgent(const QString &value)
{
    if (store(m_userAgent, value))
        emit userAgentChanged();
}

QUrl restAPIManager::apiUrl() const
{
    QMutexLocker locker(&m_lock);
    return m_apiUrl;
}

void restAPIManager::setApiUrl(const QUrl &url)
{
    if (!serviceAddress::isUsable(url, u"https"_qs, u"http"_qs)) {
        logger::instance()->warning(moduleName(this), u"ignoring unusable service address"_qs,
                                    loggableUrl(url));
        return;
    }
    QMutexLocker locker(&m_lock);
    m_apiUrl = url;
}

bool restAPIManager::isServiceUrl(const QUrl &url) const
{
    return serviceAddress::isUnder(url, apiUrl());
}

void restAPIManager::send(networkRequest *request)
{
    m_sending = request;
    if (request->isJson())
        request->setRawHeader("Content-Type", "application/json");
    switch (request->operation()) {
    case GetOperation:
        get(request->request());
        break;
    case PostOperation:
        post(request->request(), request->data());
        break;
    case DeleteOperation:
        deleteResource(request->request());
        break;
    case CustomOperation:
        sendCustomRequest(request->request(), "PATCH", request->data());
        break;
    default:
        logger::instance()->error(moduleName(this), u"unsupported request type"_qs);
        break;
    }
    m_sending = nullptr;
}

void restAPIManager::sendLog(const QString &data)
{
    QNetworkRequest request(
        QUrl(apiUrl().toString(QUrl::StripTrailingSlash) + u"/user/log/stats"_qs));
    send(new networkRequest(PostOperation, request, "text=" + utility::escape(data)));
}

void restAPIManager::clear()
{
    // Dropping the connections leaves the requests on them unanswered for good: each ends now
    // as cancelled, so that its caller hears of it (a message's text comes back to its room).
    const QList<networkRequest *> inFlight = m_pending;
    for (networkRequest *request : inFlight) {
        if (QNetworkReply *reply = request->reply(); reply && reply->isRunning())
            reply->abort();
    }
    clearAccessCache();
    clearConnectionCache();
}

void restAPIManager::addServiceHeaders(QNetworkRequest &request) const
{
    QMutexLocker locker(&m_lock);
    // The service's data always comes from the network, never from a stale disk copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    request.setRawHeader("Cache-Control", "public, max-age=3600");
    request.setRawHeader("Accept-Language",
                         (languageCode(m_acceptLanguage) + u",en;q=0.5"_qs).toUtf8());
    if (!m_accessToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    if (!request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
}

QNetworkReply *restAPIManager::createRequest(Operation operation, const QNetworkRequest &request,
                                             QIODevice *outgoingData)
{
    QNetworkRequest copy(request);
    if (isServiceUrl(copy.url()) &&
        !copy.attribute(ownServiceUrls::withoutServiceHeaders).toBool())
        addServiceHeaders(copy);
    // Whatever carries a token stays off the disk.
    if (copy.hasRawHeader("Authorization"))
        copy.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    networkRequest *owner = m_sending ? m_sending : new networkRequest(operation, copy, {});
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, copy, outgoingData);
    owner->setReply(reply);
    owner->setUserData(u"accessToken"_qs, accessToken());
    m_pending.append(owner);

    // Queued, so that the callers' handlers run first.
    const QPointer<networkRequest> guard(owner);
    connect(
        owner, &networkRequest::errorOccurred, this,
        [this, guard](QNetworkReply::NetworkError code) { logError(guard, code); },
        Qt::QueuedConnection);
    connect(
        owner, &networkRequest::finished, this, [this, guard] { release(guard); },
        Qt::QueuedConnection);

    guardRedirects(reply, copy.hasRawHeader("Authorization"));

    if (!reply->isOpen() && !reply->open(QIODevice::ReadWrite)) {
        logger::instance()->error(moduleName(this), u"couldn't open QNetworkReply"_qs,
                                  withoutUrl(reply->errorString(), copy.url()));
    }
    return reply;
}

// Redirects are followed unless they lead from https to http (as NoLessSafeRedirectPolicy), and
// a request that carries a token follows none that leaves its origin: Qt would send the token
// along to the other address.
void restAPIManager::guardRedirects(QNetworkReply *reply, bool carriesToken)
{
    // The reply already names the target when it signals, so the hop's origin is kept here.
    connect(reply, &QNetworkReply::redirected, reply,
            [reply, carriesToken, from = reply->url()](const QUrl &target) mutable {
                const bool lessSafe = from.scheme() == u"https" && target.scheme() != u"https";
                const QUrl origin = from.adjusted(QUrl::RemovePath | QUrl::RemoveQuery);
                if (lessSafe || (carriesToken && !serviceAddress::isUnder(target, origin))) {
                    reply->abort();
                    return;
                }
                from = target;
                emit reply->redirectAllowed();
            });
}

void restAPIManager::logError(networkRequest *request, QNetworkReply::NetworkError code)
{
    if (!request)
        return;
    logger::instance()->error(
        moduleName(this), u"network error"_qs,
        u"url: %1 code: %2"_qs.arg(loggedUrl(*request), QString::number(int(code))));
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
        if (request->resendAllowed())
            request->increaseRetryCount();
        break;
    case QNetworkReply::AuthenticationRequiredError:
        // A refused login is the login's to handle, not a refused token. Nor is a refusal of a
        // request sent with another token than the one held now, or with none: answered late,
        // after the session it was sent for had ended, it would start a refresh that cancels the
        // login the user has begun since.
        if (!request->containsUserData(u"username"_qs) &&
            !request->containsUserData(u"password"_qs) && !accessToken().isEmpty() &&
            request->userData(u"accessToken"_qs).toString() == accessToken())
            emit authorizationFailed();
        break;
    default:
        break;
    }
    release(request);
}

void restAPIManager::release(networkRequest *request)
{
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending[i] == request) {
            m_pending.removeAt(i);
            request->deleteLater();
            return;
        }
    }
}

} // namespace zov
