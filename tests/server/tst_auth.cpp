/*
 * Drives the login flows of auth through a sessionClient wired to a service running on this
 * machine. The flows are password, two-factor, stored refresh token, single sign-on, and logins
 * queued as pending command-line actions. Each test builds its own service and client, and init()
 * removes stored settings first, so no account from an earlier test is selected. Checks read back
 * what the service recorded (request bodies, headers, feed sessions, issued tokens) and what the
 * client ended with (status, stored account, connection state).
 */
#include "sessionrig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zov;
using namespace zov::test;
using namespace std::chrono_literals;

namespace {

// A pending command-line action as the application's list holds it.
class pendingAction : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString type MEMBER m_type CONSTANT)
    Q_PROPERTY(QString data MEMBER m_data CONSTANT)

public:
    pendingAction(const QString &type, const QString &data)
        : m_type(type)
        , m_data(data)
    {}
    // Both overrides accept anything and change nothing: the item only carries the two constant
    // properties it was built with.
    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<listItem> &) override { return true; }

private:
    QString m_type;
    QString m_data;
};

// An address on this machine where nothing listens.
QUrl unreachable(const QString &scheme)
{
    // Binds a free local port and builds its URL; the server closes when the function returns, so
    // nothing listens at that address afterwards and connections are refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QUrl(u"%1://127.0.0.1:%2"_qs.arg(scheme).arg(server.serverPort()));
}

} // namespace

class tst_auth : public QObject
{
    Q_OBJECT

private slots:
    // Removes stored settings before each test, so the client starts with no stored account or
    // token.
    void init() { sessionClient::removeSettings(); }

    void passwordLogin()
    {
        standInService service;
        QVERIFY(service.started);
        sessionClient client(service);
        const standInAccount user = standInService::passwordUser();
        QSignalSpy statuses(&client.session, &auth::statusChanged);

        client.session.login(user.username, user.password);
        // login() returns before any answer, so the status is still None right after the call.
        QCOMPARE(client.session.status(), AuthStatus::None);
        QVERIFY(client.waitForStatus(AuthStatus::Success));

        // Every value of the form is escaped, so '&', '=' and '%' cannot make fields.
        const auto sent = service.exchange.requests("POST", u"/oauth2/user-credentials"_qs);
        QCOMPARE(sent.size(), 1);
        // Fields go out as password, username, tfa (empty here), client_id and grant_type; '&'
        // becomes %26, '=' %3D, '%' %25, space %20 and '@' %40.
        QCOMPARE(sent[0].body, QByteArray("password=p%26ss%3Dword%25"
                                          "&username=anna%20berg%26co%40demo.example&tfa="
                                          "&client_id=yxpw.tliqedn.rmt&grant_type=password"));
        // The token was validated before the feed opened, and the feed got that token.
        const QString token = service.login.lastAccessToken();
        // Exactly one ping, carrying the token that the login returned.
        const auto pings = service.exchange.requests("GET", u"/company/pingpong"_qs);
        QCOMPARE(pings.size(), 1);
        QCOMPARE(pings[0].header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(service.exchange.feedSessions().last().token, token);
        QCOMPARE(client.rest.accessToken(), token);
        QVERIFY(client.connections.connected());
        // The account is stored and selected with its refresh token.
        QCOMPARE(client.store.lastSelectedLogin(), user.username);
        QCOMPARE(client.store.selectedUserShared()->refreshToken(),
                 service.login.lastRefreshToken());
        QVERIFY(!client.store.selectedUserShared()->isSaml());
        QCOMPARE(statuses.count(), 2); // None, then Success
    }

    void twoFactorLogin()
    {
        standInService service;
        sessionClient client(service);
        const standInAccount user = standInService::tfaUser();
        // tfaCodeRequired hands back the username and password, so the code can be sent together
        // with them.
        QSignalSpy codeRequired(&client.connections, &connectionManager::tfaCodeRequired);

        client.session.login(user.username, user.password);
        QTRY_COMPARE(codeRequired.count(), 1);
        QCOMPARE(codeRequired[0], (QVariantList{user.username, user.password}));
        QCOMPARE(client.session.status(), AuthStatus::None);

        // A wrong code ends in TFACodeError, and the same credentials can then be retried with the
        // right code.
        client.session.tfaLogin(user.username, user.password, u"999"_qs);
        QVERIFY(client.waitForStatus(AuthStatus::TFACodeError));
        client.session.tfaLogin(user.username, user.password, user.tfaCode);
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        const auto sent = service.exchange.requests("POST", u"/oauth2/user-credentials"_qs);
        // The code is escaped like the other fields, as the %26 and %3D inside it show.
        QVERIFY(sent.last().body.contains("&tfa=12%263%3D4&"));
    }

    // Each fault breaks one step: the password, the credentials reply, the server, the API host,
    // the answer, the ping or the feed. The expected status separates credential, unknown and
    // connection failures.
    void failedLogin_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<AuthStatus::Enum>("status");
        QTest::newRow("wrong password") << "password" << AuthStatus::CredentialsError;
        QTest::newRow("reply with error") << "error" << AuthStatus::UnknownError;
        QTest::newRow("server error") << "500" << AuthStatus::UnknownError;
        QTest::newRow("service unreachable") << "unreachable" << AuthStatus::ConnectionError;
        QTest::newRow("no answer") << "silent" << AuthStatus::ConnectionError;
        QTest::newRow("ping unanswered") << "silent ping" << AuthStatus::ConnectionError;
        QTest::newRow("feed unreachable") << "no feed" << AuthStatus::ConnectionError;
    }
    void failedLogin()
    {
        QFETCH(QString, fault);
        QFETCH(AuthStatus::Enum, status);
        standInService service;
        sessionClient client(service);
        // Short timeouts keep the rows that never get an answer brief.
        client.connections.setRequestTimeout(300ms);
        client.connections.setLoginTimeout(1s);
        const standInAccount user = standInService::passwordUser();
        QString password = user.password;
        const QString credentials = u"/oauth2/user-credentials"_qs;
        if (fault == u"password")
            password = u"wrong"_qs;
        else if (fault == u"error")
            service.exchange.setReply("POST", credentials,
                                      cannedReply::json(QJsonObject{{u"error"_qs, u"locked"_qs}}));
        else if (fault == u"500")
            service.exchange.setReply("POST", credentials, cannedReply::json(QJsonValue(), 500));
        else if (fault == u"unreachable")
            client.rest.setApiUrl(unreachable(u"http"_qs));
        else if (fault == u"silent")
            service.exchange.setReply("POST", credentials,
                                      cannedReply::of(cannedReply::kind::neverAnswer));
        else if (fault == u"silent ping")
            service.exchange.setReply("GET", u"/company/pingpong"_qs,
                                      cannedReply::of(cannedReply::kind::neverAnswer));
        else if (fault == u"no feed")
            client.feed.setFeedUrl(unreachable(u"ws"_qs));

        client.session.login(user.username, password);
        QVERIFY(client.waitForStatus(status));
        // After every failure the client has neither a connection nor an active session.
        QVERIFY(!client.connections.connected());
        QVERIFY(!client.connections.sessionActive());
    }

    // The refresh token is kept through the settings (its secret in the secret store, never
    // in the file), and the next start logs in with it.
    void storedTokenLogin()
    {
        standInService service;
        const standInAccount user = standInService::passwordUser();
        {
            sessionClient first(service);
            QVERIFY(first.logIn(user));
        }
        QFile shared(zov::settings::sharedPath());
        QVERIFY(shared.open(QIODevice::ReadOnly));
        const QByteArray file = shared.readAll();
        QVERIFY(file.contains("anna%20berg"));
        QVERIFY(!file.contains(service.login.lastRefreshToken().toUtf8()));

        const QString stored = service.login.lastRefreshToken();
        sessionClient second(service);
        // Secrets are restored asynchronously, so the refresh token is polled for before logging
        // in.
        QTRY_VERIFY(second.store.secretsRestored());
        QCOMPARE(second.store.selectedUserShared()->refreshToken(), stored);
        // A login with only a username uses the selected account's stored refresh token.
        second.session.login(user.username);
        QVERIFY(second.waitForStatus(AuthStatus::Success));
        const auto refreshes = service.exchange.requests("POST", u"/oauth2/refresh-token"_qs);
        QCOMPARE(refreshes.size(), 1);
        // The stored refresh token is sent, percent-encoded, as the body's last field.
        QVERIFY(refreshes[0].body.endsWith("&refresh_token=" + QUrl::toPercentEncoding(stored)));
        // The new refresh token replaces the used one on the account.
        QCOMPARE(second.store.selectedUserShared()->refreshToken(),
                 service.login.lastRefreshToken());
    }

    void storedTokenRefused()
    {
        standInService service;
        const standInAccount user = standInService::passwordUser();
        sessionClient client(service);
        QVERIFY(client.logIn(user));
        // Revoking makes the next refresh with the stored token fail.
        service.login.revokeRefreshTokens();

        client.session.login(user.username);
        QVERIFY(client.waitForStatus(AuthStatus::RefreshTokenError));
        // The 200 ms wait shows the client neither retries the refresh nor leaves the error
        // status.
        QTest::qWait(200);
        QCOMPARE(service.requestCount("POST", u"/oauth2/refresh-token"_qs), 1);
        QCOMPARE(client.session.status(), AuthStatus::RefreshTokenError);
    }

    void storedTokenOfAnotherUserSendsNothing()
    {
        standInService service;
        sessionClient client(service);
        const standInAccount user = standInService::passwordUser();
        QVERIFY(client.logIn(user));

        // With an account already selected, a login for a different username sends no request and
        // leaves the status None.
        client.session.login(u"someone.else@demo.example"_qs);
        QTest::qWait(100);
        QCOMPARE(client.session.status(), AuthStatus::None);
        const auto sent = service.exchange.requests();
        QCOMPARE(sent.last().path, u"/company/pingpong"_qs); // nothing after the first login
    }

    void singleSignOn()
    {
        standInService service;
        sessionClient client(service);
        const QString email = standInService::ssoUser().ssoEmail;

        client.session.login(email); // no account selected yet: single sign-on
        // Sign-on opens one https page, and the client then polls the service, seen as at least
        // two GETs on the authed path that holds the address and its cookie.
        QTRY_COMPARE(client.openedPages.size(), 1);
        QCOMPARE(client.openedPages[0].scheme(), u"https"_qs);
        QTRY_VERIFY(service.requestCount("GET", u"/saml/authed/maja holm@demo.example/"_qs +
                                                    service.login.cookieOf(email)) >= 2);
        // Finishing sign-on on the service side lets the client's next poll succeed.
        service.login.finishSignOn(email);
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        QCOMPARE(client.store.lastSelectedLogin(), email);
        QVERIFY(client.store.selectedUserShared()->isSaml());
        QCOMPARE(client.store.selectedUserShared()->refreshToken(),
                 service.login.lastRefreshToken());
        // Polling stops once the login has succeeded.
        QVERIFY(!client.sso.polling());
    }

    void signOnUnknownAddress()
    {
        standInService service;
        sessionClient client(service);
        client.session.login(u"nobody@demo.example"_qs);
        // An address unknown to sign-on fails with SamlAliasNotFound, and no page is opened.
        QVERIFY(client.waitForStatus(AuthStatus::SamlAliasNotFound));
        QVERIFY(client.openedPages.isEmpty());
    }

    // An account that used single sign-on but is no longer known to it logs in with its
    // stored token.
    void signOnAccountFallsBackToStoredToken()
    {
        standInService service;
        sessionClient client(service);
        const QString email = standInService::ssoUser().ssoEmail;
        client.session.login(email);
        QTRY_COMPARE(client.openedPages.size(), 1);
        service.login.finishSignOn(email);
        QVERIFY(client.waitForStatus(AuthStatus::Success));

        // The sign-on URL lookup now answers 404, so the second login uses the refresh token from
        // the first and the account is no longer marked as sign-on.
        service.exchange.setReply("POST", u"/saml/url/<arg>"_qs, cannedReply::json({}, 404));
        client.session.login(email);
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        QVERIFY(!client.store.selectedUserShared()->isSaml());
        QCOMPARE(service.requestCount("POST", u"/oauth2/refresh-token"_qs), 1);
    }

    void signOnUnreachable()
    {
        standInService service;
        sessionClient client(service);
        client.rest.setApiUrl(unreachable(u"http"_qs));
        client.session.login(u"maja holm@demo.example"_qs);
        QVERIFY(client.waitForStatus(AuthStatus::ConnectionError));
        // A connection error does not leave sign-on blocked for later attempts.
        QVERIFY(!client.sso.blocked());
    }

    void pendingLoginActions()
    {
        standInService service;
        sessionClient client(service);
        const standInAccount user = standInService::passwordUser();
        client.pendingActions.append(
            QSharedPointer<pendingAction>::create(u"call"_qs, u"tel:123"_qs));
        client.pendingActions.append(
            QSharedPointer<pendingAction>::create(u"login"_qs, u"no separator"_qs));
        // A login action whose data lacks the "__sep__" separator is removed as soon as it is
        // appended, while the call action stays.
        QCOMPARE(client.pendingActions.count(), 1); // the malformed login is dropped at once
        // Username and password joined by "__sep__" start a password login by themselves;
        // afterwards the login action is gone and only the call remains.
        client.pendingActions.append(QSharedPointer<pendingAction>::create(
            u"login"_qs, user.username + u"__sep__"_qs + user.password));
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        QCOMPARE(client.pendingActions.count(), 1); // the call stays for its owner
        QCOMPARE(service.requestCount("POST", u"/oauth2/user-credentials"_qs), 1);
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// classes defined in this .cpp.
QTEST_GUILESS_MAIN(tst_auth)
#include "tst_auth.moc"
