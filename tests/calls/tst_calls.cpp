/*
 * Exercises the calls manager against a fake exchange and event feed, with no application object.
 * Members are built in declaration order, so the registry and manager come after the rig, feed,
 * store and notifier they are handed. Every slot shares that one manager and registry. Later cases
 * rely on the first one having loaded the devices and selected desk phone 201, whose account 501
 * receives the call requests. Results are observed through the exchange's request log, the
 * callFailed signal, and the file written by a shell script.
 */
#include "autom.h"
#include "callfakes.h"
#include "calls.h"
#include "managerrig.h"
#include "models.h"
#include "outgoingnumber.h"
#include "phonedevice.h"
#include "settings.h"
#include "user.h"
#include "websocket.h"

#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The calls manager against the stand-in's demo company: phone devices, call requests and the
// calls of the event feed, without the application object.
class tst_calls : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::test::fakeNotifier m_desktop;
    zov::websocket m_feed;
    zov::settings m_store;
    zov::models m_registry{m_rig.rest};
    zov::calls m_manager{m_rig.rest, m_registry, m_feed, m_store, m_desktop};

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        m_feed.setFeedUrl(m_rig.exchange.feedUrl());
        m_feed.setReconnectInterval(50ms);
        m_feed.setAccessToken(u"access-test"_s);
        m_feed.initialize();
        m_feed.initConnection();
        // The feed must be connected before any case pushes events, and connecting is
        // asynchronous, so this polls.
        QTRY_VERIFY(m_feed.connected());
    }

    void cleanupTestCase() { m_feed.closeConnection(); }

    void loadsThePhoneDevicesAndSelectsTheFirst()
    {
        m_manager.init();
        // Devices arrive through an asynchronous REST reply, so the count is polled rather than
        // read at once.
        QTRY_COMPARE(m_registry.phoneDevices()->count(), 1);
        QVERIFY(m_registry.selectedPhoneDevice());
        QCOMPARE(m_registry.selectedPhoneDevice()->label(), u"Desk phone 201"_s);
        QTRY_VERIFY(m_registry.outgoingNumbers()->contains(u"0"_s));
    }

    // The call request carries the number cleaned to digits as one value; QML's null for the
    // device means the selected one.
    void callRequestFromTheSelectedDevice_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QVariant>("device");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no device") << "0701" << QVariant() << QByteArray("exten=0701");
        QTest::newRow("null device")
            << "0702" << QVariant::fromValue(nullptr) << QByteArray("exten=0702");
        QTest::newRow("empty device") << "0703" << QVariant(QString()) << QByteArray("exten=0703");
        // Only digits survive cleaning: "112&account_id=7" keeps 1, 1, 2 and 7 and becomes "1127",
        // so the number cannot add a second form field to the body.
        QTest::newRow("form field in the number")
            << "112&account_id=7" << QVariant() << QByteArray("exten=1127");
    }
    void callRequestFromTheSelectedDevice()
    {
        QFETCH(QString, number);
        QFETCH(QVariant, device);
        QFETCH(QByteArray, body);
        QTRY_VERIFY(m_registry.selectedPhoneDevice());
        const QString callPath = u"/account/501/call"_s;
        // The exchange keeps every request across rows, so each row counts what is already logged
        // and expects exactly one more.
        const int before = int(m_rig.exchange.requests("POST", callPath).size());
        m_manager.call(number, device);
        QTRY_COMPARE(m_rig.exchange.requests("POST", callPath).size(), before + 1);
        QCOMPARE(m_rig.exchange.requests("POST", callPath).constLast().body, body);
    }

    // The service does not ring the device: the user is told, whether it refused or did not
    // answer at all.
    void aRefusedCallRequestIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 403;
        QTest::newRow("failed") << 500;
        QTest::newRow("no answer") << -1;
    }
    void aRefusedCallRequestIsTold()
    {
        using zov::test::cannedReply;
        QFETCH(int, status);
        QTRY_VERIFY(m_registry.selectedPhoneDevice());
        const QString route = u"/account/<arg>/call"_s;
        // A negative status selects a dropped connection, giving the "no answer" row; any other
        // status sends a JSON error with that code.
        m_rig.exchange.setReply("POST", route,
                                status < 0 ? cannedReply::of(cannedReply::kind::drop)
                                           : cannedReply::json(QJsonObject{{"error", "no"}}, status));
        // The guard restores an empty success reply even if a check fails and leaves the case
        // early, so later cases are not refused.
        const auto served = qScopeGuard(
            [&] { m_rig.exchange.setReply("POST", route, cannedReply::json(QJsonObject{})); });
        QSignalSpy failed(&m_manager, &zov::calls::callFailed);
        m_manager.call(u"0704"_s);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), u"The call could not be placed."_s);
    }

    void automationRunsARecordingProgram()
    {
        // A small program that writes each argument it gets on a line of its own.
        QTemporaryDir folder;
        const QString program = folder.filePath(u"record"_s);
        const QString output = folder.filePath(u"arguments.txt"_s);
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes to "$0.part" and then moves it into place, so the polled output file
        // only ever appears complete.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                     "mv \"$0.part\" \"$(dirname \"$0\")/arguments.txt\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

        auto automation = QSharedPointer<zovPref::autom>::create();
        automation->setActionType(0);
        automation->setActionTarget(program);
        automation->setActionTargetArgs(
            u"--number $(REMOTE_NUMBER) \"$(REMOTE_NAME)\" --to $(INCOMING_PSTN_NUMBER)"_s);
        automation->setTriggerOnIncomingCall(true);
        automation->setTriggerOnAllPhoneDevices(true);
        zov::list *automations = m_store.qmlSelectedUserLocal()->automations();
        automations->append(automation);

        // The caller's name carries quotes and a command; it stays one argument.
        const QJsonObject ringing{
            {"direction", "IN"},
            {"did", "+4681234"},
            // A leg that rings for the user: an incoming-call automation runs while one does.
            {"local", QJsonArray{QJsonObject{{"id", "ch1"}, {"state", 5}, {"answer", 1}}}},
            {"remote", QJsonArray{QJsonObject{{"number", "+46701234567"},
                                              {"name", "Ola \"Holm\"; rm -rf ~"}}}}};
        m_rig.exchange.pushEvent(u"UserCalls"_s,
                                 QJsonObject{{"calls", QJsonObject{{"g-ring", ringing}}}});
        // Starting an external process can be slow, so this waits up to ten seconds instead of the
        // default.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(output), 10000);
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{u"--number"_s, u"+46701234567"_s, u"Ola \"Holm\"; rm -rf ~"_s,
                              u"--to"_s, u"+4681234"_s}));
        QTRY_COMPARE(m_registry.calls()->count(), 1);

        // The next report of the same call runs nothing again.
        QFile::remove(output);
        m_rig.exchange.pushEvent(u"UserCalls"_s,
                                 QJsonObject{{"calls", QJsonObject{{"g-ring", ringing}}}});
        // The check is for something that must not happen, so there is nothing to poll; a fixed
        // wait gives a second run time to show up.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(output));
        // Removing the automation and reporting no calls returns the store and registry to their
        // earlier state for any later case.
        automations->remove(automation->id());
        m_rig.exchange.pushEvent(u"UserCalls"_s, QJsonObject{{"calls", QJsonObject{}}});
        QTRY_COMPARE(m_registry.calls()->count(), 0);
    }
};

// No GUI is needed, so a core application drives the event loop.
QTEST_GUILESS_MAIN(tst_calls)
#include "tst_calls.moc"
