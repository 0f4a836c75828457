/*
 * Qt Test cases for the catalogue items, run against a managerRig that answers REST calls with
 * canned replies and records every request it sees. A models registry built on the rig's network
 * manager holds the colour, icon and profile lists that items look ids up in. initTestCase
 * installs the rig, the registry and a clock that returns m_now into contactsEnvironment, so a
 * schedule test moves time just by setting m_now. Before each test, init empties the cache folder,
 * the recorded requests and the registry lists and resets the clock, so each test starts with no
 * cached pictures, no catalogue entries and a request count of zero.
 */
#include "avatar.h"
#include "calendar.h"
#include "color.h"
#include "contactsenvironment.h"
#include "field.h"
#include "icon.h"
#include "managerrig.h"
#include "models.h"
#include "profile.h"
#include "schedule.h"
#include "utility.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {
// A picture that Qt's SVG plugin decodes.
const QByteArray svgPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                              R"(<rect width="8" height="8" fill="#2E7D32"/></svg>)";

// The same zone is handed to contactsEnvironment and used by local(), so the +01:00 and +02:00
// offsets in the schedule data are this zone's winter and summer time.
const QTimeZone stockholm("Europe/Stockholm");

// Builds a wall-clock time in Stockholm; minute defaults to 0, so local(2026, 3, 25, 8) is 08:00
// that day.
QDateTime local(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), stockholm);
}

// The reply is labelled image/svg+xml whatever the bytes are, so a test that sends "<html>" fails
// on the body, not on the header.
zov::test::cannedReply picture(const QByteArray &bytes)
{
    zov::test::cannedReply reply;
    reply.headers = {{"Content-Type", "image/svg+xml"}};
    reply.body = bytes;
    return reply;
}
} // namespace

// The catalogue items, profiles, schedules, avatars and fields: how they read the service's
// objects, resolve each other and keep their pictures in the cache.
class tst_contactitems : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // Members are built in declaration order, so m_rig and its rest manager exist before the
    // registry takes a reference to them.
    zov::models m_registry{m_rig.rest};
    // Read through the clock installed in initTestCase; tests set it before asking a schedule
    // whether it is active.
    QDateTime m_now;

    // Counts only requests recorded since init cleared them, so a count belongs to the running
    // test.
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        return m_rig.requestCount(method, path);
    }

    // Puts an icon into the registry's list so that a profile or schedule naming its id through
    // pbx_icon_id can find it.
    void addCatalogueIcon(const QString &id, const QString &fileName)
    {
        auto entry = QSharedPointer<zov::icon>::create();
        entry->parseFromJSON({{"id", id}, {"filename", fileName}});
        m_registry.iconList()->append(entry);
    }

private slots:
    // A failed QVERIFY here aborts the whole run, since no test can work without the rig.
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        zov::contactsEnvironment::install({&m_rig.rest, &m_registry, nullptr});
        // The lambda captures this and reads m_now on every call, so later changes to m_now take
        // effect without reinstalling the clock.
        zov::contactsEnvironment::setClock([this] { return m_now; });
        zov::contactsEnvironment::setTimeZoneId(u"Europe/Stockholm"_s);
    }

    void init()
    {
        // Removing and recreating the folder keeps a picture cached by an earlier test from making
        // an icon or avatar skip its download.
        QDir(zov::utility::cacheDir()).removeRecursively();
        QDir().mkpath(zov::utility::cacheDir());
        m_rig.exchange.clearRequests();
        m_registry.colors()->clear();
        m_registry.iconList()->clear();
        m_registry.profiles()->clear();
        // The default clock for tests that do not set their own time.
        m_now = local(2026, 3, 23, 8, 30); // a Monday
    }

    void colorsAreFoundByTheirExactHex()
    {
        // c1 and c3 share a hex, so the lookup below shows which of the two is returned.
        for (const auto &[id, hex] :
             {std::pair{"c1", "#2E7D32"}, {"c2", "#C62828"}, {"c3", "#2E7D32"}}) {
            auto entry = QSharedPointer<zov::color>::create();
            entry->parseFromJSON({{"id", id}, {"name", "n"}, {"hex", hex}});
            m_registry.colors()->append(entry);
        }
        // The entry earlier in the list wins: c1, not c3.
        QCOMPARE(zov::color::findByHex(u"#2E7D32"_s)->id(), u"c1"_s);
        // The match is exact: a lower-case hex and a trailing space both find nothing.
        QVERIFY(!zov::color::findByHex(u"#2e7d32"_s));
        QVERIFY(!zov::color::findByHex(u"#2E7D32 "_s));
        // createColor makes a new object on each call, so two calls with the same hex give
        // different pointers.
        const auto a = zov::color::createColor(u"#AAB0B2"_s);
        const auto b = zov::color::createColor(u"#AAB0B2"_s);
        QVERIFY(a != b);
        QCOMPARE(a->name(), u"custom"_s);
        // A colour made this way has no id, which sets it apart from the catalogue's colours.
        QVERIFY(a->id().isEmpty());
        QCOMPARE(zov::color::defaultColor()->hex(), u"#990000"_s);
    }

    // Icon pictures: read from the cache when they are there, else downloaded once.
    void iconsKeepTheirPictureInTheCache()
    {
        // The reply must be set before parsing, because parseFromJSON is what starts the download.
        m_rig.exchange.setReply("GET", u"/resources/icon/lunch.svg"_s, picture(svgPicture));
        zov::icon downloaded;
        QSignalSpy arrived(&downloaded, &zov::icon::cacheUrlChanged);
        downloaded.parseFromJSON(
            {{"id", "4"}, {"filename", "lunch.png.png"}, {"url", "/resources/icon/lunch.svg"}});
        // The test expects a name built from the url's "lunch.svg", not from the filename key
        // "lunch.png.png".
        QCOMPARE(downloaded.fileName(), u"lunch.svg.svg"_s);
        // The download is asynchronous, so right after parsing there is no cache url yet.
        QVERIFY(downloaded.cacheUrl().isEmpty());
        // The signal fires once, when the picture has been written to the cache.
        QTRY_COMPARE(arrived.size(), 1);
        const QString path = zov::utility::cacheDir() + u"/lunch.svg.svg"_s;
        QCOMPARE(downloaded.cacheUrl(), u"file:///"_s + path);

        // A second icon with that file name takes the cached picture without asking.
        zov::icon cached;
        QSignalSpy told(&cached, &zov::icon::cacheUrlChanged);
        // No id and the same url: the file already in the cache is found during parsing, so the
        // url is set at once and no signal is needed.
        cached.parseFromJSON({{"filename", "lunch.png.png"}, {"url", "/resources/icon/lunch.svg"}});
        QCOMPARE(cached.cacheUrl(), u"file:///"_s + path);
        QCOMPARE(told.size(), 0);
        // Both icons together sent one GET; the second never asked the service.
        QCOMPARE(requestsTo("GET", u"/resources/icon/lunch.svg"_s), 1);
    }

    void iconsThatAreNoPictureStayUncached()
    {
        // A body that is not a picture, under an SVG content type.
        m_rig.exchange.setReply("GET", u"/resources/icon/broken.svg"_s, picture("<html>"));
        zov::icon broken;
        QSignalSpy arrived(&broken, &zov::icon::cacheUrlChanged);
        broken.parseFromJSON({{"filename", "broken.png"}, {"url", "/resources/icon/broken.svg"}});
        // cacheUrlChanged is still emitted once after the failed decode, but the url stays empty.
        QTRY_COMPARE(arrived.size(), 1);
        QVERIFY(broken.cacheUrl().isEmpty());
    }

    // A file name is decoded from the service's text: one that leads out of the cache folder is
    // neither asked for nor written.
    void unsafeFileNamesAreNeverWritten_data()
    {
        // The names are percent-encoded as the service sends them: %2F is a slash and %5C a
        // backslash, so each row decodes to a path outside the cache folder or to a hidden file.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent folder") << u"..%2F..%2Fevil.png"_s;
        QTest::newRow("absolute") << u"%2Ftmp%2Fevil.png"_s;
        QTest::newRow("hidden") << u".profile.png"_s;
        QTest::newRow("backslash") << u"..%5Cevil.png"_s;
    }
    void unsafeFileNamesAreNeverWritten()
    {
        QFETCH(QString, fileName);
        zov::icon unsafe;
        unsafe.parseFromJSON({{"filename", fileName}, {"url", "/resources/icon/x.svg"}});
        // The replace puts real slashes into the avatar id, giving "../../evil" for user 7.
        auto portrait = zov::avatar::create(u"..%2F..%2Fevil"_s.replace(u"%2F"_s, u"/"_s), u"7"_s);
        // Gives any request time to be sent before the count; init cleared earlier requests, so
        // zero means this test asked for nothing.
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests().size(), 0);
        QVERIFY(unsafe.cacheUrl().isEmpty());
        QVERIFY(portrait->cacheUrl().isEmpty());
    }

    void profilesReadTheirKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("dnd");
        QTest::addColumn<bool>("template");
        // A missing priority reads as 0 and a null one as -1; "dnd" counts as DND but "DND" does
        // not.
        QTest::newRow("no priority") << QJsonObject{{"system", "dnd"}} << 0 << true << false;
        QTest::newRow("null priority")
            << QJsonObject{{"priority", QJsonValue()}, {"system", "DND"}} << -1 << false << false;
        // A priority given as text is read as the number 7.
        QTest::newRow("text priority")
            << QJsonObject{{"priority", "7"}, {"pbx_profile_type_id", "3"}} << 7 << false << false;
        // The profile_template_profile_id key is what marks a template profile here.
        QTest::newRow("template") << QJsonObject{{"priority", 7},
                                                 {"pbx_profile_type_id", "3"},
                                                 {"profile_template_profile_id", "9"}}
                                  << 7 << false << true;
    }
    void profilesReadTheirKeys()
    {
        QFETCH(QJsonObject, json);
        zov::profile read;
        read.parseFromJSON(json);
        QTEST(read.priority(), "priority");
        QTEST(read.isDND(), "dnd");
        QTEST(read.isNewTemplateProfile(), "template");
    }

    void profilesResolveIconsAndCalendars()
    {
        addCatalogueIcon(u"5"_s, u"meeting.svg"_s);
        auto read = QSharedPointer<zov::profile>::create();
        // The spy shows that one parse emits dataChanged once, however many keys it sets.
        QSignalSpy changed(read.data(), &zov::listItem::dataChanged);
        read->parseFromJSON(
            {{"id", "p1"},
             {"pbx_user_id", 7},
             {"system", "dnd"},
             {"pbx_icon_id", "5"},
             {"pbx_calendar",
              QJsonArray{QJsonObject{{"pbx_calendar_id", "k0"}, {"origin", "API"}},
                         QJsonObject{{"pbx_calendar_id", "k1"}, {"origin", "api"}},
                         QJsonObject{{"pbx_calendar_id", "k2"}, {"origin", "api"}}}}});
        // The calendar chosen as the API one is k1: k0's "API" does not match the lower-case
        // origin, and k2 comes after the first match.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(read->icon()->id(), u"5"_s);
        QCOMPARE(read->apiCalendar()->id(), u"k1"_s);
        QCOMPARE(read->calendars()->count(), 3);
        // A null system keeps the one known.
        read->parseFromJSON({{"system", QJsonValue()}, {"pbx_icon_id", "404"}});
        QVERIFY(read->isDND());
        QVERIFY(!read->icon());

        // A picker's copy is its own object.
        std::unique_ptr<zov::listItem> copied(read->copy());
        auto *copy = qobject_cast<zov::profile *>(copied.get());
        QVERIFY(copy);
        // The numeric pbx_user_id 7 is kept as the text "7".
        QCOMPARE(copy->userId(), u"7"_s);
        // Renaming the copy leaves the original unnamed, so the two share no state.
        copy->parseFromJSON({{"name", "Changed"}});
        QVERIFY(read->name().isEmpty());
    }

    void profilesActivateAndCancel()
    {
        zov::profile lunch;
        lunch.parseFromJSON({{"id", "p2"}, {"pbx_user_id", "7"}});
        lunch.activate();
        lunch.cancel();
        lunch.cancel(u"s9"_s);
        // The three calls are compared as a set below, so the order in which they reach the rig
        // does not matter.
        QTRY_COMPARE(m_rig.exchange.requests().size(), 3);
        QSet<QByteArray> sent;
        for (const auto &request : m_rig.exchange.requests())
            sent << request.method + ' ' + request.path.toUtf8();
        // activate posts the profile's own id; cancel() without a schedule posts profile 0; cancel
        // with a schedule id deletes that schedule's at-timestamp.
        QCOMPARE(sent, (QSet<QByteArray>{"POST /user/7/profile/p2", "POST /user/7/profile/0",
                                         "DELETE /schedule/s9/at-timestamp"}));
    }

    // A schedule shows its profile's name, colour and icon unless it has its own.
    void schedulesResolveTheirLooks()
    {
        addCatalogueIcon(u"5"_s, u"meeting.svg"_s);
        auto green = QSharedPointer<zov::color>::create(u"Green"_s, u"#2E7D32"_s);
        green->setId(u"c1"_s);
        m_registry.colors()->append(green);
        auto meeting = QSharedPointer<zov::profile>::create();
        meeting->parseFromJSON({{"id", "p1"},
                                {"name", "Meeting"},
                                {"priority", 3},
                                {"pbx_icon_id", "5"},
                                {"color", "#2E7D32"}});
        m_registry.profiles()->append(meeting);

        zov::schedule ofProfile;
        // Only the profile id is given: name, priority, colour and icon all come from p1 in the
        // registry, the colour through the profile's hex "#2E7D32".
        ofProfile.parseFromJSON({{"id", "s1"}, {"pbx_profile_id", "p1"}});
        QCOMPARE(ofProfile.name(), u"Meeting"_s);
        QCOMPARE(ofProfile.profilePriority(), 3);
        QCOMPARE(ofProfile.color(), green);
        QCOMPARE(ofProfile.icon()->id(), u"5"_s);
        QCOMPARE(ofProfile.profile(), meeting);

        zov::schedule embedded;
        // p77 is not in the registry, so the embedded pbx_profile object supplies the looks and
        // profile() stays null; the colour is found by pbx_color_id c1.
        embedded.parseFromJSON(
            {{"pbx_profile_id", "p77"},
             {"pbx_profile",
              QJsonObject{{"name", "Vacation"}, {"pbx_icon_id", "5"}, {"pbx_color_id", "c1"}}}});
        QCOMPARE(embedded.name(), u"Vacation"_s);
        QVERIFY(!embedded.profile());
        QCOMPARE(embedded.color(), green);
        QCOMPARE(embedded.icon()->id(), u"5"_s);

        zov::schedule bare;
        // With no profile at all, the default colour (#990000) and the icon named Online are used.
        bare.parseFromJSON({{"name", "CLOSED"}});
        QCOMPARE(bare.color()->name(), u"default"_s);
        QCOMPARE(bare.color()->hex(), u"#990000"_s);
        QCOMPARE(bare.icon()->name(), u"Online"_s);
        // "CLOSED" is shown as "Closed", while "Closed for lunch" is shown unchanged.
        QCOMPARE(bare.displayName(), u"Closed"_s);
        bare.parseFromJSON({{"name", "Closed for lunch"}});
        QCOMPARE(bare.displayName(), u"Closed for lunch"_s);
    }

    // Occurrences in Stockholm time, which changes to summer time on 29 March 2026 and back on
    // 25 October.
    void schedulesKnowTheirOccurrences_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QDateTime>("occurrence"); // start of the active or next; invalid: none

        // Every second day, 08:00 to 09:00 Stockholm winter time, from Monday 23 March.
        const QJsonObject everyOtherDay{{"start", "2026-03-23T08:00:00+01:00"},
                                        {"end", "2026-03-23T09:00:00+01:00"},
                                        {"repeat", "daily"},
                                        {"repeat_every", 2}};
        // 25 March is two days on, so 08:30 falls inside that day's occurrence.
        QTest::newRow("daily, its day")
            << everyOtherDay << local(2026, 3, 25, 8, 30) << true << local(2026, 3, 25, 8);
        // 24 March is an off day, so the next occurrence is 25 March at 08:00.
        QTest::newRow("daily, another day")
            << everyOtherDay << local(2026, 3, 24, 8, 30) << false << local(2026, 3, 25, 8);
        // At 09:00 exactly the occurrence still counts as active: the end is included.
        QTest::newRow("daily, end included")
            << everyOtherDay << local(2026, 3, 23, 9) << true << local(2026, 3, 23, 8);
        // 29 March is six days on and already summer time; the occurrence stays at 08:00 local,
        // not 09:00.
        QTest::newRow("daily, into summer time")
            << everyOtherDay << local(2026, 3, 29, 8, 30) << true << local(2026, 3, 29, 8);
        // 2027-03-23 is 365 days on, an odd count, so it is an off day and the next occurrence is
        // the 24th.
        QTest::newRow("daily, a year later")
            << everyOtherDay << local(2027, 3, 23, 8, 30) << false << local(2027, 3, 24, 8);

        QJsonObject limited = everyOtherDay;
        limited.insert("repeat_every_end", "2026-03-25T08:00:00+01:00");
        // The repeat end equals the 25 March start, so that occurrence is not produced and none is
        // left.
        QTest::newRow("repeat end: no occurrence at the limit")
            << limited << local(2026, 3, 25, 8, 30) << false << QDateTime();
        // Before the first start, the next occurrence is the first one itself.
        QTest::newRow("repeat end: before the limit")
            << limited << local(2026, 3, 22, 12) << false << local(2026, 3, 23, 8);

        const QJsonObject endOfMonth{{"start", "2026-01-31T10:00:00+01:00"},
                                     {"end", "2026-01-31T11:00:00+01:00"},
                                     {"repeat", "monthly"},
                                     {"repeat_every", 1}};
        // Repeating from 31 January, the February occurrence falls on the 28th, the month's last
        // day in 2026.
        QTest::newRow("monthly, short month")
            << endOfMonth << local(2026, 2, 28, 10, 30) << true << local(2026, 2, 28, 10);
        const QJsonObject weekly{{"start", "2026-10-19T07:00:00+02:00"},
                                 {"end", "2026-10-19T16:00:00+02:00"},
                                 {"repeat", "weekly"},
                                 {"repeat_every", 1}};
        // A week after 19 October is after the return to winter time; the start stays at 07:00
        // local.
        QTest::newRow("weekly, out of summer time")
            << weekly << local(2026, 10, 26, 7, 30) << true << local(2026, 10, 26, 7);
        const QJsonObject workdays{{"start", "2026-03-23T08:00:00+01:00"},
                                   {"end", "2026-03-23T17:00:00+01:00"},
                                   {"repeat", "workdays"}};
        QTest::newRow("workdays, first")
            << workdays << local(2026, 3, 23, 9) << true << local(2026, 3, 23, 8);
        // The test expects a workdays schedule to give no occurrence on the following day.
        QTest::newRow("workdays, later")
            << workdays << local(2026, 3, 24, 9) << false << QDateTime();
        const QJsonObject once{{"start", "2026-03-23T08:00:00+01:00"},
                               {"end", "2026-03-23T09:00:00+01:00"},
                               {"repeat", ""}};
        // A single occurrence: none once it is over, itself while it is still ahead.
        QTest::newRow("once, over") << once << local(2026, 3, 23, 10) << false << QDateTime();
        QTest::newRow("once, ahead")
            << once << local(2026, 3, 22, 10) << false << local(2026, 3, 23, 8);
        QJsonObject unknown = once;
        unknown.insert("repeat", "hourly");
        // A repeat kind the code does not know gives neither an active state nor an occurrence.
        QTest::newRow("unknown kind")
            << unknown << local(2026, 3, 24, 8, 30) << false << QDateTime();
    }
    void schedulesKnowTheirOccurrences()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, occurrence);
        // The clock must be set before parsing and asking, since both read the current time
        // through contactsEnvironment.
        m_now = now;
        auto entry = QSharedPointer<zov::schedule>::create();
        entry->parseFromJSON(json);
        QTEST(entry->isActive(), "active");
        const auto found = entry->activeOrNextOccurence();
        // No occurrence is compared as an invalid QDateTime, which is how the data rows write
        // "none".
        QCOMPARE(found ? found->start() : QDateTime(), occurrence);
        if (found)
            QCOMPARE(found->duration(), entry->duration());
    }

    void schedulesCountDownToStartAndEnd()
    {
        auto entry = QSharedPointer<zov::schedule>::create();
        entry->parseFromJSON({{"id", "s1"},
                              {"start", "2026-03-23T08:00:00+01:00"},
                              {"end", "2026-03-23T09:00:00+01:00"}});
        m_now = local(2026, 3, 23, 7, 59);
        // One minute before the start gives 60.
        QCOMPARE(entry->secondsToStart(), 60);
        m_now = local(2026, 3, 23, 8);
        // Once the schedule has started, the count goes to the end instead: 3600 seconds at 08:00.
        QCOMPARE(entry->secondsToStart(), 3600);
        m_now = local(2026, 3, 23, 9, 1);
        // After the end the result is -1.
        QCOMPARE(entry->secondsToStart(), -1);

        // A copy takes everything but the routing parent.
        entry->setParentId(u"tbr1"_s);
        entry->setEditable(false);
        auto copy = QSharedPointer<zov::schedule>::create();
        // update copies the fields of another schedule into this one; the checks below show that
        // editable is copied but the parent id is not.
        copy->update(entry);
        QCOMPARE(copy->id(), u"s1"_s);
        QCOMPARE(copy->start(), entry->start());
        QVERIFY(!copy->editable());
        QVERIFY(copy->parentId().isEmpty());
    }

    void schedulesAreRemovedFromTheirCalendar()
    {
        auto api = QSharedPointer<zov::profile>::create();
        api->parseFromJSON({{"id", "p1"},
                            {"pbx_calendar", QJsonArray{QJsonObject{{"pbx_calendar_id", "k1"},
                                                                    {"origin", "api"}}}}});
        m_registry.profiles()->append(api);
        zov::schedule own;
        // This schedule names its own calendar, k9.
        own.parseFromJSON({{"id", "s1"}, {"pbx_calendar_id", "k9"}});
        zov::schedule ofProfile;
        // This one has no calendar of its own; the profile p1 it points to supplies its API
        // calendar, k1.
        ofProfile.parseFromJSON({{"id", "s2"}, {"pbx_profile_id", "p1"}});
        zov::schedule nowhere;
        // With neither a calendar nor a profile there is nowhere to delete from, so only two
        // DELETEs are expected.
        nowhere.parseFromJSON({{"id", "s3"}});
        own.remove();
        ofProfile.remove();
        nowhere.remove();
        const auto deleted = [this] {
            QStringList paths;
            for (const auto &request : m_rig.exchange.requests()) {
                if (request.method == "DELETE")
                    paths << request.path;
            }
            // Sorting makes the comparison independent of the order in which requests reach the
            // rig.
            paths.sort();
            return paths;
        };
        QTRY_COMPARE(deleted().size(), 2);
        const QStringList paths = deleted();
        QCOMPARE(paths,
                 (QStringList{u"/calendar/k1/schedule/s2"_s, u"/calendar/k9/schedule/s1"_s}));
    }

    // Only the active avatar's picture is fetched; the cache file is "avatar_<id>.png" whatever
    // the picture's format.
    void avatarsFetchOnlyTheActivePicture_data()
    {
        QTest::addColumn<QJsonValue>("active");
        QTest::addColumn<bool>("fetched");
        // Text "0", empty text and false all count as inactive; 1, "1" and true count as active.
        QTest::newRow("text 0") << QJsonValue("0") << false;
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("true") << QJsonValue(true) << true;
    }
    void avatarsFetchOnlyTheActivePicture()
    {
        QFETCH(QJsonValue, active);
        QFETCH(bool, fetched);
        m_rig.exchange.setReply("GET", u"/user/7/avatar/a1/image/png"_s, picture(svgPicture));
        zov::avatar portrait;
        portrait.parseFromJSON({{"id", "a1"}, {"pbx_user_id", 7}, {"active", active}});
        // The numeric pbx_user_id becomes the contact-style id "7_user".
        QCOMPARE(portrait.userId(), u"7_user"_s);
        const QString url = u"file:///"_s + zov::utility::cacheDir() + u"/avatar_a1.png"_s;
        if (fetched)
            QTRY_COMPARE(portrait.cacheUrl(), url);
        // A short wait lets any stray request arrive before the count, which matters for the rows
        // that expect none.
        QTest::qWait(20);
        QCOMPARE(requestsTo("GET", u"/user/7/avatar/a1/image/png"_s), fetched ? 1 : 0);
    }

    void avatarsReuseAGoodCacheAndReplaceABadOne()
    {
        const QString path = zov::utility::cacheDir() + u"/avatar_a2.png"_s;
        // A file that is not a picture is put at the avatar's cache path before it is created.
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        m_rig.exchange.setReply("GET", u"/user/7/avatar/a2/image/png"_s, picture("still not"));
        auto first = zov::avatar::create(u"a2"_s, u"7"_s);
        QSignalSpy done(first.data(), &zov::listItem::dataChanged);
        // The fetched bytes are not a picture either: dataChanged fires once, no cache url is set
        // and the bad file stays on disk.
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(first->cacheUrl().isEmpty());
        QVERIFY(QFile::exists(path));

        m_rig.exchange.setReply("GET", u"/user/7/avatar/a2/image/png"_s, picture(svgPicture));
        // Now the fetch brings a real picture, which replaces the bad file.
        auto second = zov::avatar::create(u"a2"_s, u"7"_s);
        QTRY_VERIFY(!second->cacheUrl().isEmpty());
        auto third = zov::avatar::create(u"a2"_s, u"7"_s);
        // The third avatar finds the good file at once, so two GETs in total: the first and the
        // second avatar.
        QCOMPARE(third->cacheUrl(), u"file:///"_s + path);
        QCOMPARE(requestsTo("GET", u"/user/7/avatar/a2/image/png"_s), 2);

        zov::avatar noOwner;
        noOwner.parseFromJSON({{"id", "a3"}});
        // With no pbx_user_id the id is just the "_user" suffix.
        QCOMPARE(noOwner.userId(), u"_user"_s);
        QSignalSpy quiet(third.data(), &zov::listItem::dataChanged);
        third->setActive(true);
        QCOMPARE(quiet.size(), 0);
    }

    void fieldsReadTheirOwner_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("contactId");
        QTest::addColumn<QString>("value");
        // When both keys are present, the user id wins over the contact id.
        QTest::newRow("user wins") << QJsonObject{{"id", "f1"},
                                                  {"field", "0701"},
                                                  {"pbx_user_id", "7"},
                                                  {"pbx_contact_id", "9"}}
                                   << u"7_user"_s << u"0701"_s;
        // A numeric user id of 12.7 becomes "12".
        QTest::newRow("numeric user")
            << QJsonObject{{"field", "x"}, {"pbx_user_id", 12.7}} << u"12_user"_s << u"x"_s;
        QTest::newRow("contact") << QJsonObject{{"pbx_contact_id", "9"}} << u"9_contact"_s
                                 << QString();
    }
    void fieldsReadTheirOwner()
    {
        QFETCH(QJsonObject, json);
        zov::field read;
        QSignalSpy changed(&read, &zov::listItem::dataChanged);
        read.parseFromJSON(json);
        QCOMPARE(changed.size(), 1);
        QTEST(read.contactId(), "contactId");
        QTEST(read.value(), "value");
        // containsText ignores case, and an empty search text matches any field.
        read.setValue(u"anna@Example.com"_s);
        QVERIFY(read.containsText(u"EXAMPLE"_s));
        QVERIFY(read.containsText(QString()));
    }
};

// QTEST_MAIN builds the application object and runs each private slot in turn, calling init before
// every test.
QTEST_MAIN(tst_contactitems)
#include "tst_contactitems.moc"
