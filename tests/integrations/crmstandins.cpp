/*
 * Serves a CRM's OAuth authorization and token endpoints on a standInExchange, drives a headless
 * chromium, and prepares the shared environment for the CRM sign-in tests. oauthStandIn registers
 * its two handlers when it is constructed. authorize stores each new code with its PKCE challenge
 * and redirect address. token redeems such a code, or the current refresh token, and issue raises
 * m_issued so that every grant yields newly numbered tokens. crmSignInRig's clock and opener
 * lambdas read the rig at call time, and start must run before store() is used.
 */
#include "crmstandins.h"

#include "logger.h"
#include "logprobe.h"
#include "settings.h"
#include "utility.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrlQuery>

namespace zov::test {

// Splits on '&' and skips pairs without '='. A repeated name keeps its last value, so "x=1&y&x=2"
// gives {x: "2"}. fromPercentEncoding leaves '+' as '+', so "a+b" stays "a+b".
QHash<QString, QString> formFields(const QByteArray &encoded)
{
    QHash<QString, QString> fields;
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            continue;
        fields.insert(QUrl::fromPercentEncoding(pair.left(eq)),
                      QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return fields;
}

oauthStandIn::oauthStandIn(standInExchange &server, const QString &authorizePath,
                           const QString &tokenPath)
{
    // The handlers capture this, so this object must outlive the server's use of them.
    server.setHandler("GET", authorizePath,
                      [this](const recordedRequest &request) { return authorize(request); });
    server.setHandler("POST", tokenPath,
                      [this](const recordedRequest &request) { return token(request); });
}

bool oauthStandIn::bearerValid(const recordedRequest &request) const
{
    // Before any grant m_issued is 0, so every header is refused. After the first grant, only
    // "Bearer at+1/x=" passes.
    return m_issued > 0 && request.header("Authorization") == "Bearer " + accessToken().toUtf8();
}

cannedReply oauthStandIn::authorize(const recordedRequest &request)
{
    // Counts every page request, including ones refused below.
    ++m_pages;
    const auto query = formFields(request.query.toUtf8());
    if (query.value(u"client_id"_qs) != clientId || query.value(u"response_type"_qs) != u"code" ||
        query.value(u"code_challenge_method"_qs) != u"S256")
        return cannedReply::json(QJsonObject{{u"error"_qs, u"invalid_request"_qs}}, 400);
    // The first code is "c+1/z=". It is percent-encoded into the redirect below so that '+', '/'
    // and '=' reach the client intact.
    const QString code = QStringLiteral("c+%1/z=").arg(m_codes.size() + 1);
    m_codes.insert(code, {query.value(u"code_challenge"_qs), query.value(u"redirect_uri"_qs)});
    QUrl back(query.value(u"redirect_uri"_qs));
    // The query is built already encoded, and StrictMode keeps "%2B" as it is. A missing state is
    // sent as an empty "state=".
    back.setQuery(u"code="_qs + QString::fromLatin1(QUrl::toPercentEncoding(code)) +
                      u"&state="_qs +
                      QString::fromLatin1(QUrl::toPercentEncoding(query.value(u"state"_qs))),
                  QUrl::StrictMode);
    cannedReply reply;
    reply.status = 302;
    reply.headers = {{"Location", back.toEncoded()}, {"Content-Type", "text/html"}};
    reply.body = "<html><body>Redirecting</body></html>";
    return reply;
}

cannedReply oauthStandIn::token(const recordedRequest &request)
{
    const auto form = formFields(request.body);
    const auto refused = [](const char *error) {
        return cannedReply::json(
            QJsonObject{{u"error"_qs, QString::fromLatin1(error)},
                        {u"error_description"_qs, u"refused by the stand-in"_qs}},
            400);
    };
    // The client is checked before the grant type, so a wrong secret yields invalid_client
    // whatever grant is asked for.
    if (form.value(u"client_id"_qs) != clientId || form.value(u"client_secret"_qs) != clientSecret)
        return refused("invalid_client");
    const QString grantType = form.value(u"grant_type"_qs);
    if (grantType == u"authorization_code") {
        const auto found = m_codes.constFind(form.value(u"code"_qs));
        if (found == m_codes.cend())
            return refused("invalid_grant");
        // PKCE S256: SHA-256 of the verifier's Latin-1 bytes, in base64url without '=', must equal
        // the challenge stored by authorize.
        const QByteArray challenge =
            QCryptographicHash::hash(form.value(u"code_verifier"_qs).toLatin1(),
                                     QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if (QString::fromLatin1(challenge) != found->challenge ||
            form.value(u"redirect_uri"_qs) != found->redirect)
            return refused("invalid_grant");
        // The code is removed only after every check passes. A failed attempt leaves it
        // redeemable, and a redeemed code cannot be used twice.
        m_codes.remove(form.value(u"code"_qs));
        ++m_exchanges;
        return issue();
    }
    if (grantType == u"refresh_token") {
        // Only the refresh token of the latest grant matches. The flag is cleared on any refusal,
        // so it refuses exactly one request.
        if (refuseRefresh || form.value(u"refresh_token"_qs) != refreshToken()) {
            refuseRefresh = false;
            return refused("invalid_grant");
        }
        ++m_refreshes;
        return issue();
    }
    return refused("unsupported_grant_type");
}

cannedReply oauthStandIn::issue()
{
    // The count is raised before the tokens are read, so the first grant carries "at+1/x=" and
    // "rt+1/y=". Standard keys overwrite same-named keys in extra.
    ++m_issued;
    QJsonObject reply = extra;
    reply.insert(u"access_token"_qs, accessToken());
    reply.insert(u"refresh_token"_qs, refreshToken());
    reply.insert(u"expires_in"_qs, expiresIn);
    reply.insert(u"token_type"_qs, u"bearer"_qs);
    return cannedReply::json(reply);
}

headlessBrowser::headlessBrowser() = default;

headlessBrowser::~headlessBrowser()
{
    // Each process still running is killed and waited on for up to 5 s, so none outlives the
    // temporary profile.
    for (auto &process : m_running) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool headlessBrowser::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty();
}

bool headlessBrowser::open(const QUrl &url)
{
    // Counts attempts, including starts that fail.
    ++m_opened;
    auto process = std::make_unique<QProcess>();
    // Chromium talks a lot on a machine without a session bus; its words go to the profile.
    process->setStandardOutputFile(QProcess::nullDevice());
    // The log sits in the temporary profile directory and is removed with it.
    process->setStandardErrorFile(m_profile.filePath(QStringLiteral("chromium.log")));
    process->start(QStringLiteral("chromium"),
                   {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
                    QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
                    QStringLiteral("--disable-background-networking"),
                    QStringLiteral("--user-data-dir=") + m_profile.path(),
                    QStringLiteral("--dump-dom"), url.toString(QUrl::FullyEncoded)});
    // Waits up to 10 s for the start only, not for the page to load. A process that failed to
    // start is still kept.
    const bool started = process->waitForStarted(10000);
    m_running.push_back(std::move(process));
    return started;
}

namespace {
QString basicsFile()
{
    return utility::sharedDir() + QStringLiteral("/basics.ini");
}
} // namespace

crmSignInRig::crmSignInRig()
{
    environment.network = &m_network;
    environment.now = [this] { return now; };
    // m_browser is checked on every call, so useRealBrowser and closeBrowser switch openers
    // mid-test.
    environment.openBrowser = [this](const QUrl &url) {
        if (m_browser)
            return m_browser->open(url);
        opened << url;
        return true;
    };
}

crmSignInRig::~crmSignInRig()
{
    // Only start creates m_store, so without it there is no file or logging to undo.
    if (!m_store)
        return;
    QFile::remove(basicsFile());
    logger::instance()->setLogIntegrationsEvents(false);
}

void crmSignInRig::start(const QStringList &apps, const QString &clientId,
                         const QString &clientSecret)
{
    {
        // The inner scope destroys this QSettings, which writes the file before the settings
        // object is made below.
        QSettings basics(basicsFile(), QSettings::IniFormat);
        for (const QString &app : apps) {
            basics.setValue(QStringLiteral("Integrations/%1ClientId").arg(app), clientId);
            basics.setValue(QStringLiteral("Integrations/%1ClientSecret").arg(app), clientSecret);
        }
    }
    m_store = std::make_unique<settings>();
    m_store->init(QStringLiteral("ann"), QStringLiteral("token"), false);
    environment.store = m_store.get();
    logger::instance()->setLogIntegrationsEvents(true);
}

void crmSignInRig::reset()
{
    // Ends any real browser first, so later pages are only noted in opened.
    closeBrowser();
    opened.clear();
    clearLog();
}

bool crmSignInRig::useRealBrowser()
{
    // When chromium is missing, the current opener stays as it was. Otherwise any previous browser
    // is replaced, and its destructor ends its processes.
    if (!headlessBrowser::available())
        return false;
    m_browser = std::make_unique<headlessBrowser>();
    return true;
}

int crmSignInRig::browserOpened() const
{
    // Counts only the current browser. The count is 0 after closeBrowser or before useRealBrowser.
    return m_browser ? m_browser->opened() : 0;
}

void crmSignInRig::closeBrowser()
{
    m_browser.reset();
}

} // namespace zov::test
