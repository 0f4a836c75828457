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
    void listeningPortSucceeds();
    void unreachableTargetsFail_data();
    void unreachableTargetsFail();
    void testsRunSideBySide();
    void uploadLogFileIsCallableAndDoesNothing();
};

void tst_proxy::listeningPortSucceeds()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    zov::proxy tester;
    QSignalSpy success(&tester, &zov::proxy::proxyConnectionSuccess);
    QSignalSpy failure(&tester, &zov::proxy::proxyConnectionFailed);

    tester.test(QStringLiteral("127.0.0.1"), server.serverPort());
    QVERIFY(success.wait());
    QCOMPARE(failure.count(), 0);
    // The socket removes itself once control is back in the event loop.
    QTRY_VERIFY(tester.findChildren<QTcpSocket *>().isEmpty());
}

void tst_proxy::unreachableTargetsFail_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<quint16>("port");
    QTest::newRow("refused port") << "127.0.0.1" << closedPort();
    QTest::newRow("host name that does not resolve") << "no-such-host.invalid" << quint16(3128);
}

void tst_proxy::unreachableTargetsFail()
{
    QFETCH(QString, host);
    QFETCH(quint16, port);
    zov::proxy tester;
    QSignalSpy success(&tester, &zov::proxy::proxyConnectionSuccess);
    QSignalSpy failure(&tester, &zov::proxy::proxyConnectionFailed);
    tester.test(host, port);
    QVERIFY(failure.wait(20000));
    QCOMPARE(success.count(), 0);
    QTRY_VERIFY(tester.findChildren<QTcpSocket *>().isEmpty());
}

void tst_proxy::testsRunSideBySide()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    zov::proxy tester;
    QSignalSpy success(&tester, &zov::proxy::proxyConnectionSuccess);
    QSignalSpy failure(&tester, &zov::proxy::proxyConnectionFailed);
    tester.test(QStringLiteral("127.0.0.1"), server.serverPort());
    tester.test(QStringLiteral("127.0.0.1"), closedPort());
    tester.test(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_COMPARE(success.count() + failure.count(), 3);
    QCOMPARE(success.count(), 2);
    QCOMPARE(failure.count(), 1);
}

void tst_proxy::uploadLogFileIsCallableAndDoesNothing()
{
    zov::systemPreferences preferences;
    // The preference screens reach it by name.
    QVERIFY(QMetaObject::invokeMethod(&preferences, "qmlUploadLogFile"));
    QVERIFY(preferences.children().isEmpty());
    QVERIFY(preferences.dynamicPropertyNames().isEmpty());
}

QTEST_GUILESS_MAIN(tst_proxy)
#include "tst_proxy.moc"
