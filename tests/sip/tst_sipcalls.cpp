#include "librarypeer.h"
#include "peerprocess.h"
#include "pulseserver.h"
#include "pulsestreamrelease.h"
#include "registrar.h"
#include "sip.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr int sipTimeoutMs = 10000;
// Sound needs real time to pass: how long a stretch of it the checks listen to.
constexpr int listenMs = 1500;

// The frequencies that tell the parties' sounds apart.
constexpr double peerTone = 440;
constexpr double disconnectTone = 1000;
constexpr double ringingTone = 1300;
constexpr double busyTone = 1600;

// Whether the tone comes out within the call timeout: it fills the last 0.4 s of the speaker's
// growing recording. On a loaded machine a tone starts late, and a fixed wait misses it.
bool toneHeard(const QString &recording, double frequency)
{
    return QTest::qWaitFor(
        [&] {
            const double end = testSound::duration(recording);
            return end > 0.4 && testSound::toneShare(recording, frequency, end - 0.4, end) > 0.5;
        },
        sipTimeoutMs);
}

using state = linphone::Call::State;

} // namespace

// The softphone front as the application runs it, ended through the application's aboutToQuit.
class softphone
{
public:
    softphone()
        : front(std::make_unique<zov::sip>())
    {}
    ~softphone() { shutdown(); }

    bool started()
    {
        QSignalSpy initialized(front.get(), &zov::sip::initialized);
        front->init("Brasmoor", "2.2.2", "test", "test");
        return initialized.wait(sipTimeoutMs);
    }
    void shutdown()
    {
        if (!front)
            return;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        front.reset();
    }
    zov::sip *operator->() const { return front.get(); }
    zov::sip *get() const { return front.get(); }

private:
    std::unique_ptr<zov::sip> front;
};

class tst_sipcalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void audioPassesBothWays();
    void outgoingEnds_data();
    void outgoingEnds();
    void incomingCall();
    void answerRefusedForOutgoing();
    void numberIsSanitised();
    void failedCallsDoNotBlock();
    void givenUpWhileRinging();
    void hashInANumberGoesOutEscaped();
    void deviceList();
    void muteThroughFront();
    void holdResumeAndFarEnd();
    void blindTransfer();

private:
    // The phone, registered as 1000, and a peer registered as `user` answering as told.
    bool setUp(const QString &user, bool autoAnswer, int declineStatus = 0);
    QString file(const QString &name) const { return files.filePath(name); }
    // Records what the default output (SpeakerA) plays while `what` runs, then returns the file.
    QString recordSpeaker(const QString &name, const std::function<void()> &what);

    registrar server;
    pulseServer sound;
    QTemporaryDir files;
    std::unique_ptr<softphone> phone;
    std::unique_ptr<libraryPeer> peer;
};

void tst_sipcalls::initTestCase()
{
    files.setAutoRemove(qEnvironmentVariableIsEmpty("ZOV_KEEP_TEST_FILES"));
    const QString soundFailure = sound.start();
    QVERIFY2(soundFailure.isEmpty(), qPrintable(soundFailure));
    const QString failure = server.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    testSound::writeTone(file("peer.wav"), peerTone, 30);
    testSound::writeTone(file("disconnect.wav"), disconnectTone, 1);
    testSound::writeTone(file("ringing.wav"), ringingTone, 1);
    testSound::writeTone(file("busy.wav"), busyTone, 1);
}

void tst_sipcalls::init()
{
    qputenv("SSL_CERT_FILE", server.caFile().toLocal8Bit());
}

void tst_sipcalls::cleanup()
{
    phone.reset();
    peer.reset();
}

bool tst_sipcalls::setUp(const QString &user, bool autoAnswer, int declineStatus)
{
    // One phone and one peer at a time: the previous test's go before the next start.
    peer.reset();
    phone.reset();
    phone = std::make_unique<softphone>();
    if (!phone->started())
        return false;
    (*phone)->setDisconnectToneFile(file("disconnect.wav"));
    (*phone)->setRingingToneFile(file("ringing.wav"));
    (*phone)->setBusyToneFile(file("busy.wav"));
    (*phone)->createAccount(QStringLiteral("localhost"), QStringLiteral("1000"),
                            registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                            server.port());
    peer = std::make_unique<libraryPeer>(QStringLiteral("\"Peer\" <sip:%1@127.0.0.1>").arg(user));
    peer->registerAt(server.port(), user, registrar::password);
    peer->setAnswerMode(autoAnswer, declineStatus);
    peer->setFiles(file("peer.wav"), file(user + QStringLiteral("-heard.wav")));
    const bool ready = QTest::qWaitFor(
        [&] {
            return server.contacts(QStringLiteral("1000")).size() == 1 &&
                   server.contacts(user).size() == 1 && peer->isRegistered();
        },
        sipTimeoutMs);
    if (!ready)
        qWarning() << "not registered: phone" << server.contacts(QStringLiteral("1000")).size()
                   << "peer at registrar" << server.contacts(user).size() << "peer says"
                   << peer->isRegistered();
    return ready;
}

QString tst_sipcalls::recordSpeaker(const QString &name, const std::function<void()> &what)
{
    QProcess recorder;
    sound.record(recorder, QStringLiteral("spkA"), file(name));
    // The recorder takes a moment to connect.
    if (!QTest::qWaitFor([&] { return testSound::duration(file(name)) > 0.1; }, sipTimeoutMs))
        qWarning("the recording of the speaker does not start");
    what();
    stopPeer(recorder);
    return file(name);
}

void tst_sipcalls::audioPassesBothWays()
{
    QVERIFY(setUp(QStringLiteral("2001"), true));
    QSignalSpy initialized((*phone).get(), &zov::sip::callInitialized);
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    QSignalSpy muted((*phone).get(), &zov::sip::microphoneMuted);
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);

    (*phone)->makeCall(QStringLiteral("2001"));
    QVERIFY(initialized.wait(sipTimeoutMs));
    QCOMPARE(initialized.first(), QVariantList({100, 0, "2001"}));
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, sipTimeoutMs);
    QCOMPARE(answered.first(), QVariantList({100, true}));
    // The service learns the call by the id that the program knows it by.
    QCOMPARE(peer->incoming().customHeader(QStringLiteral("X-PJSIP-CallId")),
             QStringLiteral("100"));
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::StreamsRunning, sipTimeoutMs);

    // The peer's tone comes out of the default output.
    const QString speaker = recordSpeaker("speaker.wav", [] { QTest::qWait(listenMs); });
    const double peerShare =
        testSound::toneShare(speaker, peerTone, 0.5, testSound::duration(speaker));
    QVERIFY2(peerShare > 0.5, qPrintable(QString::number(peerShare)));
    (*phone)->muteMicrophone(100);
    QVERIFY(muted.wait(sipTimeoutMs));

    // Digits go as telephone events.
    (*phone)->dtmf(100, QStringLiteral("12#*9"));
    QTRY_COMPARE_WITH_TIMEOUT(peer->digits(), QStringLiteral("12#*9"), sipTimeoutMs);

    // Hung up: the call ends as connected, and the disconnect tone plays.
    bool disconnectHeard = false;
    recordSpeaker("ending.wav", [&] {
        (*phone)->hangup(100);
        hungUp.wait(sipTimeoutMs);
        disconnectHeard = toneHeard(file("ending.wav"), disconnectTone);
    });
    QCOMPARE(hungUp.size(), 1);
    QCOMPARE(hungUp.first(), QVariantList({100, true, false}));
    QVERIFY(disconnectHeard);
}

void tst_sipcalls::outgoingEnds_data()
{
    QTest::addColumn<int>("declineStatus");
    QTest::addColumn<bool>("busy");
    // The library's words for the status, whatever the far end said.
    QTest::addColumn<QString>("phrase");

    QTest::newRow("busy") << 486 << true << "Busy here";
    QTest::newRow("declined") << 603 << false << "Decline";
    QTest::newRow("forbidden") << 403 << false << "Forbidden";
}

// A call that never connects ends as rejected, after its refusal with the far end's status and
// words; busy gives the busy tone, other refusals none.
void tst_sipcalls::outgoingEnds()
{
    QFETCH(int, declineStatus);
    QFETCH(bool, busy);
    QFETCH(QString, phrase);

    QVERIFY(setUp(QStringLiteral("2002"), false, declineStatus));
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    QSignalSpy refused((*phone).get(), &zov::sip::callRefused);
    // The refusal comes first, while the program still lists the call.
    QStringList order;
    QObject context;
    connect((*phone).get(), &zov::sip::callRefused, &context, [&] { order << "refused"; });
    connect((*phone).get(), &zov::sip::callHangup, &context, [&] { order << "hangup"; });
    bool busyHeard = false;
    const QString speaker = recordSpeaker("refused.wav", [&] {
        (*phone)->makeCall(QStringLiteral("2002"));
        hungUp.wait(sipTimeoutMs);
        if (busy)
            busyHeard = toneHeard(file("refused.wav"), busyTone);
        else
            QTest::qWait(700);
    });
    QCOMPARE(hungUp.size(), 1);
    QCOMPARE(hungUp.first(), QVariantList({100, true, true}));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first(), QVariantList({100, declineStatus, phrase}));
    QCOMPARE(order, QStringList({"refused", "hangup"}));
    if (busy) {
        QVERIFY(busyHeard);
    } else {
        const double share =
            testSound::toneShare(speaker, busyTone, 0, testSound::duration(speaker));
        QVERIFY2(share < 0.05, qPrintable(QString::number(share)));
    }
}

void tst_sipcalls::incomingCall()
{
    QVERIFY(setUp(QStringLiteral("2003"), false));
    QSignalSpy incoming((*phone).get(), &zov::sip::callIncoming);
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    const auto call = peer->call(QStringLiteral("sip:1000@localhost:%1").arg(server.port()),
                                 {{QStringLiteral("X-GUID"), QStringLiteral("g-1")}});
    QVERIFY(incoming.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(call.state(), state::OutgoingRinging, sipTimeoutMs);

    (*phone)->answer(100);
    QVERIFY(answered.wait(sipTimeoutMs));
    QCOMPARE(answered.first(), QVariantList({100, false}));
    QTRY_COMPARE_WITH_TIMEOUT(call.state(), state::StreamsRunning, sipTimeoutMs);
    (*phone)->hangup(100);
    QVERIFY(hungUp.wait(sipTimeoutMs));
    QCOMPARE(hungUp.first(), QVariantList({100, false, false}));
}

void tst_sipcalls::answerRefusedForOutgoing()
{
    QVERIFY(setUp(QStringLiteral("2004"), false));
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    const QString speaker = recordSpeaker("ringback.wav", [&] {
        (*phone)->makeCall(QStringLiteral("2004"));
        QTRY_VERIFY_WITH_TIMEOUT(peer->incoming().isValid(), sipTimeoutMs);
        QTest::ignoreMessage(QtDebugMsg, "answer error: its not incoming call");
        (*phone)->answer(100);
        QTest::qWait(listenMs);
    });
    // Ringing back on the call's output while the peer rings; our answer changed nothing.
    const double share =
        testSound::toneShare(speaker, ringingTone, 0.3, testSound::duration(speaker));
    QVERIFY2(share > 0.3, qPrintable(QString::number(share) + " over " +
                                     QString::number(testSound::duration(speaker))));
    QCOMPARE(peer->incoming().state(), state::IncomingReceived);
    QVERIFY(answered.isEmpty());
}

void tst_sipcalls::numberIsSanitised()
{
    QVERIFY(setUp(QStringLiteral("2005"), false));
    QSignalSpy initialized((*phone).get(), &zov::sip::callInitialized);
    (*phone)->makeCall(QStringLiteral("20 05@evil.example;transport=tcp?X-Evil=yes"));
    QTRY_VERIFY_WITH_TIMEOUT(peer->incoming().isValid(), sipTimeoutMs);
    QCOMPARE(peer->incoming().customHeader(QStringLiteral("X-Evil")), QString());
    QCOMPARE(peer->incoming().toUsername(), QStringLiteral("2005"));
    // The program hears of the number it asked for (the worker's signal is queued, and the peer
    // can see the INVITE before it arrives).
    QTRY_COMPARE_WITH_TIMEOUT(initialized.size(), 1, sipTimeoutMs);
    QCOMPARE(initialized.first().at(2).toString(),
             QStringLiteral("20 05@evil.example;transport=tcp?X-Evil=yes"));
}

// Calls that fail leave the table: four of them do not block the fifth.
void tst_sipcalls::failedCallsDoNotBlock()
{
    QVERIFY(setUp(QStringLiteral("2006"), true));
    QSignalSpy initialized((*phone).get(), &zov::sip::callInitialized);
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    QSignalSpy errors((*phone).get(), &zov::sip::error);
    QSignalSpy refused((*phone).get(), &zov::sip::callRefused);
    for (int i = 0; i < 4; ++i) {
        (*phone)->makeCall(QStringLiteral("3999")); // nobody: 404
        QTRY_COMPARE_WITH_TIMEOUT(hungUp.size(), i + 1, sipTimeoutMs);
        QCOMPARE(hungUp.last().at(2).toBool(), true);
        QCOMPARE(refused.size(), i + 1);
        QCOMPARE(refused.last(),
                 QVariantList({hungUp.last().at(0), 404, QStringLiteral("Not Found")}));
    }
    (*phone)->makeCall(QStringLiteral("no digits"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, sipTimeoutMs);
    QCOMPARE(errors.first().at(0).value<SipError>(), SipError::MakeCall);
    QCOMPARE(errors.first().at(4).toString(), QStringLiteral("no digits"));
    (*phone)->makeCall(QStringLiteral("2006"));
    QTRY_COMPARE_WITH_TIMEOUT(initialized.size(), 5, sipTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(peer->incoming().isValid(), sipTimeoutMs);
}

// A call given up here while it rings is no refusal: the far end's answer to our cancel is not
// told as one.
void tst_sipcalls::givenUpWhileRinging()
{
    QVERIFY(setUp(QStringLiteral("2009"), false));
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    QSignalSpy refused((*phone).get(), &zov::sip::callRefused);
    (*phone)->makeCall(QStringLiteral("2009"));
    QTRY_VERIFY_WITH_TIMEOUT(peer->incoming().isValid(), sipTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::IncomingReceived, sipTimeoutMs);
    (*phone)->hangup(100);
    QTRY_COMPARE_WITH_TIMEOUT(hungUp.size(), 1, sipTimeoutMs);
    QCOMPARE(hungUp.first(), QVariantList({100, true, true}));
    QCOMPARE(refused.size(), 0);
}

// The front dials a number as it is handed over (a headset's own call comes with its '#'); a
// '#' would start the SIP URI's fragment, so it goes out escaped: the INVITE reaches the
// registrar for the whole number (no such user: refused) instead of failing in the program. The
// program's own call path keeps no '#' (the calls manager's test of the peers).
void tst_sipcalls::hashInANumberGoesOutEscaped()
{
    QVERIFY(setUp(QStringLiteral("2008"), false));
    QSignalSpy initialized((*phone).get(), &zov::sip::callInitialized);
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    QSignalSpy errors((*phone).get(), &zov::sip::error);
    const qsizetype trafficBefore = server.traffic().size();
    (*phone)->makeCall(QStringLiteral("*21*0701234567#"));
    QTRY_COMPARE_WITH_TIMEOUT(hungUp.size(), 1, sipTimeoutMs);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(initialized.size(), 1);
    QCOMPARE(initialized.first().at(2).toString(), QStringLiteral("*21*0701234567#"));
    const QString traffic = server.traffic().mid(trafficBefore);
    QVERIFY2(traffic.contains(u"INVITE sip:*21*0701234567%23@"), qPrintable(traffic));
}

void tst_sipcalls::deviceList()
{
    phone = std::make_unique<softphone>();
    QSignalSpy devices((*phone).get(), &zov::sip::audioDevicesListRefreshed);
    QVERIFY(phone->started());
    QCOMPARE(devices.size(), 1);
    QStringList outputs;
    QStringList inputs;
    QString defaultOutput;
    QString defaultInput;
    const QJsonArray list = devices.first().first().toJsonArray();
    for (const QJsonValue &value : list) {
        const QJsonObject device = value.toObject();
        const QString name = device.value("name").toString();
        QVERIFY(device.value("id").isDouble());
        if (device.value("isOutput").toBool())
            outputs.append(name);
        if (device.value("isInput").toBool())
            inputs.append(name);
        if (device.value("isDefaultOutput").toBool())
            defaultOutput = name;
        if (device.value("isDefaultInput").toBool())
            defaultInput = name;
    }
    QVERIFY2(outputs.filter("SpeakerA").size() == 1 && outputs.filter("HeadsetB").size() == 1,
             qPrintable(outputs.join(',')));
    QVERIFY2(!inputs.isEmpty(), qPrintable(inputs.join(',')));
    QVERIFY2(defaultOutput.contains("SpeakerA"), qPrintable(defaultOutput));
    QVERIFY2(inputs.contains(defaultInput), qPrintable(defaultInput));

    // Asked again, the list comes again.
    (*phone)->refreshAudioDevices();
    QVERIFY(devices.wait(sipTimeoutMs));
    QCOMPARE(devices.last().first().toJsonArray(), list);
}

// The front forwards a mute once and an unmute only of a call it muted.
void tst_sipcalls::muteThroughFront()
{
    QVERIFY(setUp(QStringLiteral("2009"), true));
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    QSignalSpy muted((*phone).get(), &zov::sip::microphoneMuted);
    QSignalSpy unmuted((*phone).get(), &zov::sip::microphoneUnmuted);
    (*phone)->makeCall(QStringLiteral("2009"));
    QVERIFY(answered.wait(sipTimeoutMs));
    (*phone)->unmuteMicrophone(100);
    (*phone)->muteMicrophone(100);
    (*phone)->muteMicrophone(100);
    (*phone)->unmuteMicrophone(100);
    (*phone)->unmuteMicrophone(100);
    (*phone)->muteMicrophone(101); // no such call: nothing
    QTRY_COMPARE_WITH_TIMEOUT(unmuted.size(), 1, sipTimeoutMs);
    QTest::qWait(100);
    QCOMPARE(muted.size(), 1);
    QCOMPARE(unmuted.size(), 1);
}

// The peer hears the microphone until it is muted; hold and resume go through the registrar,
// and the peer's hang-up ends the call as connected.
void tst_sipcalls::holdResumeAndFarEnd()
{
    QVERIFY(setUp(QStringLiteral("2010"), true));
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    QSignalSpy hungUp((*phone).get(), &zov::sip::callHangup);
    (*phone)->makeCall(QStringLiteral("2010"));
    QVERIFY(answered.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::StreamsRunning, sipTimeoutMs);

    // The hold stops the call's sound streams; the library releases them under the sound
    // server connection's lock.
    const auto releasedBefore = pulseStreamsReleasedUnderLock();
    (*phone)->hold(100);
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::PausedByRemote, sipTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(pulseStreamsReleasedUnderLock() >= releasedBefore + 2, sipTimeoutMs);
    (*phone)->unhold(100);
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::StreamsRunning, sipTimeoutMs);

    // The peer's recording (restarted by the resume) is whole once the call ends: the
    // microphone's tone before the mute, silence after it.
    QTest::qWait(listenMs);
    (*phone)->muteMicrophone(100);
    QTest::qWait(listenMs);
    peer->incoming().terminate();
    QVERIFY(hungUp.wait(sipTimeoutMs));
    QCOMPARE(hungUp.first(), QVariantList({100, true, false}));
    const QString heard = file(QStringLiteral("2010-heard.wav"));
    const double end = testSound::duration(heard);
    const double mutedAt = end - listenMs / 1000.0;
    const double micShare = testSound::toneShare(heard, pulseServer::microphoneFrequency,
                                                 std::max(0.0, mutedAt - 1.0), mutedAt - 0.1);
    QVERIFY2(micShare > 0.3,
             qPrintable(QString::number(micShare) + " over " + QString::number(end)));
    const double mutedLevel = testSound::level(heard, mutedAt + 0.3, end - 0.1);
    QVERIFY2(mutedLevel >= 0 && mutedLevel < 0.01, qPrintable(QString::number(mutedLevel)));

    // Another call after the far end hung up rings the phone, not busy.
    QSignalSpy incoming((*phone).get(), &zov::sip::callIncoming);
    const auto again = peer->call(QStringLiteral("sip:1000@localhost:%1").arg(server.port()), {});
    QVERIFY(incoming.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(again.state(), state::OutgoingRinging, sipTimeoutMs);
}

// A blind transfer sends the connected peer to the target, which gets the call.
void tst_sipcalls::blindTransfer()
{
    QVERIFY(setUp(QStringLiteral("2011"), true));
    libraryPeer target(QStringLiteral("\"Target\" <sip:2012@127.0.0.1>"));
    target.registerAt(server.port(), QStringLiteral("2012"), registrar::password);
    target.setAnswerMode(false);
    QTRY_VERIFY_WITH_TIMEOUT(target.isRegistered() && server.contacts("2012").size() == 1,
                             sipTimeoutMs);
    QSignalSpy answered((*phone).get(), &zov::sip::callAnswered);
    const qsizetype trafficBefore = server.traffic().size();
    (*phone)->makeCall(QStringLiteral("2011"));
    QVERIFY(answered.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(peer->incoming().state(), state::StreamsRunning, sipTimeoutMs);
    // The transfer follows the phone's ACK: a REFER that reaches the peer before the ACK that
    // confirms the call is answered 491 (request pending), as the protocol has it.
    QTRY_VERIFY_WITH_TIMEOUT(server.traffic().mid(trafficBefore).contains(u"ACK sip:2011@"),
                             sipTimeoutMs);

    const qsizetype transferBefore = server.traffic().size();
    (*phone)->transfer(100, QStringLiteral("2012"));
    QTRY_VERIFY2_WITH_TIMEOUT(target.incoming().isValid(),
                              qPrintable(server.traffic().mid(transferBefore)), sipTimeoutMs);
    QCOMPARE(target.incoming().remoteUsername(), QStringLiteral("2011"));
}

QTEST_GUILESS_MAIN(tst_sipcalls)
#include "tst_sipcalls.moc"
