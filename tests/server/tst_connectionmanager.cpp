#include "sessionrig.h"

#include "buildconfig.h"
#include "networkrequest.h"
#include "secretstore.h"

#include <QSignalSpy>
#include <QTest>

using namespace zov;
using namespace zov::test;
using namespace std::chrono_literals;

namespace {

// A client logged in with the password user, with a clock the test moves.
struct loggedIn
{
    loggedIn(int expiresIn = 3600)
    {
        sessionClient::removeSettings();
        service.login.setExpiresIn(expiresIn);
        client.connections.setClock([this] { return now; });
        const standInAccount user = standInService::passwordUser();
        ok = client.logIn(user);
        client.connections.setCheckInterval(10ms);
    }
    int refreshes() const { return service.requestCount("POST", u"/oauth2/refresh-token"_qs); }
    // A REST request that the service refuses with 401 because its token is no longer valid.
    void sendRefusedRequest()
    {
        client.rest.send(new networkRequest(
            QNetworkAccessManager::GetOperation,
            QNetworkRequest(QUrl(service.exchange.apiUrl().toString() + u"/company/pingpong"_qs)),
            {}));
    }

    QDateTime start = QDateTime::currentDateTime();
    QDateTime now = start;
    standInService service;
    sessionClient client{service};
    bool ok = false;
};

} // namespace

class tst_connectionManager : public QObject
{
    Q_OBJECT

private slots:
    void refreshBeforeExpiry_data()
    {
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<int>("quietUntil"); // seconds after the login without a refresh
        QTest::addColumn<int>("refreshAt");
        QTest::newRow("one hour") << 3600 << 3539 << 3540;
        QTest::newRow("no lifetime") << 0 << -61 << 0;
        QTest::newRow("negative lifetime") << -5 << -61 << 0;
    }
    void refreshBeforeExpiry()
    {
        QFETCH(int, expiresIn);
        QFETCH(int, quietUntil);
        QFETCH(int, refreshAt);
        loggedIn session(expiresIn);
        QVERIFY(session.ok);
        session.now = session.start.addSecs(quietUntil);
        QTest::qWait(60);
        QCOMPARE(session.refreshes(), 0);

        session.service.login.setExpiresIn(3600); // the new token lives long
        session.now = session.start.addSecs(refreshAt);
        QTRY_COMPARE(session.refreshes(), 1);
        // The refreshed token reaches the REST client and the feed, and the account keeps the
        // new refresh token.
        QTRY_COMPARE(session.client.rest.accessToken(), session.service.login.lastAccessToken());
        QVERIFY(session.client.waitForStatus(AuthStatus::Success));
        QTRY_COMPARE(session.service.exchange.feedSessions().last().token,
                     session.service.login.lastAccessToken());
        QCOMPARE(session.client.store.selectedUserShared()->refreshToken(),
                 session.service.login.lastRefreshToken());
    }

    // Several refused REST requests start one refresh; its refusal ends the session and starts
    // nothing more.
    void refusedRefreshDoesNotLoop()
    {
        loggedIn session;
        QVERIFY(session.ok);
        session.service.login.revokeAccessTokens();
        session.service.login.revokeRefreshTokens();
        QSignalSpy statuses(&session.client.session, &auth::statusChanged);

        session.sendRefusedRequest();
        session.sendRefusedRequest();
        QVERIFY(session.client.waitForStatus(AuthStatus::RefreshTokenError));
        QTest::qWait(300);
        QCOMPARE(session.refreshes(), 1);
        QCOMPARE(statuses.count(), 1);
        QVERIFY(!session.client.connections.connected());
        QVERIFY(session.client.rest.accessToken().isEmpty());
        QTRY_COMPARE(session.service.exchange.feedClientCount(), 0);

        // Later refusals (the check timer, REST 401s) start nothing either.
        session.now = session.start.addSecs(7200);
        session.sendRefusedRequest();
        QTest::qWait(100);
        QCOMPARE(session.refreshes(), 1);
    }

    void feedRefusalRefreshesToken()
    {
        loggedIn session;
        QVERIFY(session.ok);
        const QString refused = session.service.login.lastAccessToken();
        session.service.login.revokeAccessTokens();
        session.service.exchange.closeUnauthorized();

        QTRY_COMPARE(session.refreshes(), 1);
        QTRY_VERIFY(session.client.connections.connected());
        QVERIFY(session.client.waitForStatus(AuthStatus::Success));
        const QString fresh = session.service.login.lastAccessToken();
        QVERIFY(fresh != refused);
        QTRY_COMPARE(session.service.exchange.feedSessions().last().token, fresh);
        // Never again with the refused token.
        QTest::qWait(200);
        QCOMPARE(session.service.exchange.feedSessions().last().token, fresh);
    }

    void feedRefusingEveryTokenEndsSession()
    {
        loggedIn session;
        QVERIFY(session.ok);
        session.service.login.setFeedRefusesTokens(true);
        session.service.exchange.closeUnauthorized();

        QVERIFY(session.client.waitForStatus(AuthStatus::RefreshTokenError));
        QTest::qWait(300);
        QCOMPARE(session.refreshes(), 1);
        QCOMPARE(session.client.session.status(), AuthStatus::RefreshTokenError);
    }

    // A running session rides out a service that cannot be reached and resumes without a new
    // login.
    void refreshRetriedWhileUnreachable()
    {
        loggedIn session;
        QVERIFY(session.ok);
        session.service.login.setOffline(true);
        session.now = session.start.addSecs(3600);
        QTRY_VERIFY(session.refreshes() >= 3);
        QVERIFY(!session.client.connections.connected());
        QCOMPARE(session.client.session.status(), AuthStatus::Success);

        session.now = session.start;
        session.service.login.setOffline(false);
        QTRY_VERIFY(session.client.connections.connected());
        QCOMPARE(session.client.rest.accessToken(), session.service.login.lastAccessToken());
        QCOMPARE(session.client.store.selectedUserShared()->refreshToken(),
                 session.service.login.lastRefreshToken());
    }

    // A refresh answered by something other than the service (a captive portal's page, a
    // proxy's empty answer) is retried like a network failure; the session stays.
    void unusableRefreshAnswerRetried_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("portal page")
            << QByteArray("<html><body>Sign in to the Wi-Fi</body></html>");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("object without tokens") << QByteArray(R"({"status":"ok"})");
    }
    void unusableRefreshAnswerRetried()
    {
        QFETCH(QByteArray, body);
        loggedIn session;
        QVERIFY(session.ok);
        cannedReply page;
        page.body = body;
        page.headers = {{"Content-Type", body.startsWith('<') ? "text/html" : "application/json"}};
        session.service.exchange.setReply("POST", u"/oauth2/refresh-token"_qs, page);
        // A refused token starts the refresh while the token's expiry is still far off.
        session.service.login.revokeAccessTokens();
        session.sendRefusedRequest();
        QTRY_VERIFY(session.refreshes() >= 3);
        QVERIFY(!session.client.connections.connected());
        QCOMPARE(session.client.session.status(), AuthStatus::Success);
    }

    // A refresh that starts while a login's validation ping is on its way cancels the ping; the
    // login goes on with the refreshed token, where the cancelled ping would end it as if the
    // service could not be reached.
    void refreshDuringLoginValidation()
    {
        sessionClient::removeSettings();
        standInService service;
        sessionClient client{service};
        QDateTime now = QDateTime::currentDateTime();
        client.connections.setClock([&now] { return now; });
        client.connections.setCheckInterval(10ms);
        service.exchange.holdReplies("GET", u"/company/pingpong"_qs);
        const standInAccount user = standInService::passwordUser();
        client.session.login(user.username, user.password);
        QTRY_COMPARE(service.exchange.heldCount(), 1);
        service.exchange.holdReplies("GET", u"/company/pingpong"_qs, false);

        now = now.addSecs(3600);
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        QCOMPARE(service.requestCount("POST", u"/oauth2/refresh-token"_qs), 1);
        QCOMPARE(service.exchange.feedSessions().last().token, service.login.lastAccessToken());
        service.exchange.releaseHeld();
    }

    // Each refresh revokes the previous refresh token: the new one reaches the secret store at
    // once, without waiting for the autosave or the end of the program.
    void rotatedRefreshTokenStoredAtOnce()
    {
        loggedIn session;
        QVERIFY(session.ok);
        const QString key =
            u"shared/"_qs +
            QString::fromLatin1(QUrl::toPercentEncoding(standInService::passwordUser().username)) +
            u"/refreshToken"_qs;
        const auto stored = [&key] {
            secretStore fresh(QString::fromUtf8(build::productName));
            std::optional<QString> value;
            fresh.read(key, &fresh, [&value](const std::optional<QString> &v) { value = v; });
            // No answer in time reads as "<no answer>", which the comparison then reports.
            if (!QTest::qWaitFor([&value] { return value.has_value(); }, 5000))
                return u"<no answer>"_qs;
            return *value;
        };
        QTRY_COMPARE(stored(), session.service.login.lastRefreshToken());

        session.now = session.start.addSecs(3600);
        QTRY_COMPARE(session.refreshes(), 1);
        QTRY_VERIFY(session.client.connections.connected());
        QTRY_COMPARE(stored(), session.service.login.lastRefreshToken());
    }

    // The refresh token is kept on the account that logged in, even when the login screen's
    // selection has moved to another account (or to none).
    void refreshStoresOnLoggedInAccount()
    {
        loggedIn session;
        QVERIFY(session.ok);
        const QString account = standInService::passwordUser().username;
        session.client.store.selectUserShared(u"not stored"_qs);
        QVERIFY(!session.client.store.selectedUserShared());

        session.now = session.start.addSecs(3600);
        QTRY_COMPARE(session.refreshes(), 1);
        QTRY_VERIFY(session.client.connections.connected());
        const auto user =
            session.client.store.usersShared()->find(account).objectCast<zovPref::user>();
        QVERIFY(user);
        QCOMPARE(user->refreshToken(), session.service.login.lastRefreshToken());
    }
};

QTEST_GUILESS_MAIN(tst_connectionManager)
#include "tst_connectionmanager.moc"
