#pragma once

#include "standinexchange.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

namespace zov::test {

// One user of the stand-in company and how the user logs in.
struct standInAccount
{
    QString username;
    QString password;
    QString tfaCode;  // non-empty: the login also needs this two-factor code
    QString ssoEmail; // non-empty: the user can sign on through single sign-on
    QString userId;
    QJsonObject permissions; // the answer of /user/<id>/acl/permission

    // From a company file's "account" object.
    static standInAccount fromJson(const QJsonObject &object);
};

/*
 * The login side of the stand-in exchange: password and two-factor login, token refresh (each
 * refresh token works once), the validation ping, single sign-on, the user's permissions, and
 * the event feed's token check. Tokens are issued as "access-<n>" and "refresh-<n>+&=/"; tests
 * revoke them to play a service that has ended a session.
 *
 * Single sign-on: /saml/url/<email> answers with the page and a cookie; polls of
 * /saml/authed/<email>/<cookie> answer 404 until the test plays the browser with
 * finishSignOn(), then once with the tokens.
 */
class standInLogin : public QObject
{
    Q_OBJECT

public:
    explicit standInLogin(standInExchange &exchange, QObject *parent = nullptr);

    void addAccount(const standInAccount &account);
    void setExpiresIn(int seconds) { m_expiresIn = seconds; }
    // The sign-on page handed out (default: an https page on the identity provider).
    void setSignOnPage(const QString &page) { m_signOnPage = page; }

    // The browser part of single sign-on: the user signed in (or was refused) at the provider.
    void finishSignOn(const QString &email);
    void refuseSignOn(const QString &email);
    QString cookieOf(const QString &email) const { return m_cookies.value(email); }

    // The service ends sessions: issued tokens stop working.
    void revokeAccessTokens() { m_accessTokens.clear(); }
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    // While offline, every login request loses its connection without an answer.
    void setOffline(bool offline) { m_offline = offline; }
    // The event feed refuses every token, valid or not.
    void setFeedRefusesTokens(bool refuse) { m_feedRefuses = refuse; }

    bool isValidAccessToken(const QString &token) const { return m_accessTokens.contains(token); }
    QString lastAccessToken() const { return m_lastAccessToken; }
    QString lastRefreshToken() const { return m_lastRefreshToken; }

private:
    void route(standInExchange &exchange, const QByteArray &method, const QString &path,
               cannedReply (standInLogin::*answer)(const recordedRequest &));
    cannedReply credentials(const recordedRequest &request);
    cannedReply refresh(const recordedRequest &request);
    cannedReply ping(const recordedRequest &request);
    cannedReply signOn(const recordedRequest &request);
    cannedReply signOnPoll(const recordedRequest &request);
    cannedReply permissionsOf(const recordedRequest &request);
    cannedReply tokensFor(const QString &username);
    QString bearer(const recordedRequest &request) const;

    QList<standInAccount> m_accounts;
    int m_expiresIn = 3600;
    int m_issued = 0;
    QString m_signOnPage = QStringLiteral("https://idp.demo.example/sso/start");
    // token -> user name
    QHash<QString, QString> m_accessTokens;
    QHash<QString, QString> m_refreshTokens;
    QString m_lastAccessToken;
    QString m_lastRefreshToken;
    // email -> cookie, and the sign-ons the browser has finished or refused
    QHash<QString, QString> m_cookies;
    QSet<QString> m_signedOn;
    QSet<QString> m_refused;
    bool m_feedRefuses = false;
    bool m_offline = false;
};

} // namespace zov::test
