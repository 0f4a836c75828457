// The items of a call's path, history and transcript: reading the service's objects, the path's
// shares, times and warnings against an injected clock, in a time zone other than UTC (the test
// runs with TZ set, see CMakeLists.txt).
#include "callhistory.h"
#include "calltravel.h"
#include "contact.h"
#include "contactsmodel.h"
#include "list.h"
#include "models.h"
#include "queue.h"
#include "restapimanager.h"
#include "transcription.h"
#include "transcriptionmessage.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace zov;

namespace {
// Every step time is an offset from this UTC instant. Under the Asia/Kolkata zone the test
// requires, it is 15:30 local time, which is the first time shown in historyPaths.
const QDateTime base = QDateTime::fromString(u"2024-03-05T10:00:00Z"_qs, Qt::ISODate);

// Gives the ISO text of base plus the given seconds, so a step's time can be written as a plain
// offset. For example, at(90) is 10:01:30 UTC on the same day.
QString at(int seconds)
{
    return base.addSecs(seconds).toString(Qt::ISODate);
}

// Starts from the extra fields and then sets app and timestamp. These two therefore always win
// over keys of the same name in more.
QJsonObject step(const QString &app, int seconds, const QJsonObject &more = {})
{
    QJsonObject json = more;
    json.insert(u"app", app);
    json.insert(u"timestamp", at(seconds));
    return json;
}

// Sets the suffixed id ("9_user", "5_contact") before parsing JSON that carries the bare id. The
// row-link expectations such as "12_user" are written against the suffixed form. Each number
// becomes a field of type "number" whose id is "f" plus the number.
QSharedPointer<contact> person(const QString &id, bool isUser, const QString &name,
                               const QString &surname, const QStringList &numbers = {})
{
    auto entry = QSharedPointer<contact>::create();
    entry->setId(id + (isUser ? u"_user"_qs : u"_contact"_qs));
    QJsonArray fields;
    for (const QString &number : numbers)
        fields.append(QJsonObject{
            {"id", u"f"_qs + number}, {"field", number}, {"type", "number"}});
    entry->parseFromJSON({{"id", id}, {"name", name}, {"surname", surname}, {"fields", fields}});
    return entry;
}

// objectCast gives a null pointer when the row is not a callTravel, so a builder that put another
// type in the list would fail on the first dereference.
QSharedPointer<callTravel> stepAt(const zov::list &steps, int row)
{
    return steps.at(row).objectCast<callTravel>();
}
} // namespace

using travelCase = QList<QJsonObject>;

// The contacts and the queue are registered once in initTestCase and are read by every test. Only
// the clock is reset between tests.
class tst_historyitems : public QObject
{
    Q_OBJECT

private:
    restAPIManager m_rest;
    // The registry holds the contacts' master list and the queues that steps and history rows
    // resolve ids against.
    models m_registry{m_rest};

private slots:
    // Registers users 9 and 12 and contact 5, with the numbers that steps and rows match. Also
    // registers queue q1 with a service level of 20 seconds.
    void initTestCase()
    {
        // Every expected local time assumes the +05:30 offset. The test stops here rather than
        // failing later with confusing times.
        QVERIFY(qgetenv("TZ") == "Asia/Kolkata");
        zov::list *master = m_registry.contactsModel()->master();
        master->append(person(u"9"_qs, true, u"Eva"_qs, u"Lund"_qs, {"209"}));
        master->append(person(u"5"_qs, false, u"Bo"_qs, u"Ek"_qs, {"+46702222"}));
        // Kim has an empty surname on purpose, for the row that expects the trailing space.
        master->append(person(u"12"_qs, true, u"Kim"_qs, QString(), {"212"}));
        auto support = QSharedPointer<queue>::create();
        // The queue's id q1 and its service_level_time of 20 are what queueWaitWarnings matches
        // its queue step against.
        support->parseFromJSON({{"id", "q1"}, {"name", "Support"}, {"service_level_time", 20}});
        m_registry.queues()->append(support);
    }

    // livePathCountsOn installs a clock that captures a local variable by reference. Clearing the
    // clock after each test keeps later tests from calling it once that variable is gone.
    void cleanup() { callTravel::setClock({}); }

    // What each step shows: its name, whether its party is hidden, and whether it is kept.
    void stepNames_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("accepted");
        // An inbound-number step shows its dst field.
        QTest::newRow("inbound number") << step(u"dremox_did"_qs, 0, {{"dst", "+46812340000"}})
                                        << u"+46812340000"_qs << false << true;
        QTest::newRow("menu") << step(u"PbxAppIvr"_qs, 0, {{"app_name", "Main menu"}})
                              << u"Main menu"_qs << false << true;
        // A menu step with an app_value shows the key pressed instead of the menu name.
        QTest::newRow("menu key")
            << step(u"PbxAppIvr"_qs, 0, {{"app_name", "Main menu"}, {"app_value", "1"}})
            << u"Press 1"_qs << false << true;
        // Here app_id is a JSON number and in the next row it is a string, so both forms resolve
        // against the contacts.
        QTest::newRow("known user") << step(u"PbxAppUser"_qs, 0, {{"app_id", 9}}) << u"Eva Lund"_qs
                                    << false << true;
        // First name and surname are joined with a space even when the surname is empty.
        QTest::newRow("user without surname keeps the space")
            << step(u"PbxAppUser"_qs, 0, {{"app_id", "12"}}) << u"Kim "_qs << false << true;
        // An id that no contact has shows "Hidden" and marks the party hidden, but the step is
        // still kept.
        QTest::newRow("unknown user") << step(u"PbxAppUser"_qs, 0, {{"app_id", "77"}})
                                      << u"Hidden"_qs << true << true;
        // "connected" resolves through data.extension against the contacts' numbers: 209 is Eva
        // Lund's.
        QTest::newRow("connected to a known extension")
            << step(u"connected"_qs, 0, {{"data", QJsonObject{{"extension", "209"}}}})
            << u"Eva Lund"_qs << false << true;
        QTest::newRow("connected to an unknown extension")
            << step(u"connected"_qs, 0, {{"data", QJsonObject{{"extension", "299"}}}})
            << u"Hidden"_qs << true << true;
        // Without data the raw app name is shown.
        QTest::newRow("connected without extension")
            << step(u"connected"_qs, 0) << u"connected"_qs << false << true;
        QTest::newRow("queue") << step(u"app-queue.queue"_qs, 0, {{"app_name", "Support"}})
                               << u"Support"_qs << false << true;
        QTest::newRow("direct transfer") << step(u"blindtransfer"_qs, 0) << u"Direct Transfer"_qs
                                         << false << true;
        QTest::newRow("attended transfer")
            << step(u"attendedtransfer"_qs, 0) << u"Attended Transfer"_qs << false << true;
        QTest::newRow("transfer return") << step(u"return-blind-transfer"_qs, 0)
                                         << u"Transfer Return"_qs << false << true;
        // The hang-up step parses but is not accepted. In a built path it only marks where the
        // path ends.
        QTest::newRow("disconnected") << step(u"disconnected"_qs, 0) << u"disconnected"_qs << false
                                      << false;
        // Type matching is case-sensitive: the lower-case name is unknown, shows as it stands and
        // is rejected.
        QTest::newRow("type in another case") << step(u"pbxappuser"_qs, 0) << u"pbxappuser"_qs
                                              << false << false;
    }
    // Every row must parse, including the rejected ones. Only an exact "PbxAppUser" type offers
    // user info.
    void stepNames()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, name);
        QFETCH(bool, hidden);
        QFETCH(bool, accepted);
        callTravel one;
        QVERIFY(one.parseFromJSON(json));
        QCOMPARE(one.displayName(), name);
        QCOMPARE(one.isHidden(), hidden);
        QCOMPARE(one.accepted(), accepted);
        QCOMPARE(one.canShowUserInfo(), json.value(u"app") == u"PbxAppUser"_qs);
    }

    // The builder's history variant on a table of paths: the kept steps with their shares,
    // times and the path's length.
    void historyPaths_data()
    {
        // Each row lists the steps given to the builder, then the expected names, width ratios and
        // shown times of the kept steps, and the path's length.
        QTest::addColumn<travelCase>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("length");
        // Steps at 0, 30 and 90 seconds, with the end at 120, last 30, 60 and 30 seconds: 0.25,
        // 0.5 and 0.25 of the total. Times after the first are offsets from the first step.
        QTest::newRow("three steps ending at the hang-up")
            << travelCase{step(u"dremox_did"_qs, 0, {{"dst", "+468"}}),
                          step(u"app-queue.queue"_qs, 30, {{"app_name", "Sales"}}),
                          step(u"PbxAppUser"_qs, 90, {{"app_id", "9"}}),
                          step(u"disconnected"_qs, 120)}
            << QStringList{u"+468"_qs, u"Sales"_qs, u"Eva Lund"_qs} << QList<double>{0.25, 0.5, 0.25}
            // The first step's local time: 10:00 UTC is 15:30 in India.
            << QStringList{u"15:30:00"_qs, u"+00:30"_qs, u"+01:30"_qs} << u"+00:02:00"_qs;
        // The second inbound number is dropped without splitting the bar. The first step runs to
        // the user step at 20 seconds, so each step takes 20 of 40 seconds.
        QTest::newRow("only the first inbound number")
            << travelCase{step(u"dremox_did"_qs, 0, {{"dst", "+468"}}),
                          step(u"dremox_did"_qs, 10, {{"dst", "+469"}}),
                          step(u"PbxAppUser"_qs, 20, {{"app_id", "9"}}),
                          step(u"disconnected"_qs, 40)}
            << QStringList{u"+468"_qs, u"Eva Lund"_qs} << QList<double>{0.5, 0.5}
            << QStringList{u"15:30:00"_qs, u"+00:20"_qs} << u"+00:00:40"_qs;
        // Without a hang-up the end is the build time, base plus 240 seconds. The menu gets 60/240
        // = 0.25 and the transfer 180/240 = 0.75.
        QTest::newRow("no hang-up: the path ends now")
            << travelCase{step(u"PbxAppIvr"_qs, 0, {{"app_name", "Menu"}}),
                          step(u"blindtransfer"_qs, 60)}
            << QStringList{u"Menu"_qs, u"Direct Transfer"_qs} << QList<double>{0.25, 0.75}
            << QStringList{u"15:30:00"_qs, u"+01:00"_qs} << u"+00:04:00"_qs;
        // An offset of an hour and more keeps its hours.
        QTest::newRow("offsets past an hour")
            << travelCase{step(u"PbxAppIvr"_qs, 0, {{"app_name", "Menu"}}),
                          step(u"blindtransfer"_qs, 3725), step(u"disconnected"_qs, 3725 * 2)}
            << QStringList{u"Menu"_qs, u"Direct Transfer"_qs} << QList<double>{0.5, 0.5}
            << QStringList{u"15:30:00"_qs, u"+1:02:05"_qs} << u"+02:04:10"_qs;
        // 90000 seconds is shown as 25 hours rather than being wrapped into days.
        QTest::newRow("a path longer than a day")
            << travelCase{step(u"PbxAppIvr"_qs, 0, {{"app_name", "Menu"}}),
                          step(u"blindtransfer"_qs, 45), step(u"disconnected"_qs, 90000)}
            << QStringList{u"Menu"_qs, u"Direct Transfer"_qs}
            << QList<double>{45.0 / 90000, 1 - 45.0 / 90000}
            << QStringList{u"15:30:00"_qs, u"+00:45"_qs} << u"+25:00:00"_qs;
        // The unknown "ringing" step and the hang-up are dropped. The single kept step gets a
        // ratio of -1.
        QTest::newRow("unknown types are never shown")
            << travelCase{step(u"PbxAppIvr"_qs, 0, {{"app_name", "Menu"}}), step(u"ringing"_qs, 5),
                          step(u"disconnected"_qs, 10)}
            << QStringList{u"Menu"_qs} << QList<double>{-1.0} << QStringList{u"15:30:00"_qs}
            << u"+00:00:00"_qs;
    }
    // Builds the path from an object with an "info" array, using base plus 240 seconds as the end
    // for paths without a hang-up.
    void historyPaths()
    {
        QFETCH(travelCase, steps);
        QFETCH(QStringList, names);
        QFETCH(QList<double>, ratios);
        QFETCH(QStringList, times);
        QFETCH(QString, length);
        QJsonArray info;
        for (const QJsonObject &one : steps)
            info.append(one);
        zov::list path;
        // The queues are passed so that queue steps can be checked against their service level.
        callTravelBuilder::build(path, u"IN"_qs, {{"info", info}},
                                 callTravelBuilder::variant::history, base.addSecs(240),
                                 m_registry.queues());
        QCOMPARE(path.count(), names.size());
        for (int row = 0; row < path.count(); ++row) {
            const auto one = stepAt(path, row);
            QCOMPARE(one->displayName(), names.at(row));
            // qFuzzyCompare is relative, so both values are shifted by 1 to compare ratios that
            // may be zero.
            QVERIFY2(qFuzzyCompare(1 + one->widthRatio(), 1 + ratios.at(row)),
                     qPrintable(QString::number(one->widthRatio())));
            QCOMPARE(one->displayTime(), times.at(row));
            QCOMPARE(one->callDirection(), u"IN"_qs);
            // A history path never has a running step. Only the live variant makes its last step
            // run.
            QVERIFY(!one->isRunning());
            // A single step gets no end: the bar shows it whole.
            if (path.count() > 1)
                QCOMPARE(one->displayEndTime(), length);
        }
    }

    // A queue step against the queue's service level of 20 s.
    void queueWaitWarnings_data()
    {
        // Per the rows, a wait below the 20-second level gives no warning, 20 to 40 seconds (twice
        // the level) gives a notice, and 41 seconds gives a warning.
        QTest::addColumn<int>("waited");
        QTest::addColumn<int>("level");
        QTest::newRow("19 s") << 19 << int(WarningLevel::None);
        QTest::newRow("20 s") << 20 << int(WarningLevel::Notice);
        QTest::newRow("40 s") << 40 << int(WarningLevel::Notice);
        QTest::newRow("41 s") << 41 << int(WarningLevel::Warning);
    }
    // The queue step lasts until the user step at waited seconds, so its length equals waited. The
    // hang-up is dropped, which leaves three steps.
    void queueWaitWarnings()
    {
        QFETCH(int, waited);
        QFETCH(int, level);
        // app_id q1 links this step to the registered queue and its 20-second level.
        const QJsonArray info{step(u"app-queue.queue"_qs, 0, {{"app_name", "Support"}, {"app_id", "q1"}}),
                              step(u"PbxAppUser"_qs, waited, {{"app_id", "9"}}),
                              // Another queue's step, not in the list, stays without warning.
                              step(u"app-queue.queue"_qs, waited + 1, {{"app_id", "q9"}}),
                              step(u"disconnected"_qs, waited + 200)};
        zov::list path;
        callTravelBuilder::build(path, u"IN"_qs, {{"info", info}},
                                 callTravelBuilder::variant::history, base, m_registry.queues());
        // Three kept steps: the first queue step, the user step and the second queue step. The
        // hang-up is not among them.
        QCOMPARE(path.count(), 3);
        QCOMPARE(int(stepAt(path, 0)->warningLevel()), level);
        QCOMPARE(int(stepAt(path, 1)->warningLevel()), int(WarningLevel::None));
        QCOMPARE(int(stepAt(path, 2)->warningLevel()), int(WarningLevel::None));
    }

    // A menu and the key pressed in it join into one segment; other pairs keep their ends.
    void menuAndKeyJoin()
    {
        // The key step repeats the menu name and has a numeric app_value. Numeric app_value also
        // shows as "Press 1".
        const QJsonArray info{step(u"PbxAppIvr"_qs, 0, {{"app_name", "Main menu"}}),
                              step(u"PbxAppIvr"_qs, 5, {{"app_name", "Main menu"}, {"app_value", 1}}),
                              step(u"PbxAppUser"_qs, 9, {{"app_id", "9"}})};
        zov::list path;
        // A null queue list is accepted when no step needs a service level.
        callTravelBuilder::build(path, u"IN"_qs, {{"info", info}},
                                 callTravelBuilder::variant::history, base.addSecs(20), nullptr);
        QCOMPARE(stepAt(path, 0)->displayName(), u"Main menu"_qs);
        QCOMPARE(stepAt(path, 1)->displayName(), u"Press 1"_qs);
        // The joined pair reads as one rounded segment: the menu rounds only its left edge and the
        // key only its right.
        QVERIFY(!stepAt(path, 0)->roundRightEdge());
        QVERIFY(stepAt(path, 0)->roundLeftEdge());
        QVERIFY(!stepAt(path, 1)->roundLeftEdge());
        QVERIFY(stepAt(path, 1)->roundRightEdge());
        // The user step stands alone, so both of its edges are rounded.
        QVERIFY(stepAt(path, 2)->roundLeftEdge() && stepAt(path, 2)->roundRightEdge());
    }

    // A live path ends now: its last step counts on with the clock, once a second.
    void livePathCountsOn()
    {
        // The clock returns whatever now holds when it is called. Changing now later moves a
        // running step's end without building again.
        QDateTime now = base.addSecs(100);
        callTravel::setClock([&now] { return now; });
        const QJsonArray info{step(u"dremox_did"_qs, 0, {{"dst", "+468"}}),
                              step(u"PbxAppUser"_qs, 25, {{"app_id", "9"}}),
                              step(u"disconnected"_qs, 50)};
        zov::list path;
        // The live variant is built at callTravel::now(), base plus 100 seconds. The hang-up at 50
        // seconds is dropped, leaving two steps.
        callTravelBuilder::build(path, u"OUT"_qs, {{"info", info}}, callTravelBuilder::variant::live,
                                 callTravel::now(), nullptr);
        QCOMPARE(path.count(), 2);
        const auto last = stepAt(path, 1);
        QVERIFY(last->isRunning());
        QVERIFY(!stepAt(path, 0)->isRunning());
        // The live variant ends at now, not at a hang-up step.
        QCOMPARE(stepAt(path, 0)->widthRatio(), 0.25);
        // The end shown is the current clock minus the first step: 100 seconds, which reads
        // +00:01:40.
        QCOMPARE(last->displayEndTime(), u"+00:01:40"_qs);
        now = base.addSecs(3700);
        // Moving the clock to 3700 seconds shows +01:01:40. The end time is read from the clock
        // when asked for.
        QCOMPARE(last->displayEndTime(), u"+01:01:40"_qs);
        QCOMPARE(last->callDirection(), u"OUT"_qs);
        last->runTimer(false);
        // Once the timer is stopped the running end time reads as zero.
        QCOMPARE(last->displayEndTime(), u"+00:00:00"_qs);
    }

    // A live call's path is fetched again at each of its changes: the new one replaces the old
    // without the list passing through empty, which would take the path's view down and make it
    // anew; a reply without steps empties it.
    void pathFetchedAgainReplacesTheOld()
    {
        // The second array adds a third step at 40 seconds. The same list is rebuilt with it, as
        // happens on each change of a live call.
        const QJsonArray first{step(u"dremox_did"_qs, 0, {{"dst", "+468"}}),
                               step(u"PbxAppUser"_qs, 25, {{"app_id", "9"}})};
        const QJsonArray second{step(u"dremox_did"_qs, 0, {{"dst", "+468"}}),
                                step(u"PbxAppUser"_qs, 25, {{"app_id", "9"}}),
                                step(u"PbxAppUser"_qs, 40, {{"app_id", "10"}})};
        zov::list path;
        callTravelBuilder::build(path, u"IN"_qs, {{"info", first}},
                                 callTravelBuilder::variant::history, base.addSecs(60), nullptr);
        QCOMPARE(path.count(), 2);
        // The first item is kept so the test can show that rebuilding makes new objects instead of
        // keeping the old ones.
        const auto old = path.at(0);
        QList<int> counts;
        // Records the count at every change, so a pass through an empty list would show up as a 0.
        connect(&path, &zov::list::countChanged, this, [&] { counts << path.count(); });
        callTravelBuilder::build(path, u"IN"_qs, {{"info", second}},
                                 callTravelBuilder::variant::history, base.addSecs(60), nullptr);
        QCOMPARE(path.count(), 3);
        QVERIFY(!counts.contains(0));
        QVERIFY(!path.contains(old));
        QCOMPARE(stepAt(path, 2)->timestamp(), base.addSecs(40));
        // An info array without steps leaves the list empty.
        callTravelBuilder::build(path, u"IN"_qs, {{"info", QJsonArray{}}},
                                 callTravelBuilder::variant::history, base.addSecs(60), nullptr);
        QCOMPARE(path.count(), 0);
    }

    // Each setter announces only a real change: three distinct values give three signals, and the
    // repeats give none.
    void setterSignals()
    {
        callTravel one;
        QSignalSpy changed(&one, &listItem::dataChanged);
        one.setWidthRatio(0.5);
        one.setWidthRatio(0.5);
        one.setWarningLevel(WarningLevel::Notice);
        one.setWarningLevel(WarningLevel::Notice);
        one.setCallDirection(u"IN"_qs);
        QCOMPARE(changed.size(), 3);
        // Not a number is always stored and announced.
        one.setWidthRatio(qQNaN());
        // NaN never equals itself, so the equality check in the setter cannot skip the second
        // call: the count rises by two.
        one.setWidthRatio(qQNaN());
        QCOMPARE(changed.size(), 5);
    }

    // Which user or contact a history row links, and what it shows.
    void historyRowLinks_data()
    {
        // own is passed to the callHistory constructor. linked is the expected id of the linked
        // user or contact, or empty when none is linked.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("remoteNumber");
        QTest::addColumn<bool>("internal");
        // Own outgoing rows link the called user through dst_pbx_user_id 12. The remote number is
        // dst.
        QTest::newRow("own outgoing to a user")
            << QJsonObject{{"direction", "OUT"}, {"src", "201"}, {"dst", "212"},
                           {"dst_pbx_user_id", 12}}
            << true << u"12_user"_qs << u"212"_qs << true;
        // The contact id wins over src_pbx_user_id, and the row still counts as internal.
        QTest::newRow("own incoming from a contact wins over the user id")
            << QJsonObject{{"direction", "IN"}, {"src", "+46702222"}, {"dst", "201"},
                           {"remote_pbx_contact_id", 5}, {"src_pbx_user_id", 9}}
            << true << u"5_contact"_qs << u"+46702222"_qs << true;
        // An empty contact id counts as absent, and the user id given as the string "9" is used
        // instead.
        QTest::newRow("empty contact id falls back to the user")
            << QJsonObject{{"direction", "IN"}, {"src", "209"}, {"remote_pbx_contact_id", ""},
                           {"src_pbx_user_id", "9"}}
            << true << u"9_user"_qs << u"209"_qs << true;
        // With own false, the row links the placing user (src 9) and ignores both the contact and
        // the called user. The number shown is still dst.
        QTest::newRow("under a call: the own side, outgoing")
            << QJsonObject{{"direction", "OUT"}, {"src", "209"}, {"dst", "+46702222"},
                           {"src_pbx_user_id", 9}, {"dst_pbx_user_id", 12},
                           {"remote_pbx_contact_id", 5}}
            << false << u"9_user"_qs << u"+46702222"_qs << true;
        // With own false on an incoming row, the called user 12 is linked, but the row is not
        // internal.
        QTest::newRow("under a call: the own side, incoming")
            << QJsonObject{{"direction", "IN"}, {"src", "+46702222"}, {"dst", "212"},
                           {"dst_pbx_user_id", 12}}
            << false << u"12_user"_qs << u"+46702222"_qs << false;
        // Without any id nothing is linked, and the name-and-number text is only the number.
        QTest::newRow("nobody known")
            << QJsonObject{{"direction", "IN"}, {"src", "+4940"}, {"dst", "201"}} << true
            << QString() << u"+4940"_qs << false;
    }
    // Parsing emits dataChanged exactly once, however many fields it sets. A linked row's text is
    // the full name, " - ", and the number.
    void historyRowLinks()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, own);
        QFETCH(QString, linked);
        QFETCH(QString, remoteNumber);
        QFETCH(bool, internal);
        callHistory row(own);
        QSignalSpy changed(&row, &listItem::dataChanged);
        row.parseFromJSON(json);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(row.contact() ? row.contact()->id() : QString(), linked);
        QCOMPARE(row.haveRemoteName(), !linked.isEmpty());
        QCOMPARE(row.remoteNumber(), remoteNumber);
        QCOMPARE(row.isInternal(), internal);
        QCOMPARE(row.contactNameAndNumber(),
                 linked.isEmpty() ? remoteNumber
                                  : row.contact()->fullName() + u" - "_qs + remoteNumber);
    }

    void historyRowTextsAndState()
    {
        callHistory row(true);
        // calldate has no zone. The section name shown below is taken from its date.
        row.parseFromJSON({{"id", "h1"},
                           {"direction", "IN"},
                           {"disposition", "CANCEL"},
                           {"src", "+46702222"},
                           {"dst", "201"},
                           {"remote_pbx_contact_id", "5"},
                           {"calldate", "2024-03-05T14:07:00"},
                           {"transcript_id", "t1"}});
        // English day and month names, whatever the locale.
        QCOMPARE(row.sectionName(), u"Tue March 5 2024"_qs);
        // An absent billsec reads as 0.
        QCOMPARE(row.billsec(), 0);
        // Contact 5, found through remote_pbx_contact_id given as a string, gives the name. With
        // true the number is added after " - ".
        QCOMPARE(row.displayName(true), u"Bo Ek - +46702222"_qs);
        QCOMPARE(row.displayName(false), u"Bo Ek"_qs);
        QCOMPARE(row.remoteName(), u"Bo Ek"_qs);
        // An incoming CANCEL counts as missed.
        QVERIFY(row.isMissed());
        // A row that the user placed is never missed.
        callHistory busyOut(true);
        busyOut.parseFromJSON({{"direction", "OUT"}, {"disposition", "BUSY"}});
        QVERIFY(!busyOut.isMissed());

        QSignalSpy changed(&row, &listItem::dataChanged);
        // The repeated setExpanded(true) announces nothing, so only one signal is counted.
        row.setExpanded(true);
        row.setExpanded(true);
        QCOMPARE(changed.size(), 1);
        zov::list rows;
        auto shared = QSharedPointer<callHistory>::create(true);
        shared->parseFromJSON({{"id", "h2"}, {"transcript_id", "t2"}});
        rows.append(shared);
        // The lookup matches transcript ids exactly: "T2" finds nothing.
        QCOMPARE(callHistory::findByTranscriptionId(&rows, u"t2"_qs), shared);
        QVERIFY(!callHistory::findByTranscriptionId(&rows, u"T2"_qs));
        // Once the id is cleared the row is no longer found by it.
        shared->clearTranscriptionId();
        QVERIFY(!callHistory::findByTranscriptionId(&rows, u"t2"_qs));
    }

    void speakerNames_data()
    {
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("shown");
        // UNKNOWN and "guest-" followed by a number are renamed. The bare prefix and other ids are
        // shown as given.
        QTest::newRow("UNKNOWN") << u"UNKNOWN"_qs << u"Unknown Speaker"_qs;
        QTest::newRow("guest-7") << u"guest-7"_qs << u"Speaker 7"_qs;
        QTest::newRow("Guest- alone") << u"Guest-"_qs << u"Guest-"_qs;
        QTest::newRow("Agent") << u"Agent"_qs << u"Agent"_qs;
    }
    void speakerNames()
    {
        QFETCH(QString, speaker);
        QFETCH(QString, shown);
        // A live message from the feed nests text and speaker_id under payload.
        transcriptionMessage live;
        live.parseFromJSON({{"transcript_id", "t1"},
                            {"segment_id", "s1"},
                            {"payload", QJsonObject{{"text", "Hello"}, {"speaker_id", speaker}}}});
        QCOMPARE(live.speakerId(), shown);
        QCOMPARE(live.transcriptionId(), u"t1"_qs);
        // A stored message from the API is flat and uses segment_text. Its speaker is renamed the
        // same way.
        transcriptionMessage stored;
        stored.parseFromApiJSON({{"segment_id", "s1"}, {"speaker_id", speaker}, {"segment_text", "Hi"}});
        QCOMPARE(stored.speakerId(), shown);
        QCOMPARE(stored.text(), u"Hi"_qs);
    }

    // A transcript reply: its queue, segments (replaced on a second read) and summaries.
    void transcriptReply_data()
    {
        // Only a string id counts as a queue. Null, a number or an absent key leaves none.
        QTest::addColumn<QJsonValue>("queueId");
        QTest::addColumn<bool>("hasQueue");
        QTest::newRow("queue id") << QJsonValue(u"7"_qs) << true;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("number") << QJsonValue(7) << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void transcriptReply()
    {
        QFETCH(QJsonValue, queueId);
        QFETCH(bool, hasQueue);
        QJsonObject reply{
            {"transcript_id", "t1"},
            {"call_guid", "g1"},
            {"text", QJsonArray{QJsonObject{{"segment_id", "a"}, {"segment_text", "One"}},
                                QJsonObject{{"segment_id", "b"}, {"segment_text", "Two"}}}},
            {"summary", QJsonArray{QJsonObject{{"name", "summary_short"}, {"text", "Short"}},
                                   QJsonObject{{"name", "summary_long"}, {"summary", "Long"},
                                               {"state", "done"}},
                                   QJsonObject{{"name", "other"}, {"summary", "x"}}}}};
        // The first parse sets queue id "9". The following parse of the reply must then replace or
        // clear it, including when the reply has no such key.
        transcription transcript;
        transcript.parseFromJSON({{"ast_queue_id", "9"}});
        if (!queueId.isUndefined())
            reply.insert(u"ast_queue_id", queueId);
        transcript.parseFromJSON(reply);
        QCOMPARE(transcript.hasQueueId(), hasQueue);
        QCOMPARE(transcript.id(), u"t1"_qs);
        QCOMPARE(transcript.callGuid(), u"g1"_qs);
        // The short summary is read from "text" and the long one from "summary".
        QCOMPARE(transcript.shortSummary()->summary(), u"Short"_qs);
        QCOMPARE(transcript.longSummary()->summary(), u"Long"_qs);
        // Parsing the same reply a second time replaces the segments: the count stays at 2 rather
        // than 4.
        transcript.parseFromJSON(reply);
        QCOMPARE(transcript.messages()->count(), 2);
        const auto first = transcript.messages()->at(0).objectCast<transcriptionMessage>();
        // Each segment takes its transcript id from the reply, since the segments themselves have
        // none.
        QCOMPARE(first->transcriptionId(), u"t1"_qs);
        QCOMPARE(first->text(), u"One"_qs);
    }

    void summaryEventsFillTheirSummary()
    {
        transcription transcript;
        // The pointer is kept to show that setSummary fills this same object rather than swapping
        // in the event's one.
        transcriptionSummary *shortOne = transcript.shortSummary();
        QSignalSpy changed(&transcript, &listItem::dataChanged);
        auto summary = QSharedPointer<transcriptionSummary>::create();
        summary->parseFromJSON({{"transcript_id", "t1"}, {"name", "summary_short"},
                                {"state", "failed"}, {"text", "nothing"}});
        // An event's transcript_id becomes the parsed summary's id.
        QCOMPARE(summary->id(), u"t1"_qs);
        transcript.setSummary(summary);
        // Filling the short summary emits one dataChanged on the transcript.
        QCOMPARE(changed.size(), 1);
        // The summary object stays the same and takes the values, not the id.
        QCOMPARE(transcript.shortSummary(), shortOne);
        QCOMPARE(shortOne->state(), u"failed"_qs);
        QCOMPARE(shortOne->summary(), u"nothing"_qs);
        QVERIFY(shortOne->id().isEmpty());
        QVERIFY(transcript.longSummary()->summary().isEmpty());
        auto other = QSharedPointer<transcriptionSummary>::create();
        // An unknown summary name still emits dataChanged, but neither the short nor the long
        // summary changes.
        other->parseFromJSON({{"id", "t1"}, {"name", "summary_middle"}, {"summary", "x"}});
        transcript.setSummary(other);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(shortOne->summary(), u"nothing"_qs);
        QVERIFY(transcript.longSummary()->summary().isEmpty());
    }
};

// The main function runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_historyitems)
#include "tst_historyitems.moc"
