#include "logprobe.h"
#include "sessionrig.h"

#include "utility.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace zov;
using namespace zov::test;
using namespace std::chrono_literals;

namespace {
const QString email = standInService::ssoUser().ssoEmail;

// A client whose sign-on request went out and whose polling runs.
struct signingOn
{
    // Removing settings first means no session stored by an earlier test can skip the sign-on. ok
    // records whether polling began within 3000 ms, and every test checks it before going on.
    signingOn()
    {
        sessionClient::removeSettings();
        client.sso.login(email);
        ok = QTest::qWaitFor([this] { return client.sso.polling(); }, 3000);
    }
    int polls() const
    {
        return service.requestCount(
            "GET", u"/saml/authed/%1/%2"_qs.arg(email, service.login.cookieOf(email)));
    }

    // Declared before client, so it is constructed first and client can take it in its
    // initializer.
    standInService service;
    sessionClient client{service};
    bool ok = false;
};
} // namespace

class tst_saml : public QObject
{
    Q_OBJECT

private slots:
    void tokensAfterBrowserSignOn()
    {
        signingOn sso;
        QVERIFY(sso.ok);
        // The spy is attached before the sign-on is finished, so the single emission cannot be
        // missed.
        QSignalSpy tokens(&sso.client.sso, &saml::authorizationSuccess);
        QCOMPARE(sso.client.openedPages,
                 (QList<QUrl>{QUrl(u"https://idp.demo.example/sso/start?c=1"_qs)}));
        QTRY_VERIFY(sso.polls() >= 3);
        // Each unanswered poll is logged, never with the cookie.
        QTRY_VERIFY(loggedData(u"network error"_qs).size() >= 3);
        QVERIFY(!loggedText().contains(u"secret"_qs));
        // The address and the cookie are escaped into the path: the stand-in finds both.
        const auto sent = sso.service.exchange.requests("POST", u"/saml/url/"_qs + email);
        // Polling adds only GETs, so starting sign-on must have sent exactly one POST.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, QByteArray("client_id=yxpw.tliqedn.rmt"));

        sso.service.login.finishSignOn(email);
        QTRY_COMPARE(tokens.count(), 1);
        QCOMPARE(tokens[0][0].toString(), sso.service.login.lastAccessToken());
        QCOMPARE(tokens[0][1].toString(), sso.service.login.lastRefreshToken());
        QCOMPARE(tokens[0][2].toInt(), 3600);
        QVERIFY(!sso.client.sso.polling());
        // The count is taken after success, and it must not grow during the following 100 ms.
        const int polls = sso.polls();
        QTest::qWait(100);
        QCOMPARE(sso.polls(), polls);
    }

    // The tokens and the cookie that leads to them never reach the disk cache, which outlives a
    // logout.
    void credentialsStayOutOfTheCache()
    {
        // Emptying the cache first means any file found later was written during this test.
        QDir(utility::cacheDir()).removeRecursively();
        signingOn sso;
        QVERIFY(sso.ok);
        QSignalSpy tokens(&sso.client.sso, &saml::authorizationSuccess);
        const QByteArray cookie = sso.service.login.cookieOf(email).toUtf8();
        sso.service.login.finishSignOn(email);
        QTRY_COMPARE(tokens.count(), 1);
        // The ping and the feed's start ran with the new token too.
        QVERIFY(sso.client.waitForStatus(AuthStatus::Success));
        const QByteArrayList secrets{cookie, tokens[0][0].toString().toUtf8(),
                                     tokens[0][1].toString().toUtf8()};
        // Walks every file under the cache, however deep. The failure message names the file that
        // held a secret.
        QDirIterator files(utility::cacheDir(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            for (const QByteArray &secret : secrets)
                QVERIFY2(!content.contains(secret), qPrintable(file.fileName()));
        }
    }

    void onlyWebPagesAreOpened_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opened");
        // Only the https row expects a page. Plain http, local files, other schemes and scripts
        // must all be refused.
        QTest::newRow("https") << "https://idp.demo.example/start" << true;
        QTest::newRow("plain http") << "http://idp.demo.example/start" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("program scheme") << "ssh://host/command" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void onlyWebPagesAreOpened()
    {
        QFETCH(QString, page);
        QFETCH(bool, opened);
        standInService service;
        service.login.setSignOnPage(page);
        sessionClient client(service);
        client.sso.login(email);
        // Waiting until the start request is no longer blocked makes the checks run after its
        // answer was handled.
        QTRY_VERIFY(!client.sso.blocked());
        QCOMPARE(client.openedPages.size(), opened ? 1 : 0);
        // Polling starts only when the page was actually opened.
        QCOMPARE(client.sso.polling(), opened);
    }

    // Leaving the panel ends polling, and an answer that comes afterwards logs nobody in.
    void cancelEndsPolling()
    {
        signingOn sso;
        QVERIFY(sso.ok);
        QSignalSpy tokens(&sso.client.sso, &saml::authorizationSuccess);
        sso.client.sso.cancel();
        QVERIFY(!sso.client.sso.polling());
        // An answer prepared after cancel, followed by 150 ms of waiting, must bring neither a new
        // poll nor tokens.
        sso.service.login.finishSignOn(email);
        const int polls = sso.polls();
        QTest::qWait(150);
        QCOMPARE(sso.polls(), polls);
        QCOMPARE(tokens.count(), 0);
    }

    void pollingEndsAtItsLimit()
    {
        signingOn sso;
        QVERIFY(sso.ok);
        // The limit is set after polling has begun and still ends that polling.
        sso.client.sso.setPollLimit(100ms);
        QTRY_VERIFY(!sso.client.sso.polling());
        const int polls = sso.polls();
        QTest::qWait(100);
        QCOMPARE(sso.polls(), polls);
    }

    void refusedSignOnReportsAlias()
    {
        signingOn sso;
        QVERIFY(sso.ok);
        QSignalSpy alias(&sso.client.sso, &saml::aliasNotFound);
        // A refusal emits aliasNotFound with the address as its first argument, and polling stops.
        sso.service.login.refuseSignOn(email);
        QTRY_COMPARE(alias.count(), 1);
        QCOMPARE(alias[0][0].toString(), email);
        QVERIFY(!sso.client.sso.polling());
    }

    void blockedWhileRequestRuns()
    {
        standInService service;
        // The start request never gets an answer, so only the 200 ms timeout ends it.
        service.exchange.setReply("POST", u"/saml/url/<arg>"_qs,
                                  cannedReply::of(cannedReply::kind::neverAnswer));
        sessionClient client(service);
        client.sso.setRequestTimeout(200ms);
        QSignalSpy blocked(&client.sso, &saml::blockedChanged);
        QSignalSpy failed(&client.sso, &saml::connectionFailed);

        client.sso.login(email);
        QVERIFY(client.sso.blocked());
        // A second login while the first is blocked sends nothing. The service sees one POST,
        // blockedChanged fires once on and once off, and connectionFailed fires once.
        client.sso.login(email);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!client.sso.blocked());
        QCOMPARE(blocked.count(), 2);
        QCOMPARE(service.requestCount("POST", u"/saml/url/"_qs + email), 1);
    }

    void answerWithoutCookieOpensNothing()
    {
        standInService service;
        // The answer carries a url but no cookie, so no page opens and no polling starts.
        service.exchange.setReply("POST", u"/saml/url/<arg>"_qs,
                                  cannedReply::json(QJsonObject{{u"url"_qs, u"https://x"_qs}}));
        sessionClient client(service);
        client.sso.login(email);
        QTRY_VERIFY(!client.sso.blocked());
        QVERIFY(client.openedPages.isEmpty());
        QVERIFY(!client.sso.polling());
    }
};

QTEST_GUILESS_MAIN(tst_saml)
#include "tst_saml.moc"
