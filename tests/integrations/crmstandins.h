#pragma once

#include "standinexchange.h"

#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace zov::test {

/*
 * A CRM's OAuth side on loopback, on a stand-in server of its own: the authorization page sends
 * the browser straight back to the redirect address with a code and the state (as a CRM does
 * once the user has consented), and the token endpoint exchanges the code (checking the client,
 * the secret, the redirect address and the PKCE verifier) or the refresh token for tokens.
 *
 * Codes and tokens hold "+", "/" and "=", so a client that does not encode them fails.
 */
class oauthStandIn
{
public:
    oauthStandIn(standInExchange &server, const QString &authorizePath, const QString &tokenPath);

    QString clientId = QStringLiteral("client-id");
    QString clientSecret = QStringLiteral("s3cr+t/&=");
    int expiresIn = 3600;
    // Keys the token replies carry besides the standard ones (Pipedrive's "api_domain").
    QJsonObject extra;
    // Refuses the next refresh with invalid_grant.
    bool refuseRefresh = false;

    // Before any grant the refresh token is "rt+0/y=", for tests that start from a stored one.
    QString accessToken() const { return QStringLiteral("at+%1/x=").arg(m_issued); }
    QString refreshToken() const { return QStringLiteral("rt+%1/y=").arg(m_issued); }
    int authorizePages() const { return m_pages; }
    int codeExchanges() const { return m_exchanges; }
    int refreshes() const { return m_refreshes; }
    // Whether a bearer header carries the access token issued last.
    bool bearerValid(const recordedRequest &request) const;

private:
    cannedReply authorize(const recordedRequest &request);
    cannedReply token(const recordedRequest &request);
    cannedReply issue();

    struct grant
    {
        QString challenge;
        QString redirect;
    };
    QHash<QString, grant> m_codes;
    int m_issued = 0;
    int m_pages = 0;
    int m_exchanges = 0;
    int m_refreshes = 0;
};

// Form body or query as a name-to-value map (decoded; "+" as itself, as the clients send it
// encoded).
QHash<QString, QString> formFields(const QByteArray &encoded);

/*
 * The real browser for sign-in tests: Debian's chromium, headless, opened on an address as the
 * program's opener would open the system browser. It follows the page's redirects to the local
 * listener and ends once the last page has loaded.
 */
class headlessBrowser
{
public:
    headlessBrowser();
    ~headlessBrowser();

    static bool available();
    // Starts chromium on the address; true when it started.
    bool open(const QUrl &url);
    int opened() const { return m_opened; }

private:
    QTemporaryDir m_profile;
    std::vector<std::unique_ptr<QProcess>> m_running;
    int m_opened = 0;
};

} // namespace zov::test
