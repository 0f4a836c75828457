#include "standinlogin.h"

#include <QJsonArray>

namespace zov::test {

namespace {

// The fields of a form body, decoded.
QHash<QString, QString> formFields(const QByteArray &body)
{
    QHash<QString, QString> fields;
    // Pairs without '=' are skipped, and a repeated key keeps its last value. Only %XX sequences
    // are decoded; a '+' stays '+', so a client must send the refresh token's '+' as %2B.
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

cannedReply empty(int status)
{
    // A reply with the given status and nothing else set.
    cannedReply reply;
    reply.status = status;
    return reply;
}

} // namespace

standInAccount standInAccount::fromJson(const QJsonObject &object)
{
    standInAccount account;
    account.username = object.value(u"username").toString();
    account.password = object.value(u"password").toString();
    account.tfaCode = object.value(u"tfaCode").toString();
    account.ssoEmail = object.value(u"ssoEmail").toString();
    // Goes through QVariant so that a numeric id such as 101 becomes "101". Missing keys give
    // empty strings, which means no two-factor code and no sign-on.
    account.userId = object.value(u"userId").toVariant().toString();
    account.permissions = object.value(u"permissions").toObject();
    return account;
}

standInLogin::standInLogin(standInExchange &exchange, QObject *parent)
    : QObject(parent)
{
    route(exchange, "POST", u"/oauth2/user-credentials"_qs, &standInLogin::credentials);
    route(exchange, "POST", u"/oauth2/refresh-token"_qs, &standInLogin::refresh);
    route(exchange, "GET", u"/company/pingpong"_qs, &standInLogin::ping);
    route(exchange, "POST", u"/saml/url/<arg>"_qs, &standInLogin::signOn);
    route(exchange, "GET", u"/saml/authed/<arg>/<arg>"_qs, &standInLogin::signOnPoll);
    route(exchange, "GET", u"/user/<arg>/acl/permission"_qs, &standInLogin::permissionsOf);
    // While m_feedRefuses is set, every token fails. Otherwise only issued, unrevoked access
    // tokens pass. setOffline() does not affect this check.
    exchange.setFeedTokenCheck(
        [this](const QString &token) { return !m_feedRefuses && isValidAccessToken(token); });
}

void standInLogin::route(standInExchange &exchange, const QByteArray &method, const QString &path,
                         cannedReply (standInLogin::*answer)(const recordedRequest &))
{
    exchange.setHandler(method, path, [this, answer](const recordedRequest &request) {
        // While offline, the member handler is not called at all, so no token is issued or
        // consumed.
        return m_offline ? cannedReply::of(cannedReply::kind::drop) : (this->*answer)(request);
    });
}

void standInLogin::addAccount(const standInAccount &account)
{
    m_accounts.append(account);
}

cannedReply standInLogin::tokensFor(const QString &username)
{
    // Every login, refresh and sign-on shares this counter, so the third issue gives "access-3".
    // Tokens issued earlier stay valid.
    ++m_issued;
    m_lastAccessToken = u"access-%1"_qs.arg(m_issued);
    // Characters that a form body must escape: an unescaped token would not come back whole.
    m_lastRefreshToken = u"refresh-%1+&=/"_qs.arg(m_issued);
    m_accessTokens.insert(m_lastAccessToken, username);
    m_refreshTokens.insert(m_lastRefreshToken, username);
    return cannedReply::json(QJsonObject{{u"access_token"_qs, m_lastAccessToken},
                                         {u"refresh_token"_qs, m_lastRefreshToken},
                                         {u"expires_in"_qs, m_expiresIn}});
}

QString standInLogin::bearer(const recordedRequest &request) const
{
    const QByteArray value = request.header("Authorization");
    // The header must start with exactly "Bearer "; otherwise the result is an empty string, which
    // is never an issued token.
    return value.startsWith("Bearer ") ? QString::fromUtf8(value.mid(7)) : QString();
}

cannedReply standInLogin::credentials(const recordedRequest &request)
{
    const auto fields = formFields(request.body);
    // Malformed grants fail with 400 before any account is checked.
    if (fields.value(u"grant_type"_qs) != u"password" || fields.value(u"client_id"_qs).isEmpty())
        return cannedReply::json(QJsonObject{{u"error"_qs, u"invalid_request"_qs}}, 400);
    for (const standInAccount &account : std::as_const(m_accounts)) {
        if (account.username != fields.value(u"username"_qs) ||
            account.password != fields.value(u"password"_qs))
            continue;
        // The service asks for the second factor with an empty 402, and refuses a wrong one so.
        if (!account.tfaCode.isEmpty() && account.tfaCode != fields.value(u"tfa"_qs))
            return empty(402);
        return tokensFor(account.username);
    }
    // No account matched both the user name and the password.
    return empty(401);
}

cannedReply standInLogin::refresh(const recordedRequest &request)
{
    const auto fields = formFields(request.body);
    const QString token = fields.value(u"refresh_token"_qs);
    if (fields.value(u"grant_type"_qs) != u"refresh_token" || !m_refreshTokens.contains(token))
        return cannedReply::json(QJsonObject{{u"error"_qs, u"invalid_grant"_qs}}, 400);
    // take() removes the token, so reusing it gets 400. Access tokens issued earlier are not
    // revoked.
    return tokensFor(m_refreshTokens.take(token));
}

cannedReply standInLogin::ping(const recordedRequest &request)
{
    if (!isValidAccessToken(bearer(request)))
        return empty(401);
    return cannedReply::json(QJsonArray{u"pong"_qs});
}

cannedReply standInLogin::signOn(const recordedRequest &request)
{
    // The email is the third segment of "/saml/url/<email>"; value() gives an empty string when it
    // is absent.
    const QString email = request.segments().value(2);
    for (const standInAccount &account : std::as_const(m_accounts)) {
        if (account.ssoEmail.isEmpty() || account.ssoEmail != email)
            continue;
        // A cookie with characters that must be escaped in a path.
        const QString cookie = u"secret/%1 &+"_qs.arg(m_cookies.size() + 1);
        m_cookies.insert(email, cookie);
        // A restarted sign-on forgets the earlier outcome and waits for finishSignOn() again.
        m_signedOn.remove(email);
        m_refused.remove(email);
        return cannedReply::json(
            QJsonObject{{u"url"_qs, m_signOnPage + u"?c=1"_qs}, {u"cookie"_qs, cookie}});
    }
    return cannedReply::json(QJsonObject{{u"error"_qs, u"unknown alias"_qs}}, 404);
}

void standInLogin::finishSignOn(const QString &email)
{
    m_signedOn.insert(email);
}

void standInLogin::refuseSignOn(const QString &email)
{
    m_refused.insert(email);
}

cannedReply standInLogin::signOnPoll(const recordedRequest &request)
{
    const QString email = request.segments().value(2);
    const QString cookie = request.segments().value(3);
    // A refusal is checked before completion, so a sign-on that was both finished and refused
    // answers 401.
    if (!m_cookies.contains(email) || m_cookies.value(email) != cookie || m_refused.contains(email))
        return empty(401);
    if (!m_signedOn.contains(email))
        return empty(404);
    // Removing the cookie makes the next poll answer 401; the signed-on mark stays in place.
    m_cookies.remove(email);
    for (const standInAccount &account : std::as_const(m_accounts)) {
        if (account.ssoEmail == email)
            return tokensFor(account.username);
    }
    return empty(401);
}

cannedReply standInLogin::permissionsOf(const recordedRequest &request)
{
    // Revoked or absent access tokens map to an empty user name.
    const QString user = m_accessTokens.value(bearer(request));
    if (user.isEmpty())
        return empty(401);
    const QString id = request.segments().value(1);
    for (const standInAccount &account : std::as_const(m_accounts)) {
        // The token's user must own the requested id, so asking for another user's permissions
        // gets 403.
        if (account.username == user && account.userId == id)
            return cannedReply::json(account.permissions);
    }
    return cannedReply::json(QJsonObject{{u"error"_qs, u"forbidden"_qs}}, 403);
}

} // namespace zov::test
