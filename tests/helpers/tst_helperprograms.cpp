#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "helperclient.h"

// The helper programs as the main program starts them: each serves the protocol without its
// vendor side, says what is missing, and ends with code 0 after the idle interval.
class tst_helperPrograms : public QObject
{
    Q_OBJECT

private slots:
    void runsWithoutItsVendorSide_data();
    void runsWithoutItsVendorSide();
};

namespace {

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

} // namespace

void tst_helperPrograms::runsWithoutItsVendorSide_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");

    const QString bin = QStringLiteral(HELPER_BIN_DIR);
    // sorvin has no error of its own: without a hub it keeps trying to attach.
    QTest::newRow("sorvin") << bin + "/sorvin"
                            << "ZOV_HUB_PORT" << QString::number(freePort()) << QString();
    QTest::newRow("tandro") << bin + "/tandro"
                            << "ZOV_EPOS_LIBRARY"
                            << "/nonexistent/libDseaCallControlSdk.so"
                            << "EPOS library not available";
    QTest::newRow("kelvor") << bin + "/kelvor"
                            << "ZOV_JABRA_LIBRARY"
                            << "/nonexistent/libjabra.so"
                            << "Jabra library not available";
}

void tst_helperPrograms::runsWithoutItsVendorSide()
{
    QFETCH(QString, program);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, error);

    const quint16 port = freePort();
    QProcessEnvironment environment = helperClient::programEnvironment();
    environment.insert("ZOV_HELPER_PORT", QString::number(port));
    environment.insert("ZOV_HELPER_IDLE_MS", "700");
    environment.insert(variable, value);
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(program, {});
    QVERIFY2(helper.waitForStarted(), qPrintable(program));

    helperClient client;
    QVERIFY(QTest::qWaitFor([&] { return client.connectTo(port); }, 5000));
    client.send(QByteArray(R"({"type":"ping"})"));
    QTRY_COMPARE(client.ofType("pong").size(), 1);
    if (!error.isEmpty()) {
        QTRY_COMPARE(client.ofType("error").size(), 1);
        QVERIFY(client.ofType("error")[0].value("text").toString().startsWith(error));
    }

    // A second instance finds the port taken. Pings keep the first alive however long the
    // second takes to start on a loaded machine; without them the first could end after its
    // short idle interval and leave the port to the second.
    QTimer pings;
    connect(&pings, &QTimer::timeout, &client,
            [&client] { client.send(QByteArray(R"({"type":"ping"})")); });
    pings.start(100);
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 1);
    pings.stop();

    client.socket.disconnectFromHost();
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_helperPrograms)
#include "tst_helperprograms.moc"
