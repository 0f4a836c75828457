/*
 * Checks the busylight class against a fake HID layer, whose shared fakeHidState lists the
 * attached and refused devices and records what was asked for, opened, written and shown on each
 * light. Each test builds a busylight on that state, calls initialize, then setState, and compares
 * the recorded writes and colours. Tests also cover the blynclight report bytes, logging when no
 * light is found or a light cannot be opened, and the mapping from contact status to light state.
 */
#include "busylight.h"
#include "fakehid.h"
#include "logger.h"
#include "logrecord.h"

#include <QTest>

using zov::busylight;
using zov::test::fakeHid;
using zov::test::fakeHidState;

namespace {

// The logger is one shared instance that keeps records across tests, so callers compare against a
// count taken beforehand rather than an absolute number.
int records(const QString &description)
{
    int count = 0;
    for (const auto &item : zov::logger::instance()->records()->items()) {
        // objectCast gives null for items that are not logRecord, and those items are skipped.
        const auto record = item.objectCast<zov::logRecord>();
        if (record && record->description() == description)
            ++count;
    }
    return count;
}

busylight::State stateNamed(const QString &name)
{
    // An unknown name yields a value-initialized State (zero) rather than an error, so names in
    // the test data must match these keys exactly.
    static const QMap<QString, busylight::State> states = {{"off", busylight::Off},
                                                           {"idle", busylight::Idle},
                                                           {"busy", busylight::Busy},
                                                           {"ringing", busylight::Ringing}};
    return states.value(name);
}

} // namespace

class tst_busylight : public QObject
{
    Q_OBJECT

private slots:
    // What each state shows on every light, from whichever state came before.
    void statesOnTwoLights_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("lastWrites");

        QTest::newRow("idle") << QStringList{"idle"} << "green"
                              << QStringList{"a off", "a off", "b off", "b off", "a green",
                                             "b green"};
        QTest::newRow("busy") << QStringList{"busy"} << "red"
                              << QStringList{"a off", "a off", "b off", "b off", "a red",
                                             "b red"};
        QTest::newRow("ringing: each light yellow, slow, flashing in turn")
            << QStringList{"ringing"} << "yellow flashing slow"
            << QStringList{"a off", "a off", "b off", "b off", "a yellow", "a yellow",
                           "a yellow flashing slow", "b yellow", "b yellow",
                           "b yellow flashing slow"};
        // Only the writes of "idle" are expected here: the flashing ends through the same
        // off-then-colour sequence as a plain idle.
        QTest::newRow("idle after ringing stops the flashing")
            << QStringList{"ringing", "idle"} << "green"
            << QStringList{"a off", "a off", "b off", "b off", "a green", "b green"};
        QTest::newRow("off after busy") << QStringList{"busy", "off"} << "off"
                                        << QStringList{"a off", "a off", "b off", "b off"};
        // The second busy is compared against a cleared write list, so an empty list shows that
        // repeating the current state sends nothing.
        QTest::newRow("the same state again writes nothing")
            << QStringList{"busy", "busy"} << "red" << QStringList{};
    }
    void statesOnTwoLights()
    {
        QFETCH(QStringList, states);
        QFETCH(QString, shown);
        QFETCH(QStringList, lastWrites);
        fakeHidState usb;
        usb.attached = {"a", "b"};
        busylight light(fakeHid::on(usb));
        light.initialize();
        // Both attached devices were found and opened, and initialize leaves them dark.
        QCOMPARE(light.deviceCount(), 2);
        QCOMPARE(usb.shown.value("a"), u"off"_qs);
        for (const QString &state : states) {
            // Clearing before each setState makes lastWrites hold only the final state's writes;
            // for {"ringing", "idle"} the ringing writes are dropped and only the six off and
            // green writes remain.
            usb.writes.clear();
            light.setState(stateNamed(state));
        }
        QCOMPARE(usb.writes, lastWrites);
        QCOMPARE(light.state(), stateNamed(states.last()));
        QCOMPARE(usb.shown.value("a"), shown);
        QCOMPARE(usb.shown.value("b"), shown);
    }

    // The lights' USB report: report number 0, red, blue, green, the switches, 0xFF 0x22.
    void reportBytes()
    {
        QCOMPARE(zov::blynclight::report(0xff, 0, 0, false, false, 1).toHex(),
                 QByteArray("00ff0000040000ff22"));
        QCOMPARE(zov::blynclight::report(0xff, 0xff, 0, false, true, 1).toHex(),
                 QByteArray("00ff00ff240000ff22"));
        QCOMPARE(zov::blynclight::report(0, 0, 0, true, false, 3).toHex(),
                 QByteArray("00000000900000ff22"));
        QVERIFY(zov::blynclight::knownIds().size() >= 5);
    }

    void initializeAndRelease()
    {
        fakeHidState usb;
        usb.attached = {"a"};
        {
            busylight light(fakeHid::on(usb));
            // Before any initialize the kit is not touched; the state is kept.
            light.setState(busylight::Busy);
            QVERIFY(usb.writes.isEmpty());
            QCOMPARE(light.state(), busylight::Busy);

            light.initialize();
            // initialize resets the state to Off, even though Busy was set before it.
            QCOMPARE(light.state(), busylight::Off);
            QCOMPARE(usb.shown.value("a"), u"off"_qs);
            light.setState(busylight::Busy);
            QCOMPARE(usb.shown.value("a"), u"red"_qs);
            // Found again: dark, so the earlier state lights them again.
            light.initialize();
            QCOMPARE(usb.shown.value("a"), u"off"_qs);
            // The second initialize closed the first handle and opened the device again, so the
            // open list shows "closed" followed by "a".
            QCOMPARE(usb.open, (QList<QByteArray>{"closed", "a"}));
            light.setState(busylight::Busy);
            QCOMPARE(usb.shown.value("a"), u"red"_qs);
        }
        // Going away: dark, not flashing, let go.
        QCOMPARE(usb.shown.value("a"), u"off"_qs);
        // At the end of the scope the busylight closed its second handle as well.
        QCOMPARE(usb.open, (QList<QByteArray>{"closed", "closed"}));
    }

    // Without a light, or without the right to open it, nothing fails and the log says why once.
    void missingOrLockedLights()
    {
        // Baselines taken before the test, because earlier tests may already have written these
        // descriptions.
        const int noneBefore = records("no busy light attached");
        const int lockedBefore = records("busy light cannot be opened");
        fakeHidState usb;
        busylight light(fakeHid::on(usb));
        light.initialize();
        // The second initialize with nothing attached must not log again, hence exactly one more
        // record below.
        light.initialize();
        light.setState(busylight::Ringing);
        QCOMPARE(light.deviceCount(), 0);
        QCOMPARE(light.state(), busylight::Ringing);
        QCOMPARE(records("no busy light attached"), noneBefore + 1);
        // A non-empty askedFor shows that initialize did enumerate devices even though none were
        // attached.
        QVERIFY(!usb.askedFor.isEmpty());

        usb.attached = {"locked", "free"};
        usb.refused = {"locked"};
        light.initialize();
        // The refused device is logged once across both initialize calls, while the free one is
        // counted and used.
        light.initialize();
        QCOMPARE(light.deviceCount(), 1);
        QCOMPARE(records("busy light cannot be opened"), lockedBefore + 1);
        light.setState(busylight::Idle);
        QCOMPARE(usb.shown.value("free"), u"green"_qs);
        // The refused device never receives a write, so it has no shown entry at all.
        QVERIFY(!usb.shown.contains("locked"));
    }

    // The own user's presence as the lights show it; on the phone is busy, also while another
    // call rings or a call is held.
    void presence_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        // Status values pass as ints and are cast back in presence(); 9 combines in use (1) with
        // ringing (8), and 17 combines in use with hold (16); both give Busy. The negative values
        // give Off.
        QTest::newRow("idle") << 0 << int(busylight::Idle);
        QTest::newRow("in use") << 1 << int(busylight::Busy);
        QTest::newRow("busy") << 2 << int(busylight::Busy);
        QTest::newRow("unavailable") << 4 << int(busylight::Off);
        QTest::newRow("ringing") << 8 << int(busylight::Ringing);
        QTest::newRow("in use and ringing") << 9 << int(busylight::Busy);
        QTest::newRow("hold") << 16 << int(busylight::Busy);
        QTest::newRow("in use and hold") << 17 << int(busylight::Busy);
        QTest::newRow("extension removed") << -2 << int(busylight::Off);
        QTest::newRow("hint removed") << -1 << int(busylight::Off);
    }
    void presence()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        QCOMPARE(int(busylight::stateForStatus(zov::ContactStatus::Enum(status))), state);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(tst_busylight)
#include "tst_busylight.moc"
