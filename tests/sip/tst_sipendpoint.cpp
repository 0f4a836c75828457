/*
 * Drives the endpoint wrapper around the library core straight from the test thread, with a fresh
 * core created, initialised and started before each test and destroyed after it. The codec tests
 * set priorities and read back which audio payload types end up enabled, and in what order. The
 * transport tests hold UDP ports with a local socket to check that the port search steps past
 * them, or throws libraryError when no port is left. The pace tests feed timed histories to
 * iteratePace, then check that the live core switches between its busy and idle intervals on a
 * wake or on incoming traffic.
 */
#include "endpoint.h"
#include "libraryerror.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <chrono>
#include <linphone++/linphone.hh>
#include <memory>

// The library core on its own, driven from the test thread.
class tst_sipendpoint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codecPriorities_data();
    void codecPriorities();
    void unknownCodecIsReported();
    void transportSkipsBusyPorts_data();
    void transportSkipsBusyPorts();
    void transportWithoutFreePortFails();
    void pace_data();
    void pace();
    void iterationRestsAndWakes();
    void trafficWakesTheLibraryAtRest();

private:
    QStringList enabledCodecs() const;

    std::unique_ptr<endpoint> library;
};

using priorityList = QList<std::pair<QString, int>>;

// Create, init and start run in this order for every test, so no codec or transport setting
// carries over from the previous test.
void tst_sipendpoint::init()
{
    library = std::make_unique<endpoint>();
    library->libCreate();
    library->libInit(QStringLiteral("test agent"));
    library->libStart();
}

// The core is destroyed explicitly before the wrapper object is freed.
void tst_sipendpoint::cleanup()
{
    library->libDestroy();
    library.reset();
}

// Names come in the order the core lists its payload types, and the priority tests read that order
// as the preference.
QStringList tst_sipendpoint::enabledCodecs() const
{
    QStringList names;
    for (const auto &codec : library->core()->getAudioPayloadTypes()) {
        if (codec->enabled()) {
            names.append(QString::fromStdString(codec->getMimeType()));
        }
    }
    return names;
}

void tst_sipendpoint::codecPriorities_data()
{
    QTest::addColumn<priorityList>("priorities");
    QTest::addColumn<QStringList>("leading");
    QTest::addColumn<QString>("disabled");

    // The prefixes may carry a clock rate or differ in case from the names read back, which never
    // carry the rate.
    const QStringList preferred = {"G722", "opus", "PCMA", "PCMU"};
    QTest::newRow("highest first")
        << priorityList{{"G722", 255}, {"opus", 254}, {"PCMA/8000", 253}, {"PCMU/8000", 252}}
        << preferred << QString();
    // The same values set in the reverse order must give the same result, so the order comes from
    // the priorities, not from the order of the calls.
    QTest::newRow("set lowest first")
        << priorityList{{"PCMU/8000", 252}, {"PCMA/8000", 253}, {"opus", 254}, {"G722", 255}}
        << preferred << QString();
    QTest::newRow("prefix in other case")
        << priorityList{{"pcmu", 255}, {"g722", 254}} << QStringList{"PCMU", "G722"} << QString();
    QTest::newRow("priority 0 disables")
        << priorityList{{"G722", 255}, {"PCMU/8000", 0}} << QStringList{"G722"} << "PCMU";
}

void tst_sipendpoint::codecPriorities()
{
    QFETCH(priorityList, priorities);
    QFETCH(QStringList, leading);
    QFETCH(QString, disabled);

    // Each call must report success with 0.
    for (const auto &[prefix, priority] : priorities) {
        QCOMPARE(library->codecSetPriority(prefix, priority), 0);
    }
    const QStringList enabled = enabledCodecs();
    // Only the head of the list is compared, since codecs left untouched stay enabled after it.
    QCOMPARE(enabled.mid(0, leading.size()), leading);
    if (!disabled.isEmpty()) {
        QVERIFY(!enabled.contains(disabled));
    }
}

void tst_sipendpoint::unknownCodecIsReported()
{
    const QStringList before = enabledCodecs();
    // An unmatched prefix returns -1 and must leave the enabled set exactly as it was.
    QCOMPARE(library->codecSetPriority(QStringLiteral("nosuchcodec"), 255), -1);
    QCOMPARE(enabledCodecs(), before);
}

void tst_sipendpoint::transportSkipsBusyPorts_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("held alone") << false;
    // As another SIP program holds its port: binding it again would succeed and steal its traffic.
    QTest::newRow("held sharing its address") << true;
}

void tst_sipendpoint::transportSkipsBusyPorts()
{
    QFETCH(bool, shared);
    // Binding port 0 lets the system pick a free port, which the socket then keeps busy for the
    // whole test.
    QUdpSocket busy;
    QVERIFY(busy.bind(QHostAddress::Any, 0,
                      shared ? QAbstractSocket::ReuseAddressHint : QAbstractSocket::DefaultForPlatform));
    const int port = busy.localPort();

    library->transportCreate(endpoint::transportType::udp, port, 10);
    const int used = library->core()->getTransportsUsed()->getUdpPort();
    // The search starts at the busy port and covers 10 ports, so a busy port of 40000 must yield
    // one of 40001 to 40009.
    QVERIFY2(used > port && used < port + 10, qPrintable(QString::number(used)));
}

void tst_sipendpoint::transportWithoutFreePortFails()
{
    QUdpSocket busy;
    QVERIFY(busy.bind(QHostAddress::Any, 0));
    try {
        // A range of 1 allows only the busy port itself, so creation has nowhere else to go.
        library->transportCreate(endpoint::transportType::udp, busy.localPort(), 1);
        QFAIL("a busy port was accepted");
    } catch (const libraryError &error) {
        QCOMPARE(error.title, QStringLiteral("transportCreate"));
    }
    // After the failure the core reports no UDP port in use.
    QCOMPARE(library->core()->getTransportsUsed()->getUdpPort(), 0);
}

using namespace std::chrono_literals;

namespace {
// Busy 20 ms, idle 700 ms, busy for 100 ms after the last activity.
const iteratePace::intervals testPace{20ms, 700ms, 100ms};
} // namespace

void tst_sipendpoint::pace_data()
{
    // Times are in ms from a fixed start; for example, "just after the work" asks at 99 ms, inside
    // the 100 ms linger, and gets 20, while at 100 ms the linger is over and the pace is 700.
    QTest::addColumn<int>("underWayAt"); // ms; -1: never
    QTest::addColumn<int>("activityAt"); // ms; -1: never
    QTest::addColumn<int>("askedAt");
    QTest::addColumn<bool>("underWayWhenAsked");
    QTest::addColumn<int>("expected");

    QTest::newRow("at rest from the start") << -1 << -1 << 0 << false << 700;
    QTest::newRow("under way") << -1 << -1 << 0 << true << 20;
    QTest::newRow("just after the work") << 0 << -1 << 99 << false << 20;
    QTest::newRow("linger over") << 0 << -1 << 100 << false << 700;
    QTest::newRow("a request") << -1 << 0 << 50 << false << 20;
    QTest::newRow("long after a request") << -1 << 0 << 5000 << false << 700;
    QTest::newRow("work outlasts the request") << 1000 << 0 << 1050 << false << 20;
}

// The interval chosen after a history of work and requests.
void tst_sipendpoint::pace()
{
    QFETCH(int, underWayAt);
    QFETCH(int, activityAt);
    QFETCH(int, askedAt);
    QFETCH(bool, underWayWhenAsked);
    QFETCH(int, expected);

    // A default time point serves as the start, so every step uses a given time and no real time
    // passes.
    const iteratePace::clock::time_point start{};
    iteratePace pace(testPace);
    if (activityAt >= 0) {
        pace.activity(start + std::chrono::milliseconds(activityAt));
    }
    if (underWayAt >= 0) {
        pace.next(true, start + std::chrono::milliseconds(underWayAt));
    }
    const auto asked = start + std::chrono::milliseconds(askedAt);
    QCOMPARE(pace.next(underWayWhenAsked, asked).count(), expected);
    // idle() must be true exactly when the idle interval was chosen.
    QCOMPARE(pace.idle(asked), expected == 700);
}

// The running core at rest goes to the idle pace; a request of the program brings back the
// busy pace, which lasts as long as the linger after it.
void tst_sipendpoint::iterationRestsAndWakes()
{
    // The short idle interval lets the core reach rest within the retry timeout.
    library->setIterateIntervals({20ms, 200ms, 100ms});
    QTRY_COMPARE(library->iterateInterval(), 200ms);
    library->wake();
    // Checked at once: the wake changes the interval without waiting for an iteration.
    QCOMPARE(library->iterateInterval(), 20ms);
    QTRY_COMPARE(library->iterateInterval(), 200ms);
}

// At rest the library's socket is watched: a request that arrives is answered at once, far
// sooner than the idle pace would.
void tst_sipendpoint::trafficWakesTheLibraryAtRest()
{
    // With a 60 s idle pace, a prompt answer can come only from the socket watch, not from a
    // scheduled iteration.
    library->setIterateIntervals({20ms, 60s, 100ms});
    library->transportCreate(endpoint::transportType::udp, 46100, 100);
    const int port = library->core()->getTransportsUsed()->getUdpPort();
    // Waits until the core is at rest before any traffic is sent.
    QTRY_COMPARE(library->iterateInterval(), 60s);

    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    // A hand-built OPTIONS request, addressed to the library's port and giving the test socket's
    // port as the place to reply.
    const QString options = QStringLiteral("OPTIONS sip:softphone@127.0.0.1:%1 SIP/2.0\r\n"
                                           "Via: SIP/2.0/UDP 127.0.0.1:%2;branch=z9hG4bK-pace-1\r\n"
                                           "Max-Forwards: 70\r\n"
                                           "From: <sip:peer@127.0.0.1:%2>;tag=pace\r\n"
                                           "To: <sip:softphone@127.0.0.1:%1>\r\n"
                                           "Call-ID: pace-1@127.0.0.1\r\n"
                                           "CSeq: 1 OPTIONS\r\n"
                                           "Content-Length: 0\r\n\r\n")
                                .arg(port)
                                .arg(peer.localPort());
    QCOMPARE(peer.writeDatagram(options.toUtf8(), QHostAddress::LocalHost, quint16(port)),
             qint64(options.toUtf8().size()));
    // 3000 ms is far shorter than the idle pace.
    QTRY_VERIFY_WITH_TIMEOUT(peer.hasPendingDatagrams(), 3000);
    QVERIFY(peer.receiveDatagram().data().startsWith("SIP/2.0 "));
    // The incoming request has put the core back on the busy pace.
    QCOMPARE(library->iterateInterval(), 20ms);
}

QTEST_GUILESS_MAIN(tst_sipendpoint)
#include "tst_sipendpoint.moc"
