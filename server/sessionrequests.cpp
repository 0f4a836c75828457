/*
 * Builds the session's requests to the API base and delivers their outcomes. Each builder escapes
 * the values it puts into the path and encodes POST fields as a form body. It then passes both to
 * make, which sets the transfer timeout and keeps replies out of the disk cache. User data set on
 * a request travels with it: the user name, password and code for the login handler, and a
 * cookie-free URL for the logs. whenAnswered stands apart: when a request ends it snapshots the
 * body, status and error and queues them to the handler on the context's thread.
 */
#include "sessionrequests.h"

#include "networkrequest.h"
#include "serverrequest.h"
#include "utility.h"

using namespace Qt::Literals::StringLiterals;

namespace zov {

namespace {
// Escapes one path segment; the escaped result is plain ASCII, so reading it as Latin-1 leaves it
// unchanged.
QString segment(const QString &value)
{
    return QString::fromLatin1(utility::escape(value));
}

QString client()
{
    return QString::fromLatin1(sessionRequests::clientId);
}
} // namespace

sessionRequests::sessionRequests(const QUrl &apiUrl, std::chrono::milliseconds timeout)
    : m_apiUrl(apiUrl)
    , m_timeout(timeout)
{}

void sessionRequests::whenAnswered(networkRequest *request, QObject *context,
                                   const std::function<void(const sessionAnswer &)> &handler)
{
    const auto deliver = [context, handler](const sessionAnswer &answer) {
        QMetaObject::invokeMethod(
            context, [handler, answer] { handler(answer); }, Qt::QueuedConnection);
    };
    // Both connections take context as their receiver, so they are dropped when context is
    // destroyed, and both hand off through deliver's queued call.
    QObject::connect(request, &networkRequest::finished, context, [request, deliver] {
        deliver({request->replyData(), request->statusCode(), QNetworkReply::NoError});
    });
    QObject::connect(request, &networkRequest::errorOccurred, context,
                     [request, deliver](QNetworkReply::NetworkError code) {
                         deliver({request->replyData(), request->statusCode(), code});
                     });
}

networkRequest *sessionRequests::make(int operation, const QString &path,
                                      const QByteArray &body) const
{
    QNetworkRequest request(serverRequest::url(m_apiUrl, path, QUrl::StrictMode));
    // The transfer timeout is an int count of milliseconds; a zero duration leaves it switched
    // off.
    request.setTransferTimeout(int(m_timeout.count()));
    // These requests carry or return credentials (tokens, the sign-on cookie, what the token
    // grants): none of them may reach the disk cache, which outlives the session.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return new networkRequest(QNetworkAccessManager::Operation(operation), request, body);
}

networkRequest *sessionRequests::credentials(const QString &username, const QString &password,
                                             const QString &code) const
{
    const QByteArray body = serverRequest::form({{"password"_L1, password},
                                                 {"username"_L1, username},
                                                 {"tfa"_L1, code},
                                                 {"client_id"_L1, client()},
                                                 {"grant_type"_L1, u"password"_s}});
    networkRequest *request = make(QNetworkAccessManager::PostOperation,
                                   QStringLiteral("/oauth2/user-credentials"), body);
    request->setUserData(QStringLiteral("username"), username);
    request->setUserData(QStringLiteral("password"), password);
    request->setUserData(QStringLiteral("tfaCode"), code);
    return request;
}

networkRequest *sessionRequests::refresh(const QString &refreshToken) const
{
    const QByteArray body = serverRequest::form({{"client_id"_L1, client()},
                                                 {"grant_type"_L1, u"refresh_token"_s},
                                                 {"refresh_token"_L1, refreshToken}});
    return make(QNetworkAccessManager::PostOperation, QStringLiteral("/oauth2/refresh-token"),
                body);
}

networkRequest *sessionRequests::ping() const
{
    networkRequest *request =
        make(QNetworkAccessManager::GetOperation, QStringLiteral("/company/pingpong"), {});
    request->setResendAllowed(false);
    return request;
}

// The sign-on requests are logins: a 401 refuses the sign-on, not the session's token, so they
// carry the user name that tells the REST client so.
networkRequest *sessionRequests::signOn(const QString &email) const
{
    // The e-mail is escaped into the path, so an address containing / or ? cannot change the
    // endpoint.
    networkRequest *request =
        make(QNetworkAccessManager::PostOperation, QStringLiteral("/saml/url/") + segment(email),
             serverRequest::form({{"client_id"_L1, client()}}));
    request->setUserData(QStringLiteral("username"), email);
    return request;
}

networkRequest *sessionRequests::signOnPoll(const QString &email, const QString &cookie) const
{
    // The path up to the e-mail is kept apart from the cookie, so the logged URL can be built
    // without the cookie.
    const QString path = QStringLiteral("/saml/authed/%1/").arg(segment(email));
    networkRequest *request = make(QNetworkAccessManager::GetOperation, path + segment(cookie), {});
    request->setUserData(QStringLiteral("username"), email);
    // Whoever holds the cookie can collect the tokens: the logs never see it.
    request->setUserData(QStringLiteral("loggedUrl"),
                         m_apiUrl.toString(QUrl::StripTrailingSlash) + path + u"..."_qs);
    return request;
}

networkRequest *sessionRequests::permissions(const QString &userId) const
{
    // The id is escaped, so a value such as a/b stays a single segment, a%2Fb.
    return make(QNetworkAccessManager::GetOperation,
                QStringLiteral("/user/%1/acl/permission").arg(segment(userId)), {});
}

} // namespace zov
