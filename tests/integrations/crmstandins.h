#pragma once

#include "crmintegration.h"
#include "standinexchange.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace zov {
class settings;
}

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

/*
 * What the CRM sign-in tests share: the apps' client ids and secrets as an installation supplies
 * them (basics.ini in the shared folder, removed again at the end), the signed-in user's
 * settings made after it (the integration items read it when they are made), and the environment
 * the integrations are given: a clock the test sets, integration events logged, and a browser
 * opener that notes the pages it is asked to open, or opens them in the real headless browser
 * once a test asks for that.
 */
class crmSignInRig
{
public:
    crmSignInRig();
    ~crmSignInRig();

    // Writes "Integrations/<app>ClientId" and "<app>ClientSecret" for each app ("Hubspot"),
    // then makes the settings of the user "ann".
    void start(const QStringList &apps, const QString &clientId, const QString &clientSecret);
    settings &store() { return *m_store; }
    // Before each test: the pages noted are forgotten, pages are only noted again, the log is
    // emptied.
    void reset();
    // From now until reset() or closeBrowser(), pages open in the real browser; false when
    // chromium is not installed.
    bool useRealBrowser();
    // Pages the real browser was asked to open.
    int browserOpened() const;
    // Ends the real browser's processes; pages are only noted again.
    void closeBrowser();

    crmEnvironment environment;
    QList<QUrl> opened; // pages noted while no real browser is used
    qint64 now = 1'000'000;

private:
    std::unique_ptr<settings> m_store;
    QNetworkAccessManager m_network;
    std::unique_ptr<headlessBrowser> m_browser;
};

} // namespace zov::test
