#include "audio.h"
#include "audiodevice.h"
#include "audiopreferences.h"
#include "busylight.h"
#include "callfakes.h"
#include "connectionmanager.h"
#include "contact.h"
#include "contactsmodel.h"
#include "fakehid.h"
#include "listproxy.h"
#include "models.h"
#include "notifications.h"
#include "pulseserver.h"
#include "restapimanager.h"
#include "settings.h"
#include "sip.h"
#include "user.h"
#include "utility.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using zov::audioPreferences;
using zov::test::fakeHid;
using zov::test::fakeHidState;
using zov::test::fakeNotifier;

namespace {

// The SIP engine that the softphone front loads from beside the test program: it records each
// request, and a device refresh reports the list the test set.
QFunctionPointer engineFunction(const char *name)
{
    QLibrary engine(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../" ENGINE_FOLDER "/libzov_sip_engine.so"));
    return engine.resolve(name);
}

QStringList takeEngineRequests()
{
    QStringList lines;
    if (auto take = reinterpret_cast<void (*)(QStringList *)>(engineFunction("zovFakeSipTake")))
        take(&lines);
    return lines;
}

void setEngineDevices(const QJsonArray &devices)
{
    if (auto set = reinterpret_cast<void (*)(const QJsonArray *)>(
            engineFunction("zovFakeSipSetDevices")))
        set(&devices);
}

// A softphone device: "in", "out" or "in out", with "default" for the engine's default.
QJsonObject device(int id, const QString &name, const QString &kinds)
{
    const bool in = kinds.contains("in");
    const bool out = kinds.contains("out");
    const bool isDefault = kinds.contains("default");
    return {{"id", id},          {"name", name},
            {"isInput", in},     {"isOutput", out},
            {"isDefaultInput", in && isDefault}, {"isDefaultOutput", out && isDefault}};
}

// Runs pactl; its output (a loaded module's index), or "failed".
QString pactl(const QStringList &arguments)
{
    QProcess run;
    run.start(QStringLiteral("pactl"), arguments);
    if (!run.waitForFinished(10000) || run.exitCode() != 0)
        return QStringLiteral("failed");
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

QString notice(const fakeNotifier::shown &shown)
{
    return shown.data.value("headerText").toString() + QStringLiteral(": ") +
           shown.data.value("subHeaderText").toString();
}

// The preferences as the application builds them, with a softphone front on the fake engine, a
// busy light on a fake USB bus and a desktop that records the notifications. No session yet.
struct rig
{
    rig()
    {
        setEngineDevices({});
        QSignalSpy initialized(&softphone, &zov::sip::initialized);
        softphone.init("Brasmoor", "2.2.2", "test", "test");
        engineStarted = initialized.wait(5000);
        takeEngineRequests();
    }
    ~rig()
    {
        manager.reset();
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // Starts the preferences and waits for their first lists: Qt's at once, the engine's
    // answer to the first refresh. What the engine got until then is dropped.
    void start(bool withLocalUser = true)
    {
        if (withLocalUser)
            selectUser();
        manager = std::make_unique<audioPreferences>(
            audioPreferences::services{registry, store, connections, desktop});
        manager->setRefreshDelay(700ms);
        manager->setDeviceWatchInterval(100ms);
        QSignalSpy updated(manager.get(), &audioPreferences::updateAudioDevices);
        manager->start(softphone, light);
        QTRY_COMPARE(updated.count(), 2);
        requests(3);
    }
    // The id of the Qt output of that description in the ring devices, empty when none.
    QString ringDeviceNamed(const QString &name)
    {
        for (const auto &item : registry.qtRingAudioDevices()->items())
            if (item.objectCast<zov::audioDevice>()->name() == name)
                return item->id();
        return {};
    }
    // A user of its own for each rig, so that nothing a rig saved reaches the next.
    void selectUser()
    {
        static int rigs = 0;
        store.init(QString("ann%1").arg(++rigs), u"token"_qs, false);
    }
    zovPref::audio *audio() const { return store.selectedUserLocal()->audio(); }
    // The engine's requests from here on, once `expected` of them have come.
    QStringList requests(int expected)
    {
        (void)QTest::qWaitFor(
            [&] {
                seen << takeEngineRequests();
                return seen.size() >= expected;
            },
            5000);
        QTest::qWait(50);
        seen << takeEngineRequests();
        return std::exchange(seen, {});
    }
    // Reports this device list and waits until the manager took it.
    void report(const QJsonArray &devices)
    {
        setEngineDevices(devices);
        QSignalSpy updated(manager.get(), &audioPreferences::updateAudioDevices);
        softphone.refreshAudioDevices();
        QVERIFY(updated.wait(5000));
        takeEngineRequests();
    }
    QStringList notices()
    {
        QStringList texts;
        for (const auto &shown : std::exchange(desktop.notifications, {}))
            texts << notice(shown);
        return texts;
    }

    // No settings saved by an earlier run: each rig starts without accounts.
    struct freshSettings
    {
        freshSettings()
        {
            QFile::remove(zov::settings::sharedPath());
            QFile::remove(zov::settings::localPath());
        }
    } fresh;
    zov::restAPIManager rest;
    zov::settings store;
    zov::connectionManager connections;
    zov::models registry{rest};
    fakeNotifier desktop;
    fakeHidState usb;
    zov::busylight light{fakeHid::on(usb)};
    zov::sip softphone;
    std::unique_ptr<audioPreferences> manager;
    bool engineStarted = false;
    QStringList seen;
};

} // namespace

class tst_audioPreferences : public QObject
{
    Q_OBJECT

    pulseServer m_pulse;

private slots:
    void initTestCase()
    {
        const QString failure = m_pulse.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Once per run, when the session is up and a local user is selected, the user's tone
    // switches, tone files and levels reach the engine; later changes follow one by one.
    void handsOverOnce()
    {
        rig r;
        QVERIFY(r.engineStarted);
        r.store.setSelectedUserLocal({});
        r.start(false);
        r.connections.setConnected(true);
        QCOMPARE(r.requests(0), QStringList{});

        r.selectUser();
        const QString tones = zov::utility::assetsDir() + "/tones/";
        const QStringList handOver{"enableBusyTone true",
                                   "enableRingTone true",
                                   "enableRingingTone true",
                                   "enableWaitingTone true",
                                   "enableDisconnectTone true",
                                   "setWaitingToneFile " + tones + "callWaitingTone.wav",
                                   "setDisconnectToneFile " + tones + "callDisconnectTone.wav",
                                   "setRingToneFile " + r.audio()->ringToneFile(),
                                   "setRingingToneFile " + tones + "callOutgoingTone.wav",
                                   "setBusyToneFile " + tones + "callBusyTone.wav",
                                   "setMicrophoneDefaultLevel 1",
                                   "setSpeakerDefaultLevel 1"};
        QCOMPARE(r.requests(handOver.size()), handOver);

        // Never again in this run.
        r.connections.setConnected(false);
        r.connections.setConnected(true);
        r.manager->localUserSelected();
        QCOMPARE(r.requests(0), QStringList{});

        r.audio()->setMicrophoneLevel(0.25);
        r.audio()->setSpeakerLevel(0.5);
        r.audio()->setPlayRingTone(false);
        r.audio()->setPlayWaitingTone(false);
        r.audio()->setPlayDisconnectTone(false);
        r.audio()->setRingToneFile(tones + "callBusyTone.wav");
        QCOMPARE(r.requests(6),
                 (QStringList{"setMicrophoneDefaultLevel 0.25", "setSpeakerDefaultLevel 0.5",
                              "enableRingTone false", "enableWaitingTone false",
                              "enableDisconnectTone false",
                              "setRingToneFile " + tones + "callBusyTone.wav"}));
    }

    // Each device list of the engine selects the saved device by name, else the default.
    void selectsSavedOrDefault_data()
    {
        QTest::addColumn<QJsonArray>("devices");
        QTest::addColumn<QString>("savedInput");
        QTest::addColumn<QString>("savedOutput");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");

        const QJsonArray usual{device(0, "Mic", "in default"), device(1, "Headset", "in out"),
                               device(2, "Speaker", "out default")};
        QTest::newRow("saved devices") << usual << "Headset" << "Headset" << 1 << 1;
        QTest::newRow("saved devices missing") << usual << "Gone" << "Gone" << 0 << 2;
        QTest::newRow("two inputs of the saved name: the first")
            << QJsonArray{device(0, "USB", "out default"), device(3, "USB", "in"),
                          device(4, "USB", "in default")}
            << "USB" << "USB" << 3 << 0;
        QTest::newRow("saved input name only on an output: the default input")
            << QJsonArray{device(0, "Mic", "in default"), device(1, "Phones", "out default")}
            << "Phones" << "Phones" << 0 << 1;
        QTest::newRow("a later default wins")
            << QJsonArray{device(0, "Mic", "in default"), device(1, "Mic 2", "in default"),
                          device(2, "Out", "out")}
            << "" << "" << 1 << -2;
        QTest::newRow("no devices: the engine's defaults") << QJsonArray{} << "Mic" << "Out"
                                                           << -1 << -2;
    }
    void selectsSavedOrDefault()
    {
        QFETCH(QJsonArray, devices);
        QFETCH(QString, savedInput);
        QFETCH(QString, savedOutput);
        QFETCH(int, input);
        QFETCH(int, output);
        rig r;
        r.start();
        r.audio()->setInputDeviceName(savedInput);
        r.audio()->setOutputDeviceName(savedOutput);
        r.report(devices);
        r.requests(0);

        setEngineDevices(devices);
        QSignalSpy updated(r.manager.get(), &audioPreferences::updateAudioDevices);
        r.softphone.refreshAudioDevices();
        QVERIFY(updated.wait(5000));
        QCOMPARE(r.manager->selectedInputDeviceId(), input);
        QCOMPARE(r.manager->selectedOutputDeviceId(), output);
        QCOMPARE(r.requests(3), (QStringList{"refreshAudioDevices",
                                             QString("setDefaultMicrophone %1").arg(input),
                                             QString("setDefaultSpeaker %1").arg(output)}));
        QCOMPARE(r.registry.audioDevices()->count(), devices.size());
        // The saved names stay for the device's return.
        QCOMPARE(r.audio()->inputDeviceName(), savedInput);
    }

    // Unplugging the selected headset and plugging it back tells of each change once; the
    // first list after the start and a list that changes nothing tell nothing.
    void noticesOfDeviceChanges()
    {
        rig r;
        r.selectUser();
        r.audio()->setInputDeviceName("Headset");
        r.audio()->setOutputDeviceName("Headset");
        const QJsonArray withHeadset{device(0, "Mic", "in default"),
                                     device(1, "Speaker", "out default"),
                                     device(2, "Headset", "in out")};
        const QJsonArray without{device(0, "Mic", "in default"),
                                 device(1, "Speaker", "out default")};
        setEngineDevices(withHeadset);
        r.start(false);
        QCOMPARE(r.notices(), QStringList{});
        QCOMPARE(r.manager->selectedInputDeviceId(), 2);

        r.report(without);
        QCOMPARE(r.notices(), (QStringList{"Input device changed (default): Mic",
                                           "Output device changed (default): Speaker"}));
        const auto shown = QJsonObject{{"itemId", ""},
                                       {"itemType", "notification"},
                                       {"headerText", "Input device changed (saved)"},
                                       {"subHeaderText", "Headset"},
                                       {"iconName", "info.svg"},
                                       {"buttonName", ""}};
        r.report(without);
        QCOMPARE(r.notices(), QStringList{});

        r.report(withHeadset);
        QCOMPARE(r.desktop.notifications.size(), 2);
        QCOMPARE(r.desktop.notifications[0].id, u"deviceInput_2"_qs);
        QCOMPARE(r.desktop.notifications[0].type, u"default"_qs);
        QCOMPARE(r.desktop.notifications[0].timeout, 7000);
        QCOMPARE(r.desktop.notifications[0].data, shown);
        QCOMPARE(r.desktop.notifications[1].id, u"deviceOutput_2"_qs);
        r.notices();

        r.store.selectedUserShared()->notifications()->setAudioDevicesChanges(false);
        r.report(without);
        QCOMPARE(r.notices(), QStringList{});
        QCOMPARE(r.manager->selectedInputDeviceId(), 0);
    }

    // Sound outputs that come and go on the PulseAudio server rebuild the ring devices once per
    // burst, and ask the engine for its list once: the ring device follows, the saved one first.
    void ringDevicesFollowTheSystem()
    {
        rig r;
        r.start();
        QTRY_COMPARE(r.registry.qtRingAudioDevices()->count(), 2);
        QCOMPARE(r.manager->selectedQtRingDeviceId(),
                 QString::fromUtf8(QMediaDevices::defaultAudioOutput().id()));
        r.report({device(0, "Mic", "in default"), device(1, "Speaker", "out default")});
        r.requests(0);
        r.notices();

        QSignalSpy updated(r.manager.get(), &audioPreferences::updateAudioDevices);
        const QString phoneC = pactl({"load-module", "module-null-sink", "sink_name=spkC",
                                      "sink_properties=device.description=PhoneC"});
        const QString phoneD = pactl({"load-module", "module-null-sink", "sink_name=spkD",
                                      "sink_properties=device.description=PhoneD"});
        QVERIFY(phoneC != "failed" && phoneD != "failed");
        QTRY_COMPARE_WITH_TIMEOUT(r.registry.qtRingAudioDevices()->count(), 4, 10000);
        // One refresh for the burst: the engine's list and Qt's list, each once.
        QCOMPARE(r.requests(3), (QStringList{"refreshAudioDevices", "setDefaultMicrophone 0",
                                             "setDefaultSpeaker 1"}));
        QTest::qWait(900);
        QCOMPARE(updated.count(), 2);
        QCOMPARE(r.notices(), QStringList{});

        const QString phone = r.ringDeviceNamed("PhoneC");
        QVERIFY(!phone.isEmpty());
        r.manager->qmlSetDefaultQtRingAudioDevice(phone);
        QCOMPARE(r.audio()->qtRingDeviceId(), phone);
        QCOMPARE(r.manager->selectedQtRingDeviceId(), phone);

        QCOMPARE(pactl({"unload-module", phoneC}), QString());
        QCOMPARE(pactl({"unload-module", phoneD}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(r.registry.qtRingAudioDevices()->count(), 2, 10000);
        QCOMPARE(r.manager->selectedQtRingDeviceId(),
                 QString::fromUtf8(QMediaDevices::defaultAudioOutput().id()));
        QCOMPARE(r.notices(), QStringList{"Ring device changed (default): SpeakerA"});
    }

    // The page's choices: a device of the matching list is chosen and saved by name, anything
    // else is ignored; the ring-tone preview plays on the chosen ring device.
    void choicesOfThePage()
    {
        rig r;
        r.start();
        r.report({device(0, "Mic", "in default"), device(1, "Speaker", "out default"),
                  device(2, "Headset", "in out")});
        r.requests(0);

        r.manager->qmlSetDefaultInputAudioDevice("2");
        r.manager->qmlSetDefaultOutputAudioDevice("2");
        QCOMPARE(r.requests(2), (QStringList{"setDefaultMicrophone 2", "setDefaultSpeaker 2"}));
        QCOMPARE(r.audio()->inputDeviceName(), u"Headset"_qs);
        QCOMPARE(r.audio()->outputDeviceName(), u"Headset"_qs);
        QCOMPARE(r.manager->selectedInputDeviceId(), 2);

        r.manager->qmlSetDefaultInputAudioDevice("1"); // an output only
        r.manager->qmlSetDefaultOutputAudioDevice("0"); // an input only
        r.manager->qmlSetDefaultInputAudioDevice("9");
        QCOMPARE(r.requests(0), QStringList{});
        QCOMPARE(r.audio()->inputDeviceName(), u"Headset"_qs);

        QSignalSpy ring(r.manager.get(), &audioPreferences::selectedRingDeviceIdChanged);
        r.manager->qmlSetDefaultRingAudioDevice("3");
        r.manager->qmlSetDefaultRingAudioDevice("3");
        QCOMPARE(ring.count(), 1);
        QCOMPARE(r.audio()->ringDeviceId(), 3);
        r.manager->qmlSetDefaultRingAudioDevice("x");
        QCOMPARE(r.audio()->ringDeviceId(), 0);

        const QString headset = r.ringDeviceNamed("HeadsetB");
        QVERIFY(!headset.isEmpty());
        r.manager->qmlSetDefaultQtRingAudioDevice(headset);
        QSignalSpy playing(r.manager.get(), &audioPreferences::isRingTonePlayingChanged);
        r.manager->qmlPlayRingTone();
        QTRY_VERIFY(r.manager->isRingTonePlaying());
        r.manager->qmlStopRingTone();
        QTRY_VERIFY(!r.manager->isRingTonePlaying());
        QVERIFY(playing.count() >= 2);
    }

    // The busy light shows the own user's presence while the user wants it, and goes dark when
    // the user switches it off; an earlier own user no longer reaches it.
    void busyLightFollowsTheOwnUser()
    {
        rig r;
        r.usb.attached = {"lamp"};
        auto anna = QSharedPointer<zov::contact>::create();
        anna->setId("7_user");
        auto bert = QSharedPointer<zov::contact>::create();
        bert->setId("8_user");
        r.registry.contactsModel()->master()->append(anna);
        r.registry.contactsModel()->master()->append(bert);
        QVERIFY(r.registry.setOwnUser("7_user"));
        r.start();
        r.audio()->setUseBusylight(true);
        r.connections.setConnected(true);
        QCOMPARE(r.light.deviceCount(), 1);

        const QList<QPair<int, QString>> steps{{0, "green"},
                                                {8, "yellow flashing slow"},
                                                {9, "red"},
                                                {1, "red"},
                                                {4, "off"},
                                                {2, "red"}};
        for (const auto &[status, shown] : steps) {
            anna->setStatus(zov::ContactStatus::Enum(status));
            QCOMPARE(r.usb.shown.value("lamp"), shown);
        }

        // Switched off: dark and let go, and presence changes no longer reach it.
        r.audio()->setUseBusylight(false);
        QCOMPARE(r.usb.shown.value("lamp"), u"off"_qs);
        QCOMPARE(r.light.deviceCount(), 0);
        anna->setStatus(zov::ContactStatus::Idle);
        QCOMPARE(r.usb.shown.value("lamp"), u"off"_qs);

        // Switched on: found again, showing the presence of now.
        r.audio()->setUseBusylight(true);
        QCOMPARE(r.usb.shown.value("lamp"), u"green"_qs);

        QVERIFY(r.registry.setOwnUser("8_user"));
        anna->setStatus(zov::ContactStatus::Busy);
        QCOMPARE(r.usb.shown.value("lamp"), u"green"_qs);
        bert->setStatus(zov::ContactStatus::Ringing);
        QCOMPARE(r.usb.shown.value("lamp"), u"yellow flashing slow"_qs);
    }
};

QTEST_MAIN(tst_audioPreferences)
#include "tst_audiopreferences.moc"
