// SupportPal, Freshdesk and Zendesk against one stand-in help desk on loopback: the request each
// makes of a caller's number (only phone characters reach a query, the plus sign encoded) with
// its Basic authorisation, how each reads the answers, what is kept, and that a help desk that
// did not answer is asked again once a minute instead of never.
#include "freshdeskintegration.h"
#include "helpdesk.h"
#include "settings.h"
#include "standinexchange.h"
#include "supportpalintegration.h"
#include "user.h"
#include "zendeskintegration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;
using zov::test::recordedRequest;

class tst_helpdesk : public QObject
{
    Q_OBJECT

    zov::test::standInExchange m_desk;
    std::unique_ptr<zov::settings> m_store;
    // One network manager, reached by all three help desks through m_environment.
    QNetworkAccessManager m_network;
    // Store, network, clock and browser opener shared by the three help desks; set up once in
    // initTestCase.
    zov::crmEnvironment m_environment;
    std::unique_ptr<zov::supportpal> m_supportpal;
    std::unique_ptr<zov::freshdesk> m_freshdesk;
    std::unique_ptr<zov::zendesk> m_zendesk;
    // URLs the help desks asked to open, recorded instead of launching a browser.
    QList<QUrl> m_opened;
    // Seconds on the clock the help desks read; cases advance it past the retry window and restore
    // it, since init does not reset it.
    qint64 m_now = 1'000'000;
    // Reply given to every search request of all three help desks; init resets it to an empty JSON
    // object.
    cannedReply m_answer = cannedReply::json(QJsonObject{});

    // Any name other than supportpal or freshdesk selects Zendesk.
    zov::helpdeskCrm *desk(const QString &which)
    {
        if (which == u"supportpal")
            return m_supportpal.get();
        if (which == u"freshdesk")
            return m_freshdesk.get();
        return m_zendesk.get();
    }
    // Search path per help desk, used both to install the handlers and to count requests.
    static QString searchPath(const QString &which)
    {
        if (which == u"supportpal")
            return u"/api/user/user"_s;
        if (which == u"freshdesk")
            return u"/api/v2/search/contacts"_s;
        return u"/api/v2/search.json"_s;
    }
    int asked(const QString &which) { return int(m_desk.requests("GET", searchPath(which)).size()); }
    // Host and port of the loopback server, set as each help desk's domain so requests reach it.
    QString host() const { return m_desk.apiUrl().authority(); }
    QString address(const QString &path) const { return m_desk.apiUrl().toString() + path; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_desk.start());
        m_store = std::make_unique<zov::settings>();
        m_store->init(u"ann"_s, u"token"_s, false);
        // One handler per search path, each returning whatever m_answer holds when the request
        // arrives.
        for (const QString &which : {u"supportpal"_s, u"freshdesk"_s, u"zendesk"_s})
            m_desk.setHandler("GET", searchPath(which),
                              [this](const recordedRequest &) { return m_answer; });
        m_environment.store = m_store.get();
        m_environment.network = &m_network;
        // The help desks read time through this, so the tests control when a retry becomes due.
        m_environment.now = [this] { return m_now; };
        m_environment.openBrowser = [this](const QUrl &url) {
            m_opened << url;
            return true;
        };
    }
    void init()
    {
        auto user = m_store->selectedUserShared();
        // The cast lets SupportPal's settings be filled through the same setters as Freshdesk's in
        // one loop.
        for (zovPref::freshdeskIntegration *item :
             {static_cast<zovPref::freshdeskIntegration *>(user->supportpalIntegration()),
              user->freshdeskIntegration()}) {
            item->setDomain(host());
            // The plus sign in the token checks that credentials are Base64-encoded as they are,
            // with nothing URL-encoded.
            item->setToken(u"tok+en"_s);
            item->setCountryCode(u"+46"_s);
        }
        user->zendeskIntegration()->setDomain(host());
        user->zendeskIntegration()->setToken(u"tok+en"_s);
        user->zendeskIntegration()->setEmail(u"ann@example.com"_s);
        // New instances per case, so cached numbers and pending checks never carry over.
        m_supportpal = std::make_unique<zov::supportpal>();
        m_freshdesk = std::make_unique<zov::freshdesk>();
        m_zendesk = std::make_unique<zov::zendesk>();
        for (const QString &which : {u"supportpal"_s, u"freshdesk"_s, u"zendesk"_s}) {
            desk(which)->setEnvironment(&m_environment);
            // Plain http so the help desks reach the local server, which has no TLS.
            desk(which)->setScheme(u"http"_s);
        }
        m_opened.clear();
        m_desk.clearRequests();
        m_answer = cannedReply::json(QJsonObject{});
    }
    void cleanup()
    {
        // Held answers of a case go before the next one starts.
        m_desk.holdReplies("GET", searchPath(u"zendesk"_s), false);
        m_desk.releaseHeld();
    }

    // The request of each help desk: the number prepared with the country code, nothing of a
    // spoofed caller id but its phone characters, and the Basic authorisation.
    void requests_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("query"); // decoded
        QTest::addColumn<QByteArray>("credentials");
        // SupportPal and Freshdesk send the token as user name with "x" as password.
        const QByteArray token = "tok+en:x";
        // All three spellings become +46701234567: 0046 turns into +46, a leading 0 into the
        // country code, and a leading + stays.
        for (const QString &number : {u"0046701234567"_s, u"0701234567"_s, u"+46701234567"_s})
            QTest::addRow("supportpal %s", qPrintable(number))
                << u"supportpal"_s << u"+46"_s << number << u"phone=+46701234567"_s << token;
        // Only phone characters survive: "070&token=1" keeps 0701, whose leading 0 becomes +46,
        // giving +46701, and no extra query field appears.
        QTest::newRow("supportpal, spoofed") << u"supportpal"_s << u"+46"_s
                                             << u"070&token=1"_s << u"phone=+46701"_s << token;
        // Freshdesk searches the international and national forms, each on both phone and mobile.
        const QString both = u"query=\"phone:'+46701234567' OR mobile:'+46701234567' OR "
                             "phone:'0701234567' OR mobile:'0701234567'\""_s;
        for (const QString &number : {u"0046701234567"_s, u"0701234567"_s, u"+46701234567"_s})
            QTest::addRow("freshdesk %s", qPrintable(number))
                << u"freshdesk"_s << u"+46"_s << number << both << token;
        // Without a country code the national form drops its leading 0 (701234567) and the number
        // as dialled is searched too.
        QTest::newRow("freshdesk, no country code")
            << u"freshdesk"_s << QString() << u"0701234567"_s
            << u"query=\"phone:'701234567' OR mobile:'701234567' OR phone:'0701234567' OR "
               "mobile:'0701234567'\""_s
            << token;
        // "07' OR phone:'1" keeps only 071, so the quote cannot close the query string; 071
        // becomes +4671 and 071.
        QTest::newRow("freshdesk, spoofed")
            << u"freshdesk"_s << u"+46"_s << u"07' OR phone:'1"_s
            << u"query=\"phone:'+4671' OR mobile:'+4671' OR phone:'071' OR mobile:'071'\""_s
            << token;
        // Zendesk ignores the country code, sends the phone characters as they are, and authorises
        // as "email/token:token".
        QTest::newRow("zendesk") << u"zendesk"_s << QString() << u"+46 70' type:user"_s
                                 << u"query=+4670"_s << QByteArray("ann@example.com/token:tok+en");
    }
    void requests()
    {
        QFETCH(QString, which);
        QFETCH(QString, countryCode);
        QFETCH(QString, number);
        QFETCH(QString, query);
        QFETCH(QByteArray, credentials);
        auto user = m_store->selectedUserShared();
        user->supportpalIntegration()->setCountryCode(countryCode);
        user->freshdeskIntegration()->setCountryCode(countryCode);
        // The second argument asks for the help desk page to be opened when someone is found; here
        // nothing is opened.
        desk(which)->testNumber(number, false);
        QTRY_COMPARE(asked(which), 1);
        const recordedRequest request = m_desk.requests("GET", searchPath(which)).first();
        // Compared after percent-decoding, so the row holds the readable query.
        QCOMPARE(QUrl::fromPercentEncoding(request.query.toUtf8()), query);
        // Basic authorisation is "Basic " followed by the Base64 of the row's credentials.
        QCOMPARE(request.header("Authorization"), "Basic " + credentials.toBase64());
    }

    // How each reads an answer: the person found with the page, the credentials signal, and
    // what is kept (a second look-up then sends nothing and says the same again).
    void answers_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name"); // empty: nobody found
        QTest::addColumn<QString>("page");
        // Codes the expected authorizationFinished argument: 1 true, 0 false, and -1 when the
        // signal is not expected at all.
        QTest::addColumn<int>("credentials"); // 1 true, 0 false, -1 not emitted
        QTest::addColumn<bool>("kept");
        const auto json = [](const QJsonObject &object) {
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        const QJsonObject jane{{"id", 12345},
                               {"formatted_name", "Jane Doe"},
                               {"organisation", QJsonObject{{"name", "Example Ltd"}}}};
        // Shown name is formatted_name and organisation name joined by a space; the page is built
        // from the id.
        QTest::newRow("supportpal found")
            << u"supportpal"_s << 200 << json({{"count", 1}, {"data", QJsonArray{jane}}})
            << u"Jane Doe Example Ltd"_s << u"/admin/user/manage/12345/ticket"_s << 1 << true;
        // An empty organisation name adds nothing, not even a trailing space.
        QTest::newRow("supportpal no organisation name")
            << u"supportpal"_s << 200
            << json({{"count", 1},
                     {"data", QJsonArray{QJsonObject{{"id", 7},
                                                     {"formatted_name", "Jane Doe"},
                                                     {"organisation", QJsonObject{{"name", ""}}}}}}})
            << u"Jane Doe"_s << u"/admin/user/manage/7/ticket"_s << 1 << true;
        QTest::newRow("supportpal nobody") << u"supportpal"_s << 200
                                           << json({{"count", 0}, {"data", QJsonArray{}}})
                                           << QString() << QString() << 1 << true;
        // A body that is not JSON gives SupportPal no credentials verdict, yet the number is still
        // kept.
        QTest::newRow("supportpal not json") << u"supportpal"_s << 200 << QByteArray("<html>")
                                             << QString() << QString() << -1 << true;
        // A 401 reports the credentials as refused but the number is still kept, so it is not
        // asked again.
        QTest::newRow("supportpal refused") << u"supportpal"_s << 401
                                            << json({{"error", "Unauthorized"}}) << QString()
                                            << QString() << 0 << true;
        // 9007199254740991 is 2^53 − 1, the largest integer a double holds exactly; the page must
        // print it whole, without exponent or decimals.
        QTest::newRow("freshdesk found")
            << u"freshdesk"_s << 200
            << json({{"results", QJsonArray{QJsonObject{{"id", 9007199254740991.0},
                                                        {"name", "Jon Berg"}}}}})
            << u"Jon Berg"_s << u"/a/contacts/9007199254740991"_s << 1 << true;
        // An empty Freshdesk result is kept but emits no credentials verdict.
        QTest::newRow("freshdesk nobody") << u"freshdesk"_s << 200
                                          << json({{"results", QJsonArray{}}, {"total", 0}})
                                          << QString() << QString() << -1 << true;
        // Unreadable Freshdesk answers fail the check and are not kept, so the retry path below
        // runs.
        QTest::newRow("freshdesk not json") << u"freshdesk"_s << 200 << QByteArray("oops")
                                            << QString() << QString() << 0 << false;
        // Of several Zendesk results only the first is used.
        QTest::newRow("zendesk found")
            << u"zendesk"_s << 200
            << json({{"count", 2},
                     {"results", QJsonArray{QJsonObject{{"id", 360}, {"name", "Eva Lind"}},
                                            QJsonObject{{"id", 361}, {"name", "Other"}}}}})
            << u"Eva Lind"_s << u"/agent/users/360/tickets"_s << 1 << true;
        QTest::newRow("help desk down") << u"zendesk"_s << 503 << QByteArray("busy") << QString()
                                        << QString() << 0 << false;
    }
    void answers()
    {
        QFETCH(QString, which);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, page);
        QFETCH(int, credentials);
        QFETCH(bool, kept);
        // Built by hand to set any status and raw body, always labelled as JSON even when the body
        // is not.
        m_answer = cannedReply{};
        m_answer.status = status;
        m_answer.body = body;
        m_answer.headers = {{"Content-Type", "application/json"}};
        QSignalSpy found(desk(which), &zov::helpdeskCrm::contactInfoFound);
        QSignalSpy checked(desk(which), &zov::helpdeskCrm::authorizationFinished);
        // Round 2 repeats the look-up: when kept it must send nothing (asked stays 1) yet emit the
        // signals and open the page again.
        for (int round = 1; round <= 2; ++round) {
            desk(which)->testNumber(u"+46701234567"_s, true);
            QTRY_COMPARE(asked(which), 1);
            // Signals accumulate across rounds, so the expected count equals the round number.
            QTRY_COMPARE(checked.count(), credentials < 0 ? 0 : round);
            QTRY_COMPARE(found.count(), name.isEmpty() ? 0 : round);
            if (credentials >= 0)
                QCOMPARE(checked.last().at(0).toBool(), credentials == 1);
            if (!name.isEmpty()) {
                // Argument 1 is the shown name and argument 2 the page URL.
                QCOMPARE(found.last().at(1).toString(), name);
                QCOMPARE(found.last().at(2).toString(), address(page));
                QCOMPARE(m_opened.size(), round);
                QCOMPARE(m_opened.last(), QUrl(address(page)));
            }
            QTRY_COMPARE(desk(which)->cachedNumbers(), kept ? 1 : 0);
            // A number not kept is not checked for a second round here; the minute rule below
            // covers it.
            if (!kept)
                break;
        }
        if (kept)
            return;
        // Not kept: asked again only once the minute has passed.
        desk(which)->testNumber(u"+46701234567"_s, false);
        QTest::qWait(50);
        QCOMPARE(asked(which), 1);
        // 61 seconds later the window has passed and the number is asked again.
        m_now += 61;
        desk(which)->testNumber(u"+46701234567"_s, false);
        QTRY_COMPARE(asked(which), 2);
        // Restores the clock, since it is a member that init does not reset.
        m_now -= 61;
    }

    // Without connection data nothing is sent and the credentials check fails; a domain that is
    // more than a host name counts as none.
    void missingConnectionData_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("zendesk without e-mail") << u"zendesk"_s << u"email"_s << QString();
        QTest::newRow("supportpal without token") << u"supportpal"_s << u"token"_s << QString();
        QTest::newRow("freshdesk without domain") << u"freshdesk"_s << u"domain"_s << QString();
        QTest::newRow("domain with a path")
            << u"zendesk"_s << u"domain"_s << u"evil.example/x?"_s;
        QTest::newRow("domain with a user") << u"supportpal"_s << u"domain"_s
                                            << u"desk.example@evil.example"_s;
    }
    void missingConnectionData()
    {
        QFETCH(QString, which);
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto user = m_store->selectedUserShared();
        // Picks the settings object of the help desk under test; the field is then set through its
        // Qt property name.
        QObject *item = which == u"zendesk" ? static_cast<QObject *>(user->zendeskIntegration())
                        : which == u"supportpal" ? user->supportpalIntegration()
                                                 : user->freshdeskIntegration();
        item->setProperty(field.toLatin1(), value);
        QSignalSpy checked(desk(which), &zov::helpdeskCrm::authorizationFinished);
        desk(which)->testNumber(u"666"_s, false);
        // Counted without waiting: the failing check is reported during testNumber itself.
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.last().at(0).toBool(), false);
        QTest::qWait(50);
        QVERIFY(m_desk.requests().isEmpty());
        QCOMPARE(desk(which)->cachedNumbers(), 0);
    }

    // A help desk that never answers: after the look-up time-out the check fails as an
    // unanswered one does (the number is free to be asked again a minute later), instead of
    // holding the number for the session.
    void stalledLookupTimesOut()
    {
        // The server keeps the connection open without replying; only the help desk's own time-out
        // ends the wait.
        m_answer = cannedReply::of(cannedReply::kind::neverAnswer);
        m_zendesk->setLookupTimeout(std::chrono::milliseconds(200));
        QSignalSpy checked(m_zendesk.get(), &zov::zendesk::authorizationFinished);
        m_zendesk->testNumber(u"123"_s, false);
        QVERIFY(checked.wait(5000));
        QCOMPARE(checked.last().at(0).toBool(), false);
        m_answer = cannedReply::json(QJsonObject{{"count", 0}});
        // Moves the clock just past the retry window so the same number is asked again.
        m_now += zov::helpdeskCrm::retrySeconds + 1;
        m_zendesk->testNumber(u"123"_s, false);
        QTRY_COMPARE(asked(u"zendesk"_s), 2);
        QTRY_COMPARE(checked.size(), 2);
        // The second, answered look-up reports the credentials as valid.
        QCOMPARE(checked.last().at(0).toBool(), true);
    }

    // Save with corrected connection data while a check of the old data still runs: the new
    // data gets its own check, and the late answer for the old data decides nothing.
    void checkOfOldConnectionDataIsSetAside()
    {
        auto *settings = m_store->selectedUserShared()->zendeskIntegration();
        settings->setToken(u"wrong"_s);
        // Holding replies keeps the check of the wrong token pending while the settings change.
        m_desk.holdReplies("GET", searchPath(u"zendesk"_s));
        m_answer = cannedReply::json(QJsonObject{{"error", "Couldn't authenticate you"}}, 401);
        QSignalSpy checked(m_zendesk.get(), &zov::zendesk::authorizationFinished);
        m_zendesk->testNumber(u"666"_s, false);
        // The old request reached the server and waits there.
        QTRY_COMPARE(m_desk.heldCount(), 1);
        // Stops holding so the check of the corrected token is answered at once.
        m_desk.holdReplies("GET", searchPath(u"zendesk"_s), false);
        m_answer = cannedReply::json(QJsonObject{{"count", 0}});
        settings->setToken(u"tok+en"_s);
        // Clearing the cache lets the same number be asked again although its old request still
        // runs.
        m_zendesk->cleanCache();
        m_zendesk->testNumber(u"666"_s, false);
        QTRY_COMPARE(asked(u"zendesk"_s), 2);
        // Only the new check has reported so far, and it reports success.
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(checked.last().at(0).toBool(), true);
        // The held 401 arrives now; it must emit nothing and must not replace what was kept.
        m_desk.releaseHeld();
        QTest::qWait(100);
        QCOMPARE(checked.size(), 1);
        QCOMPARE(m_zendesk->cachedNumbers(), 1);
    }

    // Look-ups of one number while its request runs send nothing more; an opening asked for
    // meanwhile opens the page when the answer comes. Every opening after that comes from
    // memory, and cleanCache asks again.
    void oneRequestPerNumber()
    {
        m_answer = cannedReply::json(QJsonObject{
            {"count", 1},
            {"results", QJsonArray{QJsonObject{{"id", 5}, {"name", "Eva Lind"}}}}});
        QSignalSpy found(m_zendesk.get(), &zov::zendesk::zendeskInfoFound);
        m_zendesk->testNumber(u"123"_s, false);
        // While the first request is pending, these calls send nothing; the request to open is
        // remembered and served when the answer comes.
        m_zendesk->testNumber(u"123"_s, true);
        m_zendesk->testNumber(u"123"_s, false);
        QTRY_COMPARE(found.count(), 1);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(asked(u"zendesk"_s), 1);
        // Answered from memory: the signal and the opening happen during the call, so no waiting
        // is needed.
        m_zendesk->testNumber(u"123"_s, true);
        m_zendesk->testNumber(u"123"_s, true);
        QCOMPARE(found.count(), 3);
        QCOMPARE(m_opened.size(), 3);
        QCOMPARE(asked(u"zendesk"_s), 1);
        m_zendesk->cleanCache();
        // After cleanCache the number is requested afresh.
        m_zendesk->testNumber(u"123"_s, false);
        QTRY_COMPARE(asked(u"zendesk"_s), 2);
        // An empty number does nothing.
        m_zendesk->testNumber(QString(), true);
        QTest::qWait(20);
        QCOMPARE(asked(u"zendesk"_s), 2);
    }
};

QTEST_GUILESS_MAIN(tst_helpdesk)
#include "tst_helpdesk.moc"
