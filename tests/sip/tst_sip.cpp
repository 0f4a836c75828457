#include "baresippeer.h"
#include "librarypeer.h"
#include "peerprocess.h"
#include "pulseserver.h"
#include "registrar.h"
#include "sip.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <utility>

namespace {

constexpr int sipTimeoutMs = 10000;

// The user agent that the application's build values give.
QString expectedUserAgent()
{
    return QStringLiteral("Brasmoor 2.2.2 test test/") + QSysInfo::prettyProductName();
}

// The threads of this process, less the sound server client's main loop, which the sound
// library starts once per process with the first device scan and keeps.
int threadCount()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "threaded-ml")
            ++count;
    }
    return count;
}

// Threads of this process named `name` (the softphone names its thread "SIP").
int threadsNamed(const QByteArray &name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++count;
    }
    return count;
}

// What the SIP thread writes to the debug output, kept under one lock: the registration states
// so far, and the whole output of the running test function, shown only when it fails (passing
// functions stay quiet, so a failure's own lines come first in a long log).
QMutex debugLogMutex;
QStringList registrationLog;
QStringList heldDebug;
QtMessageHandler testMessageHandler = nullptr;

void holdDebugOutput(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        const QMutexLocker lock(&debugLogMutex);
        if (message.startsWith(QLatin1String("SIP: registration")))
            registrationLog.append(message);
        if (type == QtDebugMsg) {
            heldDebug.append(message);
            return;
        }
    }
    testMessageHandler(type, context, message);
}

QStringList heldDebugSoFar()
{
    const QMutexLocker lock(&debugLogMutex);
    return heldDebug;
}

QString takeHeldDebug()
{
    const QMutexLocker lock(&debugLogMutex);
    return std::exchange(heldDebug, {}).join(QLatin1Char('\n'));
}

// Whether the last registration that the SIP thread reported has gone through.
bool registrationDone()
{
    const QMutexLocker lock(&debugLogMutex);
    return !registrationLog.isEmpty() &&
           registrationLog.last() == QLatin1String("SIP: registration Registration successful");
}

bool holdsQt5()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5");
}

} // namespace

// The softphone front as the application runs it: started with the build's values, and ended
// through the application's aboutToQuit, which is how the SIP thread is meant to stop.
class softphone
{
public:
    // At rest the library iterates only once a minute, longer than any test waits: everything
    // the tests see happen comes from the library waking for requests and SIP traffic.
    softphone()
        : front(std::make_unique<zov::sip>())
    {
        using namespace std::chrono_literals;
        front->setIterateIntervals({20ms, 60s, 200ms});
    }
    ~softphone() { shutdown(); }

    void start() { front->init("Brasmoor", "2.2.2", "test", "test"); }
    // Starts and waits until the library runs.
    bool started()
    {
        QSignalSpy initialized(front.get(), &zov::sip::initialized);
        start();
        return initialized.wait(sipTimeoutMs);
    }

    // Ends one run of the application's event loop, as at exit, and waits for the SIP thread.
    void shutdown()
    {
        if (!front) {
            return;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        front.reset();
    }

    zov::sip *operator->() const { return front.get(); }
    zov::sip *get() const { return front.get(); }

private:
    std::unique_ptr<zov::sip> front;
};

class tst_sip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startAndShutdown();
    void failedInit();
    void heldStart();
    void registration_data();
    void registration();
    void reprovisioning();
    void reprovisioningOnAnotherTransport();
    void provisioningBeforeInit();
    void invalidTransport();
    void incomingCallsFromLibraryPeer();
    void incomingCallFromSipp_data();
    void incomingCallFromSipp();
    void incomingCallFromBaresip();
    void incomingCallWithoutOffer_data();
    void incomingCallWithoutOffer();
    void srtpPolicy_data();
    void srtpPolicy();
    void engineOnlyFromTheProgramsFolder();

private:
    // Starts the phone, provisions the user over UDP and waits until the registrar lists it.
    bool startRegistered(softphone &phone, const QString &user,
                         const QString &srtp = QStringLiteral("no"));
    QString calleeUri(const QString &user) const;

    registrar server;
    qsizetype trafficBefore = 0;
};

void tst_sip::initTestCase()
{
    testMessageHandler = qInstallMessageHandler(holdDebugOutput);
    const QString failure = server.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_sip::init()
{
    qputenv("SSL_CERT_FILE", server.caFile().toLocal8Bit());
    trafficBefore = server.traffic().size();
    takeHeldDebug();
}

// What the softphone logged and what passed the registrar explain most failures of a call test.
void tst_sip::cleanup()
{
    const QString debug = takeHeldDebug();
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << "debug output:\n" + debug;
        qWarning().noquote() << "registrar traffic:\n" + server.traffic().mid(trafficBefore);
    }
}

bool tst_sip::startRegistered(softphone &phone, const QString &user, const QString &srtp)
{
    if (!phone.started()) {
        return false;
    }
    {
        // Only this phone's own registration counts: the last one logged may be of a phone
        // before it, whose contact the registrar may still hold while it unregisters.
        const QMutexLocker lock(&debugLogMutex);
        registrationLog.clear();
    }
    phone->createAccount(QStringLiteral("localhost"), user, registrar::password, srtp,
                         QStringLiteral("udp"), server.port());
    return QTest::qWaitFor([&] { return server.contacts(user).size() == 1 && registrationDone(); },
                           sipTimeoutMs);
}

QString tst_sip::calleeUri(const QString &user) const
{
    return QStringLiteral("sip:%1@localhost:%2").arg(user).arg(server.port());
}

void tst_sip::startAndShutdown()
{
    const int threadsBefore = threadCount();
    softphone phone;
    QSignalSpy initialized(phone.get(), &zov::sip::initialized);
    phone.start();
    QVERIFY(!phone->isInitialized());
    QVERIFY(initialized.wait(sipTimeoutMs));
    QVERIFY(phone->isInitialized());
    const QStringList logged = heldDebugSoFar();
    for (const char *codec : {"G722 priority set to 255", "opus priority set to 254",
                              "PCMA/8000 priority set to 253", "PCMU/8000 priority set to 252"}) {
        QVERIFY2(logged.contains(QLatin1String("Codec ") + QLatin1String(codec)), codec);
    }
    // Debian's media library ships a plugin linked to Qt 5; it must not have been loaded.
    QVERIFY(!holdsQt5());

    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("lifecycle"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                         server.port());
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(QStringLiteral("lifecycle")).size(), 1, sipTimeoutMs);
    phone.shutdown();
    QVERIFY(server.contacts(QStringLiteral("lifecycle")).isEmpty());
    // No thread left behind; one of Qt's own may have ended meanwhile.
    QCOMPARE(threadsNamed("SIP"), 0);
    QVERIFY(threadCount() <= threadsBefore);
}

void tst_sip::failedInit()
{
    // The library's folder cannot be made under a file.
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit());

    softphone phone;
    QSignalSpy initialized(phone.get(), &zov::sip::initialized);
    QSignalSpy errors(phone.get(), &zov::sip::error);
    phone.start();
    const bool reported = errors.wait(sipTimeoutMs);
    qputenv("XDG_DATA_HOME", dataHome);
    QVERIFY(reported);
    QCOMPARE(errors.first().at(0).value<SipError>(), SipError::Init);
    QCOMPARE(errors.first().at(2).toString(), QStringLiteral("libCreate"));
    QVERIFY(errors.first().at(3).toString().startsWith(QStringLiteral("cannot create")));
    // A later request still runs, and reports behind anything that init could have emitted.
    // The microphone meter has no library to start and says nothing: the failure is told.
    phone->setMicrophoneTesterEnabled(true);
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("late-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                         server.port());
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, sipTimeoutMs);
    QCOMPARE(errors.at(1).at(0).value<SipError>(), SipError::Account);
    QVERIFY(initialized.isEmpty());
    QVERIFY(!phone->isInitialized());
}

void tst_sip::heldStart()
{
    softphone phone;
    QSignalSpy initialized(phone.get(), &zov::sip::initialized);
    QSignalSpy created(phone.get(), &zov::sip::accountCreated);
    phone->holdStart();
    phone.start();
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("held-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                         server.port());
    // Held: no SIP thread, nothing started. (Other threads of the process may come and go.)
    QTest::qWait(100);
    QCOMPARE(threadsNamed("SIP"), 0);
    QVERIFY(initialized.isEmpty());

    // Released: the start and the request behind it run in their order.
    phone->releaseStart();
    // The account may be created while the test still waits for the start: count, not wait.
    QTRY_COMPARE_WITH_TIMEOUT(initialized.size(), 1, sipTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, sipTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(QStringLiteral("held-user")).size(), 1, sipTimeoutMs);
}

void tst_sip::registration_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("trustedCa");
    QTest::addColumn<int>("failureStatus"); // 0: registers

    const QString right = registrar::password;
    QTest::newRow("udp") << "udp-user"
                         << "udp" << right << true << 0;
    QTest::newRow("udp in capitals") << "udp-caps-user"
                                     << "UDP" << right << true << 0;
    QTest::newRow("tcp") << "tcp-user"
                         << "tcp" << right << true << 0;
    QTest::newRow("tls") << "tls-user"
                         << "tls" << right << true << 0;
    QTest::newRow("wrong password") << "wrong-password-user"
                                    << "udp"
                                    << "wrong" << true << 401;
    QTest::newRow("tcp, wrong password") << "tcp-wrong-user"
                                         << "tcp"
                                         << "wrong" << true << 401;
    QTest::newRow("tls, untrusted certificate") << "untrusted-user"
                                                << "tls" << right << false << 503;
}

void tst_sip::registration()
{
    QFETCH(QString, user);
    QFETCH(QString, transport);
    QFETCH(QString, password);
    QFETCH(bool, trustedCa);
    QFETCH(int, failureStatus);

    if (!trustedCa) {
        qputenv("SSL_CERT_FILE", server.foreignCaFile().toLocal8Bit());
    }
    softphone phone;
    QSignalSpy created(phone.get(), &zov::sip::accountCreated);
    QSignalSpy errors(phone.get(), &zov::sip::error);
    QVERIFY(phone.started());
    const bool tls = transport.toLower() == QLatin1String("tls");
    phone->createAccount(QStringLiteral("localhost"), user, password, QStringLiteral("no"),
                         transport, tls ? server.tlsPort() : server.port());
    QVERIFY(created.wait(sipTimeoutMs));

    if (failureStatus != 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), sipTimeoutMs);
        const QList<QVariant> error = errors.first();
        QCOMPARE(error.at(0).value<SipError>(), SipError::Account);
        QCOMPARE(error.at(1).toInt(), failureStatus);
        QCOMPARE(error.at(2).toString(), QStringLiteral("Registration failed"));
        QVERIFY(!error.at(3).toString().isEmpty());
        QVERIFY(server.contacts(user).isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(user).size(), 1, sipTimeoutMs);
    const registrar::contact contact = server.contacts(user).first();
    QVERIFY2(contact.address.contains(QStringLiteral("transport=") + transport.toLower()),
             qPrintable(contact.address));
    QCOMPARE(contact.userAgent, expectedUserAgent());
    QVERIFY(errors.isEmpty());

    phone.shutdown();
    QVERIFY(server.contacts(user).isEmpty());
}

void tst_sip::reprovisioning()
{
    softphone phone;
    QSignalSpy created(phone.get(), &zov::sip::accountCreated);
    QSignalSpy errors(phone.get(), &zov::sip::error);
    const QString first = QStringLiteral("first-user");
    const QString second = QStringLiteral("second-user");
    QVERIFY(startRegistered(phone, first));
    QTRY_COMPARE_WITH_TIMEOUT(server.registrations(first), 1, sipTimeoutMs);

    // The same values again only register anew, as after a change of network.
    phone->createAccount(QStringLiteral("localhost"), first, registrar::password,
                         QStringLiteral("no"), QStringLiteral("udp"), server.port());
    QTRY_VERIFY_WITH_TIMEOUT(server.registrations(first) > 1, sipTimeoutMs);
    QCOMPARE(server.contacts(first).size(), 1);
    // The library unregisters an account only once its registration is through.
    QTRY_VERIFY_WITH_TIMEOUT(registrationDone(), sipTimeoutMs);

    // Another user name modifies the account; it is not created again.
    phone->createAccount(QStringLiteral("localhost"), second, registrar::password,
                         QStringLiteral("no"), QStringLiteral("udp"), server.port());
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(second).size(), 1, sipTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(server.contacts(first).isEmpty(), sipTimeoutMs);

    // New credentials are used at once, and calls do not outlive the old account.
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    libraryPeer peer(QStringLiteral("<sip:peer@127.0.0.1>"));
    const auto call = peer.call(calleeUri(second), {});
    QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, sipTimeoutMs);
    phone->createAccount(QStringLiteral("localhost"), second, QStringLiteral("wrong"),
                         QStringLiteral("no"), QStringLiteral("udp"), server.port());
    QTRY_COMPARE_WITH_TIMEOUT(call.state(), linphone::Call::State::Released, sipTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, sipTimeoutMs);
    QCOMPARE(errors.first().at(1).toInt(), 401);
    QCOMPARE(created.size(), 1);
}

void tst_sip::reprovisioningOnAnotherTransport()
{
    softphone phone;
    QSignalSpy errors(phone.get(), &zov::sip::error);
    const QString user = QStringLiteral("moving-user");
    QVERIFY(startRegistered(phone, user));
    QTRY_VERIFY_WITH_TIMEOUT(registrationDone(), sipTimeoutMs);

    // The account now registers over TCP; the UDP transport it used is gone with it.
    phone->createAccount(QStringLiteral("localhost"), user, registrar::password,
                         QStringLiteral("no"), QStringLiteral("tcp"), server.port());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto bound = server.contacts(user);
            return bound.size() == 1 && bound.first().address.contains(u"transport=tcp");
        }(),
        sipTimeoutMs);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(2).toString()));
}

void tst_sip::provisioningBeforeInit()
{
    softphone phone;
    QStringList events;
    bool inGuiThread = true;
    QObject context;
    connect(phone.get(), &zov::sip::error, &context, [&](SipError code, int, QString title) {
        inGuiThread = inGuiThread && QThread::currentThread() == thread();
        events.append(QStringLiteral("error %1 %2").arg(code).arg(title));
    });
    connect(phone.get(), &zov::sip::initialized, &context,
            [&] { events.append(QStringLiteral("initialized")); });
    QSignalSpy created(phone.get(), &zov::sip::accountCreated);

    // Queued ahead of the worker's init, so it runs before the library exists.
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("early-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                         server.port());
    phone.start();
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, sipTimeoutMs);
    QCOMPARE(events, QStringList({QStringLiteral("error %1 core").arg(SipError::Account),
                                  QStringLiteral("initialized")}));
    QVERIFY(inGuiThread);
    QVERIFY(created.isEmpty());

    // Nothing of the failed attempt is left in the way.
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("early-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("udp"),
                         server.port());
    QVERIFY(created.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(QStringLiteral("early-user")).size(), 1,
                              sipTimeoutMs);
}

void tst_sip::invalidTransport()
{
    softphone phone;
    QSignalSpy created(phone.get(), &zov::sip::accountCreated);
    QSignalSpy errors(phone.get(), &zov::sip::error);
    QVERIFY(phone.started());

    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("ws-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("ws"),
                         server.port());
    QVERIFY(errors.wait(sipTimeoutMs));
    QCOMPARE(errors.first(), QVariantList({QVariant::fromValue(SipError::Account), 0,
                                           "Invalid transport", QString(), QString()}));
    QVERIFY(created.isEmpty());

    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("ws-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("tcp"),
                         server.port());
    QVERIFY(created.wait(sipTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(QStringLiteral("ws-user")).size(), 1, sipTimeoutMs);

    // The same name on a later provisioning is reported in the same way and changes nothing:
    // the account stays registered over TCP and takes the next provisioning.
    QTRY_VERIFY_WITH_TIMEOUT(registrationDone(), sipTimeoutMs);
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("ws-user"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("ws"),
                         server.port());
    QVERIFY(errors.wait(sipTimeoutMs));
    QCOMPARE(errors.last(), errors.first());
    QCOMPARE(server.contacts(QStringLiteral("ws-user")).size(), 1);
    QVERIFY(server.contacts(QStringLiteral("ws-user")).first().address.contains(u"transport=tcp"));
    phone->createAccount(QStringLiteral("localhost"), QStringLiteral("ws-user-2"),
                         registrar::password, QStringLiteral("no"), QStringLiteral("tcp"),
                         server.port());
    QTRY_COMPARE_WITH_TIMEOUT(server.contacts(QStringLiteral("ws-user-2")).size(), 1,
                              sipTimeoutMs);
    QCOMPARE(errors.size(), 2);
    QCOMPARE(created.size(), 1);
}

void tst_sip::incomingCallsFromLibraryPeer()
{
    softphone phone;
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    QVERIFY(startRegistered(phone, QStringLiteral("callee")));
    const QString callee = calleeUri(QStringLiteral("callee"));

    // Four callers fill the call table; a fifth is refused as busy.
    std::vector<std::unique_ptr<libraryPeer>> peers;
    std::vector<libraryPeer::callRef> calls;
    for (int i = 0; i < 5; ++i) {
        peers.push_back(std::make_unique<libraryPeer>(
            QStringLiteral("\"Peer %1\" <sip:20%1;ext=7@127.0.0.1>").arg(i)));
        calls.push_back(peers.back()->call(
            callee, {{QStringLiteral("X-GUID"), QStringLiteral("guid-%1").arg(i)},
                     {QStringLiteral("X-ChannelID"), QStringLiteral("channel-%1").arg(i)}}));
        if (i < 4) {
            QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), i + 1, sipTimeoutMs);
            QCOMPARE(incoming.last(), QVariantList({100 + i, 0, QStringLiteral("guid-%1").arg(i),
                                                    QStringLiteral("channel-%1").arg(i),
                                                    QStringLiteral("Peer %1").arg(i),
                                                    QStringLiteral("20%1").arg(i)}));
            QTRY_VERIFY_WITH_TIMEOUT(calls[i].isRinging(), sipTimeoutMs);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(calls[4].failureStatus(), 486, sipTimeoutMs);
    QCOMPARE(incoming.size(), 4);

    // The id of an ended call is taken again once it is the only free one.
    calls[1].terminate();
    QTRY_COMPARE_WITH_TIMEOUT(calls[1].state(), linphone::Call::State::Released, sipTimeoutMs);
    peers[4]->call(callee, {{QStringLiteral("X-GUID"), QStringLiteral("guid-5")}});
    QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 5, sipTimeoutMs);
    QCOMPARE(incoming.last().at(0).toInt(), 101);
    QCOMPARE(incoming.last().at(2).toString(), QStringLiteral("guid-5"));
    QCOMPARE(incoming.last().at(3).toString(), QString());
}

void tst_sip::incomingCallFromSipp_data()
{
    QTest::addColumn<QString>("firstHeader");
    QTest::addColumn<QString>("secondHeader");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("guid");
    QTest::addColumn<QString>("channelId");
    QTest::addColumn<QString>("number");

    QTest::newRow("header names in other case") << "x-guid: 6f1c-guid"
                                                << "X-CHANNELID: chan-42"
                                                << "301"
                                                << "6f1c-guid"
                                                << "chan-42"
                                                << "301";
    QTest::newRow("no headers") << "X-Other: 1"
                                << "X-Another: 2"
                                << "302"
                                << ""
                                << ""
                                << "302";
    QTest::newRow("number with parameters") << "X-GUID: g"
                                            << "X-ChannelID: c"
                                            << "303;rn=4;npdi"
                                            << "g"
                                            << "c"
                                            << "303";
}

void tst_sip::incomingCallFromSipp()
{
    QFETCH(QString, firstHeader);
    QFETCH(QString, secondHeader);
    QFETCH(QString, caller);
    QFETCH(QString, guid);
    QFETCH(QString, channelId);
    QFETCH(QString, number);

    softphone phone;
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    QVERIFY(startRegistered(phone, QStringLiteral("sipp-callee")));

    // sipp requires 180 Ringing before it cancels; its exit code is the verdict.
    QProcess sipp;
    startPeer(sipp, QStringLiteral("sipp"),
              {QStringLiteral("127.0.0.1:%1").arg(server.port()),
               QStringLiteral("-sf"),
               QStringLiteral(ZOV_TEST_DATA_DIR "/uac_ring_cancel.xml"),
               QStringLiteral("-s"),
               QStringLiteral("sipp-callee"),
               QStringLiteral("-i"),
               QStringLiteral("127.0.0.1"),
               QStringLiteral("-p"),
               QString::number(freePort()),
               QStringLiteral("-mp"),
               QString::number(freePort()),
               QStringLiteral("-m"),
               QStringLiteral("1"),
               QStringLiteral("-timeout"),
               QStringLiteral("20"),
               QStringLiteral("-timeout_error"),
               QStringLiteral("-nostdin"),
               QStringLiteral("-key"),
               QStringLiteral("first_header"),
               firstHeader,
               QStringLiteral("-key"),
               QStringLiteral("second_header"),
               secondHeader,
               QStringLiteral("-key"),
               QStringLiteral("caller"),
               caller,
               QStringLiteral("-key"),
               QStringLiteral("caller_name"),
               QStringLiteral("Sipp Caller")});
    QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, sipTimeoutMs);
    QCOMPARE(incoming.first(), QVariantList({100, 0, guid, channelId, "Sipp Caller", number}));
    QVERIFY(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, 25000));
    QVERIFY2(sipp.exitStatus() == QProcess::NormalExit && sipp.exitCode() == 0,
             sipp.readAll().constData());
}

void tst_sip::incomingCallFromBaresip()
{
    softphone phone;
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    QVERIFY(startRegistered(phone, QStringLiteral("baresip-callee")));

    // The call is placed once baresip answers on its control port: a dial given on its command
    // line ran while it was still starting, and on a loaded machine the call never left.
    QTemporaryDir folder;
    const QString sound = folder.filePath(QStringLiteral("peer.wav"));
    testSound::writeTone(sound, 440, 1);
    bareSipPeer baresip;
    const QString failure =
        baresip.start(QStringLiteral("bs"), server.port(), registrar::password, sound);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    baresip.command(QStringLiteral("dial"),
                    QStringLiteral("sip:baresip-callee@127.0.0.1:%1").arg(server.port()));
    QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, sipTimeoutMs);
    QCOMPARE(incoming.first(), QVariantList({100, 0, "", "", "Bare Sip", "bs"}));
}

void tst_sip::incomingCallWithoutOffer_data()
{
    QTest::addColumn<QString>("firstHeader");
    QTest::addColumn<QString>("secondHeader");
    QTest::addColumn<QString>("guid");
    QTest::addColumn<QString>("channelId");

    QTest::newRow("with the headers") << "X-GUID: late-guid"
                                      << "X-ChannelID: late-chan"
                                      << "late-guid"
                                      << "late-chan";
    QTest::newRow("no headers") << "Subject: late"
                                << "Priority: normal"
                                << ""
                                << "";
}

// An INVITE without SDP (the callee offers in its 200, the caller answers in the ACK) rings as
// any other, and the call goes through to its end.
void tst_sip::incomingCallWithoutOffer()
{
    QFETCH(QString, firstHeader);
    QFETCH(QString, secondHeader);
    QFETCH(QString, guid);
    QFETCH(QString, channelId);

    softphone phone;
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    QSignalSpy answered(phone.get(), &zov::sip::callAnswered);
    QSignalSpy hungUp(phone.get(), &zov::sip::callHangup);
    QVERIFY(startRegistered(phone, QStringLiteral("late-callee")));

    QProcess sipp;
    startPeer(sipp, QStringLiteral("sipp"),
              {QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("-sf"),
               QStringLiteral(ZOV_TEST_DATA_DIR "/uac_delayed_offer.xml"), QStringLiteral("-s"),
               QStringLiteral("late-callee"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
               QStringLiteral("-p"), QString::number(freePort()), QStringLiteral("-mp"),
               QString::number(freePort()), QStringLiteral("-m"), QStringLiteral("1"),
               QStringLiteral("-timeout"), QStringLiteral("20"), QStringLiteral("-timeout_error"),
               QStringLiteral("-nostdin"), QStringLiteral("-key"), QStringLiteral("first_header"),
               firstHeader, QStringLiteral("-key"), QStringLiteral("second_header"), secondHeader,
               QStringLiteral("-key"), QStringLiteral("caller"), QStringLiteral("304")});
    QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, sipTimeoutMs);
    QCOMPARE(incoming.first(), QVariantList({100, 0, guid, channelId, "Late Offer", "304"}));

    phone->answer(100);
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, sipTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(hungUp.size(), 1, sipTimeoutMs);
    QVERIFY(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, 25000));
    QVERIFY2(sipp.exitStatus() == QProcess::NormalExit && sipp.exitCode() == 0,
             sipp.readAll().constData());
}

void tst_sip::srtpPolicy_data()
{
    QTest::addColumn<QString>("srtp");
    QTest::addColumn<bool>("peerSrtpOnly");
    QTest::addColumn<bool>("rings");

    QTest::newRow("mandatory, plain offer") << "yes" << false << false;
    QTest::newRow("mandatory in capitals, SRTP offer") << "YES" << true << true;
    QTest::newRow("optional, plain offer") << "prefer" << false << true;
    QTest::newRow("optional, SRTP offer") << "Prefer" << true << true;
    QTest::newRow("off, plain offer") << "no" << false << true;
    // Off only stops offering and requiring SRTP; a caller that insists on it is still taken.
    QTest::newRow("off, SRTP offer") << "no" << true << true;
    QTest::newRow("unknown mode is off, plain offer") << "sometimes" << false << true;
}

void tst_sip::srtpPolicy()
{
    QFETCH(QString, srtp);
    QFETCH(bool, peerSrtpOnly);
    QFETCH(bool, rings);

    softphone phone;
    QSignalSpy incoming(phone.get(), &zov::sip::callIncoming);
    QVERIFY(startRegistered(phone, QStringLiteral("srtp-callee"), srtp));
    libraryPeer peer(QStringLiteral("<sip:peer@127.0.0.1>"));
    const auto call = peer.call(calleeUri(QStringLiteral("srtp-callee")), {}, peerSrtpOnly);

    if (rings) {
        QTRY_VERIFY_WITH_TIMEOUT(call.isRinging(), sipTimeoutMs);
        // The worker tells the caller that it rings before its news reaches this thread.
        QTRY_COMPARE(incoming.size(), 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(call.failureStatus(), 488, sipTimeoutMs);
        QVERIFY(incoming.isEmpty());
    }
}

// The engine module is loaded from ../lib/<architecture>/<program>/ beside the program, or from
// where ZOV_SIP_ENGINE names it, and from nowhere else: this test program has none beside it.
void tst_sip::engineOnlyFromTheProgramsFolder()
{
    const QByteArray built = qgetenv("ZOV_SIP_ENGINE");
    QVERIFY(!built.isEmpty());
    qunsetenv("ZOV_SIP_ENGINE");
    const auto restore = qScopeGuard([&built] { qputenv("ZOV_SIP_ENGINE", built); });
    softphone phone;
    QSignalSpy errors(phone.get(), &zov::sip::error);
    phone.start();
    QVERIFY(errors.wait(sipTimeoutMs));
    QCOMPARE(errors.first().at(0).value<SipError>(), SipError::Init);
    QCOMPARE(errors.first().at(2).toString(), QStringLiteral("engine"));
    QCOMPARE(errors.first().at(3).toString(),
             QStringLiteral("module not found: ") + QCoreApplication::applicationDirPath() +
                 QStringLiteral("/../" ENGINE_FOLDER "/libzov_sip_engine.so"));
    QVERIFY(!phone->isInitialized());
}

QTEST_GUILESS_MAIN(tst_sip)
#include "tst_sip.moc"
