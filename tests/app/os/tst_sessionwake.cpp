#include "fakeloginmanager.h"
#include "os/osservices.h"
#include "sessionrig.h"

#include <QTest>

using namespace zov;
using namespace zov::test;

// Waking the machine revalidates the session's token, as the application wires it: the OS
// services' hibernatedChanged drives the connection manager.
class tst_sessionWake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(fakeLoginManager::redirectSystemBus()); }
    void init() { sessionClient::removeSettings(); }

    void wakeRevalidates()
    {
        fakeLoginManager logind;
        QVERIFY(logind.registered());
        standInService service;
        sessionClient client(service);
        osServices os;
        connect(&os, &osServices::hibernatedChanged, &client.connections,
                [&] { client.connections.setHibernated(os.hibernated()); });
        const auto pings = [&] { return service.requestCount("GET", u"/company/pingpong"_qs); };

        // Nobody logged in: waking asks the service nothing.
        QVERIFY(logind.handshake([&] { return os.hibernated(); }));
        QTest::qWait(50);
        QCOMPARE(pings(), 0);

        const standInAccount user = standInService::passwordUser();
        QVERIFY(client.logIn(user));
        QCOMPARE(pings(), 1);

        logind.prepareForSleep(true);
        QTRY_VERIFY(os.hibernated());
        QCOMPARE(pings(), 1);
        logind.prepareForSleep(false);
        QTRY_COMPARE(pings(), 2);
        QTRY_VERIFY(client.connections.connected());

        // The service ended the token during the sleep: the ping fails, a refresh brings a new
        // token and the feed comes back with it.
        service.login.revokeAccessTokens();
        logind.prepareForSleep(true);
        logind.prepareForSleep(false);
        QTRY_COMPARE(service.requestCount("POST", u"/oauth2/refresh-token"_qs), 1);
        QTRY_VERIFY(client.connections.connected());
        QVERIFY(client.waitForStatus(AuthStatus::Success));
        QTRY_COMPARE(service.exchange.feedSessions().last().token, service.login.lastAccessToken());
    }
};

QTEST_GUILESS_MAIN(tst_sessionWake)
#include "tst_sessionwake.moc"
