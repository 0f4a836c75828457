/*
 * Tests the kelvor sdkProcess helper by loading, in the test process itself, the same shared
 * library the helper is pointed at. Through that library's exported controls the tests attach and
 * remove devices, press buttons, and read back the calls the helper made into it. Each test builds
 * an sdkProcess, calls listen and connects a helperClient to its port. The library is started only
 * after that connection, which start checks by waiting for the SetAppID, InitializeV2 and
 * SetSoftphoneReady calls. Expected library traffic is built with headset and attachCalls, and the
 * helper's messages are checked through helperClient::ofType. Because one library copy serves
 * every test, each test drains or waits out earlier calls so that the log holds only its own.
 */
#include <QLibrary>
#include <QSettings>
#include <QTest>

#include <memory>

#include "helperclient.h"
#include "sdkprocess.h"

using zov::kelvor::sdkProcess;

namespace {

// The fake library's test controls; it is the same file that kelvor loads, so one copy.
struct fakeJabra
{
    // Resolves the four control entry points by name. QLibrary::resolve loads the library if
    // needed, and a missing symbol leaves its pointer null, which initTestCase checks before any
    // test uses them.
    fakeJabra()
        : library(QStringLiteral(FAKE_JABRA))
    {
        // takeCalls returns the logged calls as newline-separated text. The tests treat each read
        // as draining the log, so a call is seen only once.
        takeCalls = reinterpret_cast<const char *(*)()>(library.resolve("FakeJabra_TakeCalls"));
        attach =
            reinterpret_cast<void (*)(unsigned short, int)>(library.resolve("FakeJabra_Attach"));
        remove = reinterpret_cast<void (*)(unsigned short)>(library.resolve("FakeJabra_Remove"));
        button = reinterpret_cast<void (*)(unsigned short, int, bool)>(
            library.resolve("FakeJabra_Button"));
    }

    // Waits until the library has seen the expected calls, then returns all it saw.
    QStringList callsAfter(const QStringList &expected)
    {
        // Only the size of expected governs the wait, not its contents, so callers pass empty
        // strings when they only know how many calls to expect; for example, {"", "", ""} waits
        // for three lines. After the count is reached or 5000 ms pass, a 50 ms pause collects any
        // further calls, so a comparison also catches calls beyond the expected ones.
        QStringList seen;
        (void)QTest::qWaitFor(
            [&] {
                seen += QString::fromUtf8(takeCalls()).split('\n', Qt::SkipEmptyParts);
                // With an empty expected list this is true at once, so callsAfter({}) just waits
                // 50 ms and returns whatever arrived, which lets tests assert that nothing was
                // called.
                return seen.size() >= expected.size();
            },
            5000);
        QTest::qWait(50);
        seen += QString::fromUtf8(takeCalls()).split('\n', Qt::SkipEmptyParts);
        return seen;
    }

    QLibrary library;
    const char *(*takeCalls)() = nullptr;
    // Takes a device id and an error status. A nonzero status makes the helper also ask for the
    // error string, as attach(6, 3) leading to GetErrorString 3 shows.
    void (*attach)(unsigned short, int) = nullptr;
    void (*remove)(unsigned short) = nullptr;
    // Takes a device id, an input code and that input's value.
    void (*button)(unsigned short, int, bool) = nullptr;
};

// The headset state (off hook, ringer, mute) as the library is told it, for each device.
QStringList headset(std::initializer_list<int> devices, bool offHook, bool ring, bool mute)
{
    // Each device gets off hook, ringer and mute in that order, and devices follow the order
    // given. For example, headset({1, 2}, false, true, false) gives SetOffHook 1 0, SetRinger 1 1,
    // SetMute 1 0, then the same three for device 2. The comparisons are order-sensitive, so this
    // must match the helper's order.
    QStringList calls;
    for (int id : devices)
        calls << QStringLiteral("SetOffHook %1 %2").arg(id).arg(int(offHook))
              << QStringLiteral("SetRinger %1 %2").arg(id).arg(int(ring))
              << QStringLiteral("SetMute %1 %2").arg(id).arg(int(mute));
    return calls;
}

// The calls expected when a device attaches: its working state set to 2, its device info freed,
// then the idle headset state. For example, attachCalls(5) is five lines ending in SetMute 5 0.
QStringList attachCalls(int id)
{
    return QStringList{QStringLiteral("SetHidWorkingState %1 2").arg(id),
                       QStringLiteral("FreeDeviceInfo %1").arg(id)} +
           headset({id}, false, false, false);
}

} // namespace

// QtTest runs these slots in declaration order. Every test except hidInputNames builds its own
// helper over the one shared library.
class tst_kelvor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hidInputNames_data();
    void hidInputNames();
    void startsTheLibraryOnceAndReportsDevices();
    void applicationIdSetting();
    void callsAndButtons();
    void removedDeviceGetsNoCommands();
    void missingLibrary();

private:
    std::unique_ptr<sdkProcess> start(helperClient &client);
    fakeJabra m_fake;
};

void tst_kelvor::initTestCase()
{
    QVERIFY2(m_fake.library.load(), qPrintable(m_fake.library.errorString()));
    QVERIFY(m_fake.takeCalls && m_fake.attach && m_fake.remove && m_fake.button);
}

// Returns null, failing the caller's QVERIFY, if the helper cannot listen, the client cannot
// connect, or startup did not include SetSoftphoneReady 1 within the wait. The startup calls are
// drained by callsAfter, so callers begin on an empty log.
std::unique_ptr<sdkProcess> tst_kelvor::start(helperClient &client)
{
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral(FAKE_JABRA));
    if (!helper->listen() || !client.connectTo(helper->serverPort()))
        return {};
    // Only three entries are counted. The content check is the contains below, so a different app
    // id still passes here.
    const QStringList calls = m_fake.callsAfter({"SetAppID", "InitializeV2", "SetSoftphoneReady"});
    if (!calls.contains("SetSoftphoneReady 1"))
        return {};
    return helper;
}

void tst_kelvor::hidInputNames_data()
{
    // Rows cover the lowest value, both ends of the digit keys, the last named input 33, and one
    // value on each side of the named range, where the name falls back to Unknown value.
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Undefined";
    QTest::newRow("1") << 1 << "OffHook";
    QTest::newRow("5") << 5 << "Key0";
    QTest::newRow("14") << 14 << "Key9";
    QTest::newRow("18") << 18 << "Online";
    QTest::newRow("22") << 22 << "RejectCall";
    QTest::newRow("33") << 33 << "HeadsetConnection";
    QTest::newRow("34") << 34 << "Unknown value";
    QTest::newRow("-1") << -1 << "Unknown value";
}

void tst_kelvor::hidInputNames()
{
    QFETCH(int, input);
    QFETCH(QString, name);
    // The int is cast straight to the enum, so out-of-range values such as 34 and -1 reach
    // hidInputToString unchanged.
    QCOMPARE(zov::kelvor::utility::hidInputToString(static_cast<Jabra_HidInput>(input)), name);
}

void tst_kelvor::startsTheLibraryOnceAndReportsDevices()
{
    // Drains calls left by earlier tests, so the startup calls below are the only ones in the log.
    m_fake.takeCalls();
    helperClient client;
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral(FAKE_JABRA));
    QVERIFY(helper->listen());
    QVERIFY(client.connectTo(helper->serverPort()));
    // Startup is exactly these three calls in this order. It uses sdkProcess::defaultApplicationId
    // when no setting overrides it.
    QCOMPARE(m_fake.callsAfter({"", "", ""}),
             (QStringList{QStringLiteral("SetAppID ") + sdkProcess::defaultApplicationId,
                          "InitializeV2 0 noconfig", "SetSoftphoneReady 1"}));

    // Each device is set idle as it comes; one with an error status is still reported.
    m_fake.attach(5, 0);
    // Device 6 attaches with status 3. After its usual attach calls the helper asks for the error
    // string and sends the client an error, yet both devices are still reported connected.
    m_fake.attach(6, 3);
    QStringList expected = attachCalls(5) + attachCalls(6);
    expected.append("GetErrorString 3");
    // The wait is for 11 lines: five per device plus GetErrorString.
    QCOMPARE(m_fake.callsAfter(expected), expected);
    QTRY_COMPARE(client.ofType("headsetConnected").size(), 2);
    // Headsets are named by device id as decimal text, in attach order.
    QCOMPARE(client.ofType("headsetConnected")[0].value("name").toString(), QStringLiteral("5"));
    QCOMPARE(client.ofType("headsetConnected")[1].value("name").toString(), QStringLiteral("6"));
    QCOMPARE(client.ofType("error").size(), 1);
    QCOMPARE(client.ofType("error")[0].value("text").toString(),
             QStringLiteral("device not usable"));
    // The first log message is the full attach record of device 5, so changing its wording or
    // field order breaks this check.
    QCOMPARE(client.ofType("log")[0].value("text").toString(),
             QStringLiteral("device attached full info: deviceId: 5, connection: 1, "
                            "parentDeviceId: 65535, isDongle: 0, errorStatus: 0, serialNumber: "));

    // A new connection of the main program keeps the library, its devices and the calls.
    helperClient second;
    QVERIFY(second.connectTo(helper->serverPort()));
    second.send(QByteArray(R"({"type":"ping"})"));
    // waitFor(1) holds until the ping's reply arrives, before the library log is checked for calls
    // caused by the new connection.
    QVERIFY(second.waitFor(1));
    QCOMPARE(m_fake.callsAfter({}), QStringList{});
    // deviceIds keeps attach order and survives the second connection.
    QCOMPARE(helper->deviceIds(), (QList<ushort>{5, 6}));

    // The end of the helper ends the library.
    helper.reset();
    // Destroying the helper makes exactly one call, Uninitialize; callsAfter({""}) waits for that
    // single line.
    QCOMPARE(m_fake.callsAfter({""}), QStringList{"Uninitialize"});
}

void tst_kelvor::applicationIdSetting()
{
    // The setting is written before the helper is built and removed right after setLibraryName,
    // yet the helper still uses it when the client connects. So the helper reads it during
    // construction or configuration, not at library start. Removing it keeps the value out of
    // later tests and runs.
    QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("kelvor"));
    settings.setValue(QStringLiteral("jabraAppId"), QStringLiteral("c2V0dGluZw=="));
    settings.sync();
    m_fake.takeCalls();
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral(FAKE_JABRA));
    settings.remove(QStringLiteral("jabraAppId"));
    settings.sync();
    QVERIFY(helper->listen());
    helperClient client;
    QVERIFY(client.connectTo(helper->serverPort()));
    // Only the first of the three startup calls is checked, and its argument must be the setting's
    // text unchanged.
    QCOMPARE(m_fake.callsAfter({"", "", ""}).value(0), QStringLiteral("SetAppID c2V0dGluZw=="));
}

void tst_kelvor::callsAndButtons()
{
    helperClient client;
    auto helper = start(client);
    QVERIFY(helper);
    m_fake.attach(1, 0);
    m_fake.attach(2, 0);
    m_fake.callsAfter(attachCalls(1) + attachCalls(2));
    QTRY_COMPARE(client.ofType("headsetConnected").size(), 2);
    // Sends one JSON request of the given type for the given call id.
    auto send = [&](const char *type, int id) {
        client.send(QJsonObject{{"type", type}, {"callId", id}});
    };
    // Used inside QTRY_COMPARE, so the latest log text is read again until the expected one
    // arrives.
    auto lastLog = [&] { return client.ofType("log").last().value("text").toString(); };

    // The ringer sounds once the call is named active, on every device in attach order.
    send("callIncoming", 105);
    QTRY_COMPARE(lastLog(), QStringLiteral("Set call incoming: 105"));
    // An incoming call only logs; no headset state is sent until callActivate names it.
    QCOMPARE(m_fake.callsAfter({}), QStringList{});
    send("callActivate", 105);
    // Both devices ring, with off hook and mute cleared.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, true, false)),
             headset({1, 2}, false, true, false));

    // Lifting the headset answers.
    m_fake.button(2, OffHook, true);
    // Device 2 going off hook on the ringing call answers it: both devices go off hook with the
    // ringer stopped, and the client gets callAccepted for call 105.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, true, false, false)),
             headset({1, 2}, true, false, false));
    QTRY_COMPARE(client.ofType("callAccepted").size(), 1);
    QCOMPARE(client.ofType("callAccepted")[0].value("callId").toInt(), 105);
    QTRY_COMPARE(lastLog(), QStringLiteral("Accept from headset"));
    // The log line carries the pressing device's id, the input's name and its value.
    QVERIFY(client.ofType("log").contains(QJsonObject{
        {"type", "log"},
        {"text", "Button In Data Translated: 2 translatedInData: OffHook buttonInData: true"}}));
    // The same value again changes nothing.
    m_fake.button(2, OffHook, true);
    // Repeating the same off hook value sends nothing, so an unchanged off hook state is not acted
    // on again.
    QCOMPARE(m_fake.callsAfter({}), QStringList{});

    // Mute follows the event's value, not a toggle.
    m_fake.button(1, Mute, true);
    // Mute true sets mute on every device, not just the one pressed.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, true, false, true)),
             headset({1, 2}, true, false, true));
    m_fake.button(1, Mute, true);
    // A second Mute true resends the full state and another callMuted, so mute repeats are not
    // filtered the way off hook repeats are.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, true, false, true)),
             headset({1, 2}, true, false, true));
    QTRY_COMPARE(client.ofType("callMuted").size(), 2);
    m_fake.button(1, Mute, false);
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, true, false, false)),
             headset({1, 2}, true, false, false));
    QTRY_COMPARE(client.ofType("callUnmuted").size(), 1);
    QTRY_COMPARE(lastLog(), QStringLiteral("Unmuted from headset"));

    // Hold is not offered by this headset.
    send("callHold", 105);
    // Hold only logs, with the NOT IMPLEMENTED prefix.
    QTRY_COMPARE(lastLog(), QStringLiteral("(NOT IMPLEMENTED) Set call hold: 105"));

    // Putting the headset down ends the call; again does nothing.
    m_fake.button(1, OffHook, false);
    // Device 1 going on hook ends the call and idles both devices.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, false, false)),
             headset({1, 2}, false, false, false));
    QTRY_COMPARE(client.ofType("callDisconnected").size(), 1);
    // After this disconnect activeCallId still reads 105 while calls is empty, so a hang-up from
    // the headset does not clear the active id.
    QCOMPARE(helper->activeCallId(), 105);
    QVERIFY(helper->calls().isEmpty());
    m_fake.button(1, OffHook, false);
    QTest::qWait(50);
    // Still one disconnect: the repeated on hook sent nothing, and the 50 ms wait gives any extra
    // message time to arrive.
    QCOMPARE(client.ofType("callDisconnected").size(), 1);

    // An outgoing call: lifting does nothing (already off hook), putting down ends it.
    send("callOutgoing", 7);
    send("callActivate", 7);
    // For an outgoing call, activation sets off hook without ringing, so the headset is already
    // lifted.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, true, false, false)),
             headset({1, 2}, true, false, false));
    m_fake.button(1, OffHook, true);
    // Off hook true repeats the current state, so nothing is sent.
    QCOMPARE(m_fake.callsAfter({}), QStringList{});
    m_fake.button(1, OffHook, false);
    QTRY_COMPARE(client.ofType("callDisconnected").size(), 2);
    // Call 7's disconnect is the second one overall.
    QCOMPARE(client.ofType("callDisconnected")[1].value("callId").toInt(), 7);
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, false, false)),
             headset({1, 2}, false, false, false));

    // Reject on a ringing call; reject without an active call only logs.
    send("callIncoming", 8);
    send("callActivate", 8);
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, true, false)),
             headset({1, 2}, false, true, false));
    // RejectCall on the ringing call 8 reports callRejected and idles both devices.
    m_fake.button(2, RejectCall, true);
    QTRY_COMPARE(client.ofType("callRejected").size(), 1);
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, false, false)),
             headset({1, 2}, false, false, false));
    m_fake.button(2, RejectCall, true);
    send("callActivate", -1);
    m_fake.button(2, RejectCall, true);
    QTRY_COMPARE(lastLog(), QStringLiteral("Set call active: -1"));
    QTest::qWait(50);
    // Still one callRejected: neither reject after call 8 ended produced another.
    QCOMPARE(client.ofType("callRejected").size(), 1);

    // Online reaches every device without a call; an unknown input only logs.
    m_fake.button(1, Online, true);
    // Online is not tied to a call: each attached device gets SetOnline with value 1, in attach
    // order.
    QCOMPARE(m_fake.callsAfter({"", ""}), (QStringList{"SetOnline 1 1", "SetOnline 2 1"}));
    // Input 40 is outside the named range, so its name is Unknown value and only a log line
    // follows.
    m_fake.button(1, 40, true);
    QTRY_COMPARE(lastLog(),
                 QStringLiteral("Button In Data Translated: 1 translatedInData: Unknown value "
                                "buttonInData: true"));

    // Hang-up requests: the headset goes idle once the last call is gone.
    send("callIncoming", 1);
    send("callIncoming", 2);
    send("callLocalHangup", 1);
    send("callRemoteReject", 2);
    // Exactly six lines are expected, one idle state per device, so ending call 1 while call 2
    // remains must send nothing.
    QCOMPARE(m_fake.callsAfter(headset({1, 2}, false, false, false)),
             headset({1, 2}, false, false, false));
}

void tst_kelvor::removedDeviceGetsNoCommands()
{
    helperClient client;
    auto helper = start(client);
    QVERIFY(helper);
    m_fake.attach(1, 0);
    m_fake.attach(2, 0);
    m_fake.callsAfter(attachCalls(1) + attachCalls(2));
    QTRY_COMPARE(client.ofType("headsetConnected").size(), 2);

    // Device 2 remains, so removing device 1 drops it from deviceIds without a headsetRemoved.
    m_fake.remove(1);
    QTRY_COMPARE(helper->deviceIds(), QList<ushort>{2});
    QVERIFY(client.ofType("headsetRemoved").isEmpty());
    // Two JSON objects in one write, with no separator, are both handled.
    client.send(
        QByteArray(R"({"callId":3,"type":"callOutgoing"}{"callId":3,"type":"callActivate"})"));
    // Only the remaining device 2 receives the outgoing call's off hook state.
    QCOMPARE(m_fake.callsAfter(headset({2}, true, false, false)), headset({2}, true, false, false));

    // An unknown device going changes nothing; the last one going removes the headset.
    m_fake.remove(9);
    m_fake.remove(2);
    // Removing unknown id 9 changes nothing; removing 2, the last device, sends one headsetRemoved
    // named after it.
    QTRY_COMPARE(client.ofType("headsetRemoved").size(), 1);
    QCOMPARE(client.ofType("headsetRemoved")[0].value("name").toString(), QStringLiteral("2"));
    QVERIFY(helper->deviceIds().isEmpty());
}

void tst_kelvor::missingLibrary()
{
    // A path with no library makes loading fail when a client connects, not at listen, so the
    // warning is expected only from connectTo onward.
    auto helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helper->setLibraryName(QStringLiteral("/nonexistent/libjabra.so"));
    QVERIFY(helper->listen());
    helperClient client;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Jabra library not available .*/nonexistent/"));
    QVERIFY(client.connectTo(helper->serverPort()));
    // The failure reaches the client as one error message whose text includes the path.
    QTRY_COMPARE(client.ofType("error").size(), 1);
    QVERIFY(client.ofType("error")[0].value("text").toString().startsWith(
        "Jabra library not available (/nonexistent/libjabra.so)"));

    // The helper still serves the protocol, and does not try again on a new connection.
    helperClient second;
    QVERIFY(second.connectTo(helper->serverPort()));
    second.send(QByteArray(R"({"callId":4,"type":"callIncoming"}{"type":"ping"})"));
    QVERIFY(second.waitFor(2));
    // The incoming call's log reply comes before the ping's reply, so requests are still handled
    // in order without the library.
    QCOMPARE(second.received[0].value("text").toString(), QStringLiteral("Set call incoming: 4"));
    QTest::qWait(50);
    QVERIFY(second.ofType("error").isEmpty());
    // After a wait the second client has no error and the first still has one, so loading is not
    // retried.
    QCOMPARE(client.ofType("error").size(), 1);
}

// Runs the tests under a QCoreApplication, so the helper's sockets and timers work without a GUI.
QTEST_GUILESS_MAIN(tst_kelvor)
#include "tst_kelvor.moc"
