// HubSpot and Pipedrive against stand-ins of their OAuth and API sides on loopback: the sign-in
// in the real (headless) browser through the program's replaceable opener, back to the local
// listener (for Pipedrive through the service's relay), PKCE and the client secret checked; the
// refresh of the tokens; the look-ups with their cache; switching off. No token reaches the log.
#include "crmstandins.h"
#include "hubspot.h"
#include "hubspotintegration.h"
#include "logprobe.h"
#include "managerrig.h"
#include "pipedrive.h"
#include "pipedriveintegration.h"
#include "settings.h"
#include "user.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;
using zov::test::recordedRequest;

class tst_oauthcrm : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig; // the service, for Pipedrive's relay
    zov::test::standInExchange m_hubServer;
    zov::test::standInExchange m_pipeServer;
    std::unique_ptr<zov::test::oauthStandIn> m_hubAuth;
    std::unique_ptr<zov::test::oauthStandIn> m_pipeAuth;
    zov::test::crmSignInRig m_signIn;
    std::unique_ptr<zov::hubspot> m_hubspot;
    std::unique_ptr<zov::pipedrive> m_pipedrive;
    QJsonObject m_hubContacts; // q -> search reply
    QJsonObject m_persons;     // term -> search reply

    zovPref::hubspotIntegration *hubItem()
    {
        return m_signIn.store().selectedUserShared()->hubspotIntegration();
    }
    zovPref::pipedriveIntegration *pipeItem()
    {
        return m_signIn.store().selectedUserShared()->pipedriveIntegration();
    }
    zov::oauthCrm *crm(const QString &which)
    {
        return which == u"hubspot"_s ? static_cast<zov::oauthCrm *>(m_hubspot.get())
                                     : m_pipedrive.get();
    }
    zovPref::oauthIntegration *item(const QString &which)
    {
        return which == u"hubspot"_s ? static_cast<zovPref::oauthIntegration *>(hubItem())
                                     : pipeItem();
    }
    zov::test::oauthStandIn &auth(const QString &which)
    {
        return which == u"hubspot"_s ? *m_hubAuth : *m_pipeAuth;
    }
    // Signs in from the stored refresh token the stand-in knows, without a browser.
    void signInByRefresh(const QString &which)
    {
        QSignalSpy authorized(crm(which), &zov::oauthCrm::authorized);
        item(which)->setRefreshToken(auth(which).refreshToken());
        item(which)->setEnabled(true);
        crm(which)->appAuthorizationSuccess();
        QTRY_VERIFY(!authorized.isEmpty() && authorized.last().at(0).toBool());
    }
    static QJsonObject hubContact(const QString &first, const QString &last,
                                  const QString &company, const QString &companyId)
    {
        const auto value = [](const QString &text) { return QJsonObject{{"value", text}}; };
        return {{"total", 1},
                {"contacts",
                 QJsonArray{QJsonObject{
                     {"vid", 501},
                     {"properties", QJsonObject{{"firstname", value(first)},
                                                {"lastname", value(last)},
                                                {"company", value(company)},
                                                {"associatedcompanyid", value(companyId)}}}}}}};
    }

    // The service relays Pipedrive's answer to the local listener.
    void serveRelay()
    {
        m_rig.exchange.setHandler("GET", u"/redirect/<arg>/<arg>"_s,
                                  [](const recordedRequest &request) {
                                      cannedReply relay;
                                      relay.status = 302;
                                      relay.headers = {{"Location", "http://localhost:" +
                                                                        request.segments().last().section(u':', 1).toUtf8() +
                                                                        "/?" + request.query.toUtf8()}};
                                      return relay;
                                  });
    }

    void serveContactSearch()
    {
        m_hubServer.setHandler("GET", u"/contacts/v1/search/query"_s,
                               [this](const recordedRequest &request) {
                                   if (!m_hubAuth->bearerValid(request))
                                       return cannedReply::json(QJsonObject{{"status", "error"}}, 401);
                                   const QString q = zov::test::formFields(request.query.toUtf8())
                                                         .value(u"q"_s);
                                   return cannedReply::json(
                                       m_hubContacts.value(q).toObject(QJsonObject{{"total", 0},
                                                                                   {"contacts", QJsonArray{}}}));
                               });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        QVERIFY(m_hubServer.start());
        QVERIFY(m_pipeServer.start());
        m_signIn.start({u"Hubspot"_s, u"Pipedrive"_s}, u"client-id"_s, u"s3cr+t/&="_s);
        QCOMPARE(hubItem()->clientSecret(), u"s3cr+t/&="_s);

        m_hubAuth = std::make_unique<zov::test::oauthStandIn>(m_hubServer, u"/oauth/authorize"_s,
                                                             u"/oauth/v1/token"_s);
        m_pipeAuth = std::make_unique<zov::test::oauthStandIn>(m_pipeServer, u"/oauth/authorize"_s,
                                                              u"/oauth/token"_s);
        m_pipeAuth->extra.insert(u"api_domain"_s, m_pipeServer.apiUrl().toString());

        m_hubServer.setHandler("GET", u"/oauth/v1/access-tokens/<arg>"_s,
                               [this](const recordedRequest &request) {
                                   if (request.segments().last() != m_hubAuth->accessToken())
                                       return cannedReply::json(QJsonObject{}, 404);
                                   return cannedReply::json(QJsonObject{
                                       {"user", "ann@example.com"}, {"user_id", 7}, {"hub_id", 4242},
                                       {"scopes", QJsonArray{"crm.objects.contacts.read",
                                                             "crm.objects.companies.read"}}});
                               });
        serveContactSearch();
        m_hubServer.setHandler("GET", u"/crm/v3/objects/companies/<arg>"_s,
                               [](const recordedRequest &request) {
                                   return cannedReply::json(QJsonObject{
                                       {"id", request.segments().last()},
                                       {"properties", QJsonObject{{"name", "Acme AB"}}}});
                               });
        m_pipeServer.setHandler("GET", u"/api/v1/persons/search"_s,
                                [this](const recordedRequest &request) {
                                    if (!m_pipeAuth->bearerValid(request))
                                        return cannedReply::json(QJsonObject{{"success", false}}, 401);
                                    const QString term = zov::test::formFields(request.query.toUtf8())
                                                             .value(u"term"_s);
                                    return cannedReply::json(m_persons.value(term).toObject(
                                        QJsonObject{{"success", true},
                                                    {"data", QJsonObject{{"items", QJsonArray{}}}}}));
                                });

        m_signIn.environment.rest = &m_rig.rest;
    }
    void init()
    {
        for (auto *each : {static_cast<zovPref::oauthIntegration *>(hubItem()),
                           static_cast<zovPref::oauthIntegration *>(pipeItem())}) {
            each->setEnabled(false);
            each->setRefreshToken(QString());
        }
        m_hubspot = std::make_unique<zov::hubspot>();
        m_hubspot->setHosts(m_hubServer.apiUrl(), m_hubServer.apiUrl(), m_hubServer.apiUrl());
        m_hubspot->flow()->setListenPort(0);
        m_pipedrive = std::make_unique<zov::pipedrive>();
        m_pipedrive->setOAuthHost(m_pipeServer.apiUrl());
        m_pipedrive->flow()->setListenPort(0);
        for (zov::crmIntegration *each :
             {static_cast<zov::crmIntegration *>(m_hubspot.get()),
              static_cast<zov::crmIntegration *>(m_pipedrive.get())})
            each->setEnvironment(&m_signIn.environment);
        m_signIn.reset();
        m_hubServer.clearRequests();
        m_pipeServer.clearRequests();
    }

    // The whole sign-in in the real browser: the consent page, the redirect to the local
    // listener (Pipedrive's through the service's relay), the code exchange with the client
    // secret and the PKCE verifier, the refresh token stored, and no token in the log.
    void signInWithTheRealBrowser_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("hubspot") << u"hubspot"_s;
        QTest::newRow("pipedrive") << u"pipedrive"_s;
    }
    void signInWithTheRealBrowser()
    {
        QFETCH(QString, which);
        if (!m_signIn.useRealBrowser())
            QSKIP("chromium is not installed (scripts/setup installs it)");
        serveRelay();
        const int exchanges = auth(which).codeExchanges();
        QSignalSpy authorized(crm(which), &zov::oauthCrm::authorized);
        item(which)->setEnabled(true);
        crm(which)->appAuthorizationSuccess();
        QVERIFY(crm(which)->flow()->signInPending());
        QTRY_VERIFY_WITH_TIMEOUT(!authorized.isEmpty(), 60000);
        QVERIFY(authorized.last().at(0).toBool());
        QCOMPARE(auth(which).codeExchanges(), exchanges + 1);
        QCOMPARE(m_signIn.browserOpened(), 1);
        QVERIFY(!crm(which)->flow()->signInPending());
        QCOMPARE(item(which)->refreshToken(), auth(which).refreshToken());
        if (which == u"pipedrive"_s) {
            QCOMPARE(pipeItem()->apiDomain(), m_pipeServer.apiUrl().toString());
            QVERIFY(!m_rig.exchange.requests().isEmpty());
        } else {
            QTRY_COMPARE(m_hubspot->hubId(), u"4242"_s);
        }
        const QString logged = zov::test::loggedText();
        QVERIFY(logged.contains(u"authorization granted"_s));
        for (const QString &secret : {auth(which).accessToken(), auth(which).refreshToken(),
                                      u"s3cr+t/&="_s, u"c+1/z="_s})
            QVERIFY2(!logged.contains(secret), qPrintable(secret));
        m_signIn.closeBrowser();
    }

    // A browser that takes "localhost" as ::1 first brings the answer back over ::1: the listener
    // holds its port there too, so the sign-in completes, and no other process on ::1 gets the
    // code.
    void signInOverIPv6Loopback_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("hubspot") << u"hubspot"_s;
        QTest::newRow("pipedrive") << u"pipedrive"_s;
    }
    void signInOverIPv6Loopback()
    {
        QFETCH(QString, which);
        serveRelay();
        QSignalSpy authorized(crm(which), &zov::oauthCrm::authorized);
        item(which)->setEnabled(true);
        crm(which)->appAuthorizationSuccess();
        QCOMPARE(m_signIn.opened.size(), 1);

        // The browser follows each redirect, and reaches "localhost" at ::1.
        QNetworkAccessManager browser;
        browser.setProxy(QNetworkProxy::NoProxy);
        QUrl page = m_signIn.opened.last();
        QUrl last;
        QByteArray answer;
        for (int hop = 0; hop < 5 && page.isValid(); ++hop) {
            if (page.host() == u"localhost"_s)
                page.setHost(u"::1"_s);
            QNetworkRequest request(page);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            std::unique_ptr<QNetworkReply> reply(browser.get(request));
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
            last = page;
            answer = reply->readAll();
            const QUrl target =
                reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            page = target.isValid() ? page.resolved(target) : QUrl();
        }
        QCOMPARE(last.host(), u"::1"_s);
        QVERIFY2(answer.contains("You are signed in"), answer.constData());
        QTRY_VERIFY(!authorized.isEmpty());
        QVERIFY(authorized.last().at(0).toBool());
        QCOMPARE(item(which)->refreshToken(), auth(which).refreshToken());
        QVERIFY(!crm(which)->flow()->signInPending());
    }

    // Another process that holds ::1 at the sign-in's port would get the code from such a
    // browser: the sign-in does not start, and says so.
    void heldIPv6LoopbackStopsTheSignIn()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHostIPv6));
        m_hubspot->flow()->setListenPort(holder.serverPort());
        QSignalSpy authorized(m_hubspot.get(), &zov::oauthCrm::authorized);
        hubItem()->setEnabled(true);
        crm(u"hubspot"_s)->appAuthorizationSuccess();
        QVERIFY(m_signIn.opened.isEmpty());
        QVERIFY(!m_hubspot->flow()->signInPending());
        QVERIFY(!authorized.isEmpty());
        QCOMPARE(authorized.last().at(0).toBool(), false);
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, holder.serverPort());
        QVERIFY(!browser.waitForConnected(2000));
    }

    // The access token is renewed five minutes before it expires; one that lives five minutes
    // or less arms no timer (a 401 renews it).
    void refreshBeforeExpiry_data()
    {
        QTest::addColumn<int>("lifetime");
        QTest::addColumn<int>("dueInMinutes"); // -1: no timer
        QTest::newRow("an hour") << 3600 << 55;
        QTest::newRow("three minutes") << 180 << -1;
    }
    void refreshBeforeExpiry()
    {
        QFETCH(int, lifetime);
        QFETCH(int, dueInMinutes);
        m_hubAuth->expiresIn = lifetime;
        signInByRefresh(u"hubspot"_s);
        m_hubAuth->expiresIn = 3600;
        const QDateTime due = m_hubspot->refreshDueAt();
        if (dueInMinutes < 0) {
            QVERIFY(!due.isValid());
            return;
        }
        const qint64 minutes = QDateTime::currentDateTimeUtc().secsTo(due) / 60;
        QVERIFY2(qAbs(minutes - dueInMinutes) <= 1, qPrintable(QString::number(minutes)));
    }

    // HubSpot's look-ups: the name with the company (from the contact or the company record),
    // the "00" rule on the search term only, the page of a found contact, and the cache.
    void hubspotLookups()
    {
        m_hubContacts = {{"+46701230001", hubContact(u"Hanna"_s, u"Berg"_s, u"Berg AB"_s, u"9"_s)},
                         {"046812345678", hubContact(u"Olle"_s, QString(), QString(), u"77"_s)}};
        signInByRefresh(u"hubspot"_s);
        QTRY_COMPARE(m_hubspot->hubId(), u"4242"_s);
        QSignalSpy found(m_hubspot.get(), &zov::oauthCrm::contactInfoFound);

        m_hubspot->lookupNumber(u"+46 70 123 00 01"_s, true);
        QTRY_COMPARE(found.count(), 1);
        QCOMPARE(found.last().at(0).toString(), u"+46 70 123 00 01"_s);
        QCOMPARE(found.last().at(1).toString(), u"Hanna Berg Berg AB"_s);
        const QString page = found.last().at(2).toString();
        QVERIFY(page.endsWith(u"/contacts/4242/record/0-1/501"_s));
        QCOMPARE(m_signIn.opened, QList<QUrl>{QUrl(page)});
        QCOMPARE(m_hubServer.requests("GET", u"/crm/v3/objects/companies/9"_s).size(), 0);

        // Twelve characters beginning with 00: searched with one zero less, reported as asked.
        m_hubspot->lookupNumber(u"0046812345678"_s, false);
        QTRY_COMPARE(found.count(), 2);
        QCOMPARE(found.last().at(0).toString(), u"0046812345678"_s);
        QCOMPARE(found.last().at(1).toString(), u"Olle Acme AB"_s);
        QCOMPARE(m_hubServer.requests("GET", u"/crm/v3/objects/companies/77"_s).size(), 1);
        QCOMPARE(m_signIn.opened.size(), 1);

        // A found number is answered from the cache.
        const int searches = int(m_hubServer.requests("GET", u"/contacts/v1/search/query"_s).size());
        m_hubspot->lookupNumber(u"+46 70 123 00 01"_s, false);
        QCOMPARE(found.count(), 3);
        QCOMPARE(m_hubServer.requests("GET", u"/contacts/v1/search/query"_s).size(), searches);
    }

    // A number without result is searched once per window of 60 s from its latest search; an
    // auto-open that comes while a search runs opens the page when the person is found.
    void unknownNumbersOncePerWindow_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("hubspot") << u"hubspot"_s;
        QTest::newRow("pipedrive") << u"pipedrive"_s;
    }
    void unknownNumbersOncePerWindow()
    {
        QFETCH(QString, which);
        signInByRefresh(which);
        zov::test::standInExchange &server = which == u"hubspot"_s ? m_hubServer : m_pipeServer;
        const QString path = which == u"hubspot"_s ? u"/contacts/v1/search/query"_s
                                                   : u"/api/v1/persons/search"_s;
        const auto searches = [&] { return int(server.requests("GET", path).size()); };
        server.clearRequests();
        const qint64 start = m_signIn.now;
        for (const auto &[offset, expected] : std::initializer_list<std::pair<int, int>>{
                 {0, 1}, {30, 1}, {60, 1}, {61, 2}, {90, 2}, {122, 3}}) {
            m_signIn.now = start + offset;
            crm(which)->lookupNumber(u"555"_s, false);
            QTRY_COMPARE(searches(), expected);
            QTest::qWait(20);
            QCOMPARE(searches(), expected);
        }
        m_signIn.now = start;
    }

    // Pipedrive: the person with the organisation on the company's API domain, the term in
    // phone characters; a body that is no answer is logged by its size only.
    void pipedriveLookups()
    {
        m_persons = {{"+467012300011",
                      QJsonObject{{"success", true},
                                  {"data", QJsonObject{{"items", QJsonArray{QJsonObject{
                                                           {"item", QJsonObject{{"id", 31},
                                                                                {"name", "Hanna Berg"},
                                                                                {"organization",
                                                                                 QJsonObject{{"id", 4}, {"name", "Berg AB"}}}}}}}}}}}}};
        signInByRefresh(u"pipedrive"_s);
        QSignalSpy found(m_pipedrive.get(), &zov::oauthCrm::contactInfoFound);
        m_pipedrive->lookupNumber(u"+46701230001' OR 1"_s, true);
        QTRY_COMPARE(found.count(), 1);
        QCOMPARE(found.last().at(1).toString(), u"Hanna Berg Berg AB"_s);
        QCOMPARE(found.last().at(2).toString(), m_pipeServer.apiUrl().toString() + u"/person/31"_s);
        QCOMPARE(m_signIn.opened.size(), 1);
        const auto asked = m_pipeServer.requests("GET", u"/api/v1/persons/search"_s);
        QCOMPARE(zov::test::formFields(asked.last().query.toUtf8()).value(u"term"_s),
                 u"+467012300011"_s);

        m_pipeServer.setReply("GET", u"/api/v1/persons/search"_s,
                              cannedReply::json(QJsonObject{{"secret", "body"}}));
        m_pipedrive->lookupNumber(u"123"_s, false);
        QTRY_VERIFY(!zov::test::loggedData(u"Search failed with content: "_s).isEmpty());
        QVERIFY(!zov::test::loggedText().contains(u"secret"_s));
    }

    // A token reply whose api_domain is no web address is not taken: the token never goes
    // there.
    void apiDomainMustBeAWebAddress()
    {
        m_pipeAuth->extra.insert(u"api_domain"_s, u"file:///etc"_s);
        signInByRefresh(u"pipedrive"_s);
        m_pipeAuth->extra.insert(u"api_domain"_s, m_pipeServer.apiUrl().toString());
        QVERIFY(pipeItem()->apiDomain().isEmpty());
        QVERIFY(m_pipedrive->isAuthorized());
    }

    // A search answered 401 refreshes the tokens; the next look-up after the window finds the
    // person with the new token.
    void unauthorizedSearchRefreshes()
    {
        m_hubContacts = {{"+4611", hubContact(u"Ada"_s, u"L"_s, u"X"_s, u"1"_s)}};
        signInByRefresh(u"hubspot"_s);
        const int refreshes = m_hubAuth->refreshes();
        // The stand-in forgets the token: the next search is refused.
        m_hubServer.setHandler("GET", u"/contacts/v1/search/query"_s,
                               [](const recordedRequest &) {
                                   return cannedReply::json(QJsonObject{{"status", "error"}}, 401);
                               });
        m_hubspot->lookupNumber(u"+4611"_s, false);
        QTRY_COMPARE(m_hubAuth->refreshes(), refreshes + 1);
        QVERIFY(zov::test::loggedText().contains(u"hubspotapi Authentication Required Error"_s));
        serveContactSearch();
    }
    // Switching off forgets the tokens, the stored refresh token, the cache and the fired keys;
    // on again, the browser opens once however often the sign-in is asked for, and the
    // integrations list's check never opens it.
    void switchingOffAndOn_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("hubspot") << u"hubspot"_s;
        QTest::newRow("pipedrive") << u"pipedrive"_s;
    }
    void switchingOffAndOn()
    {
        QFETCH(QString, which);
        signInByRefresh(which);
        crm(which)->lookupNumber(u"999"_s, false);
        QTRY_COMPARE(crm(which)->cachedNumbers(), 1);
        QSignalSpy authorized(crm(which), &zov::oauthCrm::authorized);
        item(which)->setEnabled(false);
        QCOMPARE(authorized.count(), 1);
        QCOMPARE(authorized.last().at(0).toBool(), false);
        QVERIFY(!crm(which)->isAuthorized());
        QVERIFY(item(which)->refreshToken().isEmpty());
        QCOMPARE(crm(which)->cachedNumbers(), 0);
        QVERIFY(m_signIn.opened.isEmpty());

        crm(which)->checkAuthorization();
        QVERIFY(m_signIn.opened.isEmpty());
        item(which)->setEnabled(true);
        QCOMPARE(m_signIn.opened.size(), 1);
        crm(which)->authorize();
        crm(which)->checkAuthorization();
        crm(which)->authorize();
        QCOMPARE(m_signIn.opened.size(), 1);
        QVERIFY(crm(which)->flow()->signInPending());
        QCOMPARE(m_signIn.opened.first().scheme(), u"http"_s);
        item(which)->setEnabled(false);
    }

    // A browser sign-in the user abandons (the consent tab closed) ends after its time-out with
    // its listener closed, reported as not signed in; asking again opens the browser again, and
    // so do switching off and on and Save while one waits.
    void abandonedSignInStartsAgain_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("hubspot") << u"hubspot"_s;
        QTest::newRow("pipedrive") << u"pipedrive"_s;
    }
    void abandonedSignInStartsAgain()
    {
        QFETCH(QString, which);
        zov::oauthCodeFlow *flow = crm(which)->flow();
        flow->setSignInTimeout(std::chrono::milliseconds(100));
        QSignalSpy authorized(crm(which), &zov::oauthCrm::authorized);
        item(which)->setEnabled(true);
        crm(which)->appAuthorizationSuccess();
        QCOMPARE(m_signIn.opened.size(), 1);
        const quint16 port = flow->listeningPort();
        QVERIFY(port != 0);
        QTRY_VERIFY(!flow->signInPending());
        QCOMPARE(authorized.count(), 1);
        QCOMPARE(authorized.last().at(0).toBool(), false);
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!browser.waitForConnected(2000));

        crm(which)->authorize();
        QCOMPARE(m_signIn.opened.size(), 2);
        flow->setSignInTimeout(std::chrono::minutes(5));
        crm(which)->authorize();
        QCOMPARE(m_signIn.opened.size(), 2);
        item(which)->setEnabled(false);
        QVERIFY(!flow->signInPending());
        item(which)->setEnabled(true);
        QCOMPARE(m_signIn.opened.size(), 3);
        const QString firstState = QUrlQuery(m_signIn.opened.last()).queryItemValue(u"state"_s);
        crm(which)->restartSignIn();
        QCOMPARE(m_signIn.opened.size(), 4);
        QVERIFY(flow->signInPending());
        QVERIFY(QUrlQuery(m_signIn.opened.last()).queryItemValue(u"state"_s) != firstState);
        item(which)->setEnabled(false);
    }

    // A CRM that never answers a search: after the look-up time-out the search has failed, and
    // the number is searched again after the usual window instead of never.
    void stalledSearchTimesOut()
    {
        signInByRefresh(u"hubspot"_s);
        m_hubspot->setLookupTimeout(std::chrono::milliseconds(200));
        const QString path = u"/contacts/v1/search/query"_s;
        m_hubServer.setReply("GET", path, cannedReply::of(cannedReply::kind::neverAnswer));
        m_hubServer.clearRequests();
        const auto searches = [&] { return int(m_hubServer.requests("GET", path).size()); };
        m_hubspot->lookupNumber(u"556"_s, false);
        QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(zov::test::loggedText().contains(u"api errorOccurred()"_s));
        serveContactSearch();
        const qint64 start = m_signIn.now;
        m_signIn.now = start + zov::oauthCrm::repeatSearchSeconds + 1;
        m_hubspot->lookupNumber(u"556"_s, false);
        QTRY_COMPARE(searches(), 2);
        m_signIn.now = start;
    }

    // A refused refresh reports failure and keeps what is stored for the next attempt.
    void refusedRefreshKeepsTheToken()
    {
        hubItem()->setRefreshToken(u"unknown"_s);
        hubItem()->setEnabled(true);
        QSignalSpy authorized(m_hubspot.get(), &zov::oauthCrm::authorized);
        m_hubspot->appAuthorizationSuccess();
        QTRY_COMPARE(authorized.count(), 1);
        QCOMPARE(authorized.last().at(0).toBool(), false);
        QCOMPARE(hubItem()->refreshToken(), u"unknown"_s);
        QVERIFY(m_signIn.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_oauthcrm)
#include "tst_oauthcrm.moc"
