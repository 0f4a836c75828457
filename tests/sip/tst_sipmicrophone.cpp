#include "levelmeter.h"
#include "pulseserver.h"
#include "sip.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
constexpr int sipTimeoutMs = 10000;
}

// The microphone level meter of the audio preferences, through the softphone front, on the
// sine microphone of a private sound server.
class tst_sipmicrophone : public QObject
{
    Q_OBJECT

    pulseServer sound;
    // The meter records into the user's private runtime folder: one of this test's own.
    QTemporaryDir runtime;
    std::unique_ptr<zov::sip> front;

    static bool microphoneVolume(const QString &volume)
    {
        return QProcess::execute(u"pactl"_qs, {u"set-source-volume"_qs, u"micA"_qs, volume}) == 0;
    }
    // Every request queued before this one has run in the SIP thread once it returns.
    bool roundTrip()
    {
        QSignalSpy listed(front.get(), &zov::sip::audioDevicesListRefreshed);
        front->refreshAudioDevices();
        return listed.wait(sipTimeoutMs);
    }

private slots:
    void meter_data()
    {
        QTest::addColumn<QList<float>>("frames");
        QTest::addColumn<QList<float>>("reported");
        QTest::newRow("silence reports nothing") << QList<float>{0, 0, 0} << QList<float>{};
        QTest::newRow("first sound is the loudest") << QList<float>{0, 300} << QList<float>{1.0f};
        QTest::newRow("an unchanged frame reports nothing")
            << QList<float>{400, 400, 100, 100} << QList<float>{1.0f, 0.25f};
        QTest::newRow("the loudest does not decay")
            << QList<float>{200, 800, 400, 200} << QList<float>{1.0f, 1.0f, 0.5f, 0.25f};
    }
    void meter()
    {
        QFETCH(QList<float>, frames);
        levelMeter meter;
        QList<float> reported;
        for (const float average : frames)
            if (const auto ratio = meter.frame(average))
                reported << *ratio;
        QTEST(reported, "reported");
    }

    void initTestCase()
    {
        QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString failure = sound.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        front = std::make_unique<zov::sip>();
        QSignalSpy initialized(front.get(), &zov::sip::initialized);
        front->init("Brasmoor", "2.2.2", "test", "test");
        QVERIFY(initialized.wait(sipTimeoutMs));
    }

    void cleanupTestCase()
    {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        front.reset();
    }

    // The sine microphone's level arrives relative to the loudest heard since the start: a
    // steady tone once as 1, the same tone made quieter as a fraction; a new start forgets the
    // loudest. Starting twice runs one meter, and nothing arrives after the stop.
    void levelsOfTheMicrophone()
    {
        QSignalSpy levels(front.get(), &zov::sip::voiceStrengthLevelChanged);
        QSignalSpy errors(front.get(), &zov::sip::error);
        front->setMicrophoneTesterEnabled(true);
        front->setMicrophoneTesterEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!levels.isEmpty(), sipTimeoutMs);
        QCOMPARE(levels.first().at(0).toFloat(), 1.0f);

        QVERIFY(microphoneVolume(u"40%"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(levels.last().at(0).toFloat() < 0.9f, sipTimeoutMs);
        const float quieter = levels.last().at(0).toFloat();
        QVERIFY2(quieter > 0, qPrintable(QString::number(quieter)));

        front->setMicrophoneTesterEnabled(false);
        QVERIFY(roundTrip());
        levels.clear();
        front->setMicrophoneTesterEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!levels.isEmpty(), sipTimeoutMs);
        QCOMPARE(levels.first().at(0).toFloat(), 1.0f);
        QVERIFY(microphoneVolume(u"100%"_qs));

        front->setMicrophoneTesterEnabled(false);
        front->setMicrophoneTesterEnabled(false);
        QVERIFY(roundTrip());
        levels.clear();
        QVERIFY(roundTrip());
        QCOMPARE(levels.count(), 0);
        QCOMPARE(errors.count(), 0);
    }

    // A capture device that cannot be opened is reported, and the next start tries again.
    void deviceThatCannotOpen()
    {
        QSignalSpy levels(front.get(), &zov::sip::voiceStrengthLevelChanged);
        QSignalSpy errors(front.get(), &zov::sip::error);
        front->setDefaultMicrophone(999);
        front->setMicrophoneTesterEnabled(true);
        QVERIFY(errors.wait(sipTimeoutMs));
        QCOMPARE(errors.first().at(0).value<SipError>(), SipError::Microphone);
        QVERIFY(!errors.first().at(3).toString().isEmpty());

        front->setDefaultMicrophone(-1);
        front->setMicrophoneTesterEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!levels.isEmpty(), sipTimeoutMs);
        front->setMicrophoneTesterEnabled(false);
        QVERIFY(roundTrip());
        QCOMPARE(errors.count(), 1);
    }
};

QTEST_MAIN(tst_sipmicrophone)
#include "tst_sipmicrophone.moc"
