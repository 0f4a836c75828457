// Salesforce against a stand-in of its login host and organisation on loopback: the device
// sign-in with the connect page in the real (headless) browser, the polls and their errors, the
// refresh on its own host, and the searches for contacts and leads with their cache. The access
// token goes only to the organisation's own address, and nothing secret reaches the log.
#include "crmstandins.h"
#include "logprobe.h"
#include "salesforce.h"
#include "salesforceintegration.h"
#include "settings.h"
#include "user.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;
using zov::test::recordedRequest;

namespace {
const QString secret = u"s3cr+t/&="_s;
const QString api = u"/services/data/v53.0"_s;
} // namespace

class tst_salesforce : public QObject
{
    Q_OBJECT

    zov::test::standInExchange m_login;    // the login host: device codes, polls, connect page
    zov::test::standInExchange m_refresh;  // the host that refreshes
    zov::test::standInExchange m_instance; // the organisation
    zov::test::crmSignInRig m_signIn;
    std::unique_ptr<zov::salesforce> m_salesforce;

    // The stand-in's sign-in state.
    int m_issued = 0;
    QSet<QString> m_approved;   // user codes approved on the connect page
    QStringList m_pollErrors;   // errors the next polls answer, before the approval counts
    QString m_instanceUrl;      // what token replies name as the instance
    QJsonObject m_searches;     // decoded FIND statement -> searchRecords
    QJsonObject m_records;      // path under the api -> record

    zovPref::salesforceIntegration *item()
    {
        return m_signIn.store().selectedUserShared()->salesforceIntegration();
    }
    QString accessToken() const { return u"00D+%1/at="_s.arg(m_issued); }
    QString refreshToken() const { return u"5Aep+1/rt="_s; }
    cannedReply tokens(bool withRefresh)
    {
        ++m_issued;
        QJsonObject reply{{"access_token", accessToken()}, {"instance_url", m_instanceUrl},
                          {"token_type", "Bearer"}};
        if (withRefresh)
            reply.insert(u"refresh_token"_s, refreshToken());
        return cannedReply::json(reply);
    }
    static cannedReply refused(const QString &error)
    {
        return cannedReply::json(QJsonObject{{"error", error}, {"error_description", "no"}}, 400);
    }
    bool bearerValid(const recordedRequest &request) const
    {
        return m_issued > 0 && request.header("Authorization") == "Bearer " + accessToken().toUtf8();
    }
    cannedReply record(const QString &path, const recordedRequest &request)
    {
        if (!bearerValid(request))
            return cannedReply::json(QJsonArray{QJsonObject{{"errorCode", "INVALID_SESSION_ID"}}}, 401);
        if (!m_records.contains(path))
            return cannedReply::json(QJsonArray{QJsonObject{{"errorCode", "NOT_FOUND"}}}, 404);
        return cannedReply::json(m_records.value(path));
    }
    static QJsonObject found(const QString &type, const QString &id, const QString &url)
    {
        return {{"Id", id}, {"attributes", QJsonObject{{"type", type}, {"url", url}}}};
    }
    void signInByRefresh()
    {
        QSignalSpy finished(m_salesforce.get(), &zov::salesforce::salesforceAuthorizationFinished);
        item()->setRefreshToken(refreshToken());
        item()->setEnabled(true);
        m_salesforce->appAuthorizationSuccess();
        QTRY_VERIFY(!finished.isEmpty());
        QVERIFY(finished.last().at(0).toBool());
    }
    int searches() const { return int(m_instance.requests("GET", api + u"/search/"_s).size()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_login.start());
        QVERIFY(m_refresh.start());
        QVERIFY(m_instance.start());
        m_signIn.start({u"Salesforce"_s}, u"client-id"_s, secret);
        QCOMPARE(item()->clientSecret(), secret);
        m_instanceUrl = m_instance.apiUrl().toString();

        const auto form = [](const recordedRequest &request) {
            return zov::test::formFields(request.body);
        };
        m_login.setHandler("POST", u"/services/oauth2/token"_s,
                           [this, form](const recordedRequest &request) {
                               const auto fields = form(request);
                               if (fields.value(u"client_id"_s) != u"client-id")
                                   return refused(u"invalid_client_id"_s);
                               if (fields.value(u"response_type"_s) == u"device_code")
                                   return cannedReply::json(QJsonObject{
                                       {"device_code", "dev+1/c="}, {"user_code", "AB12&CD"},
                                       {"verification_uri", m_login.apiUrl().toString() + "/setup/connect"},
                                       {"interval", 5}});
                               if (fields.value(u"grant_type"_s) != u"device" ||
                                   fields.value(u"code"_s) != u"dev+1/c=" ||
                                   fields.value(u"client_secret"_s) != secret)
                                   return refused(u"invalid_grant"_s);
                               if (!m_pollErrors.isEmpty())
                                   return refused(m_pollErrors.takeFirst());
                               if (!m_approved.contains(u"AB12&CD"_s))
                                   return refused(u"authorization_pending"_s);
                               return tokens(true);
                           });
        m_login.setHandler("GET", u"/setup/connect"_s, [this](const recordedRequest &request) {
            m_approved.insert(zov::test::formFields(request.query.toUtf8()).value(u"user_code"_s));
            cannedReply page;
            page.headers = {{"Content-Type", "text/html"}};
            page.body = "<html><body>Connected</body></html>";
            return page;
        });
        m_refresh.setHandler("POST", u"/services/oauth2/token"_s,
                             [this, form](const recordedRequest &request) {
                                 const auto fields = form(request);
                                 if (fields.value(u"grant_type"_s) != u"refresh_token" ||
                                     fields.value(u"client_secret"_s) != secret ||
                                     fields.value(u"refresh_token"_s) != refreshToken())
                                     return refused(u"invalid_grant"_s);
                                 // A refresh keeps the refresh token it was given.
                                 return tokens(false);
                             });
        m_instance.setHandler("GET", api + u"/search"_s, [this](const recordedRequest &request) {
            if (!bearerValid(request))
                return cannedReply::json(QJsonArray{QJsonObject{{"errorCode", "INVALID_SESSION_ID"}}}, 401);
            const QString statement = zov::test::formFields(request.query.toUtf8()).value(u"q"_s);
            return cannedReply::json(QJsonObject{
                {"searchRecords", m_searches.value(statement).toArray()}});
        });
        for (const QString &type : {u"Contact"_s, u"Lead"_s, u"Account"_s})
            m_instance.setHandler("GET", api + u"/sobjects/"_s + type + u"/<arg>"_s,
                                  [this, type](const recordedRequest &request) {
                                      return record(type + u'/' + request.segments().last(), request);
                                  });
    }
    void init()
    {
        item()->setEnabled(false);
        item()->setRefreshToken(QString());
        m_salesforce = std::make_unique<zov::salesforce>();
        m_salesforce->setHosts(m_login.apiUrl(), m_refresh.apiUrl());
        m_salesforce->flow()->setPollInterval(30, 40);
        m_salesforce->setEnvironment(&m_signIn.environment);
        m_signIn.reset();
        m_approved.clear();
        m_pollErrors.clear();
        m_instanceUrl = m_instance.apiUrl().toString();
        for (auto *server : {&m_login, &m_refresh, &m_instance})
            server->clearRequests();
    }

    // The whole device sign-in: the connect page with the user code in the real browser, the
    // polls with the client secret form-encoded in the body until the approval, the refresh
    // token stored, and no token, code or secret in the log.
    void deviceSignInWithTheRealBrowser()
    {
        if (!m_signIn.useRealBrowser())
            QSKIP("chromium is not installed (scripts/setup installs it)");
        QSignalSpy finished(m_salesforce.get(), &zov::salesforce::salesforceAuthorizationFinished);
        item()->setEnabled(true);
        m_salesforce->appAuthorizationSuccess();
        QVERIFY(m_salesforce->flow()->signInPending());
        // Asked again while pending: nothing new opens.
        m_salesforce->authenticate();
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
        QVERIFY(finished.last().at(0).toBool());
        QCOMPARE(m_signIn.browserOpened(), 1);
        QCOMPARE(m_approved, QSet<QString>{u"AB12&CD"_s});
        QVERIFY(!m_salesforce->flow()->signInPending());
        QCOMPARE(item()->refreshToken(), refreshToken());
        QCOMPARE(m_salesforce->instanceUrl(), m_instance.apiUrl());
        const auto asked = m_login.requests("POST", u"/services/oauth2/token"_s);
        QVERIFY(asked.size() >= 2);
        for (const auto &request : asked)
            QVERIFY(request.query.isEmpty());
        const QString logged = zov::test::loggedText();
        for (const QString &hidden : {accessToken(), refreshToken(), secret, u"dev+1/c="_s})
            QVERIFY2(!logged.contains(hidden), qPrintable(hidden));
        m_signIn.closeBrowser();
    }

    // What a poll's error does: waiting errors poll again ("slow_down" waits longer each time),
    // any other ends the sign-in as failed.
    void pollErrors_data()
    {
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("interval");
        QTest::newRow("pending") << QStringList{u"authorization_pending"_s} << true << 30;
        QTest::newRow("slow down twice")
            << QStringList{u"slow_down"_s, u"slow_down"_s} << true << 110;
        QTest::newRow("denied") << QStringList{u"access_denied"_s} << false << 30;
    }
    void pollErrors()
    {
        QFETCH(QStringList, errors);
        QFETCH(bool, signedIn);
        QFETCH(int, interval);
        m_pollErrors = errors;
        QSignalSpy finished(m_salesforce.get(), &zov::salesforce::salesforceAuthorizationFinished);
        item()->setEnabled(true);
        m_salesforce->appAuthorizationSuccess();
        QTRY_COMPARE(m_signIn.opened.size(), 1);
        const QUrl page = m_signIn.opened.first();
        QCOMPARE(page.path(), u"/setup/connect"_s);
        QCOMPARE(zov::test::formFields(page.query(QUrl::FullyEncoded).toUtf8()).value(u"user_code"_s),
                 u"AB12&CD"_s);
        m_approved.insert(u"AB12&CD"_s);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.last().at(0).toBool(), signedIn);
        QCOMPARE(m_salesforce->flow()->pollInterval(), interval);
        QVERIFY(!m_salesforce->flow()->signInPending());
        QCOMPARE(m_signIn.opened.size(), 1);
    }

    // Searches: a contact with its account's name, a lead with its company (in any letter case
    // of the type), both opening the record's page; other types, a contact without account and
    // details that lead off the organisation show nothing. The number reaches the search only
    // in phone characters, the plus sign escaped.
    void lookups_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("name"); // empty: nothing found
        QTest::addColumn<QString>("page");
        const QJsonObject contact = found(u"Contact"_s, u"003A"_s, api + u"/sobjects/Contact/003A"_s);
        QTest::newRow("contact") << u"+46 70-123 45 67"_s << u"FIND {\\+46701234567}"_s
                                 << QJsonArray{contact} << u"Hanna Berg Berg AB"_s
                                 << u"/lightning/r/Contact/003A/view"_s;
        QTest::newRow("lead, upper case") << u"0701234567"_s << u"FIND {0701234567}"_s
                                          << QJsonArray{found(u"LEAD"_s, u"00Q1"_s, api + u"/sobjects/Lead/00Q1"_s)}
                                          << u"Olle Ek Ek HB"_s << u"/lightning/r/Contact/00Q1/view"_s;
        QTest::newRow("spoofed caller id") << u"+4670} RETURNING User(Name) {1"_s
                                           << u"FIND {\\+46701}"_s << QJsonArray{contact}
                                           << u"Hanna Berg Berg AB"_s
                                           << u"/lightning/r/Contact/003A/view"_s;
        QTest::newRow("account type") << u"111"_s << u"FIND {111}"_s
                                      << QJsonArray{found(u"Account"_s, u"001A"_s, api + u"/sobjects/Account/001A"_s)}
                                      << QString() << QString();
        QTest::newRow("contact without account")
            << u"222"_s << u"FIND {222}"_s
            << QJsonArray{found(u"Contact"_s, u"003B"_s, api + u"/sobjects/Contact/003B"_s)}
            << QString() << QString();
        QTest::newRow("details elsewhere") << u"333"_s << u"FIND {333}"_s
                                           << QJsonArray{found(u"Contact"_s, u"003A"_s, u"//evil.example/x"_s)}
                                           << QString() << QString();
    }
    void lookups()
    {
        QFETCH(QString, number);
        QFETCH(QString, statement);
        QFETCH(QJsonArray, records);
        QFETCH(QString, name);
        QFETCH(QString, page);
        m_searches = {{statement, records}};
        m_records = {{"Contact/003A", QJsonObject{{"Name", "Hanna Berg"}, {"AccountId", "001A"}}},
                     {"Contact/003B", QJsonObject{{"Name", "Nils Ek"}}},
                     {"Account/001A", QJsonObject{{"Name", "Berg AB"}}},
                     {"Lead/00Q1", QJsonObject{{"Name", "Olle Ek"}, {"Company", "Ek HB"}}}};
        signInByRefresh();
        QSignalSpy infos(m_salesforce.get(), &zov::salesforce::salesforceInfoFound);
        m_salesforce->testNumber(number, true);
        QTRY_COMPARE(searches(), 1);
        if (name.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(infos.isEmpty());
            QVERIFY(m_signIn.opened.isEmpty());
            return;
        }
        QTRY_COMPARE(infos.count(), 1);
        QCOMPARE(infos.last().at(0).toString(), number);
        QCOMPARE(infos.last().at(1).toString(), name);
        const QString url = m_instance.apiUrl().toString() + page;
        QCOMPARE(infos.last().at(2).toString(), url);
        QCOMPARE(m_signIn.opened, QList<QUrl>{QUrl(url)});
        // Found once, answered from memory until the cache is emptied.
        m_salesforce->testNumber(number, false);
        QCOMPARE(infos.count(), 2);
        QCOMPARE(searches(), 1);
        m_salesforce->cleanCache();
        m_salesforce->testNumber(number, false);
        QTRY_COMPARE(infos.count(), 3);
        QCOMPARE(searches(), 2);
    }

    // A number without result is searched once per minute, however often the call changes.
    void unknownNumberOncePerWindow()
    {
        m_searches = {};
        signInByRefresh();
        // A search still under way holds the next one back, whatever the clock says: each is
        // answered before the clock moves on.
        int answered = 0;
        const QObject scope;
        connect(m_signIn.environment.network, &QNetworkAccessManager::finished, &scope,
                [&answered](QNetworkReply *reply) {
                    answered += reply->url().path().startsWith(api + u"/search"_s);
                });
        const qint64 start = m_signIn.now;
        for (const auto &[offset, expected] :
             std::initializer_list<std::pair<int, int>>{{0, 1}, {20, 1}, {60, 1}, {61, 2}}) {
            m_signIn.now = start + offset;
            m_salesforce->testNumber(u"555"_s, false);
            QTRY_COMPARE(searches(), expected);
            QTRY_COMPARE(answered, expected);
        }
        m_signIn.now = start;
    }

    // A token reply naming an instance that is no web address leaves no instance: nothing is
    // searched and the token goes nowhere.
    void instanceMustBeAWebAddress()
    {
        m_instanceUrl = u"file:///etc"_s;
        signInByRefresh();
        QVERIFY(!m_salesforce->instanceUrl().isValid());
        m_salesforce->testNumber(u"123"_s, false);
        QTest::qWait(100);
        QCOMPARE(searches(), 0);
    }

    // The refresh goes to its own host with the secret and the token form-encoded in the body;
    // a search answered 401 refreshes; a refused refresh token is forgotten and the device
    // sign-in starts again.
    void refreshes()
    {
        signInByRefresh();
        const auto refreshed = m_refresh.requests("POST", u"/services/oauth2/token"_s);
        QCOMPARE(refreshed.size(), 1);
        QVERIFY(refreshed.first().query.isEmpty());
        QCOMPARE(item()->refreshToken(), refreshToken());

        QSignalSpy renewed(m_salesforce.get(), &zov::salesforce::salesforceAuthorizationFinished);
        ++m_issued; // the organisation no longer takes the access token
        m_salesforce->testNumber(u"777"_s, false);
        QTRY_COMPARE(renewed.count(), 1);
        QVERIFY(renewed.last().at(0).toBool());
        QCOMPARE(m_refresh.requests("POST", u"/services/oauth2/token"_s).size(), 2);

        QSignalSpy finished(m_salesforce.get(), &zov::salesforce::salesforceAuthorizationFinished);
        item()->setRefreshToken(u"revoked"_s);
        m_salesforce->flow()->setRefreshToken(u"revoked"_s);
        m_salesforce->flow()->refresh();
        QTRY_COMPARE(m_signIn.opened.size(), 1);
        QCOMPARE(m_signIn.opened.first().path(), u"/setup/connect"_s);
        QVERIFY(item()->refreshToken().isEmpty());
        QVERIFY(m_salesforce->flow()->signInPending());
        QVERIFY(!finished.isEmpty());
        QCOMPARE(finished.first().at(0).toBool(), false);
    }

    // Switching off stops the call look-ups but keeps the sign-in.
    void switchingOffKeepsTheSignIn()
    {
        signInByRefresh();
        item()->setEnabled(false);
        QVERIFY(m_salesforce->isAuthorized());
        QCOMPARE(item()->refreshToken(), refreshToken());
        QVERIFY(m_signIn.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_salesforce)
#include "tst_salesforce.moc"
