#include "contactsenvironment.h"
#include "models.h"
#include "openinghours.h"
#include "queue.h"
#include "routingrig.h"
#include "schedule.h"
#include "scheduler.h"
#include "soundfile.h"
#include "tbrexception.h"
#include "timebasedrouting.h"
#include "websocket.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

// Time-based routings with their exceptions and the opening-hours manager against the
// stand-in's company.
class tst_openingHours : public QObject
{
    Q_OBJECT

    zov::test::routingRig m_rig;
    zov::websocket m_feed;

    // Members are built in declaration order, so registry exists before the manager's constructor
    // receives it.
    struct loaded
    {
        explicit loaded(zov::test::routingRig &rig, zov::websocket &feed)
            : registry(rig.rest)
            , manager(rig.rest, registry, feed)
        {
            // The manager reads sound files through this proxy, which views the registry's
            // sound-file list.
            manager.setSoundFiles(&sounds);
            sounds.setSourceModel(registry.soundFiles());
        }
        // Looks a routing up by its id text; the result is null if no item has that id or the item
        // is not a timeBasedRouting.
        QSharedPointer<zov::timeBasedRouting> routing(const QString &id)
        {
            return registry.timeBasedRoutings()->find(id).objectCast<zov::timeBasedRouting>();
        }
        zov::models registry;
        zov::listProxy sounds;
        zov::openingHours manager;
    };

    // Collects names in the proxy's row order, so one comparison covers both sorting and
    // filtering.
    static QStringList names(const zov::listProxy &view)
    {
        QStringList all;
        for (int row = 0; row < view.count(); ++row)
            all << view.at(row).objectCast<zov::timeBasedRouting>()->name();
        return all;
    }

    void load(loaded &with)
    {
        with.manager.init();
        QTRY_COMPARE(with.registry.timeBasedRoutings()->count(), 3);
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.started); }
    // Undoes company changes and clears recorded requests before each slot.
    void init() { m_rig.reset(); }

    void readsTheServiceList()
    {
        loaded with(m_rig, m_feed);
        load(with);
        const auto main = with.routing(u"31"_s);
        QCOMPARE(main->sectionName(), u"Opening hours"_s);
        QCOMPARE(main->activeScheduleName(), u"Office hours"_s);
        // Routing 31 is open now: its openUntil lies ahead and it has no next opening.
        QVERIFY(main->openUntil() > QDateTime::currentDateTime());
        QVERIFY(!main->nextOpen().isValid());
        QVERIFY(!main->containsLinkedQueues());
        // A linked queue's times come from the queue's entry.
        const auto support = with.routing(u"32"_s);
        QCOMPARE(support->sectionName(), u"Queue opening hours"_s);
        QVERIFY(support->containsLinkedQueues());
        // The linked queue is closed now: it has no openUntil but a future nextOpen.
        QVERIFY(!support->openUntil().isValid());
        QVERIFY(support->nextOpen() > QDateTime::currentDateTime());
        QCOMPARE(with.routing(u"33"_s)->activeScheduleName(), u"Closed"_s);
    }

    void sortsAndSearches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // The routing with a linked queue first, then by name regardless of case.
        QTest::newRow("all") << QString()
                             << QStringList{u"Support queue"_s, u"after hours line"_s,
                                            u"Main office"_s};
        // The search ignores case: "OFF" matches "Main office", while the other two names do not
        // contain "off".
        QTest::newRow("capitals") << u"OFF"_s << QStringList{u"Main office"_s};
    }
    void sortsAndSearches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        loaded with(m_rig, m_feed);
        // Attached before loading, so the tester checks the proxy's signals through filling and
        // then filtering.
        QAbstractItemModelTester tester(with.manager.visibleTimeBasedRoutings());
        load(with);
        with.manager.setSearchText(text);
        QCOMPARE(names(*with.manager.visibleTimeBasedRoutings()), shown);
    }

    // The state events: what an event carries replaces the routing's, what it leaves out stays.
    void followsTheStateEvents_data()
    {
        // The two booleans say whether openUntil and nextOpen are valid after the event.
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("scheduleName");
        QTest::addColumn<bool>("openUntil");
        QTest::addColumn<bool>("nextOpen");
        // An empty active schedule clears the schedule name and openUntil, and the next schedule's
        // start sets nextOpen.
        QTest::newRow("closed now")
            << QJsonObject{{"open_hours", QJsonObject{{"id", 31}}},
                           {"active_schedule", QJsonObject{}},
                           {"next_schedule", QJsonObject{{"start", "2030-01-01T08:00:00Z"}}}}
            << u"Main office"_s << QString() << false << true;
        // This event carries only a name, so the loaded schedule and openUntil stay.
        QTest::newRow("renamed only")
            << QJsonObject{{"open_hours", QJsonObject{{"id", 31}, {"name", "HQ"}}}} << u"HQ"_s
            << u"Office hours"_s << true << false;
        // The routing is named by pbx_app_tbr_id inside active_schedule, with no open_hours
        // object.
        QTest::newRow("another schedule")
            << QJsonObject{{"active_schedule", QJsonObject{{"pbx_app_tbr_id", 31},
                                                           {"name", "Evening"},
                                                           {"end", "2030-01-01T20:00:00Z"}}}}
            << u"Main office"_s << u"Evening"_s << true << false;
    }
    void followsTheStateEvents()
    {
        QFETCH(QJsonObject, event);
        QFETCH(QString, name);
        QFETCH(QString, scheduleName);
        QFETCH(bool, openUntil);
        QFETCH(bool, nextOpen);
        loaded with(m_rig, m_feed);
        load(with);
        const auto main = with.routing(u"31"_s);
        emit m_feed.tbrScheduled(event);
        // The event updates the existing object; it does not replace it.
        QCOMPARE(with.routing(u"31"_s), main);
        QCOMPARE(main->name(), name);
        QCOMPARE(main->activeScheduleName(), scheduleName);
        QCOMPARE(main->openUntil().isValid(), openUntil);
        QCOMPARE(main->nextOpen().isValid(), nextOpen);
        // No event carries a color, so the loaded color stays in each row.
        QCOMPARE(main->colorHex(), u"#4CAF50"_s);
        // None of the events adds a routing.
        QCOMPARE(with.registry.timeBasedRoutings()->count(), 3);
    }

    // The queue that uses a routing shows its state, also for a routing not loaded; what the
    // event leaves out stays as the queue had it.
    void tellsTheLinkedQueue()
    {
        loaded with(m_rig, m_feed);
        auto support = QSharedPointer<zov::queue>::create();
        support->parseFromJSON({{"id", "q1"}, {"name", "Support"}});
        // Set beforehand because the event carries no name; the check below expects it unchanged.
        support->setTbrName(u"Support queue"_s);
        with.registry.queues()->append(support);

        // The queue is matched by ast_queue_id against its id q1; routing 77 is not in the list,
        // which is empty in this slot.
        emit m_feed.tbrScheduledQueue(
            {{"queue", QJsonObject{{"ast_queue_id", "q1"}}},
             {"open_hours", QJsonObject{{"id", 77}, {"open_until", "2030-01-01T17:00:00Z"}}},
             {"pbx_color_hex", "#123456"}});
        QCOMPARE(support->tbrOpenUntil(),
                 QDateTime::fromString(u"2030-01-01T17:00:00Z"_s, Qt::ISODate));
        QCOMPARE(support->tbrColorHex(), u"#123456"_s);
        QCOMPARE(support->tbrName(), u"Support queue"_s);
        // The queue event does not add a routing to the list.
        QCOMPARE(with.registry.timeBasedRoutings()->count(), 0);
    }

    void readsTheExceptions()
    {
        loaded with(m_rig, m_feed);
        load(with);
        const auto main = with.routing(u"31"_s);
        // Both requests go out and answer asynchronously, so the counts below are awaited with
        // QTRY_.
        main->requestScheduleDetails();
        main->requestExceptions();
        zov::list &week = *with.registry.tbrScheduleList();
        QTRY_COMPARE(week.count(), 2);
        QTRY_COMPARE(main->exceptions()->count(), 2);
        const auto meeting = week.at(0).objectCast<zov::schedule>();
        // A numeric id reads as its digits.
        QCOMPARE(meeting->id(), u"3101"_s);
        QCOMPARE(meeting->parentId(), u"31"_s);
        QVERIFY(meeting->editable());
        QCOMPARE(meeting->colorHex(), u"#E25957"_s);
        const auto closed = week.at(1).objectCast<zov::schedule>();
        // The closed entry is read-only and shown in a fixed grey.
        QVERIFY(!closed->editable());
        QCOMPARE(closed->displayName(), u"Closed"_s);
        QCOMPARE(closed->colorHex(), u"#AAB0B2"_s);
        // Only the standard destinations are offered.
        const auto reception = main->exceptions()->at(1).objectCast<zov::tbrException>();
        QCOMPARE(reception->destinationLabel(), u"Ring Group, Reception"_s);
        // Upper-case search text still matches Reception, which narrows two exceptions to one.
        main->setSearchText(u"RECEP"_s);
        QCOMPARE(main->visibleExceptions()->count(), 1);
    }

    void labelsDestinations_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("label");
        // The label is the app's label, a comma and a space, then the destination name; the
        // destination "RING" is shown as "Ring".
        QTest::newRow("any case") << u"Queue"_s << u"RING"_s << u"Queue, Ring"_s;
        // An app name that is not known reads as Unknown.
        QTest::newRow("unknown kind") << u"teleport"_s << u"Reception"_s << u"Unknown, Reception"_s;
        // Without a name the label ends after the comma and space.
        QTest::newRow("no name") << u"ivr"_s << QString() << u"IVR, "_s;
    }
    void labelsDestinations()
    {
        QFETCH(QString, app);
        QFETCH(QString, destination);
        QFETCH(QString, label);
        zov::tbrException exception;
        exception.parseFromJSON(
            {{"pbx_color_hex", ""},
             {"destination", QJsonObject{{"app_name", app}, {"name", destination}}}});
        QCOMPARE(exception.destinationLabel(), label);
        // An empty color falls back to the grey #AAB0B2.
        QCOMPARE(exception.colorHex(), u"#AAB0B2"_s);
    }

    // A slow answer for a routing selected earlier never replaces the week of the one shown.
    void anOlderWeekAnswerIsDropped()
    {
        loaded with(m_rig, m_feed);
        load(with);
        QJsonObject company;
        company.insert(
            u"tbrExceptions",
            QJsonObject{{"31", QJsonArray{QJsonObject{{"id", 1},
                                                      {"schedule", QJsonObject{{"name", "A"}}}}}},
                        {"33", QJsonArray{QJsonObject{{"id", 2},
                                                      {"schedule", QJsonObject{{"name", "B"}}}}}}});
        // Only exceptions are given: routing 31 has A and routing 33 has B.
        m_rig.routing.setCompany(company);
        // Holds routing 31's answer so that it arrives after routing 33's.
        m_rig.exchange.holdReplies("GET", u"/user/tbr/31/exception"_s);
        with.routing(u"31"_s)->requestScheduleDetails();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        // Stops holding new requests; the answer already held stays held until it is released.
        m_rig.exchange.holdReplies("GET", u"/user/tbr/31/exception"_s, false);
        with.routing(u"33"_s)->requestScheduleDetails();
        zov::list &week = *with.registry.tbrScheduleList();
        QTRY_COMPARE(week.count(), 1);
        // Now routing 31's answer arrives, late.
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(m_rig.requestCount("GET", u"/user/tbr/31/exception"_s), 1);
        // A short wait gives the late answer time to be handled; the week must still show B from
        // routing 33.
        QTest::qWait(100);
        QCOMPARE(week.at(0).objectCast<zov::schedule>()->name(), u"B"_s);
    }

    // The scheduler in its opening-hours mode shows the selected routing's week: empty while the
    // answer is under way, then the exceptions in their day cells, without asking for a user's.
    void theCalendarShowsTheRoutingsWeek()
    {
        loaded with(m_rig, m_feed);
        load(with);
        // A fixed clock at noon UTC on Wednesday 8 May 2030, so the current week starts on Monday
        // 6 May and its Tuesday cell is 7 May, the day of the exception.
        zov::contactsEnvironment::setClock(
            [] { return QDateTime(QDate(2030, 5, 8), QTime(12, 0), Qt::UTC); });
        zov::scheduler calendar(m_rig.rest, with.registry, &m_feed);
        with.manager.setScheduler(&calendar);
        calendar.setTbrSchedules(true);
        calendar.setCurrentWeek(); // Monday 6 May 2030
        // Row 1 of the week is Tuesday; the static_cast assumes that each row holds a
        // daySchedules.
        const auto tuesday = [&calendar] {
            return static_cast<zov::daySchedules *>(calendar.weekSchedules()->at(1).data())
                ->schedules();
        };
        QJsonObject company;
        company.insert(u"tbrExceptions",
                       QJsonObject{{"31", QJsonArray{QJsonObject{
                                              {"id", 1},
                                              {"condition_type", "temp"},
                                              {"schedule", QJsonObject{{"name", "Training"},
                                                                       {"start", "2030-05-07T08:00:00Z"},
                                                                       {"end", "2030-05-07T10:00:00Z"},
                                                                       {"repeat", "no-repeat"}}}}}}});
        m_rig.routing.setCompany(company);
        with.routing(u"31"_s)->requestScheduleDetails();
        // Straight after the request the cell is empty, because the answer has not arrived yet.
        QCOMPARE(tuesday()->count(), 0);
        QTRY_COMPARE(tuesday()->count(), 1);
        const auto shown = tuesday()->at(0).objectCast<zov::schedule>();
        QCOMPARE(shown->name(), u"Training"_s);
        QCOMPARE(shown->id(), u"1"_s);
        QVERIFY(shown->editable());
        // No request is left open once the answer has been applied.
        QVERIFY(!calendar.requestInFlight());
        // Navigation rebuilds from the routing's list; the feed's user events change nothing.
        emit m_feed.userScheduleUpdateEvent({});
        calendar.setNextWeek();
        // The following week has no exception on Tuesday.
        QCOMPARE(tuesday()->count(), 0);
        calendar.setPrevWeek();
        QCOMPARE(tuesday()->count(), 1);
        // None of the recorded requests went to a user's schedule path.
        for (const auto &request : m_rig.exchange.requests())
            QVERIFY2(!request.path.contains(u"/profile/schedule"_s), qPrintable(request.path));
        // Clears the fixed clock so that later slots use the real time.
        zov::contactsEnvironment::setClock({});
    }

    void sendsExceptionChanges()
    {
        loaded with(m_rig, m_feed);
        load(with);
        const auto main = with.routing(u"31"_s);
        main->requestExceptions();
        main->requestScheduleDetails();
        QTRY_COMPARE(main->exceptions()->count(), 2);
        QTRY_COMPARE(with.registry.tbrScheduleList()->count(), 2);
        // Sound file 505, whose name contains a space and an ampersand that must be
        // percent-encoded in the body.
        auto sound = QSharedPointer<zov::soundFile>::create();
        sound->parseFromJSON({{"id", 505}, {"name", "Queue music & intro"}});
        with.registry.soundFiles()->append(sound);

        // Times at UTC+1 are sent in UTC: 10:00 becomes 09:00Z and 12:30 becomes 11:30Z.
        const QDateTime from(QDate(2030, 5, 4), QTime(10, 0), QTimeZone(3600));
        const QDateTime to(QDate(2030, 5, 4), QTime(12, 30), QTimeZone(3600));
        // Nothing without a selected routing.
        main->requestCreateException(from, to, 1);
        main->requestUpdateException(from, to);
        with.registry.setSelectedTimeBasedRouting(main);
        main->requestUpdateException(from, to);    // no selected exception yet
        main->requestCreateException(from, to, 5); // no such destination
        // Destination 1 is sent as Reception with pbx_destination_id 902, as the second expected
        // body shows.
        main->requestCreateException(from, to, 1);
        // Index 0 of the sound proxy is the 505 appended above, sent with its name and
        // pbx_soundfile_id.
        main->requestCreateSoundFileException(from, to, 0);
        // Selecting schedule 3101 gives the update an exception to patch.
        with.registry.setSelectedTbrSchedule(
            with.registry.tbrScheduleList()->at(0).objectCast<zov::schedule>());
        main->requestUpdateException(from, to);
        main->requestRemoveException(u"3101"_s);

        QTRY_COMPARE(m_rig.requestCount("DELETE", u"/user/tbr/31/exception/3101"_s), 1);
        QTRY_COMPARE(m_rig.requestCount("POST", u"/user/tbr/31/exception"_s), 2);
        QTRY_COMPARE(m_rig.requestCount("PATCH", u"/user/tbr/31/exception/3101"_s), 1);
        // The colons are percent-encoded as %3A in the form-encoded bodies.
        const QByteArray times = "start=2030-05-04T09%3A00%3A00Z&end=2030-05-04T11%3A30%3A00Z";
        auto created = m_rig.bodies("POST", u"/user/tbr/31/exception"_s);
        std::sort(created.begin(), created.end());
        // After sorting, "name=Queue" comes before "name=Reception" because 'Q' sorts before 'R'.
        QCOMPARE(created, (QList<QByteArray>{
                              "name=Queue%20music%20%26%20intro&" + times + "&pbx_soundfile_id=505",
                              "name=Reception&" + times + "&pbx_destination_id=902"}));
        QCOMPARE(m_rig.bodies("PATCH", u"/user/tbr/31/exception/3101"_s), QList<QByteArray>{times});
        // The list, the two loads and the four changes: the refused calls sent nothing.
        QCOMPARE(m_rig.exchange.requests().size(), 1 + 2 + 4);
    }

    // An exception changed: the week view is asked again only for the selected routing while
    // the opening-hours screens show it.
    void reloadsTheShownWeek()
    {
        loaded with(m_rig, m_feed);
        load(with);
        const QString path = u"/user/tbr/31/exception"_s;
        // Ignored, because no routing is selected yet.
        emit m_feed.scheduleUpdateTbr({{"pbx_app_tbr_id", 31}});
        with.registry.setSelectedTimeBasedRouting(with.routing(u"31"_s));
        // Ignored, because the module is not visible.
        emit m_feed.scheduleCreateTbr({{"pbx_app_tbr_id", 31}});
        with.manager.setIsModuleVisible(true);
        // Ignored: another routing, an unknown one, and an event without an id.
        emit m_feed.scheduleDeleteTbr({{"pbx_app_tbr_id", 33}});
        emit m_feed.scheduleDeleteTbr({{"pbx_app_tbr_id", 99}});
        emit m_feed.scheduleDeleteTbr({});
        // A short wait so that any request sent in error would have been recorded.
        QTest::qWait(50);
        QCOMPARE(m_rig.requestCount("GET", path), 0);
        // The id as text matches routing 31 as the number does.
        emit m_feed.scheduleUpdateTbr({{"pbx_app_tbr_id", "31"}});
        QTRY_COMPARE(m_rig.requestCount("GET", path), 1);

        // A reconnection loads new routing objects: the selection and the shown week follow
        // them, and so do later exception changes.
        const QWeakPointer<zov::timeBasedRouting> before = with.registry.selectedTimeBasedRouting();
        // init() loads new routing objects, so the old selection is freed and the weak pointer
        // goes null.
        with.manager.init();
        QTRY_VERIFY(before.isNull());
        QCOMPARE(with.registry.selectedTimeBasedRouting(), with.routing(u"31"_s));
        // The new selection reloads the shown week once.
        QTRY_COMPARE(m_rig.requestCount("GET", path), 2);
        emit m_feed.scheduleUpdateTbr({{"pbx_app_tbr_id", "31"}});
        // Later exception changes reach the new object.
        QTRY_COMPARE(m_rig.requestCount("GET", path), 3);
    }
};

// Runs the slots with a QCoreApplication and no GUI; the moc include supplies this file's Q_OBJECT
// code.
QTEST_GUILESS_MAIN(tst_openingHours)
#include "tst_openinghours.moc"
