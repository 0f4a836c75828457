#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

namespace zov {

class networkRequest;

// What came back for a request: its body, HTTP status (0 without an answer) and network error.
struct sessionAnswer
{
    QByteArray body;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

    bool failed() const { return error != QNetworkReply::NoError; }
    bool unanswered() const { return failed() && status == 0; }
};

/*
 * The requests of the session with the service: login, token refresh, the validation ping,
 * single sign-on and the user's permissions. Every value that goes into a form body or a path is
 * percent-escaped, so a code, token, address or cookie can never add a field or a path segment.
 * Each request gives up when the service stays silent for `timeout`.
 */
class sessionRequests
{
public:
    sessionRequests(const QUrl &apiUrl, std::chrono::milliseconds timeout);

    static constexpr const char *clientId = "yxpw.tliqedn.rmt";

    // POST /oauth2/user-credentials; the user data "username", "password" and "tfaCode" carry
    // the values to the reply handler.
    networkRequest *credentials(const QString &username, const QString &password,
                                const QString &code) const;
    // POST /oauth2/refresh-token
    networkRequest *refresh(const QString &refreshToken) const;
    // GET /company/pingpong, never counted for a resend
    networkRequest *ping() const;
    // POST /saml/url/<email>
    networkRequest *signOn(const QString &email) const;
    // GET /saml/authed/<email>/<cookie>
    networkRequest *signOnPoll(const QString &email, const QString &cookie) const;
    // GET /user/<id>/acl/permission
    networkRequest *permissions(const QString &userId) const;

    // Hands the request's outcome to `handler` once, from the event loop after the request's
    // signal has returned, so a handler never runs inside the network code. The answer is read
    // when it arrives: the reply is gone by the time the handler runs.
    static void whenAnswered(networkRequest *request, QObject *context,
                             const std::function<void(const sessionAnswer &)> &handler);

private:
    networkRequest *make(int operation, const QString &path, const QByteArray &body) const;

    QUrl m_apiUrl;
    std::chrono::milliseconds m_timeout;
};

} // namespace zov
