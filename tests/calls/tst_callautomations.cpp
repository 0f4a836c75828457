// When a live call runs the user's automations, with which values, on which phone devices, and
// the user whose details a call's path names. Automations "start" a program named after them,
// which a recording starter notes with the stage of the call; one test starts the real
// recording program of the automation tests with a caller's hostile name.
#include "autom.h"
#include "call.h"
#include "calltravel.h"
#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "phonedevice.h"
#include "restapimanager.h"
#include "settings.h"
#include "user.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zovPref::autom;

// Builds zov::call objects from JSON and feeds them through a call's stages. Automations are
// recorded by a program starter instead of being launched, except in the one test that clears the
// starter.
class tst_callautomations : public QObject
{
    Q_OBJECT

    zov::restAPIManager m_rest;
    zov::models m_registry{m_rest};
    zov::settings m_settings;
    // Links calls to the registry and settings, filled in initTestCase before any call is created.
    zov::callEnvironment m_environment;
    // Label appended to each recorded run, set by a test before each report so a run shows the
    // stage that caused it.
    QString m_stage;
    QStringList m_runs;
    // One argument list per run, in the same order as m_runs.
    QList<QStringList> m_arguments;

    zov::list *automations() { return m_settings.selectedUserLocal()->automations(); }

    // "A=in+hangup@12,501": automation A with those triggers on devices 12 and 501 (all devices
    // without "@"); its program is its name and gets the remote number and name.
    void addAutomations(const QStringList &specs)
    {
        for (const QString &spec : specs) {
            auto automation = QSharedPointer<autom>::create();
            const QString name = spec.section(u'=', 0, 0);
            const QString rest = spec.section(u'=', 1);
            const QStringList triggers = rest.section(u'@', 0, 0).split(u'+');
            automation->setName(name);
            automation->setId(name);
            automation->setActionType(autom::OpenApplication);
            automation->setActionTarget(name);
            // Tests expect the remote number to appear only when there is a party, and the dialled
            // number from "did" to come last.
            automation->setActionTargetArgs(u"$(REMOTE_NUMBER) $(REMOTE_NAME) $(INCOMING_PSTN_NUMBER)"_s);
            automation->setTriggerOnIncomingCall(triggers.contains(u"in"_s));
            automation->setTriggerOnOutgoingCall(triggers.contains(u"out"_s));
            automation->setTriggerOnIncomingCallAnswer(triggers.contains(u"inAnswer"_s));
            automation->setTriggerOnOutgoingCallAnswer(triggers.contains(u"outAnswer"_s));
            automation->setTriggerOnHangupCall(triggers.contains(u"hangup"_s));
            const bool allDevices = !rest.contains(u'@');
            automation->setTriggerOnAllPhoneDevices(allDevices);
            if (!allDevices) {
                for (const QString &device : rest.section(u'@', 1).split(u','))
                    automation->addPhoneDeviceId(device);
            }
            automations()->append(automation);
        }
    }

    // Leaves out the local leg when device is empty and the remote party when party is false. The
    // fixed guid "g1" makes successive snapshots describe the same call.
    QSharedPointer<zov::call> snapshot(const QString &direction, int legState,
                                       const QString &device, bool party)
    {
        QJsonObject json{{"direction", direction}, {"did", "+46812340000"}};
        if (!device.isEmpty())
            json.insert(u"local", QJsonArray{QJsonObject{{"id", "leg1"},
                                                         {"pbx_account_id", device},
                                                         {"state", legState},
                                                         {"answer", 1}}});
        if (party)
            json.insert(u"remote",
                        QJsonArray{QJsonObject{{"name", "Hanna Berg"}, {"number", "+46701230001"}}});
        auto one = QSharedPointer<zov::call>::create(&m_environment);
        one->setCallGuid(u"g1"_s);
        one->parseFromJSON(json);
        return one;
    }

    void recordRuns()
    {
        // Returns true as a successful start and records the program with the current stage.
        autom::setProgramStarter([this](const QString &program, const QStringList &args) {
            m_runs << program + u'@' + m_stage;
            m_arguments << args;
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        m_settings.init(u"ann"_s, u"token"_s, false);
        QVERIFY(m_settings.selectedUserLocal());
        m_environment.registry = &m_registry;
        m_environment.store = &m_settings;
        // Only devices 501 and 12 are registered; the 99 used by the device-filter row is not.
        for (const char *id : {"501", "12"}) {
            auto device = QSharedPointer<zov::phoneDevice>::create();
            device->parseFromJSON({{"id", id}, {"label", "Phone"}});
            m_registry.phoneDevices()->append(device);
        }
        recordRuns();
    }
    // Restores the default starter so later programs run for real.
    void cleanupTestCase() { autom::setProgramStarter({}); }
    void init()
    {
        automations()->clear();
        m_runs.clear();
        m_arguments.clear();
    }

    // A call through its stages ("ring", "answer", "end"; "answered" starts a call already
    // answered): which automations run at which stage.
    void automationsRunOncePerCall_data()
    {
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("party");
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QStringList>("runs");
        // A has both the incoming and hang-up triggers yet runs once, at ring, and not again at
        // the end.
        QTest::newRow("incoming and hang-up run once, when it rings")
            << QStringList{u"A=in+hangup"_s} << u"IN"_s << u"501"_s << true
            << QStringList{u"ring"_s, u"answer"_s, u"end"_s} << QStringList{u"A@ring"_s};
        // Of two incoming-answer automations only A runs. C waits for an outgoing answer, so it
        // never fires on an incoming call.
        QTest::newRow("one incoming-answer automation, every outgoing-answer one")
            << QStringList{u"A=inAnswer"_s, u"B=inAnswer"_s, u"C=outAnswer"_s, u"D=hangup"_s}
            << u"IN"_s << u"501"_s << true << QStringList{u"ring"_s, u"answer"_s, u"end"_s}
            << QStringList{u"A@answer"_s, u"D@end"_s};
        QTest::newRow("outgoing answers run all")
            << QStringList{u"A=out"_s, u"B=outAnswer"_s, u"C=outAnswer"_s, u"D=inAnswer"_s}
            << u"OUT"_s << u"501"_s << true << QStringList{u"ring"_s, u"answer"_s, u"end"_s}
            << QStringList{u"A@ring"_s, u"B@answer"_s, u"C@answer"_s};
        // The first report already has state 6, so the call is kept answered and the
        // incoming-answer automation never runs.
        QTest::newRow("answered before it was kept: no incoming answer")
            << QStringList{u"A=inAnswer"_s, u"B=hangup"_s} << u"IN"_s << u"501"_s << true
            << QStringList{u"answered"_s, u"end"_s} << QStringList{u"B@end"_s};
        QTest::newRow("no party: no incoming call, but answer and hang-up")
            << QStringList{u"A=in"_s, u"B=inAnswer"_s, u"C=hangup"_s} << u"IN"_s << u"501"_s
            << false << QStringList{u"ring"_s, u"answer"_s, u"end"_s}
            << QStringList{u"B@answer"_s, u"C@end"_s};
        // A and C are limited to device 12 and the call's leg is on 501, so only B, which lists
        // 501, runs.
        QTest::newRow("device filter")
            << QStringList{u"A=in@12"_s, u"B=in@99,501"_s, u"C=hangup@12"_s} << u"IN"_s
            << u"501"_s << true << QStringList{u"ring"_s, u"end"_s} << QStringList{u"B@ring"_s};
        // With no legs, B is limited to 501 and does not run, while the all-device automations A
        // and C do.
        QTest::newRow("all devices, also without legs")
            << QStringList{u"A=out"_s, u"B=out@501"_s, u"C=hangup"_s} << u"OUT"_s << QString()
            << true << QStringList{u"ring"_s, u"end"_s} << QStringList{u"A@ring"_s, u"C@end"_s};
    }
    void automationsRunOncePerCall()
    {
        QFETCH(QStringList, specs);
        QFETCH(QString, direction);
        QFETCH(QString, device);
        QFETCH(bool, party);
        QFETCH(QStringList, stages);
        QFETCH(QStringList, runs);
        addAutomations(specs);
        QSharedPointer<zov::call> kept;
        for (const QString &stage : stages) {
            m_stage = stage;
            // Dropping the kept call is the end of the call: the expected runs show hang-up
            // automations labelled "end" with nothing else done.
            if (stage == u"end"_s) {
                kept.reset();
                continue;
            }
            // The leg state is 5 when an incoming call rings, 4 when an outgoing one rings, and 6
            // at any other stage; for example "answer" gives 6.
            const int state = stage == u"ring"_s ? (direction == u"IN"_s ? 5 : 4) : 6;
            auto fresh = snapshot(direction, state, device, party);
            // The first report becomes the kept call, marked with setAncestor; later reports merge
            // into it through update.
            if (!kept) {
                kept = fresh;
                kept->setAncestor();
            } else {
                kept->update(fresh);
            }
            // A later report that changes nothing runs nothing more.
            kept->update(snapshot(direction, state, device, party));
        }
        QCOMPARE(m_runs, runs);
        // Without a party only the two numbers are filled in.
        for (const QStringList &args : std::as_const(m_arguments)) {
            QCOMPARE(args.contains(u"+46701230001"_s), party);
            QCOMPARE(args.last(), u"+46812340000"_s);
        }
    }

    // A fresh snapshot that only updates the kept call runs nothing, also when dropped.
    void droppedSnapshotsRunNothing()
    {
        addAutomations({u"A=in+hangup"_s});
        m_stage = u"fresh"_s;
        // This snapshot is never kept with setAncestor and is dropped at once, so no automation
        // runs.
        snapshot(u"IN"_s, 5, u"501"_s, true).reset();
        QVERIFY(m_runs.isEmpty());
    }

    // The call window's menu runs an automation by id as often as asked.
    void manualRunAlwaysRuns()
    {
        addAutomations({u"A=in"_s});
        m_stage = u"ring"_s;
        auto kept = snapshot(u"IN"_s, 5, u"501"_s, true);
        kept->setAncestor();
        m_stage = u"menu"_s;
        // A manual run repeats each time it is asked; the unknown id "nope" runs nothing.
        kept->triggerAutomation(u"A"_s);
        kept->triggerAutomation(u"A"_s);
        kept->triggerAutomation(u"nope"_s);
        QCOMPARE(m_runs, (QStringList{u"A@ring"_s, u"A@menu"_s, u"A@menu"_s}));
        // The arguments follow the template order: remote number, remote name, dialled number.
        QCOMPARE(m_arguments.last(),
                 (QStringList{u"+46701230001"_s, u"Hanna Berg"_s, u"+46812340000"_s}));
        // Labels any run that happens when the kept call goes out of scope.
        m_stage = u"end"_s;
    }

    // The caller's text reaches the real program as whole arguments, and no shell runs it.
    void callerTextReachesTheProgramIntact()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString record = folder.filePath(u"args"_s);
        // Command substitution, backticks, a semicolon and quotes, each of which would create a
        // file a, b or c in the folder if a shell interpreted the text.
        const QString hostile = u"Eve $(touch %1/a) `touch %1/b`; touch %1/c \"x\""_s.arg(folder.path());
        auto automation = QSharedPointer<autom>::create();
        automation->setId(u"real"_s);
        automation->setActionType(autom::OpenApplication);
        automation->setActionTarget(QStringLiteral(ARGS_RECORDER));
        automation->setActionTargetArgs(u"\"%1\" --name=$(REMOTE_NAME) $(CALLERNUMBER)"_s.arg(record));
        automation->setTriggerOnIncomingCall(true);
        automation->setTriggerOnAllPhoneDevices(true);
        automations()->append(automation);
        // With the starter cleared, the real program is started.
        autom::setProgramStarter({});
        QJsonObject json{{"direction", "IN"},
                         {"local", QJsonArray{QJsonObject{{"id", "leg1"}, {"state", 5}, {"answer", 1}}}},
                         {"remote", QJsonArray{QJsonObject{{"name", hostile}, {"number", "+4670; rm -rf ~"}}}}};
        auto kept = QSharedPointer<zov::call>::create(&m_environment);
        kept->setCallGuid(u"g2"_s);
        kept->parseFromJSON(json);
        kept->setAncestor();
        // The recorder runs as a separate process, so the file is awaited for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> args = file.readAll().split('\0');
        // Arguments are NUL-terminated, so splitting leaves an empty last element.
        QCOMPARE(args.takeLast(), QByteArray());
        // The first argument, the record path, is not in the list. The hostile name and number
        // each arrive as one unchanged argument.
        QCOMPARE(args, (QList<QByteArray>{("--name=" + hostile).toUtf8(), "+4670; rm -rf ~"}));
        // Only "args" exists, so none of the injected commands ran.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"args"_s});
        // Restores the recording starter for the tests that follow.
        recordRuns();
    }

    // The call window shows the company user latest in the path whom the program knows.
    void userDetailsFromThePath_data()
    {
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QString>("shown");
        QTest::newRow("latest known") << QStringList{u"5"_s, u"9"_s} << u"9_user"_s;
        QTest::newRow("earlier when the latest is unknown") << QStringList{u"5"_s} << u"5_user"_s;
        QTest::newRow("nobody known") << QStringList{} << QString();
    }
    void userDetailsFromThePath()
    {
        QFETCH(QStringList, known);
        QFETCH(QString, shown);
        // Cleared so each row starts with only its known users. Their contact ids are the app id
        // followed by "_user".
        zov::list *master = m_registry.contactsModel()->master();
        master->clear();
        for (const QString &id : known) {
            auto user = QSharedPointer<zov::contact>::create();
            user->setId(id + u"_user"_s);
            user->parseFromJSON({{"id", id}, {"name", "User"}, {"surname", id}});
            master->append(user);
        }
        m_settings.selectedUserShared()->setShowUserInfoOnAnsweringMissedCall(true);
        auto kept = snapshot(u"IN"_s, 5, u"501"_s, true);
        kept->setAncestor();
        // The path passes user 5 and then, thirty seconds later, user 9. The latest user the
        // program knows is the one shown.
        zov::callTravelBuilder::build(
            *kept->callTravel(), u"IN"_s,
            {{"info", QJsonArray{QJsonObject{{"app", "PbxAppUser"}, {"app_id", "5"},
                                             {"timestamp", "2024-03-05T10:00:00Z"}},
                                 QJsonObject{{"app", "PbxAppUser"}, {"app_id", "9"},
                                             {"timestamp", "2024-03-05T10:00:30Z"}}}}},
            zov::callTravelBuilder::variant::live, QDateTime::currentDateTime(), nullptr);
        kept->findUserDetailsInCallTravel();
        QCOMPARE(kept->showUserDetails(), !shown.isEmpty());
        // A null user compares as an empty id, which matches the "nobody known" row.
        QCOMPARE(kept->qmlUserToShow() ? kept->qmlUserToShow()->id() : QString(), shown);
        // Off by the user's choice: nothing is shown.
        m_settings.selectedUserShared()->setShowUserInfoOnAnsweringMissedCall(false);
        auto other = snapshot(u"IN"_s, 5, u"501"_s, true);
        // Copies the same path into a new call, so only the user's setting differs.
        other->callTravel()->reset(*kept->callTravel());
        other->findUserDetailsInCallTravel();
        QVERIFY(!other->showUserDetails());
    }
};

QTEST_GUILESS_MAIN(tst_callautomations)
#include "tst_callautomations.moc"
