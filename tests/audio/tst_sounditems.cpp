/*
 * Tests the audio items (device records, tones, call tones and the file player) against the server
 * object m_pulse, which must offer the outputs described "SpeakerA", the default, and "HeadsetB".
 * initTestCase signs in a local user, puts a proxy over the device list that shows outputs only,
 * and hands the list, proxy and settings to soundOutput::setSources. It also writes two test
 * tones. Each test then fills the softphone's device list through useSipOutputs, saves the user's
 * output name and plays. It checks which Qt output was picked, which log records appeared and, in
 * some tests, what a recording of a sink heard.
 */
#include "audio.h"
#include "audiodevice.h"
#include "list.h"
#include "listproxy.h"
#include "logger.h"
#include "logrecord.h"
#include "player.h"
#include "pulseserver.h"
#include "settings.h"
#include "soundoutput.h"
#include "tone.h"
#include "user.h"

#include <QAudioDevice>
#include <QJsonObject>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;

namespace {

// Exact, case-sensitive match on the description. A null QAudioDevice means no output matched,
// which callers test with isNull.
QAudioDevice qtOutput(const QString &description)
{
    for (const QAudioDevice &output : QMediaDevices::audioOutputs())
        if (output.description() == description)
            return output;
    return {};
}

// Counts the logger's records that have this exact description. A null data argument matches any
// data; otherwise the data must be equal. The logger keeps records across tests, so callers
// compare counts taken before and after.
int records(const QString &description, const QString &data = QString())
{
    int count = 0;
    for (const auto &item : logger::instance()->records()->items()) {
        const auto record = item.objectCast<logRecord>();
        if (record && record->description() == description &&
            (data.isNull() || record->data() == data))
            ++count;
    }
    return count;
}

} // namespace

class tst_sounditems : public QObject
{
    Q_OBJECT

    pulseServer m_pulse;
    // Holds the generated tones and the recordings; QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    settings m_settings;
    // Acts as the softphone's device list. m_outputs filters it down to output devices with the
    // function set in initTestCase.
    list m_devices;
    listProxy m_outputs;
    QString m_toneFile; // 1000 Hz, 0.6 s
    QString m_longFile; // 1000 Hz, 1.4 s

    // The softphone's device list of the registry: outputs by these names.
    void useSipOutputs(const QStringList &names)
    {
        // Each device takes its position as its id. With duplicate names, the first one therefore
        // has id "0", which audioDevice_findAndQtDevices relies on.
        QList<list::itemPtr> items;
        for (int i = 0; i < names.size(); ++i)
            items << QSharedPointer<audioDevice>::create(QString::number(i), names[i], false, true);
        // Clearing first makes the list hold exactly these names instead of merging them with the
        // last test's.
        m_devices.clear();
        m_devices.update(items);
    }
    void saveOutputName(const QString &name)
    {
        // Stores the choice for the signed-in local user. This settings object is the one passed
        // to soundOutput::setSources, so it must be initialised before any test runs.
        m_settings.selectedUserLocal()->audio()->setOutputDeviceName(name);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // The server has to run before Qt is asked about devices. The checks on HeadsetB and on the
    // SpeakerA default are preconditions for every description expected below.
    void initTestCase()
    {
        const QString failure = m_pulse.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!qtOutput(u"HeadsetB"_qs).isNull());
        QCOMPARE(QMediaDevices::defaultAudioOutput().description(), u"SpeakerA"_qs);
        m_settings.init(u"ann"_qs, u"token"_qs, false);
        QVERIFY(m_settings.selectedUserLocal());
        m_outputs.setSourceModel(&m_devices);
        // value(row) gives a null pointer for a row out of range, so objectCast yields null and
        // the row is left out.
        m_outputs.setFilterFunction([this](int row) {
            const auto device = m_devices.items().value(row).objectCast<audioDevice>();
            return device && device->isOutput();
        });
        soundOutput::setSources(&m_devices, &m_outputs, &m_settings);
        m_toneFile = path(u"tone.wav"_qs);
        m_longFile = path(u"long.wav"_qs);
        // 0.6 s and 1.4 s tones at 1000 Hz. The longer one lets the player's whole-number duration
        // and its progress be observed.
        testSound::writeTone(m_toneFile, 1000, 0.6);
        testSound::writeTone(m_longFile, 1000, 1.4);
    }

    // An id given as text or as a number becomes the text "3". A non-numeric id gives "-1".
    // Without an "id" key, the "7" set beforehand stays.
    void audioDevice_parse_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("isInput");
        QTest::addColumn<bool>("isDefaultOutput");
        QTest::newRow("id as text")
            << QJsonObject{{"id", "3"}, {"isInput", true}} << "3" << true << false;
        QTest::newRow("id as number")
            << QJsonObject{{"id", 3}, {"isDefaultOutput", true}} << "3" << false << true;
        QTest::newRow("id not a number") << QJsonObject{{"id", "x3"}} << "-1" << false << false;
        QTest::newRow("no id keeps it") << QJsonObject{{"name", "Mic"}} << "7" << false << false;
    }
    // Every row must emit dataChanged exactly once and leave isOutput false, whatever flags the
    // JSON carries.
    void audioDevice_parse()
    {
        QFETCH(QJsonObject, json);
        audioDevice device;
        device.setId(u"7"_qs);
        QSignalSpy changed(&device, &audioDevice::dataChanged);
        QVERIFY(device.parseFromJSON(json));
        QCOMPARE(changed.count(), 1);
        QTEST(device.id(), "id");
        QTEST(device.isInput(), "isInput");
        QTEST(device.isDefaultOutput(), "isDefaultOutput");
        QCOMPARE(device.isOutput(), false);
    }

    // With two devices named "Headset", the lookup returns the first (id "0"). It is
    // case-sensitive, and a null list gives a null result.
    void audioDevice_findAndQtDevices()
    {
        useSipOutputs({u"Headset"_qs, u"Speakers"_qs, u"Headset"_qs});
        const auto found = audioDevice::findByDeviceName(&m_outputs, u"Headset"_qs);
        QVERIFY(found);
        QCOMPARE(found->id(), u"0"_qs);
        QVERIFY(!audioDevice::findByDeviceName(&m_outputs, u"headset"_qs));
        QVERIFY(!audioDevice::findByDeviceName(nullptr, u"Headset"_qs));

        audioDevice fromQt;
        // The default Qt output must be marked default and output only; HeadsetB, parsed the same
        // way, must not be marked default.
        fromQt.parseFromAudioDeviceInfo(QMediaDevices::defaultAudioOutput(), true);
        QCOMPARE(fromQt.name(), u"SpeakerA"_qs);
        QCOMPARE(fromQt.id(), QString::fromUtf8(QMediaDevices::defaultAudioOutput().id()));
        QVERIFY(fromQt.isOutput() && fromQt.isDefaultOutput());
        QVERIFY(!fromQt.isInput() && !fromQt.isDefaultInput());
        audioDevice other;
        other.parseFromAudioDeviceInfo(qtOutput(u"HeadsetB"_qs), true);
        QVERIFY(!other.isDefaultOutput());
    }

    // A tone without a device plays on the Qt output whose description begins with the name
    // of the softphone output the user chose.
    void tone_choosesOutput_data()
    {
        QTest::addColumn<QStringList>("sipOutputs");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected"); // empty: nothing plays
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("recordData");
        // "Head" is a prefix of "HeadsetB", so HeadsetB plays even though "Speak" comes first in
        // the list.
        QTest::newRow("saved name begins a description")
            << QStringList{u"Speak"_qs, u"Head"_qs} << "Head"
            << "HeadsetB"
            << "appropriate output device name found"
            << "";
        // "Gone" is not in the softphone list, so its first device, "HeadsetB", is used.
        QTest::newRow("saved name unknown: first softphone device")
            << QStringList{u"HeadsetB"_qs, u"SpeakerA"_qs} << "Gone"
            << "HeadsetB"
            << "appropriate output device name found"
            << "";
        // "Earpiece" begins no Qt description, so the system default plays and its description is
        // logged as the data.
        QTest::newRow("no description matches: system default")
            << QStringList{u"Earpiece"_qs} << "Earpiece"
            << "SpeakerA"
            << "output device name not found, choosing default one"
            << "SpeakerA";
        // The prefix match is case-sensitive: "headsetB" does not match "HeadsetB".
        QTest::newRow("letter case differs: system default")
            << QStringList{u"headsetB"_qs} << "headsetB"
            << "SpeakerA"
            << "output device name not found, choosing default one"
            << "SpeakerA";
        // An empty softphone list leaves the tone without a device, and nothing plays.
        QTest::newRow("no softphone device: silence") << QStringList{} << "HeadsetB"
                                                      << ""
                                                      << "could not find any selected output device"
                                                      << "";
    }
    void tone_choosesOutput()
    {
        QFETCH(QStringList, sipOutputs);
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        QFETCH(QString, record);
        QFETCH(QString, recordData);
        useSipOutputs(sipOutputs);
        saveOutputName(saved);
        // The count is taken before playing because the logger keeps records from earlier rows.
        const int before = records(record, recordData);

        tone sound;
        sound.setLoopCount(1);
        sound.play(QUrl::fromLocalFile(m_toneFile).toString());
        QCOMPARE(records(record, recordData), before + 1);
        if (expected.isEmpty()) {
            QVERIFY(sound.device().isNull());
            // Lets any queued start run before checking that nothing is playing.
            QCoreApplication::processEvents();
            QVERIFY(!sound.isPlaying());
        } else {
            QCOMPARE(sound.device().description(), expected);
            // Playback starts asynchronously, so the check polls.
            QTRY_VERIFY(sound.isPlaying());
        }
        sound.stop();
    }

    // What the tone plays is heard on the chosen output only; a given device wins.
    void tone_soundOnChosenOutput()
    {
        // "Head" resolves to HeadsetB. spkB is recorded into headset.wav and spkA into
        // speaker.wav.
        useSipOutputs({u"Head"_qs});
        saveOutputName(u"Head"_qs);
        QProcess onHeadset, onSpeaker;
        const QString headsetWav = path(u"headset.wav"_qs);
        const QString speakerWav = path(u"speaker.wav"_qs);
        m_pulse.record(onHeadset, u"spkB"_qs, headsetWav);
        m_pulse.record(onSpeaker, u"spkA"_qs, speakerWav);

        tone sound;
        QSignalSpy playing(&sound, &tone::playingChanged);
        sound.play(QUrl::fromLocalFile(m_toneFile).toString());
        QTRY_VERIFY(playing.count() >= 1);
        // The 0.6 s tone should end well within the 5 s timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 5000);
        // The sink's monitor runs a little behind.
        QTRY_VERIFY(testSound::duration(headsetWav) > 1.2);
        onHeadset.terminate();
        onSpeaker.terminate();
        QVERIFY(onHeadset.waitForFinished() && onSpeaker.waitForFinished());
        // The share of 1000 Hz over the whole recording must exceed 0.1 on the headset and stay
        // under 0.02 on the speaker, so the tone reached only the chosen sink.
        QVERIFY(testSound::toneShare(headsetWav, 1000, 0, testSound::duration(headsetWav)) > 0.1);
        QVERIFY(testSound::toneShare(speakerWav, 1000, 0, testSound::duration(speakerWav)) < 0.02);

        // A device given to play overrides the saved "Head" choice.
        sound.play(QString(), qtOutput(u"SpeakerA"_qs));
        QCOMPARE(sound.device().description(), u"SpeakerA"_qs);
        sound.stop();
    }

    void callTone_deviceById()
    {
        useSipOutputs({u"SpeakerA"_qs});
        saveOutputName(u"SpeakerA"_qs);
        callSoundTone ring;
        // The ring's device comes from HeadsetB's Qt id rather than the saved SpeakerA name. play
        // must report playing at once, and stop must clear it at once.
        ring.setLoopCount(-2);
        ring.play(QUrl::fromLocalFile(m_toneFile).toString(),
                  QString::fromUtf8(qtOutput(u"HeadsetB"_qs).id()));
        QVERIFY(ring.isPlaying());
        ring.stop();
        QVERIFY(!ring.isPlaying());
    }

    void player_playsToTheEnd()
    {
        useSipOutputs({u"Head"_qs});
        saveOutputName(u"Head"_qs);
        player item;
        QCOMPARE(item.state(), player::Stopped);
        QSignalSpy states(&item, &player::stateChanged);
        QSignalSpy names(&item, &player::fileNameChanged);
        QProcess onHeadset;
        const QString headsetWav = path(u"player.wav"_qs);
        m_pulse.record(onHeadset, u"spkB"_qs, headsetWav);

        // Playing logs a search for the saved name, with the name as its data.
        const int searched = records(u"searching for output device name"_qs, u"Head"_qs);
        item.play(m_longFile);
        QCOMPARE(records(u"searching for output device name"_qs, u"Head"_qs), searched + 1);
        QCOMPARE(names.count(), 1);
        QCOMPARE(item.fileName(), m_longFile);
        QTRY_COMPARE(item.state(), player::Playing);
        // The duration is a whole number, so the 1.4 s file reports 1.
        QTRY_COMPARE(item.duration(), 1);
        QTRY_VERIFY(item.progress() > 0);
        // While the player is hidden its duration reads 0; showing it again restores the value.
        item.setVisible(false);
        QCOMPARE(item.duration(), 0);
        item.setVisible(true);
        // Reaching the end sets Stopped and resets progress to 0.
        QTRY_COMPARE_WITH_TIMEOUT(item.state(), player::Stopped, 5000);
        QCOMPARE(item.progress(), 0.0);
        // Over 1.8 s of recording covers the 1.4 s file plus the monitor's lag.
        QTRY_VERIFY(testSound::duration(headsetWav) > 1.8);
        onHeadset.terminate();
        QVERIFY(onHeadset.waitForFinished());
        QVERIFY(testSound::toneShare(headsetWav, 1000, 0, testSound::duration(headsetWav)) > 0.1);

        // After the end there is nothing to resume; play starts the file again.
        states.clear();
        // Resume after the end stays Stopped. play() without a file restarts the same one, and
        // fileNameChanged is not emitted again, so the count stays 1.
        item.resume();
        QCoreApplication::processEvents();
        QCOMPARE(item.state(), player::Stopped);
        item.play();
        QTRY_COMPARE(item.state(), player::Playing);
        QCOMPARE(names.count(), 1);
        item.pause();
        QTRY_COMPARE(item.state(), player::Paused);
        item.stop();
        QTRY_COMPARE(item.state(), player::Stopped);
    }

    void player_withoutSoftphoneDevice()
    {
        // With no softphone devices, play logs the failure, takes no file name and stays stopped.
        // seek is then ignored.
        useSipOutputs({});
        player item;
        const int before = records(u"could not find any selected output device"_qs);
        item.play(m_toneFile);
        QCOMPARE(records(u"could not find any selected output device"_qs), before + 1);
        QVERIFY(item.fileName().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(item.state(), player::Stopped);
        // Seeking needs a file name.
        item.seek(100);
        QCOMPARE(item.progress(), 0.0);
    }
};

QTEST_MAIN(tst_sounditems)
#include "tst_sounditems.moc"
