/*
 * Tests the calendar object using the shared manager rig, which records requests and answers them
 * with canned replies. The test also controls the clock, and sets the Berlin zone both in the
 * process environment and in the calendar's environment. Entries arrive in one of two ways: as
 * parsed JSON placed straight into the registry's contact schedule list, or as canned replies to
 * the schedule GET that the calendar sends itself once a contact is selected. Each test builds its
 * own calendar over the shared rig and registry. init clears the recorded requests and both
 * schedule lists and resets the clock, so no test sees another's entries or requests.
 */
#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "managerrig.h"
#include "models.h"
#include "profile.h"
#include "schedule.h"
#include "scheduler.h"
#include "websocket.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <time.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A zone with summer time: the calendar must keep its wall clock across both changes.
const QTimeZone berlin("Europe/Berlin");

// Builds a moment on the Berlin wall clock, so at(y, m, d) is local midnight of that day. Expected
// values are then written as they show on screen, whatever the offset that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin);
}

// Builds one schedule as the service sends it. start and end go out as UTC ISO strings, so 09:00
// Berlin in winter is written as 08:00Z. The parser must bring them back to the zone for the spans
// to match.
QJsonObject entry(const QString &id, const QDateTime &start, const QDateTime &end,
                  const QString &repeat = u"no-repeat"_s)
{
    return {{"id", id},
            {"start", start.toUTC().toString(Qt::ISODate)},
            {"end", end.toUTC().toString(Qt::ISODate)},
            {"repeat", repeat}};
}

// "id hh:mm-hh:mm" of each schedule, on the Berlin wall clock.
QStringList spans(const zov::list &schedules)
{
    // Each text reads like "s1 08:00-09:00", with the times converted back to Berlin, in the order
    // the list holds them.
    QStringList texts;
    for (const auto &item : schedules.items()) {
        const auto shown = item.objectCast<zov::schedule>();
        texts << shown->id() + u' ' + shown->start().toTimeZone(berlin).toString(u"hh:mm"_s) +
                     u'-' + shown->end().toTimeZone(berlin).toString(u"hh:mm"_s);
    }
    return texts;
}
} // namespace

// The calendar behind the schedule screens: occurrences of repeating entries, the day layout in
// columns, the week and month ranges, loading, creating and changing entries.
class tst_scheduler : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // The registry built on the rig's REST client; the calendar reads its contact and profile
    // models and schedule lists.
    zov::models m_registry{m_rig.rest};
    // Its signals are emitted by hand in the tests to stand for server events; only calendars
    // built with it hear them.
    zov::websocket m_feed;
    // Read through the clock lambda on every call, so changing it just before a calendar call
    // moves "now" for that call only.
    QDateTime m_now;
    QSharedPointer<zov::contact> m_user;
    // The only profile with an api calendar ("k1"), so entries created for it post to that
    // calendar's path.
    QSharedPointer<zov::profile> m_lunch;

    // Replaces the whole contact schedule list with the parsed entries, which the calendar's
    // filter reads in the layout and occurrence tests.
    void load(const QList<QJsonObject> &entries)
    {
        QList<zov::list::itemPtr> loaded;
        for (const QJsonObject &json : entries) {
            auto item = QSharedPointer<zov::schedule>::create();
            item->parseFromJSON(json);
            loaded << item;
        }
        m_registry.contactScheduleList()->update(loaded);
    }

    // The calendar's requests (the default icon's picture download aside).
    QList<zov::test::recordedRequest> sent(const QByteArray &method = {}) const
    {
        // An empty method keeps every method; paths under /resources/ are always left out so
        // counts depend only on the calendar's own traffic.
        QList<zov::test::recordedRequest> found;
        for (const auto &request : m_rig.exchange.requests()) {
            if ((method.isEmpty() || request.method == method) &&
                !request.path.startsWith(u"/resources/"))
                found << request;
        }
        return found;
    }

    // Each row of the week and month views is a daySchedules whose own list holds that day's
    // occurrences; the static_cast takes that type as given.
    static zov::list &cell(zov::list &view, int index)
    {
        return *static_cast<zov::daySchedules *>(view.at(index).data())->schedules();
    }

private slots:
    // Order matters: the process zone and the calendar environment must be set before any calendar
    // is built, since both turn wall-clock days into moments.
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        // TZ plus tzset makes the C library's local time Berlin too, so local and zone conversions
        // agree.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        zov::contactsEnvironment::install({&m_rig.rest, &m_registry, nullptr});
        // Captures this, so the clock always returns the current value of m_now rather than a copy
        // taken here.
        zov::contactsEnvironment::setClock([this] { return m_now; });
        zov::contactsEnvironment::setTimeZoneId(u"Europe/Berlin"_s);
        m_user = QSharedPointer<zov::contact>::create();
        m_user->setId(u"7_user"_s);
        m_user->parseFromJSON({{"id", 7}, {"name", "Anna"}});
        // The contact whose schedules are requested; its JSON id 7 matches the /user/7/ path that
        // the replies are registered under.
        m_registry.contactsModel()->master()->append(m_user);
        m_lunch = QSharedPointer<zov::profile>::create();
        // Its pbx_calendar entry with origin "api" is what gives creation a calendar id to post
        // to.
        m_lunch->parseFromJSON(
            {{"id", "p1"},
             {"name", "Lunch"},
             {"priority", 2},
             {"pbx_calendar", QJsonArray{QJsonObject{{"pbx_calendar_id", "k1"}, {"origin", "api"}}}}});
        auto meeting = QSharedPointer<zov::profile>::create();
        // Priority 1 ranks above Lunch's 2 in the day order, which the layout data relies on.
        meeting->parseFromJSON({{"id", "p2"}, {"name", "Meeting"}, {"priority", 1}});
        m_registry.profiles()->update({m_lunch, meeting});
    }

    // Runs before each test function and before each data row, so every row starts with empty
    // lists and no recorded requests.
    void init()
    {
        m_rig.exchange.clearRequests();
        m_registry.contactScheduleList()->clear();
        m_registry.tbrScheduleList()->clear();
        m_now = at(2026, 12, 30, 10); // a Wednesday of ISO week 53
        // Any schedule request gets an empty list unless a test registers another reply, so a
        // selected contact never waits forever.
        m_rig.exchange.setReply("GET", u"/user/7/profile/schedule"_s,
                                zov::test::cannedReply::json(QJsonObject{{"schedules", QJsonArray()}}));
    }

    // Overlapping entries of one day share the column's width: each goes to the first layout
    // column where it overlaps nothing, and spans the free columns to its right.
    void dayLayout_data()
    {
        // entries are loaded as stored; order, columnOf and widthOf give, row by row of the
        // laid-out result, the expected id, column and span; columns is the total every item
        // reports.
        QTest::addColumn<QList<QJsonObject>>("entries");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<int>>("columnOf");
        QTest::addColumn<QList<int>>("widthOf");
        QTest::addColumn<int>("columns");

        // Trace: A takes column 0; B overlaps A and takes 1; C overlaps both and takes 2. D starts
        // at 10:45, after A and B ended, so it takes column 0. It spans column 1 as well, which is
        // free then, and C stops it there, so its width is 2. The result lists column 0 first (A,
        // D), then B, then C.
        QTest::newRow("four overlapping")
            << QList<QJsonObject>{entry(u"A"_s, at(2027, 1, 4, 9), at(2027, 1, 4, 10)),
                                  entry(u"B"_s, at(2027, 1, 4, 9), at(2027, 1, 4, 10, 30)),
                                  entry(u"C"_s, at(2027, 1, 4, 9, 30), at(2027, 1, 4, 12)),
                                  entry(u"D"_s, at(2027, 1, 4, 10, 45), at(2027, 1, 4, 11, 30))}
            << QStringList{u"A"_s, u"D"_s, u"B"_s, u"C"_s} << QList<int>{0, 0, 1, 2}
            << QList<int>{1, 2, 1, 1} << 3;
        // B ends when A starts: equal end and start do not overlap, so both keep column 0, and
        // start time alone puts A first.
        QTest::newRow("touching is no overlap")
            << QList<QJsonObject>{entry(u"B"_s, at(2027, 1, 4, 10), at(2027, 1, 4, 11)),
                                  entry(u"A"_s, at(2027, 1, 4, 9), at(2027, 1, 4, 10))}
            << QStringList{u"A"_s, u"B"_s} << QList<int>{0, 0} << QList<int>{1, 1} << 1;
        // Profile priority orders before the start: Meeting (1) before Lunch (2).
        QJsonObject lunch = entry(u"L"_s, at(2027, 1, 4, 8), at(2027, 1, 4, 9));
        // The entry is tied to a profile through this id; the layout looks up that profile's
        // priority.
        lunch.insert("pbx_profile_id", "p1");
        QJsonObject meeting = entry(u"M"_s, at(2027, 1, 4, 8, 30), at(2027, 1, 4, 9, 30));
        meeting.insert("pbx_profile_id", "p2");
        // M starts half an hour later yet comes first and gets column 0 because its profile ranks
        // higher; L overlaps it and takes column 1.
        QTest::newRow("profile priority first")
            << QList<QJsonObject>{lunch, meeting} << QStringList{u"M"_s, u"L"_s}
            << QList<int>{0, 1} << QList<int>{1, 1} << 2;
    }
    // Runs the same chain the day view uses: filter one day's range, sort, then the static column
    // layout on the sorted items.
    void dayLayout()
    {
        QFETCH(QList<QJsonObject>, entries);
        QFETCH(QStringList, order);
        QFETCH(QList<int>, columnOf);
        QFETCH(QList<int>, widthOf);
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        load(entries);
        // The range runs from local midnight to the last millisecond of the same day, as endOfDay
        // gives it.
        const auto day = calendar.sortSchedules(
            calendar.filterSchedules(at(2027, 1, 4), QDate(2027, 1, 4).endOfDay(berlin)));
        const QList<zov::list::itemPtr> laidOut = zov::scheduler::layoutColumns(day->items());
        QCOMPARE(laidOut.size(), order.size());
        for (int i = 0; i < laidOut.size(); ++i) {
            const auto shown = laidOut.at(i).objectCast<zov::schedule>();
            QCOMPARE(shown->id(), order.at(i));
            QCOMPARE(shown->column(), columnOf.at(i));
            QCOMPARE(shown->width(), widthOf.at(i));
            // Every item carries the same total column count, that of the whole day's layout.
            QTEST(shown->columns(), "columns");
        }
        // The loaded entries are never changed.
        for (const auto &item : m_registry.contactScheduleList()->items())
            QCOMPARE(item.objectCast<zov::schedule>()->columns(), 0);
    }

    // Which occurrences fall into one day, on the Berlin wall clock.
    void occurrencesOfADay_data()
    {
        // json is one stored entry, day the Berlin day asked for, shown the expected spans of that
        // day.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("shown");

        const QJsonObject overnight = entry(u"n"_s, at(2027, 1, 4, 23), at(2027, 1, 5, 1));
        // An occurrence that crosses midnight shows on both days it touches, each time with its
        // full 23:00-01:00 span.
        QTest::newRow("overnight, first day") << overnight << QDate(2027, 1, 4)
                                              << QStringList{u"n 23:00-01:00"_s};
        QTest::newRow("overnight, next day") << overnight << QDate(2027, 1, 5)
                                             << QStringList{u"n 23:00-01:00"_s};
        // Equal start and end count as no end: the occurrence is given one hour.
        QTest::newRow("no end: one hour")
            << entry(u"z"_s, at(2027, 1, 4, 9), at(2027, 1, 4, 9)) << QDate(2027, 1, 4)
            << QStringList{u"z 09:00-10:00"_s};
        // A stored end before the start yields no occurrence at all.
        QTest::newRow("end before start")
            << entry(u"x"_s, at(2027, 1, 4, 9), at(2027, 1, 4, 8)) << QDate(2027, 1, 4)
            << QStringList();

        const QJsonObject monthly =
            entry(u"m"_s, at(2027, 1, 31, 10), at(2027, 1, 31, 11), u"monthly"_s);
        // Stepping one month from the 31st lands on the last day of a shorter month.
        QTest::newRow("monthly, short month")
            << monthly << QDate(2027, 2, 28) << QStringList{u"m 10:00-11:00"_s};
        // Stepping continues from the previous occurrence, so after the short month the entry
        // stays on the 28th and never returns to the 31st.
        QTest::newRow("monthly, then the 28th") << monthly << QDate(2027, 3, 28)
                                                << QStringList{u"m 10:00-11:00"_s};
        QTest::newRow("monthly, not the 31st") << monthly << QDate(2027, 3, 31) << QStringList();

        QJsonObject everyDay = entry(u"d"_s, at(2027, 1, 4, 8), at(2027, 1, 4, 9), u"daily"_s);
        // A step of 0 is taken as a step of 1.
        everyDay.insert("repeat_every", 0);
        // QTest keeps a copy of each value streamed in, so the later change of everyDay does not
        // alter this row.
        QTest::newRow("daily, step 0 is every day")
            << everyDay << QDate(2027, 1, 7) << QStringList{u"d 08:00-09:00"_s};
        // A step that is not a number is also taken as a step of 1.
        everyDay.insert("repeat_every", "often");
        QTest::newRow("daily, step not a number")
            << everyDay << QDate(2027, 1, 6) << QStringList{u"d 08:00-09:00"_s};

        QJsonObject weekly = entry(u"w"_s, at(2027, 1, 4, 8), at(2027, 1, 4, 9), u"weekly"_s);
        weekly.insert("repeat_every", 1);
        // The repeat end is exactly the start moment of the third week's occurrence.
        weekly.insert("repeat_every_end", at(2027, 1, 18, 8).toUTC().toString(Qt::ISODate));
        QTest::newRow("weekly, before the repeat end")
            << weekly << QDate(2027, 1, 11) << QStringList{u"w 08:00-09:00"_s};
        // An occurrence starting exactly at the repeat end is left out: the end is exclusive.
        QTest::newRow("weekly, at the repeat end") << weekly << QDate(2027, 1, 18) << QStringList();

        // Summer time begins on 28 March 2027 and ends on 31 October 2027: a weekly 08:00 entry
        // stays at 08:00 on both sides, stepped once or from long ago.
        QJsonObject mornings = entry(u"s"_s, at(2027, 3, 22, 8), at(2027, 3, 22, 9), u"weekly"_s);
        // The weekly step keeps the local time rather than adding a fixed number of hours.
        mornings.insert("repeat_every", 1);
        // The first step crosses the change to summer time, where a fixed 7×24 hours would land at
        // 09:00.
        QTest::newRow("into summer time")
            << mornings << QDate(2027, 3, 29) << QStringList{u"s 08:00-09:00"_s};
        // Here many weekly steps lie between the stored start and the day asked for, and they
        // cross the change into summer time and back out of it.
        QTest::newRow("out of summer time")
            << mornings << QDate(2027, 11, 1) << QStringList{u"s 08:00-09:00"_s};
        // Crosses both changes in one year of weekly steps.
        QTest::newRow("a year on") << mornings << QDate(2028, 3, 20)
                                   << QStringList{u"s 08:00-09:00"_s};
        // A yearly entry shows on the same day and time of the next year.
        QJsonObject yearly = entry(u"y"_s, at(2026, 7, 1, 8), at(2026, 7, 1, 9), u"yearly"_s);
        QTest::newRow("yearly") << yearly << QDate(2027, 7, 1) << QStringList{u"y 08:00-09:00"_s};

        // Each of these repeat values, including an empty one, behaves like a single entry: shown
        // on its stored day only.
        for (const QString &kind : {u"workdays"_s, QString(), u"hourly"_s}) {
            const QJsonObject once = entry(u"o"_s, at(2027, 1, 4, 8), at(2027, 1, 4, 17), kind);
            // The row name needs visible text, so the empty kind is printed as "empty".
            QTest::addRow("%s, stored day", qPrintable(kind.isEmpty() ? u"empty"_s : kind))
                << once << QDate(2027, 1, 4) << QStringList{u"o 08:00-17:00"_s};
            QTest::addRow("%s, next day", qPrintable(kind.isEmpty() ? u"empty"_s : kind))
                << once << QDate(2027, 1, 5) << QStringList();
        }
    }
    void occurrencesOfADay()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QDate, day);
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        load({json});
        // Asks for the whole Berlin day, midnight to the last millisecond.
        const auto found = calendar.filterSchedules(day.startOfDay(berlin), day.endOfDay(berlin));
        QTEST(spans(*found), "shown");
        // Every occurrence keeps its entry's id and length.
        for (const auto &item : found->items()) {
            const auto shown = item.objectCast<zov::schedule>();
            // Only the id is compared here; the length is already covered by the compared spans.
            QCOMPARE(shown->id(), json.value(u"id").toString());
        }
    }

    // A moment stepped on a fixed offset is put back on the wall clock; one stepped in the zone
    // is not shifted a second time.
    void fixOffsetCorrectsOnlyFixedOffsets_data()
    {
        // reference is the moment the step started from, moment the stepped value, fixed what
        // fixOffset should return.
        QTest::addColumn<QDateTime>("reference");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("fixed");
        // 08:00 Berlin on a summer-time day is 06:00Z. Adding 7 days in UTC gives 06:00Z, which
        // after the change is 07:00 Berlin, so the expected value is one hour later.
        const QDateTime summer = at(2027, 10, 25, 8).toUTC();
        const QDateTime winter = at(2027, 11, 1, 8).toUTC();
        QTest::newRow("utc, out of summer time")
            << summer << summer.addDays(7) << winter;
        // Into summer time: 08:00 winter is 07:00Z, and seven UTC days later that shows as 09:00,
        // so the fix moves it one hour earlier.
        QTest::newRow("utc, into summer time")
            << at(2027, 3, 22, 8).toUTC() << at(2027, 3, 22, 8).toUTC().addDays(7)
            << at(2027, 3, 29, 8).toUTC();
        // Both moments have the same offset, so nothing is changed.
        QTest::newRow("utc, same offset") << summer << summer.addDays(1) << summer.addDays(1);
        // A zone date-time stepped with addDays already keeps 08:00 on the wall clock, and
        // fixOffset must leave it as it is.
        QTest::newRow("zone, kept")
            << at(2027, 10, 25, 8) << at(2027, 10, 25, 8).addDays(7) << at(2027, 11, 1, 8);
    }
    void fixOffsetCorrectsOnlyFixedOffsets()
    {
        QFETCH(QDateTime, reference);
        QFETCH(QDateTime, moment);
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        // Compares the returned moment with the row's expected one.
        QTEST(calendar.fixOffset(reference, moment), "fixed");
    }

    // The shown week and month grid: Monday to Sunday, ISO week numbers (53 at the end of 2026),
    // six weeks from the Monday on or before the 1st.
    void weeksAndMonths()
    {
        // With no selected contact, navigation only moves the shown ranges and sends nothing.
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        m_now = at(2027, 1, 3, 18); // a Sunday
        // setCurrentWeek reads the clock when called, so m_now must be set before it.
        calendar.setCurrentWeek();
        QCOMPARE(calendar.beginOfWeek(), at(2026, 12, 28));
        // The week ends at the last millisecond of Sunday in Berlin, not at the next Monday's
        // midnight.
        QCOMPARE(calendar.endOfWeek(), QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59, 999), berlin));
        QCOMPARE(calendar.weekNumber(), 53);
        calendar.setNextWeek();
        QCOMPARE(calendar.beginOfWeek(), at(2027, 1, 4));
        QCOMPARE(calendar.weekNumber(), 1);
        // The current week number stays that of the clock's week while the shown week moves on.
        QCOMPARE(calendar.currentWeekNumber(), 53);
        // Across the start of summer time the week still begins at midnight.
        for (int i = 0; i < 12; ++i)
            calendar.setNextWeek();
        QCOMPARE(calendar.beginOfWeek(), at(2027, 3, 29));

        m_now = at(2027, 2, 14, 12);
        calendar.setCurrentMonth();
        // The 1st of this month is a Monday, so the grid starts on the 1st itself.
        QCOMPARE(calendar.firstVisibleMonthDay(), at(2027, 2, 1));
        // Six weeks are 42 days: from a Monday the 1st, the last cell is day 42, the 14th of the
        // next month, ending at its last millisecond.
        QCOMPARE(calendar.lastVisibleMonthDay(),
                 QDateTime(QDate(2027, 3, 14), QTime(23, 59, 59, 999), berlin));
        // The month's own end is its last day, not the grid's.
        QCOMPARE(calendar.endOfMonth(),
                 QDateTime(QDate(2027, 2, 28), QTime(23, 59, 59, 999), berlin));
        calendar.setPrevMonth(); // January 2027 begins on a Friday
        // The 1st is a Friday, so the grid goes back four days to the Monday before, which falls
        // in the previous year.
        QCOMPARE(calendar.firstVisibleMonthDay(), at(2026, 12, 28));
        calendar.setPrevMonth(); // November 2026 begins on a Sunday
        calendar.setPrevMonth();
        // Two more steps back reach November; beginOfMonth is midnight of its 1st.
        QCOMPARE(calendar.beginOfMonth(), at(2026, 11, 1));
        // That 1st is a Sunday, so the grid starts six days earlier, in October.
        QCOMPARE(calendar.firstVisibleMonthDay(), at(2026, 10, 26));
        // currentMonth stays at midnight of the 1st of the clock's month.
        QCOMPARE(calendar.currentMonth(), at(2027, 2, 1));
        QVERIFY(!calendar.requestInFlight()); // no user: nothing asked
    }

    // The selected user's schedules of the week or grid, asked in UTC; the week cells get their
    // occurrences laid out, the month cells theirs in order.
    void loadsTheShownRange()
    {
        // A daily entry from Tuesday 08:00, repeating every day.
        QJsonObject daily = entry(u"s1"_s, at(2026, 12, 29, 8), at(2026, 12, 29, 9), u"daily"_s);
        daily.insert("repeat_every", 1);
        // Both entries come back in one reply; the calendar expands the daily one itself.
        m_rig.exchange.setReply(
            "GET", u"/user/7/profile/schedule"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"schedules", QJsonArray{daily, entry(u"s2"_s, at(2026, 12, 30, 8, 30),
                                                      at(2026, 12, 30, 10))}}}));
        // No feed is passed, so server events do not reach this calendar.
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        QSignalSpy week(&calendar, &zov::scheduler::weekSchedulesReady);
        QSignalSpy month(&calendar, &zov::scheduler::monthSchedulesReady);
        // Selecting the contact asks for the shown week around the clock's Wednesday.
        calendar.setSelectedContact(m_user);
        // QTRY waits, because the reply is delivered asynchronously.
        QTRY_COMPARE(week.size(), 1);
        QCOMPARE(sent("GET").size(), 1);
        // Monday midnight Berlin is UTC+1 in winter, so the start is 23:00Z on Sunday. Sunday's
        // 23:59:59.999 becomes 22:59:59Z: the milliseconds are dropped and the colons are
        // percent-encoded.
        QCOMPARE(sent("GET").at(0).query,
                 u"start=2026-12-27T23%3A00%3A00Z&end=2027-01-03T22%3A59%3A59Z"_s);
        // Cell 0 is Monday, before the daily entry's first day.
        QCOMPARE(spans(cell(*calendar.weekSchedules(), 0)), QStringList());
        QCOMPARE(spans(cell(*calendar.weekSchedules(), 1)), QStringList{u"s1 08:00-09:00"_s});
        // On Wednesday the daily 08:00 and the 08:30 entry overlap, so both are listed in start
        // order.
        QCOMPARE(spans(cell(*calendar.weekSchedules(), 2)),
                 (QStringList{u"s1 08:00-09:00"_s, u"s2 08:30-10:00"_s}));
        const auto second = cell(*calendar.weekSchedules(), 2).at(1).objectCast<zov::schedule>();
        // The 08:30 entry overlaps the 08:00 one and so goes to column 1 of 2.
        QCOMPARE(second->column(), 1);
        QCOMPARE(second->columns(), 2);
        QVERIFY(!calendar.requestInFlight());

        // Selecting an occurrence finds the first shown one of that entry.
        QSignalSpy selected(&calendar, &zov::scheduler::selectedScheduleChanged);
        // The Thursday occurrence is handed in the way QML does: as a bare pointer to a cell item.
        calendar.qmlSetSelectedSchedule(
            qobject_cast<zov::schedule *>(cell(*calendar.weekSchedules(), 3).at(0).data()));
        // Selection resolves to the entry's first shown occurrence, Tuesday's, whichever
        // occurrence was picked.
        QCOMPARE(calendar.selectedSchedule()->start(), at(2026, 12, 29, 8));
        zov::schedule elsewhere;
        elsewhere.setId(u"gone"_s);
        // An id that no shown occurrence has clears the selection.
        calendar.qmlSetSelectedSchedule(&elsewhere);
        QVERIFY(!calendar.selectedSchedule());
        // Both selections emitted a change, the clearing one too.
        QCOMPARE(selected.size(), 2);

        calendar.setViewMode(zov::scheduler::Monthly);
        // Switching the mode alone sends nothing; refreshView asks for the grid's range.
        calendar.refreshView();
        QTRY_COMPARE(month.size(), 1);
        // December's 1st is a Tuesday, so the grid starts on the Monday before at 23:00Z of the
        // day earlier. 42 days later it ends on a Sunday, sent as 22:59:59Z.
        QCOMPARE(sent("GET").at(1).query,
                 u"start=2026-11-29T23%3A00%3A00Z&end=2027-01-10T22%3A59%3A59Z"_s);
        // 30 November 2026 is the grid's first day, 29 December its 30th.
        QCOMPARE(spans(cell(*calendar.monthSchedules(), 29)), QStringList{u"s1 08:00-09:00"_s});
        // The first cell lies before the daily entry began.
        QCOMPARE(spans(cell(*calendar.monthSchedules(), 0)), QStringList());
        // A copy of a cell is a cell of its own.
        std::unique_ptr<zov::listItem> copy(calendar.monthSchedules()->at(30)->copy());
        QCOMPARE(spans(*static_cast<zov::daySchedules *>(copy.get())->schedules()),
                 (QStringList{u"s1 08:00-09:00"_s, u"s2 08:30-10:00"_s}));
    }

    // One question at a time: navigation waits for the answer; a failed answer ends the
    // question, and a change announced meanwhile is asked for once the answer is in.
    void oneQuestionAtATime()
    {
        // This calendar listens to the feed, so the feed events below reach it.
        zov::scheduler calendar(m_rig.rest, m_registry, &m_feed);
        // Held replies keep the first GET open, so the calendar stays mid-question.
        m_rig.exchange.holdReplies("GET", u"/user/7/profile/schedule"_s);
        calendar.setSelectedContact(m_user);
        QTRY_COMPARE(sent("GET").size(), 1);
        QVERIFY(calendar.requestInFlight());
        const QDateTime shown = calendar.beginOfWeek();
        // Navigation is ignored while a request is open: the week does not move and no move is
        // kept for later.
        calendar.setNextWeek();
        QCOMPARE(calendar.beginOfWeek(), shown);
        // An update event during the question is remembered rather than asked at once.
        emit m_feed.userScheduleUpdateEvent({});
        // Later GETs are answered at once, so the follow-up question finishes; releaseHeld then
        // answers the first one.
        m_rig.exchange.holdReplies("GET", u"/user/7/profile/schedule"_s, false);
        m_rig.exchange.releaseHeld();
        // The second GET is the follow-up for the event that arrived meanwhile.
        QTRY_COMPARE(sent("GET").size(), 2);
        QTRY_VERIFY(!calendar.requestInFlight());

        // From here every schedule GET fails without an answer.
        m_rig.exchange.setReply("GET", u"/user/7/profile/schedule"_s,
                                zov::test::cannedReply::of(zov::test::cannedReply::kind::drop));
        // Nothing is open now, so the week moves and asks; the failed answer must still clear the
        // in-flight state.
        calendar.setNextWeek();
        QTRY_VERIFY(!calendar.requestInFlight());
        // Seven days, not fourteen: the move made while the first question was open was dropped.
        QCOMPARE(calendar.beginOfWeek(), shown.addDays(7));
        calendar.setNextWeek();
        QCOMPARE(calendar.beginOfWeek(), shown.addDays(14));
        QTRY_VERIFY(!calendar.requestInFlight());

        // The routing's week is not the user's: no question, and the feed leaves it alone.
        m_rig.exchange.clearRequests();
        // In this mode user schedules are not asked for, whatever the feed or the navigation do.
        calendar.setTbrSchedules(true);
        emit m_feed.userScheduleCreateEvent({});
        calendar.setPrevWeek();
        calendar.refreshWeek();
        // Gives any wrongly queued request time to be sent before the count is checked.
        QTest::qWait(50);
        QCOMPARE(sent("GET").size(), 0);
    }

    // A new entry goes into the profile's own calendar with every value escaped; a change makes
    // the new entry first and deletes the old one only after the service took it.
    void createsAndChangesEntries()
    {
        // The creation reply carries the new entry's id.
        m_rig.exchange.setReply("POST", u"/calendar/k1/schedule"_s,
                                zov::test::cannedReply::json(QJsonObject{{"id", "s9"}}));
        m_rig.exchange.setReply("DELETE", u"/calendar/k1/schedule/s1"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        zov::scheduler calendar(m_rig.rest, m_registry, nullptr);
        // An invalid QDateTime repeat end means the body carries no repeat_every_end field.
        calendar.qmlCreateSchedule(m_lunch.data(), at(2027, 1, 4, 12), at(2027, 1, 4, 13),
                                   QDateTime(), u"daily"_s, 14, u"Lunch with the team & our guests"_s);
        calendar.qmlCreateSchedule(m_lunch.data(), at(2027, 7, 5, 12), at(2027, 7, 5, 13),
                                   at(2027, 8, 1), u"monthly"_s, 1, u"Lunch"_s);
        QTRY_COMPARE(sent("POST").size(), 2);
        // 12:00 Berlin in winter is 11:00Z. The name is percent-encoded, with spaces as %20 and &
        // as %26, and the expected body keeps only its first 30 characters, which end in "gues".
        QCOMPARE(sent("POST").at(0).body,
                 "start=2027-01-04T11%3A00%3A00Z&end=2027-01-04T12%3A00%3A00Z&repeat_every=14"
                 "&repeat=daily&name=Lunch%20with%20the%20team%20%26%20our%20gues");
        // In summer 12:00 is 10:00Z, and a name equal to the profile's name is sent empty. The
        // repeat end, midnight Berlin in summer time, is 22:00Z of the day before, and comes last
        // in the body.
        QCOMPARE(sent("POST").at(1).body,
                 "start=2027-07-05T10%3A00%3A00Z&end=2027-07-05T11%3A00%3A00Z&repeat_every=1"
                 "&repeat=monthly&name=&repeat_every_end=2027-07-31T22%3A00%3A00Z");

        // No api calendar: no "/calendar//schedule".
        auto synced = QSharedPointer<zov::profile>::create();
        // This profile has no pbx_calendar entry, so it gives no calendar id to post to.
        synced->parseFromJSON({{"id", "p3"}, {"name", "Synced"}});
        calendar.qmlCreateSchedule(synced.data(), at(2027, 1, 4, 12), at(2027, 1, 4, 13),
                                   QDateTime(), u"no-repeat"_s, 0, QString());
        // No schedule is selected, so there is nothing to edit.
        calendar.qmlEditSchedule(m_lunch.data(), at(2027, 1, 4, 12), at(2027, 1, 4, 13),
                                 QDateTime(), u"no-repeat"_s, 0, QString()); // none selected

        auto old = QSharedPointer<zov::schedule>::create();
        // The old entry's calendar id names the calendar path that the DELETE goes to.
        old->parseFromJSON({{"id", "s1"}, {"pbx_calendar_id", "k1"}});
        calendar.setSelectedSchedule(old);
        m_rig.exchange.clearRequests();
        // A 500 reply makes the creation step of the edit fail.
        m_rig.exchange.setReply("POST", u"/calendar/k1/schedule"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "no"}}, 500));
        calendar.qmlEditSchedule(m_lunch.data(), at(2027, 1, 4, 12), at(2027, 1, 4, 14),
                                 QDateTime(), u"no-repeat"_s, 0, QString());
        QTRY_COMPARE(sent("POST").size(), 1);
        // Leaves time for a DELETE that must not follow the failed creation.
        QTest::qWait(50);
        QCOMPARE(sent("DELETE").size(), 0);

        m_rig.exchange.setReply("POST", u"/calendar/k1/schedule"_s,
                                zov::test::cannedReply::json(QJsonObject{{"id", "s10"}}));
        // With creation now answered with an id, the edit goes on to delete the old entry.
        calendar.qmlEditSchedule(m_lunch.data(), at(2027, 1, 4, 12), at(2027, 1, 4, 14),
                                 QDateTime(), u"no-repeat"_s, 0, QString());
        QTRY_COMPARE(sent("DELETE").size(), 1);
        QCOMPARE(sent("DELETE").at(0).path, u"/calendar/k1/schedule/s1"_s);
        QCOMPARE(sent("POST").size(), 2);
        // Two POSTs and one DELETE and nothing else: no contact is selected, so no GET was sent.
        QCOMPARE(sent().size(), 3);
    }
};

// A core application without a GUI is enough, since only models, timers and the network rig run.
QTEST_GUILESS_MAIN(tst_scheduler)
#include "tst_scheduler.moc"
