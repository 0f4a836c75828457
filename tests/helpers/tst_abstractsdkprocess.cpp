/*
 * Exercises the helper-process base class that serves a JSON message protocol on a loopback TCP
 * port. recordingProcess turns each call request into an "operation id" line and sends that line
 * back as a log, so each test can compare what the helper did with what the requester heard. The
 * in-process tests talk to it over real sockets through helperClient. The program_ tests start the
 * PROTOCOL_HELPER executable and set its port, idle time and greeting time through environment
 * variables. Connections from another user, with an unknown owner, from a browser or without the
 * token greeting must be closed unread, and each closure is reported to the helper's own
 * connection.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "abstractsdkprocess.h"
#include "helperclient.h"

#include <QScopeGuard>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Lets QTest data rows carry zov::peerOwner, so foreignConnectionIsRefused_data can add it as a
// column and QFETCH can read it.
Q_DECLARE_METATYPE(zov::peerOwner)

namespace {

// Records every operation as "operation id".
class recordingProcess : public zov::abstractSdkProcess
{
public:
    recordingProcess()
        : abstractSdkProcess(0, nullptr, 0)
    {}

    // Operations in the order the base class dispatched them; the tests compare this list exactly,
    // so order and duplicates matter.
    QStringList operations;
    // Rises by one for each connection the helper accepts as its own: it is 2 after a second
    // client, and it stays unchanged for refused or dropped connections.
    int initCount = 0;
    // Counts stopProcess calls. This override never ends the process, so the idle test can watch
    // the base class ask a second time.
    int stopCount = 0;

protected:
    // Each call request the base class decodes lands in one of these overrides, and each passes on
    // the id the base class produced, e.g. -1 for an id that is not a 32-bit integer.
    void setCallActivate(int id) override { record("callActivate", id); }
    void setCallHold(int id) override { record("callHold", id); }
    void setCallUnhold(int id) override { record("callUnhold", id); }
    void setCallIncoming(int id) override { record("callIncoming", id); }
    void setCallOutgoing(int id) override { record("callOutgoing", id); }
    void setCallMicrophoneMute(int id) override { record("callMicrophoneMute", id); }
    void setCallMicrophoneUnmute(int id) override { record("callMicrophoneUnmute", id); }
    void setCallLocalAnswer(int id) override { record("callLocalAnswer", id); }
    void setCallLocalHangup(int id) override { record("callLocalHangup", id); }
    void setCallLocalReject(int id) override { record("callLocalReject", id); }
    void setCallRemoteAnswer(int id) override { record("callRemoteAnswer", id); }
    void setCallRemoteHangup(int id) override { record("callRemoteHangup", id); }
    void setCallRemoteReject(int id) override { record("callRemoteReject", id); }
    // initProcess and stopProcess only count, so the tests can check when the base class starts
    // and stops the vendor side.
    void initProcess() override { ++initCount; }
    void stopProcess() override { ++stopCount; }

private:
    void record(const char *operation, int id)
    {
        // E.g. "callHold" with id 3 gives "callHold 3", which is the text of both the recorded
        // operation and the log reply.
        const QString text = QLatin1String(operation) + QLatin1Char(' ') + QString::number(id);
        operations.append(text);
        // What a helper writes while handling a request goes back to the requester.
        sendLog(text);
    }
};

// QJsonObject keeps its keys sorted, so the output has a fixed key order: "callId" before "type",
// and "text" before "type". The expected strings in every test are written in that order.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class tst_abstractSdkProcess : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void writers();
    void listensOnLoopbackOnly();
    void repliesGoToTheRequester();
    void closedConnectionsAreFreed();
    void idleIntervalEndsTheHelper();
    void program_portTaken();
    void program_idleExit();
    void foreignConnectionIsRefused_data();
    void foreignConnectionIsRefused();
    void otherUserIsRefused();
    void webPageIsDropped();
    void unprovenClientsAreDropped_data();
    void unprovenClientsAreDropped();
    void program_silentClientsCannotExhaustDescriptors();
};

// Each row gives the chunks to send one at a time, the operations the helper must record, and the
// replies the client must get before the final pong.
void tst_abstractSdkProcess::requests_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("replies");

    // Every call request type that recordingProcess overrides, 13 in all.
    const QStringList names{"callActivate",         "callHold",         "callUnhold",
                            "callIncoming",         "callOutgoing",     "callMicrophoneMute",
                            "callMicrophoneUnmute", "callLocalAnswer",  "callLocalHangup",
                            "callLocalReject",      "callRemoteAnswer", "callRemoteHangup",
                            "callRemoteReject"};
    QByteArray all;
    QStringList allOperations;
    QStringList allLogs;
    // Ids run from 100 upward, e.g. names[0] "callActivate" gets 100 and names[12]
    // "callRemoteReject" gets 112. The expected operation and log for each request are built with
    // the same number.
    for (int i = 0; i < names.size(); ++i) {
        all += QStringLiteral(R"({"callId":%1,"type":"%2"})").arg(100 + i).arg(names[i]).toUtf8();
        allOperations << names[i] + " " + QString::number(100 + i);
        allLogs << QStringLiteral(R"({"text":"%1 %2","type":"log"})").arg(names[i]).arg(100 + i);
    }
    QTest::newRow("every request in one read") << QByteArrayList{all} << allOperations << allLogs;
    QTest::newRow("two requests in one read")
        << QByteArrayList{R"({"callId":101,"type":"callIncoming"}{"callId":101,"type":"callActivate"})"}
        << QStringList{"callIncoming 101", "callActivate 101"}
        << QStringList{R"({"text":"callIncoming 101","type":"log"})",
                       R"({"text":"callActivate 101","type":"log"})"};
    // The second chunk completes callUnhold 2 and adds a ping, so the expected replies hold a pong
    // of their own, ahead of the pong that ends the test.
    QTest::newRow("message split across reads")
        << QByteArrayList{R"({"callId":1,"type":"callHold"}{"callId":2,"ty)",
                          R"(pe":"callUnhold"}{"type":"ping"})"}
        << QStringList{"callHold 1", "callUnhold 2"}
        << QStringList{R"({"text":"callHold 1","type":"log"})",
                       R"({"text":"callUnhold 2","type":"log"})", R"({"type":"pong"})"};
    QTest::newRow("ping") << QByteArrayList{R"({"type":"ping"})"} << QStringList{}
                          << QStringList{R"({"type":"pong"})"};
    // A type that differs only in case is not a ping: it gets an error, not a pong.
    QTest::newRow("type compared exactly")
        << QByteArrayList{R"({"type":"Ping"})"} << QStringList{}
        << QStringList{R"({"text":"Unsupported request type: Ping","type":"error"})"};
    // A number as type ends up as an empty name in the error text.
    QTest::newRow("non-string type")
        << QByteArrayList{R"({"type":7})"} << QStringList{}
        << QStringList{R"({"text":"Unsupported request type: ","type":"error"})"};
    // None of these produce an operation or a reply of any kind; only the final pong arrives.
    QTest::newRow("no type, empty object and array ignored")
        << QByteArrayList{R"({"callId":5}{}[])"} << QStringList{} << QStringList{};
    // A string, a missing id, 1.5 and 4294967296 (2^32, one past the unsigned 32-bit range) are
    // all recorded as -1. -2147483648, the smallest 32-bit int, passes through unchanged.
    QTest::newRow("call ids that are not 32-bit integers")
        << QByteArrayList{R"({"type":"callHold","callId":"7"}{"type":"callHold"})"
                          R"({"type":"callHold","callId":1.5}{"type":"callHold","callId":4294967296})"
                          R"({"type":"callHold","callId":-2147483648})"}
        << QStringList{"callHold -1", "callHold -1", "callHold -1", "callHold -1",
                       "callHold -2147483648"}
        << QStringList{
               R"({"text":"callHold -1","type":"log"})", R"({"text":"callHold -1","type":"log"})",
               R"({"text":"callHold -1","type":"log"})", R"({"text":"callHold -1","type":"log"})",
               R"({"text":"callHold -2147483648","type":"log"})"};
    // The braces sit inside a string, so they do not split the object, and the whole value is
    // reported as an unsupported type.
    QTest::newRow("braces inside a string left alone")
        << QByteArrayList{R"({"type":"a}{b"})"} << QStringList{}
        << QStringList{R"({"text":"Unsupported request type: a}{b","type":"error"})"};
}

void tst_abstractSdkProcess::requests()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QStringList, operations);
    QFETCH(QStringList, replies);

    recordingProcess helper;
    QVERIFY(helper.listen());
    helperClient client;
    QVERIFY(client.connectTo(helper.serverPort()));
    // Sending starts only after the connection has been accepted as the helper's own.
    QTRY_COMPARE(helper.initCount, 1);
    for (const QByteArray &read : reads) {
        client.send(read);
        // Each part arrives as a read of its own.
        QTest::qWait(20);
    }
    // A ping that follows marks the end of the replies.
    client.send(QByteArray(R"({"type":"ping"})"));
    // One more than the expected replies, to include the pong of the trailing ping.
    QVERIFY(client.waitFor(replies.size() + 1));
    // A short pause lets any unexpected extra message arrive before the lists are compared.
    QTest::qWait(20);
    QStringList received;
    for (const QJsonObject &message : client.received)
        received << compact(message);
    // Removes the pong of the trailing ping, so the rest must equal the row's replies exactly.
    QCOMPARE(received.takeLast(), QStringLiteral(R"({"type":"pong"})"));
    QCOMPARE(helper.operations, operations);
    QCOMPARE(received, replies);
}

void tst_abstractSdkProcess::writers()
{
    recordingProcess helper;
    QVERIFY(helper.listen());
    // Before any client the messages go nowhere.
    helper.sendLog(QStringLiteral("lost"));
    helperClient client;
    QVERIFY(client.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);
    // Each message leaves at once, not after the acknowledgement of the one before.
    const auto sockets = helper.connections();
    QCOMPARE(sockets.size(), 1);
    // LowDelayOption is TCP_NODELAY; a value of 1 shows it is set on the accepted socket.
    QCOMPARE(sockets[0]->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    helper.sendCallHold(1);
    helper.sendCallUnhold(2);
    helper.sendCallDisconnected(3);
    helper.sendCallAccepted(4);
    helper.sendCallRejected(5);
    helper.sendCallMuted(6);
    helper.sendCallUnmuted(7);
    helper.sendCallOriginated(QStringLiteral("+4930123"));
    helper.sendLog(QStringLiteral("a \"line\" }{"));
    helper.sendError(QStringLiteral("bad"));
    helper.sendPong();
    helper.sendHeadsetConnected(QStringLiteral("h1"));
    helper.sendHeadsetRemoved(QStringLiteral("h2"));
    helper.sendHeadsetAvailable(QStringLiteral("h3"));
    // One message per send call above, 14 in all. The earlier "lost" log is not among them.
    QVERIFY(client.waitFor(14));
    QStringList received;
    for (const QJsonObject &message : client.received)
        received << compact(message);
    // The text entry shows that quotes and braces in a logged text survive the round trip.
    const QStringList expected{
        R"({"callId":1,"type":"callHold"})",
        R"({"callId":2,"type":"callUnhold"})",
        R"({"callId":3,"type":"callDisconnected"})",
        R"({"callId":4,"type":"callAccepted"})",
        R"({"callId":5,"type":"callRejected"})",
        R"({"callId":6,"type":"callMuted"})",
        R"({"callId":7,"type":"callUnmuted"})",
        R"({"number":"+4930123","type":"callOriginated"})",
        R"({"text":"a \"line\" }{","type":"log"})",
        R"({"text":"bad","type":"error"})",
        R"({"type":"pong"})",
        R"({"name":"h1","type":"headsetConnected"})",
        R"({"name":"h2","type":"headsetRemoved"})",
        R"({"name":"h3","type":"headsetAvailable"})",
    };
    QCOMPARE(received, expected);
}

void tst_abstractSdkProcess::listensOnLoopbackOnly()
{
    recordingProcess helper;
    QVERIFY(helper.listen());
    QCOMPARE(helper.serverPort() != 0, true);
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    int tried = 0;
    for (const QHostAddress &address : addresses) {
        // Only non-loopback IPv4 addresses are tried; a connection on any of them must fail within
        // 2 s.
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket socket;
        socket.connectToHost(address, helper.serverPort());
        QVERIFY2(!socket.waitForConnected(2000), qPrintable(address.toString()));
        ++tried;
    }
    if (!tried)
        qInfo("No address beside the loopback one to try from");
    // The helper is still reachable on the loopback address after the refused attempts.
    helperClient client;
    QVERIFY(client.connectTo(helper.serverPort()));
}

void tst_abstractSdkProcess::repliesGoToTheRequester()
{
    recordingProcess helper;
    QVERIFY(helper.listen());
    helperClient first;
    QVERIFY(first.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);
    helperClient second;
    QVERIFY(second.connectTo(helper.serverPort()));
    // The second accepted connection starts the vendor side again, which raises the count to 2.
    QTRY_COMPARE(helper.initCount, 2);

    // The older connection is still served, and hears its own answers.
    first.send(QByteArray(R"({"type":"ping"}{"type":"nope"}{"callId":3,"type":"callHold"})"));
    // Three replies in request order: pong, an error for "nope", and the log of callHold 3.
    QVERIFY(first.waitFor(3));
    QCOMPARE(compact(first.received[0]), QStringLiteral(R"({"type":"pong"})"));
    QCOMPARE(first.received[1].value("type").toString(), QStringLiteral("error"));
    QCOMPARE(first.received[2].value("text").toString(), QStringLiteral("callHold 3"));
    QCOMPARE(helper.operations, QStringList{"callHold 3"});

    // What the helper sends of its own accord goes to the newest connection.
    helper.sendCallAccepted(3);
    QVERIFY(second.waitFor(1));
    QCOMPARE(compact(second.received[0]), QStringLiteral(R"({"callId":3,"type":"callAccepted"})"));
    // Leaves time for a stray copy to reach the first client before the counts are checked.
    QTest::qWait(50);
    QCOMPARE(first.received.size(), 3);
    QCOMPARE(second.received.size(), 1);
}

void tst_abstractSdkProcess::closedConnectionsAreFreed()
{
    recordingProcess helper;
    QVERIFY(helper.listen());
    {
        helperClient client;
        QVERIFY(client.connectTo(helper.serverPort()));
        QTRY_COMPARE(helper.initCount, 1);
        QCOMPARE(helper.connections().size(), 1);
        client.socket.disconnectFromHost();
    }
    // The helper removes the connection from its list once it sees the close.
    QTRY_COMPARE(helper.connections().size(), 0);
    // With the client gone the helper's messages are dropped, not written to a freed socket.
    helper.sendCallMuted(1);
    helperClient next;
    QVERIFY(next.connectTo(helper.serverPort()));
    // A new connection after the old one is gone counts as a fresh start of the vendor side.
    QTRY_COMPARE(helper.initCount, 2);
    next.send(QByteArray(R"({"type":"ping"})"));
    QVERIFY(next.waitFor(1));
    // The first message is the pong, so the callMuted sent while no one was connected was not held
    // back for the next client.
    QCOMPARE(compact(next.received[0]), QStringLiteral(R"({"type":"pong"})"));
}

void tst_abstractSdkProcess::idleIntervalEndsTheHelper()
{
    recordingProcess helper;
    // The default idle interval is 30 s; it is shortened so the test ends quickly.
    QCOMPARE(helper.idleInterval(), 30000ms);
    helper.setIdleInterval(300ms);
    QVERIFY(helper.listen());
    helperClient client;
    QVERIFY(client.connectTo(helper.serverPort()));
    // Data keeps it alive: pings every 100 ms for longer than the interval.
    for (int i = 0; i < 6; ++i) {
        client.send(QByteArray(R"({"type":"ping"})"));
        QTest::qWait(100);
    }
    QCOMPARE(helper.stopCount, 0);
    // Silence ends it; a stop that does not quit is asked again an interval later.
    QTRY_COMPARE_WITH_TIMEOUT(helper.stopCount, 1, 2000);
    // stopProcess did not end the process, so the base class asks again one interval later.
    QTRY_COMPARE_WITH_TIMEOUT(helper.stopCount, 2, 2000);
}

// The port is held by this test's own server, so the helper program cannot listen on it and must
// end normally with exit code 1.
void tst_abstractSdkProcess::program_portTaken()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    QProcess helper;
    QProcessEnvironment environment = helperClient::programEnvironment();
    environment.insert("ZOV_HELPER_PORT", QString::number(holder.serverPort()));
    helper.setProcessEnvironment(environment);
    // PROTOCOL_HELPER supplies the path of the helper program.
    helper.start(PROTOCOL_HELPER, {});
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 1);
}

void tst_abstractSdkProcess::program_idleExit()
{
    // A free port for the program.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    QProcess helper;
    QProcessEnvironment environment = helperClient::programEnvironment();
    environment.insert("ZOV_HELPER_PORT", QString::number(port));
    // Gives the program an idle interval of 500 ms.
    environment.insert("ZOV_HELPER_IDLE_MS", "500");
    helper.setProcessEnvironment(environment);
    helper.start(PROTOCOL_HELPER, {});
    QVERIFY(helper.waitForStarted());

    helperClient client;
    // Retries for up to 5 s, because the program may not be listening yet.
    QVERIFY(QTest::qWaitFor([&] { return client.connectTo(port); }, 5000));
    client.send(QByteArray(R"({"callId":9,"type":"callIncoming"}{"type":"ping"})"));
    // The program first announces a headset named "protocol", then replies to the two requests in
    // order.
    QVERIFY(client.waitFor(3));
    QCOMPARE(compact(client.received[0]),
             QStringLiteral(R"({"name":"protocol","type":"headsetConnected"})"));
    QCOMPARE(compact(client.received[1]),
             QStringLiteral(R"({"text":"callIncoming 9","type":"log"})"));
    QCOMPARE(compact(client.received[2]), QStringLiteral(R"({"type":"pong"})"));

    // A second instance finds the port taken. Pings keep the first alive however long the
    // second takes to start on a loaded machine.
    QTimer pings;
    connect(&pings, &QTimer::timeout, &client,
            [&client] { client.send(QByteArray(R"({"type":"ping"})")); });
    pings.start(100);
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(PROTOCOL_HELPER, {});
    // The second instance must give up with code 1 while the first still holds the port.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 1);
    pings.stop();

    client.socket.disconnectFromHost();
    // With the client gone no data arrives, so the 500 ms idle interval runs out and the program
    // ends with code 0.
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
}

// Each row pairs the owner that the peer check reports with the warning the helper must log for
// it.
void tst_abstractSdkProcess::foreignConnectionIsRefused_data()
{
    QTest::addColumn<zov::peerOwner>("owner");
    QTest::addColumn<QString>("logged");
    QTest::newRow("another user's")
        << zov::peerOwner::other << "^Refused a connection on port \\d+ from another user's";
    // As when the helper has no descriptor left to read the system's tables with.
    QTest::newRow("owner not found")
        << zov::peerOwner::unknown
        << "^Dropped a connection on port \\d+ whose owner could not be found";
}

void tst_abstractSdkProcess::foreignConnectionIsRefused()
{
    QFETCH(zov::peerOwner, owner);
    QFETCH(QString, logged);

    recordingProcess helper;
    QVERIFY(helper.listen());
    helperClient own;
    QVERIFY(own.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);

    // Every later connection is taken for another user's, or its owner is not found: each is
    // closed unread, the first one is logged as what it is, and none takes the messages of the
    // helper's own or starts the vendor side again.
    helper.setPeerCheck([owner](const QTcpSocket &) { return owner; });
    // The warning is matched here so it does not show in the test output; the same text must also
    // reach own as a log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    for (int i = 0; i < 2; ++i) {
        helperClient foreign;
        QVERIFY(foreign.connectTo(helper.serverPort()));
        foreign.send(QByteArray(R"({"callId":1,"type":"callHold"}{"type":"ping"})"));
        // Closed unread: the socket drops to unconnected and no reply ever arrives.
        QTRY_COMPARE(foreign.socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(foreign.received.size(), 0);
    }
    // Neither foreign connection restarted the vendor side.
    QCOMPARE(helper.initCount, 1);
    QCOMPARE(helper.operations, QStringList());

    helper.sendCallAccepted(7);
    own.send(QByteArray(R"({"type":"ping"})"));
    // Expected order: the log of the refusal, then callAccepted, then the pong. So the helper's
    // own messages still go to own and not to the newer foreign connections.
    QVERIFY(own.waitFor(3));
    QCOMPARE(own.received[0].value("type").toString(), QStringLiteral("log"));
    QVERIFY(own.received[0].value("text").toString().contains(QRegularExpression(logged)));
    QCOMPARE(compact(own.received[1]), QStringLiteral(R"({"callId":7,"type":"callAccepted"})"));
    QCOMPARE(compact(own.received[2]), QStringLiteral(R"({"type":"pong"})"));
    // The foreign connections have also left the helper's list.
    QTRY_COMPARE(helper.connections().size(), 1);
}

// A client that really runs as another user, where this machine lets the test switch users.
void tst_abstractSdkProcess::otherUserIsRefused()
{
    // Switching users needs root, and the client is started through the setpriv program.
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("Needs root and setpriv to run a client as another user");
    recordingProcess helper;
    QVERIFY(helper.listen());
    helperClient own;
    QVERIFY(own.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused a connection on port "));
    QProcess foreign;
    // Runs bash as uid and gid 65534 with no supplementary groups. It opens a TCP connection to
    // the helper through /dev/tcp, writes callHold and ping, then copies whatever it reads to its
    // standard output.
    foreign.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", "bash",
                              "-c",
                              QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1 && "
                                             R"(printf '{"callId":2,"type":"callHold"}' >&3 && )"
                                             R"(printf '{"type":"ping"}' >&3 && exec cat <&3)")
                                  .arg(helper.serverPort())});
    QTRY_COMPARE_WITH_TIMEOUT(foreign.state(), QProcess::NotRunning, 10000);
    // Empty output means the helper answered nothing before closing.
    QCOMPARE(foreign.readAllStandardOutput(), QByteArray());
    QCOMPARE(helper.initCount, 1);
    QCOMPARE(helper.operations, QStringList());

    own.send(QByteArray(R"({"callId":3,"type":"callHold"}{"type":"ping"})"));
    QVERIFY(own.waitFor(3));
    // The refusal log comes first, then the log of callHold 3, then the pong.
    QVERIFY(own.received[0].value("text").toString().startsWith("Refused a connection on port"));
    QCOMPARE(compact(own.received[2]), QStringLiteral(R"({"type":"pong"})"));
    QCOMPARE(helper.operations, QStringList{"callHold 3"});
}

// A web page in the user's browser posts a request to the helper's port, as any page may (a
// text/plain body needs no preflight): the connection is closed unread, and the program's own
// connection keeps the headset's messages.
void tst_abstractSdkProcess::webPageIsDropped()
{
    recordingProcess helper;
    QVERIFY(helper.listen());
    helperClient own;
    QVERIFY(own.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped a connection on port "));
    QNetworkAccessManager browser;
    // Without a proxy the request goes straight to the helper's loopback port.
    browser.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(helper.serverPort())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    std::unique_ptr<QNetworkReply> reply(
        browser.post(request, QByteArray(R"({"callId":1,"type":"callHold"})")));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    // The helper closes without sending any HTTP response, so the reply ends with this error and
    // no body.
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
    QCOMPARE(reply->readAll(), QByteArray());
    QCOMPARE(helper.initCount, 1);
    QCOMPARE(helper.operations, QStringList());

    helper.sendCallAccepted(7);
    QVERIFY(own.waitFor(2));
    QVERIFY(own.received[0].value("text").toString().startsWith("Dropped a connection on port"));
    QCOMPARE(compact(own.received[1]), QStringLiteral(R"({"callId":7,"type":"callAccepted"})"));
    QTRY_COMPARE(helper.connections().size(), 1);
}

// Each row is everything an unproven client sends; every row must end with the helper closing the
// connection.
void tst_abstractSdkProcess::unprovenClientsAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray requests = R"({"callId":1,"type":"callHold"}{"type":"ping"})";
    // A greeting with the right token, used only inside the body of the HTTP row.
    const QByteArray greeting = helperClient::greeting(helperClient::token());
    QTest::newRow("no greeting") << requests;
    QTest::newRow("wrong token") << helperClient::greeting("0123456789abcdef") + requests;
    // The correct token minus its last character must be refused like any other wrong token.
    QTest::newRow("token one character short")
        << helperClient::greeting(helperClient::token().chopped(1)) + requests;
    // The token comes with another type in the same object, so that object is not a greeting.
    QTest::newRow("token in another message")
        << QByteArray(R"({"token":")") + helperClient::token() + R"(","type":"ping"})" + requests;
    // A page can choose the body of its request, not the request line before it.
    QTest::newRow("greeting in the body of an HTTP request")
        << "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(greeting.size() + requests.size()) + "\r\n\r\n" + greeting +
               requests;
    // An unterminated greeting of 8192 bytes must not hold the connection open.
    QTest::newRow("greeting that never ends")
        << R"({"token":")" + QByteArray(8192, 'a');
    // Dropped once the greeting time is over: a connection held open without a word would keep
    // its descriptor for good.
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("a greeting begun") << QByteArray(R"({"token":")");
}

// A connection of the user's own processes counts only after the greeting with the helper's
// token, within the greeting time: without it, it neither takes the helper's messages, nor
// restarts the vendor side, nor has its requests handled. The greeted connection stays however
// long it is open.
void tst_abstractSdkProcess::unprovenClientsAreDropped()
{
    QFETCH(QByteArray, bytes);

    recordingProcess helper;
    // A short greeting time, so the rows that send nothing or an unfinished greeting end quickly.
    helper.setGreetingTimeout(200ms);
    QVERIFY(helper.listen());
    helperClient own;
    QVERIFY(own.connectTo(helper.serverPort()));
    QTRY_COMPARE(helper.initCount, 1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped a connection on port "));
    helperClient other;
    QVERIFY(other.connectTo(helper.serverPort(), false));
    other.send(bytes);
    // Even the empty row has to reach this state, which relies on the greeting timeout.
    QTRY_COMPARE(other.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(other.received.size(), 0);
    QCOMPARE(helper.initCount, 1);
    QCOMPARE(helper.operations, QStringList());

    helper.sendCallAccepted(7);
    own.send(QByteArray(R"({"type":"ping"})"));
    QVERIFY(own.waitFor(3));
    // The first log on own reports the dropped connection; the helper's message and the pong
    // follow it.
    QVERIFY(own.received[0].value("text").toString().startsWith("Dropped a connection on port"));
    QCOMPARE(compact(own.received[1]), QStringLiteral(R"({"callId":7,"type":"callAccepted"})"));
    QCOMPARE(compact(own.received[2]), QStringLiteral(R"({"type":"pong"})"));
    QTRY_COMPARE(helper.connections().size(), 1);
}

// The helper program with few descriptors, most of them taken by connections that never greet:
// once their time is over it accepts again, and the program's connection is served. A connection
// whose owner could not be found for want of a descriptor is not taken for another user's.
void tst_abstractSdkProcess::program_silentClientsCannotExhaustDescriptors()
{
    // A port the probe could bind, released when the probe is destroyed. It is 0 if binding
    // failed.
    const quint16 port = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : quint16(0);
    }();
    QProcess helper;
    QProcessEnvironment environment = helperClient::programEnvironment();
    environment.insert("ZOV_HELPER_PORT", QString::number(port));
    // Sets the program's greeting time to 300 ms, so silent connections are dropped soon.
    environment.insert("PROTOCOL_HELPER_GREETING_MS", "300");
    helper.setProcessEnvironment(environment);
    // Runs in the child before exec: soft and hard limits of 32 open descriptors for the helper
    // program.
    helper.setChildProcessModifier([] {
        const rlimit few{32, 32};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    helper.start(PROTOCOL_HELPER, {});
    QVERIFY(helper.waitForStarted());
    // Kills and reaps the program whenever the test returns, including after a failed check.
    const auto end = qScopeGuard([&helper] {
        helper.kill();
        helper.waitForFinished();
    });

    std::vector<std::unique_ptr<QTcpSocket>> silent;
    // The first silent connection is retried for up to 10 s until the program listens.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, port);
            if (!socket->waitForConnected(100))
                return false;
            silent.push_back(std::move(socket));
            return true;
        },
        10000));
    // 48 connections are more than the 32 descriptors the program may hold; the loop goes on only
    // as long as each connection succeeds within 2 s.
    while (silent.size() < 48) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(silent.back()->waitForConnected(2000));
    }

    // Like the program, the client connects again after a refused connection.
    std::unique_ptr<helperClient> client;
    // Opens a new client whenever the last one was closed, until a headsetConnected message
    // arrives, for up to 15 s.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!client || client->socket.state() == QAbstractSocket::UnconnectedState) {
                client = std::make_unique<helperClient>();
                client->connectTo(port);
            }
            return !client->ofType("headsetConnected").isEmpty();
        },
        15000));
    const QByteArray warnings = helper.readAllStandardError();
    // Owner lookups that failed for want of descriptors must not be reported as another user's
    // process.
    QVERIFY2(!warnings.contains("another user's process"), warnings.constData());
}

QTEST_GUILESS_MAIN(tst_abstractSdkProcess)
#include "tst_abstractsdkprocess.moc"
