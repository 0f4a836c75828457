#include "logprobe.h"
#include "pulseserver.h"
#include "recorder.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;

namespace {

// How often the recorder logged this about the file.
int records(const QString &description, const QString &file)
{
    return int(test::loggedData(description).count(file));
}

// A capture that has not finished its file five seconds after its stop is left behind, and the
// recorder shows the end then.
constexpr int stopWait = 8000;

// The recorder's warning when it starts a recording again on a fresh capture.
const QString again = QStringLiteral("no sound from the microphone, recording again");

// Whether the last length a recorder reported (durationChanged) is at least `least` ms.
bool recordedAtLeast(const QSignalSpy &durations, qint64 least)
{
    return !durations.isEmpty() && durations.last().at(0).toLongLong() >= least;
}

} // namespace

// The recorder on a private PulseAudio server whose microphone streams a steady tone. Its cases
// wait for real-time sound from the microphone, which a machine busy with other tests starves:
// they run on their own.
class tst_recorder : public QObject
{
    Q_OBJECT

    pulseServer m_pulse;
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        const QString failure = m_pulse.start(pulseServer::microphone::steadyStream);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The recorder writes the format its file is named for: what the company's recording
    // screens upload must be a real WAV file.
    void recorder_recordsTheNamedFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wave");
        QTest::newRow("mp3") << "record.mp3" << false;
        QTest::newRow("wav") << "record.wav" << true;
    }
    void recorder_recordsTheNamedFormat()
    {
        QFETCH(QString, name);
        QFETCH(bool, wave);
        recorder item;
        QCOMPARE(item.state(), recorder::Stopped);
        QCOMPARE(item.duration(), 0);
        QSignalSpy durations(&item, &recorder::durationChanged);
        const QString file = path(name);
        QFile::remove(file);
        item.start(file);
        QCOMPARE(item.fileName(), file);
        QTRY_COMPARE(item.state(), recorder::Recording);
        // The recorder reports its length now and then; a capture without sound is renewed.
        QTRY_VERIFY_WITH_TIMEOUT(recordedAtLeast(durations, 500), 30000);
        item.stop();
        QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
        QFile recorded(file);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QByteArray head = recorded.read(4096);
        QVERIFY2(head.size() > 1000, qPrintable(QString::number(head.size())));
        if (wave) {
            QVERIFY(head.startsWith("RIFF"));
            QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
        } else {
            // An ID3 tag or straight MPEG audio frames.
            const bool frames =
                head.size() > 1 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
            QVERIFY(head.startsWith("ID3") || frames);
        }
    }

    // Hiding the recording screen ends the recording and shows no length.
    void recorder_hidingStops()
    {
        recorder item;
        QSignalSpy durations(&item, &recorder::durationChanged);
        item.start(path(u"hidden.mp3"_qs));
        QTRY_COMPARE(item.state(), recorder::Recording);
        item.setVisible(false);
        QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
        QVERIFY(!durations.isEmpty());
        QCOMPARE(durations.last().at(0).toLongLong(), 0);
        QCOMPARE(item.duration(), 0);
    }

    // A microphone that sends no sound: the recording is started again on a fresh capture, up to
    // twice; with no sound then either it stops and tells the user, and sound that is back by then
    // is recorded as usual. The item shows it recording all the while.
    void recorder_withoutSound_data()
    {
        QTest::addColumn<bool>("soundReturns");
        QTest::newRow("never") << false;
        QTest::newRow("back for the second try") << true;
    }
    void recorder_withoutSound()
    {
        QFETCH(bool, soundReturns);
        const int wait = 1500;
        const QString none = u"no sound from the microphone"_qs;
        const QString file = path(u"silent.wav"_qs);
        const int retries = records(again, file);
        const int failures = records(none, file);
        QVERIFY(m_pulse.suspendMicrophone(true));
        const auto resume = qScopeGuard([this] { m_pulse.suspendMicrophone(false); });
        recorder item;
        item.setSoundWait(wait);
        QSignalSpy failed(&item, &recorder::failed);
        QSignalSpy states(&item, &recorder::recorderStateChanged);
        QSignalSpy durations(&item, &recorder::durationChanged);
        QFile::remove(file);
        item.start(file);
        QTRY_COMPARE(item.state(), recorder::Recording);
        QTRY_COMPARE_WITH_TIMEOUT(records(again, file), retries + 1, wait + 5000);
        QCOMPARE(item.state(), recorder::Recording);
        if (soundReturns) {
            // The test microphone's first sound takes about 4 s to reach a file, and longer on a
            // busy machine: the retry gets the time for it, and so does the second retry when the
            // first one's capture stalls.
            constexpr int firstSound = 20000;
            item.setSoundWait(firstSound);
            QVERIFY(m_pulse.suspendMicrophone(false));
            QTRY_VERIFY_WITH_TIMEOUT(recordedAtLeast(durations, 500), 2 * firstSound + 5000);
            QVERIFY(records(again, file) <= retries + 2);
            QCOMPARE(item.state(), recorder::Recording);
            item.stop();
            QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
            QCOMPARE(failed.count(), 0);
            QCOMPARE(records(none, file), failures);
            // The microphone's tone, from the retry's capture.
            QVERIFY2(testSound::duration(file) >= 0.4,
                     qPrintable(QString::number(testSound::duration(file))));
            QVERIFY(testSound::toneShare(file, pulseServer::microphoneFrequency, 0.1, 0.4) > 0.5);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
            QCOMPARE(failed.at(0).at(0).toString(),
                     u"No sound arrives from the microphone. Check the input device and try "
                     "again."_qs);
            QCOMPARE(records(none, file), failures + 1);
            // Given up after two retries.
            QCOMPARE(records(again, file), retries + 2);
            QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
        }
        // Only the end of the recording showed: the replaced capture's end did not.
        const auto stops = std::count_if(states.cbegin(), states.cend(), [](const auto &state) {
            return state.at(0).template value<QMediaRecorder::RecorderState>() ==
                   QMediaRecorder::StoppedState;
        });
        QCOMPARE(stops, 1);
    }

    // A microphone that falls silent in the middle of a recording is waited for as one that never
    // sent sound: the recording starts again on a fresh capture, which records the sound once it
    // is back.
    void recorder_soundStopsMidway()
    {
        const int wait = 1500;
        const QString file = path(u"midway.wav"_qs);
        recorder item;
        item.setSoundWait(20000);
        QSignalSpy failed(&item, &recorder::failed);
        QSignalSpy durations(&item, &recorder::durationChanged);
        QFile::remove(file);
        item.start(file);
        QTRY_VERIFY_WITH_TIMEOUT(recordedAtLeast(durations, 300), 45000);

        const int retries = records(again, file);
        item.setSoundWait(wait);
        QVERIFY(m_pulse.suspendMicrophone(true));
        const auto resume = qScopeGuard([this] { m_pulse.suspendMicrophone(false); });
        QTRY_COMPARE_WITH_TIMEOUT(records(again, file), retries + 1, wait + 5000);
        QCOMPARE(item.state(), recorder::Recording);
        item.setSoundWait(20000);
        QVERIFY(m_pulse.suspendMicrophone(false));
        durations.clear();
        QTRY_VERIFY_WITH_TIMEOUT(recordedAtLeast(durations, 500), 45000);
        item.stop();
        QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
        QCOMPARE(failed.count(), 0);
        QVERIFY(testSound::toneShare(file, pulseServer::microphoneFrequency, 0.1, 0.4) > 0.5);
    }

    // Each silence between stretches of sound gets the renewals: a capture that stalled at its
    // start and a microphone that falls silent twice later do not end the recording.
    void recorder_renewalsForEachSilence()
    {
        const int wait = 1500;
        const QString file = path(u"silences.wav"_qs);
        recorder item;
        item.setSoundWait(20000);
        QSignalSpy failed(&item, &recorder::failed);
        QSignalSpy durations(&item, &recorder::durationChanged);
        QFile::remove(file);
        const auto resume = qScopeGuard([this] { m_pulse.suspendMicrophone(false); });
        const int retries = records(again, file);
        for (int silence = 1; silence <= 3; ++silence) {
            item.setSoundWait(wait);
            QVERIFY(m_pulse.suspendMicrophone(true));
            if (silence == 1)
                item.start(file);
            QTRY_COMPARE_WITH_TIMEOUT(records(again, file), retries + silence, wait + 5000);
            item.setSoundWait(20000);
            QVERIFY(m_pulse.suspendMicrophone(false));
            durations.clear();
            QTRY_VERIFY_WITH_TIMEOUT(recordedAtLeast(durations, 300), 45000);
        }
        QCOMPARE(failed.count(), 0);
        QCOMPARE(item.state(), recorder::Recording);
        item.stop();
        QTRY_COMPARE_WITH_TIMEOUT(item.state(), recorder::Stopped, stopWait);
    }
};

QTEST_MAIN(tst_recorder)
#include "tst_recorder.moc"
