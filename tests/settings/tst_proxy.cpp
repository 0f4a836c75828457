// The proxy reachability test against loopback listeners, and the system preferences object.
#include "proxy.h"
#include "systempreferences.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// A loopback port on which nothing listens.
quint16 closedPort()
{
    // Listening on port 0 lets the system choose a free loopback port. Once that port is closed,
    // connecting to it is refused unless another process takes it in the meantime.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class tst_proxy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void outcome_data();
    void outcome();
    void testsRunSideBySide();
    void uploadLogFileIsCallableAndDoesNothing();

private:
    QTcpServer m_server;
};

// init() runs before each test function. The server starts listening only once and then serves
// every row. Connections to it complete without the test ever accepting or reading them.
void tst_proxy::init()
{
    if (!m_server.isListening())
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
}

void tst_proxy::outcome_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: the listening server's port
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("listening port") << "127.0.0.1" << 0 << true;
    QTest::newRow("listening port by name") << "localhost" << 0 << true;
    QTest::newRow("refused port") << "127.0.0.1" << int(closedPort()) << false;
    // The .invalid top-level domain is reserved and never resolves, so this row fails at name
    // lookup instead of at connect.
    QTest::newRow("host name that does not resolve") << "no-such-host.invalid" << 3128 << false;
}

void tst_proxy::outcome()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, succeeds);
    zov::proxy tester;
    QSignalSpy success(&tester, &zov::proxy::proxyConnectionSuccess);
    QSignalSpy failure(&tester, &zov::proxy::proxyConnectionFailed);

    tester.test(host, port ? ushort(port) : m_server.serverPort());
    // The test waits up to 20 seconds for exactly one outcome signal, which leaves time for the
    // failed name lookup.
    QTRY_COMPARE_WITH_TIMEOUT(success.count() + failure.count(), 1, 20000);
    QCOMPARE(success.count(), succeeds ? 1 : 0);
    // The socket removes itself once control is back in the event loop.
    QTRY_VERIFY(tester.findChildren<QTcpSocket *>().isEmpty());
}

// Three tests on one object run at the same time, and each reports on its own. Two successes and
// one failure show that the results of one test do not mix with those of another.
void tst_proxy::testsRunSideBySide()
{
    zov::proxy tester;
    QSignalSpy success(&tester, &zov::proxy::proxyConnectionSuccess);
    QSignalSpy failure(&tester, &zov::proxy::proxyConnectionFailed);
    tester.test(QStringLiteral("127.0.0.1"), m_server.serverPort());
    tester.test(QStringLiteral("127.0.0.1"), closedPort());
    tester.test(QStringLiteral("127.0.0.1"), m_server.serverPort());
    QTRY_COMPARE(success.count() + failure.count(), 3);
    QCOMPARE(success.count(), 2);
    QCOMPARE(failure.count(), 1);
}

void tst_proxy::uploadLogFileIsCallableAndDoesNothing()
{
    // invokeMethod returns false when no invokable of that name exists. The call must also leave
    // behind no child objects and no dynamic properties.
    zov::systemPreferences preferences;
    // The preference screens reach it by name.
    QVERIFY(QMetaObject::invokeMethod(&preferences, "qmlUploadLogFile"));
    QVERIFY(preferences.children().isEmpty());
    QVERIFY(preferences.dynamicPropertyNames().isEmpty());
}

QTEST_GUILESS_MAIN(tst_proxy)
#include "tst_proxy.moc"
