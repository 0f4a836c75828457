/*
 * Tests the tandro sdkProcess helper against a library loaded in the test process from the same
 * file the helper uses. That library's exports return the logged calls, count live library
 * instances, and inject headset reports given as a kind and a text. Each test starts a helper,
 * connects a helperClient, waits for one instance to exist, then drains the startup calls.
 * exchange sends requests followed by a ping and keeps the replies that come before the pong,
 * reduced by compact to one line per message. Both client messages and library calls are then
 * compared as string lists. Each accepted connection restarts the library session, while a
 * connection refused by the peer check leaves it running.
 */
#include <QLibrary>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "helperclient.h"
#include "sdkprocess.h"

using zov::tandro::sdkProcess;

namespace {

// The fake library's test controls; it is the same file that tandro loads, so one copy.
struct fakeDsea
{
    // Symbols are resolved in load, called from initTestCase, so a missing library fails there
    // with its error string.
    fakeDsea()
        : library(QStringLiteral(FAKE_DSEA))
    {}

    bool load()
    {
        if (!library.load())
            return false;
        takeCalls = reinterpret_cast<const char *(*)()>(library.resolve("FakeDsea_TakeCalls"));
        instances = reinterpret_cast<int (*)()>(library.resolve("FakeDsea_Instances"));
        report = reinterpret_cast<void (*)(const char *, const char *)>(
            library.resolve("FakeDsea_Report"));
        // True only if all three symbols resolved.
        return takeCalls && instances && report;
    }

    // Drains the log into lines, dropping empty ones, so an empty log gives an empty list.
    QStringList taken() { return QString::fromUtf8(takeCalls()).split('\n', Qt::SkipEmptyParts); }

    QLibrary library;
    const char *(*takeCalls)() = nullptr;
    int (*instances)() = nullptr;
    void (*report)(const char *, const char *) = nullptr;
};

// Each message becomes its type followed by its callId, text and name values, in that fixed order,
// where present. For example, {type: callAccepted, callId: 3} gives "callAccepted 3", and a pong
// becomes just "pong".
QStringList compact(const QList<QJsonObject> &messages)
{
    QStringList texts;
    for (const QJsonObject &message : messages) {
        const QString type = message.value("type").toString();
        QString text = type;
        for (const char *key : {"callId", "text", "name"})
            if (message.contains(QLatin1String(key)))
                text += ' ' + message.value(QLatin1String(key)).toVariant().toString();
        texts << text;
    }
    return texts;
}

} // namespace

class tst_tandro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void reports_data();
    void reports();
    void eachConnectionStartsAFreshSession();
    void missingLibrary();
    void foreignConnectionKeepsTheSession();

private:
    std::unique_ptr<sdkProcess> start(helperClient &client);
    // Sends bytes, then a ping; returns the messages that came before the pong.
    QStringList exchange(helperClient &client, const QByteArray &bytes);
    fakeDsea m_fake;
};

void tst_tandro::initTestCase()
{
    QVERIFY2(m_fake.load(), qPrintable(m_fake.library.errorString()));
}

std::unique_ptr<sdkProcess> tst_tandro::start(helperClient &client)
{
    // Drains calls from earlier tests before the helper starts.
    m_fake.takeCalls();
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral(FAKE_DSEA));
    if (!helper->listen() || !client.connectTo(helper->serverPort()))
        return {};
    // One instance shows the helper created its library session for this connection.
    if (!QTest::qWaitFor([this] { return m_fake.instances() == 1; }, 5000))
        return {};
    // Drops the startup Create and Start so tests see only their own calls.
    m_fake.takeCalls();
    return helper;
}

QStringList tst_tandro::exchange(helperClient &client, const QByteArray &bytes)
{
    // Clears earlier messages so only this exchange's replies are collected.
    client.received.clear();
    // The ping shares the write; replies come in order, so the pong means every earlier request
    // was answered.
    client.send(bytes + R"({"type":"ping"})");
    if (!QTest::qWaitFor([&] { return !client.ofType("pong").isEmpty(); }, 5000))
        return {"timed out"};
    QStringList messages = compact(client.received);
    // Leaves only the replies to the given bytes.
    messages.removeAll("pong");
    return messages;
}

void tst_tandro::requests_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("library");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("current");

    // The current call was 1 before each request.
    QTest::newRow("activate") << "callActivate" << QStringList{} << "Set call active: 7" << 7;
    // Hold and unhold act on call 7 but leave the current call at 1.
    QTest::newRow("hold") << "callHold" << QStringList{"HoldCall 7"} << "Set call hold: 7" << 1;
    QTest::newRow("unhold") << "callUnhold" << QStringList{"CallActive 7"} << "Set call unhold: 7"
                            << 1;
    QTest::newRow("incoming") << "callIncoming" << QStringList{"IncomingCall 7"}
                              << "Set call incoming: 7" << 7;
    QTest::newRow("outgoing") << "callOutgoing" << QStringList{"OutgoingCall 7"}
                              << "Set call outgoing: 7" << 7;
    // Mute and unmute pass only the state, 1 or 0, to the library, and make 7 current.
    QTest::newRow("mute") << "callMicrophoneMute" << QStringList{"SetMute 1"}
                          << "Set call mic mute: 7" << 7;
    QTest::newRow("unmute") << "callMicrophoneUnmute" << QStringList{"SetMute 0"}
                            << "Set call mic unmute: 7" << 7;
    QTest::newRow("local answer") << "callLocalAnswer" << QStringList{"CallActive 7"}
                                  << "Set call local answer: 7" << 7;
    // Every ending request sends EndCall for 7 and leaves the current call at 1.
    QTest::newRow("local hangup") << "callLocalHangup" << QStringList{"EndCall 7"}
                                  << "Set call local hangup: 7" << 1;
    QTest::newRow("local reject") << "callLocalReject" << QStringList{"EndCall 7"}
                                  << "Set call local reject: 7" << 1;
    QTest::newRow("remote answer")
        << "callRemoteAnswer" << QStringList{"CallActive 7"} << "Set call remove answer: 7" << 7;
    QTest::newRow("remote hangup")
        << "callRemoteHangup" << QStringList{"EndCall 7"} << "Set call remote hangup: 7" << 1;
    // Remote reject still sends EndCall but produces no message.
    QTest::newRow("remote reject: no log")
        << "callRemoteReject" << QStringList{"EndCall 7"} << "" << 1;
}

void tst_tandro::requests()
{
    QFETCH(QString, type);
    QFETCH(QStringList, library);
    QFETCH(QString, log);
    QFETCH(int, current);

    helperClient client;
    auto helper = start(client);
    QVERIFY(helper);
    // Makes call 1 current, with no library call.
    QCOMPARE(exchange(client, R"({"callId":1,"type":"callActivate"})"),
             QStringList{"log Set call active: 1"});
    const QStringList messages =
        exchange(client, QStringLiteral(R"({"callId":7,"type":"%1"})").arg(type).toUtf8());
    // An empty log column means no message at all.
    QCOMPARE(messages, log.isEmpty() ? QStringList{} : QStringList{"log " + log});
    QCOMPARE(m_fake.taken(), library);
    QCOMPARE(helper->currentCallId(), current);
}

void tst_tandro::reports_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("library");

    // Call 105 is the current call before each report; call 3 is another one.
    QTest::newRow("accept") << "accept"
                            << "3" << QStringList{"callAccepted 3", "log Set call active: 3"}
                            << QStringList{};
    QTest::newRow("hold") << "hold"
                          << "3" << QStringList{"callHold 3", "log Set call hold: 3"}
                          << QStringList{"HoldCall 3"};
    QTest::newRow("resume") << "resume"
                            << "3" << QStringList{"callUnhold 3", "log Set call unhold: 3"}
                            << QStringList{"CallActive 3"};
    QTest::newRow("end") << "end"
                         << "3" << QStringList{"callDisconnected 3", "log Set call local hangup: 3"}
                         << QStringList{"EndCall 3"};
    QTest::newRow("reject") << "reject"
                            << "3" << QStringList{"callRejected 3", "log Set call local hangup: 3"}
                            << QStringList{"EndCall 3"};
    // A mute report names no call; its text, 1 or 0, picks muted or unmuted for the current call
    // 105.
    QTest::newRow("mute reports the current call")
        << "mute"
        << "1" << QStringList{"callMuted 105", "log Set call mic mute: 105"}
        << QStringList{"SetMute 1"};
    QTest::newRow("unmute") << "mute"
                            << "0" << QStringList{"callUnmuted 105", "log Set call mic unmute: 105"}
                            << QStringList{"SetMute 0"};
    // The report text becomes the headset name.
    QTest::newRow("connected") << "connected"
                               << "EPOS ADAPT 660" << QStringList{"headsetConnected EPOS ADAPT 660"}
                               << QStringList{};
    QTest::newRow("disconnected") << "disconnected"
                                  << "h" << QStringList{"headsetRemoved h"} << QStringList{};
    // Removed gives the same message as disconnected.
    QTest::newRow("removed") << "removed"
                             << "h" << QStringList{"headsetRemoved h"} << QStringList{};
    QTest::newRow("available") << "available"
                               << "h" << QStringList{"headsetAvailable h"} << QStringList{};
    QTest::newRow("login") << "login"
                           << "1" << QStringList{"log EPOS: login status changed: 1"}
                           << QStringList{};
    // Off hook and redial only log as unsupported and place no call.
    QTest::newRow("off hook places no call")
        << "offhook"
        << "x" << QStringList{"log EPOS: (unsupported) off hook: x"} << QStringList{};
    QTest::newRow("redial") << "redial"
                            << "y" << QStringList{"log EPOS: (unsupported) redial: y"}
                            << QStringList{};
    // An id that does not parse only logs; no EndCall is sent.
    QTest::newRow("id that is not a number")
        << "end"
        << "abc" << QStringList{"log EPOS: call id is not a number: abc"} << QStringList{};
}

void tst_tandro::reports()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, library);

    helperClient client;
    auto helper = start(client);
    QVERIFY(helper);
    // Makes call 105 current before the report.
    QCOMPARE(exchange(client, R"({"callId":105,"type":"callActivate"})"),
             QStringList{"log Set call active: 105"});
    client.received.clear();
    m_fake.report(what.toUtf8().constData(), text.toUtf8().constData());
    QVERIFY(client.waitFor(messages.size()));
    // The extra 50 ms lets unexpected messages arrive and fail the comparison.
    QTest::qWait(50);
    QCOMPARE(compact(client.received), messages);
    QCOMPARE(m_fake.taken(), library);
}

void tst_tandro::eachConnectionStartsAFreshSession()
{
    helperClient client;
    m_fake.takeCalls();
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral(FAKE_DSEA));
    QVERIFY(helper->listen());
    QVERIFY(client.connectTo(helper->serverPort()));
    QTRY_COMPARE(m_fake.instances(), 1);
    // Startup is one Create, then Start.
    QCOMPARE(m_fake.taken(), (QStringList{"Create Demo Softphone/DSEA/1.2.0.0 0", "Start"}));
    exchange(client, R"({"callId":5,"type":"callIncoming"})");
    // The incoming call makes 5 current.
    QCOMPARE(helper->currentCallId(), 5);
    m_fake.takeCalls();

    helperClient second;
    QVERIFY(second.connectTo(helper->serverPort()));
    QStringList seen;
    // Collects calls across polls until at least four have arrived.
    QVERIFY(QTest::qWaitFor([&] { return (seen += m_fake.taken()).size() >= 4; }, 5000));
    // The new connection stops and destroys the old session before creating a fresh one, so one
    // instance remains and the current call is reset to 0.
    QCOMPARE(seen,
             (QStringList{"Stop", "Destroy", "Create Demo Softphone/DSEA/1.2.0.0 0", "Start"}));
    QCOMPARE(m_fake.instances(), 1);
    QCOMPARE(helper->currentCallId(), 0);

    helper.reset();
    // Destroying the helper stops and destroys the session before it returns, leaving no instance.
    QCOMPARE(m_fake.taken(), (QStringList{"Stop", "Destroy"}));
    QCOMPARE(m_fake.instances(), 0);
}

void tst_tandro::missingLibrary()
{
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral("/nonexistent/libDseaCallControlSdk.so"));
    QVERIFY(helper->listen());
    helperClient client;
    // Set before connecting, since the load warning comes from the first connection.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^EPOS library not available "));
    QVERIFY(client.connectTo(helper->serverPort()));
    QTRY_COMPARE(client.ofType("error").size(), 1);
    QVERIFY(client.ofType("error")[0].value("text").toString().startsWith(
        "EPOS library not available (/nonexistent/libDseaCallControlSdk.so)"));
    // Requests are still answered with their log lines.
    QCOMPARE(exchange(client, R"({"callId":4,"type":"callIncoming"})"),
             QStringList{"log Set call incoming: 4"});
}

// A connection of another user's process neither restarts the library session nor takes the
// headset's reports, which keep going to the program.
void tst_tandro::foreignConnectionKeepsTheSession()
{
    helperClient client;
    auto helper = start(client);
    QVERIFY(helper);
    exchange(client, R"({"callId":5,"type":"callIncoming"})");
    m_fake.takeCalls();

    // Swapped in after the first client connected, so only the new connection is judged as another
    // user's.
    helper->setPeerCheck([](const QTcpSocket &) { return zov::peerOwner::other; });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused a connection on port "));
    helperClient foreign;
    QVERIFY(foreign.connectTo(helper->serverPort()));
    // The helper closes the refused connection.
    QTRY_COMPARE(foreign.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_fake.taken(), QStringList());
    QCOMPARE(m_fake.instances(), 1);
    // No library calls, still one instance, and call 5 stays current.
    QCOMPARE(helper->currentCallId(), 5);

    client.received.clear();
    m_fake.report("accept", "5");
    QTRY_COMPARE(client.ofType("callAccepted").size(), 1);
    // The report goes only to the first client.
    QCOMPARE(foreign.received.size(), 0);
    QCOMPARE(exchange(client, R"({"callId":5,"type":"callLocalHangup"})"),
             QStringList{"log Set call local hangup: 5"});
}

QTEST_GUILESS_MAIN(tst_tandro)
#include "tst_tandro.moc"
