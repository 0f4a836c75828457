/*
 * Tests the contact list item against a canned REST exchange. The areas covered are JSON parsing
 * of full and partial objects, the field views and searches, schedule and profile selection, the
 * idle announcement, favourite, setting and note requests with their rollbacks, and the timed
 * next-event check. initTestCase installs the rig's network manager, a models registry and a
 * recording notifier into contactsEnvironment once. It also installs a clock read from m_now, a
 * fixed time zone and short next-event timings. init empties the recorded requests, the registry's
 * profiles and the recorded notifications before each case, so request counts start from zero.
 * Replies arrive asynchronously and are awaited with the QTRY macros; sent() turns the recorded
 * requests into comparable strings.
 */
#include "avatar.h"
#include "contact.h"
#include "contactsenvironment.h"
#include "field.h"
#include "managerrig.h"
#include "models.h"
#include "notifier.h"
#include "profile.h"
#include "schedule.h"
#include "utility.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Stands in for the desktop notifier and keeps the id, timeout and data of each shown notification
// in three lists, one entry per call. The other overrides do nothing, and the window always
// reports itself inactive.
class recordingNotifier : public zov::notifier
{
public:
    void showNotification(QString id, const QString &, int timeout,
                          const QJsonObject &data) override
    {
        ids << id;
        timeouts << timeout;
        shown << data;
    }
    void removeNotification(const QString &) override {}
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return false; }

    QStringList ids;
    QList<int> timeouts;
    QList<QJsonObject> shown;
};

// Builds one entry of a "fields" array under the keys the parser reads: id, type and the value
// under "field".
QJsonObject numberField(const QString &id, const QString &type, const QString &value)
{
    return {{"id", id}, {"type", type}, {"field", value}};
}

// A user as the users' answer carries one.
const QJsonObject fullUser{
    {"id", 7},
    {"name", "Anna"},
    {"surname", "Berg"},
    {"extension", "201"},
    {"status", 0},
    {"department_id", "d1"},
    {"department_name", "Sales"},
    {"pbx_profile_exception_id", "x1"},
    {"fields",
     QJsonArray{numberField("f1", "email", "anna@demo.example"),
                numberField("f2", "home", "0046812345"), numberField("f3", "work", "+46701111"),
                numberField("f4", "mobile", ""), numberField("", "mobile", "0709"),
                numberField("f6", "Mobile", "0708"), numberField("f7", "tag", "vip")}},
    {"schedules", QJsonArray{QJsonObject{{"id", "s1"}}}}};
} // namespace

// The contact item: the 31 steps of its reader, its searches and views, its requests and its
// next-event check.
class tst_contact : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // Built from the rig's manager, so it must follow m_rig in declaration order; members are
    // initialised in that order.
    zov::models m_registry{m_rig.rest};
    recordingNotifier m_desktop;
    // Read by the clock lambda at each call, so a case makes a scheduled event due just by
    // assigning a later time here.
    QDateTime m_now = QDateTime(QDate(2026, 3, 23), QTime(8, 30), Qt::UTC);

    // Sets the id before parsing because parsing depends on it: departmentsAndOthers shows that
    // only an id ending in _contact reads "departments". An empty object still runs the parser,
    // which gives the defaults such as the "Others" department.
    static QSharedPointer<zov::contact> made(const QString &id, const QJsonObject &json = {})
    {
        auto entry = QSharedPointer<zov::contact>::create();
        entry->setId(id);
        entry->parseFromJSON(json);
        return entry;
    }

    // Formats each recorded request as method, path, "?query" and a space plus the body, each part
    // only when present. For example, a PATCH of /user/7 with body default_hidden_callerid=1
    // becomes "PATCH /user/7 default_hidden_callerid=1".
    QStringList sent() const
    {
        QStringList requests;
        for (const auto &request : m_rig.exchange.requests()) {
            // A schedule without an icon fetches the default one once it is needed.
            if (request.path.startsWith(u"/resources/"_s))
                continue;
            requests << QString::fromUtf8(request.method) + u' ' + request.path +
                            (request.query.isEmpty() ? QString() : u'?' + request.query) +
                            (request.body.isEmpty() ? QString()
                                                    : u' ' + QString::fromUtf8(request.body));
        }
        return requests;
    }

    // The answers counted next are the case's own: an earlier case's save of the same note may
    // still be on its way back.
    void earlierAnswersCame()
    {
        // Polls until every QNetworkReply parented by the manager has finished, so a
        // finished-signal spy made afterwards counts only this case's replies.
        QTRY_VERIFY(std::ranges::all_of(m_rig.rest.findChildren<QNetworkReply *>(),
                                        &QNetworkReply::isFinished));
    }

private slots:
    void initTestCase()
    {
        // Stops the whole run at once if the rig could not start its exchange, since every case
        // needs it.
        QVERIFY(m_rig.started);
        // Installed before any case creates a contact, so each contact sends through the rig's
        // manager, registers profiles in m_registry and notifies m_desktop.
        zov::contactsEnvironment::install({&m_rig.rest, &m_registry, &m_desktop});
        // Captures this rather than a copy of m_now, so later assignments in a case move the
        // contact's clock.
        zov::contactsEnvironment::setClock([this] { return m_now; });
        // The next-event request sends this id as its timezone query, escaped to Etc%2FGMT%2B3 as
        // theNextEventIsAskedForOnceItHasCome checks.
        zov::contactsEnvironment::setTimeZoneId(u"Etc/GMT+3"_s);
        // A 10 ms delay and a 20 ms check interval let a 100 ms wait cover several checks without
        // slowing the run.
        zov::contactsEnvironment::setNextEventDelay([] { return 10ms; });
        zov::contactsEnvironment::setNextEventCheckInterval(20ms);
    }

    // Runs before every case; m_desktop.timeouts is not cleared here.
    void init()
    {
        m_rig.exchange.clearRequests();
        m_registry.profiles()->clear();
        m_desktop.shown.clear();
        m_desktop.ids.clear();
    }

    // Parses the full user twice and expects two dataChanged signals, one per parse, even though
    // the second object is identical.
    void fullObjectsFillEveryPart()
    {
        const auto anna = made(u"7_user"_s);
        QSignalSpy changed(anna.data(), &zov::listItem::dataChanged);
        anna->parseFromJSON(fullUser);
        anna->parseFromJSON(fullUser);
        QCOMPARE(changed.size(), 2);
        // The base id is the item id without its _user suffix: 7_user gives 7.
        QCOMPARE(anna->baseId(), u"7"_s);
        QCOMPARE(anna->fullName(), u"Anna Berg"_s);
        QVERIFY(anna->isUser());
        QVERIFY(!anna->isContact());
        // No favourite key: a user sorts with priority 1 into the Users folder.
        QCOMPARE(anna->folderPriority(), 1);
        QCOMPARE(anna->folder(), u"Users"_s);
        QCOMPARE(anna->status(), zov::ContactStatus::Idle);
        // The non-empty pbx_profile_exception_id sets the flag; the object carries no caller-id
        // key and "0" is expected.
        QVERIFY(anna->containsProfileException());
        QCOMPARE(anna->forceCallerId(), u"0"_s);
        // Fields without value or id are dropped; the views compare the type exactly.
        QCOMPARE(anna->fields()->count(), 5);
        // Of the five fields kept, only home and work count as numbers; "Mobile" with a capital
        // matches no view, so the mobile view stays empty while the email and tag fields each fill
        // their own view.
        QCOMPARE(anna->allNumbers()->count(), 2);
        QCOMPARE(anna->mobileNumbers()->count(), 0);
        QCOMPARE(anna->emails()->count(), 1);
        QCOMPARE(anna->searchTags()->count(), 1);
        // firstNumber takes the first number in list order, so the home field f2 wins over the
        // work field f3.
        QCOMPARE(anna->firstNumber(), u"0046812345"_s); // list order: home before work
        QCOMPARE(anna->firstWorkNumber(), u"+46701111"_s);
        QCOMPARE(anna->getValueFromFieldId(u"f7"_s), u"vip"_s);
        QCOMPARE(anna->schedules()->count(), 1);
    }

    // The feed's partial objects change only what they carry.
    void partialObjectsKeepTheRest()
    {
        const auto anna = made(u"7_user"_s, fullUser);
        // Status 8 reads as Ringing; an empty schedules array leaves the one schedule in place,
        // unlike the empty fields array at the end of this case.
        anna->parseFromJSON({{"id", 7}, {"status", 8}, {"schedules", QJsonArray()}});
        QCOMPARE(anna->status(), zov::ContactStatus::Ringing);
        QCOMPARE(anna->folder(), u"Users"_s);
        QCOMPARE(anna->fields()->count(), 5);
        QCOMPARE(anna->schedules()->count(), 1);
        QCOMPARE(anna->department(), u"Sales"_s);
        // A status event does not carry the priority-contact key: the flag stays.
        QVERIFY(anna->containsProfileException());
        // An object carrying a name but no exception key clears the flag, whereas the status-only
        // object above left it set.
        anna->parseFromJSON({{"name", "Anna"}});
        QVERIFY(!anna->containsProfileException());
        // An empty fields array replaces the five fields, leaving none.
        anna->parseFromJSON({{"fields", QJsonArray()}});
        QCOMPARE(anna->fields()->count(), 0);
    }

    void valuesAreReadAsTheServiceMeansThem_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("folderPriority");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("profileType");

        // In the status and profileType columns, -1 is what the item reports when the object gave
        // no value it accepts. A user without a favourite gets folder priority 1, and a contact
        // with a null favourite gets 2.
        const QString user = u"7_user"_s;
        QTest::newRow("favourite id")
            << user << QJsonObject{{"favorite", "f1"}} << 0 << -1 << false << -1;
        QTest::newRow("favourite false")
            << user << QJsonObject{{"favorite", false}} << 1 << -1 << false << -1;
        QTest::newRow("favourite null")
            << u"9_contact"_s << QJsonObject{{"favorite", QJsonValue()}} << 2 << -1 << false << -1;
        // Text that holds a whole number is accepted as that status, while a fraction or a word
        // leaves the status at -1.
        QTest::newRow("status text")
            << user << QJsonObject{{"status", "2"}} << 1 << 2 << false << -1;
        QTest::newRow("status fraction")
            << user << QJsonObject{{"status", 2.5}} << 1 << -1 << false << -1;
        QTest::newRow("status word")
            << user << QJsonObject{{"status", "busy"}} << 1 << -1 << false << -1;
        QTest::newRow("hidden 0") << user << QJsonObject{{"hide_user", 0}} << 1 << -1 << false
                                  << -1;
        QTest::newRow("hidden text 0")
            << user << QJsonObject{{"hide_user", "0"}} << 1 << -1 << false << -1;
        QTest::newRow("hidden 1") << user << QJsonObject{{"hide_user", 1}} << 1 << -1 << true << -1;
        // An empty string counts as hidden, while the text "0" and the number 0 do not.
        QTest::newRow("hidden empty")
            << user << QJsonObject{{"hide_user", ""}} << 1 << -1 << true << -1;
        QTest::newRow("hidden false")
            << user << QJsonObject{{"hide_user", false}} << 1 << -1 << false << -1;
        QTest::newRow("hidden true")
            << user << QJsonObject{{"hide_user", true}} << 1 << -1 << true << -1;
        // The profile type is read either from pbx_profile_type or from the plain type key;
        // "CALENDAR" gives 2 and "forced" gives 1, while "holiday" is not recognised and stays -1.
        QTest::newRow("calendar type")
            << user << QJsonObject{{"pbx_profile_type", "CALENDAR"}} << 1 << -1 << false << 2;
        QTest::newRow("type key") << user << QJsonObject{{"type", "forced"}} << 1 << -1 << false
                                  << 1;
        QTest::newRow("other type")
            << user << QJsonObject{{"type", "holiday"}} << 1 << -1 << false << -1;
    }
    void valuesAreReadAsTheServiceMeansThem()
    {
        QFETCH(QString, id);
        QFETCH(QJsonObject, json);
        const auto entry = made(id, json);
        QTEST(entry->folderPriority(), "folderPriority");
        QTEST(int(entry->status()), "status");
        QTEST(entry->isHidden(), "hidden");
        QTEST(int(entry->selectedProfileType()), "profileType");
        // Later objects never move the folder, nor clear a known type with an empty one.
        entry->parseFromJSON({{"favorite", "f2"}, {"pbx_profile_type", ""}});
        QTEST(entry->folderPriority(), "folderPriority");
        QTEST(int(entry->selectedProfileType()), "profileType");
    }

    void departmentsAndOthers()
    {
        // A contact parsed from an empty object has no department name and shows "Others".
        QCOMPARE(made(u"9_contact"_s)->department(), u"Others"_s);
        const auto withId = made(
            u"9_contact"_s, {{"departments", QJsonArray{QJsonObject{{"department_id", "d4"}}}}});
        QCOMPARE(withId->departmentId(), u"d4"_s);
        // The department id alone is taken from the link, with no name filled in.
        QVERIFY(withId->department().isEmpty());
        // A contact taken out of its department comes back with no links at all.
        withId->parseFromJSON({{"name", "Ola"}, {"departments", QJsonArray{}}});
        QVERIFY(withId->departmentId().isEmpty());
        // Only address-book contacts read "departments".
        QVERIFY(
            made(u"7_user"_s, {{"departments", QJsonArray{QJsonObject{{"department_id", "d4"}}}}})
                ->departmentId()
                .isEmpty());
    }

    void profilesAreSelected()
    {
        auto known = QSharedPointer<zov::profile>::create();
        // A registry profile owned by user 7, which anna's default_pbx_profile_id points at.
        known->parseFromJSON({{"id", "p1"}, {"pbx_user_id", "7"}});
        m_registry.profiles()->append(known);

        // The first non-null id counts; a listed profile already known is taken as it is.
        const auto anna =
            made(u"7_user"_s,
                 {{"id", "7"},
                  {"pbx_profile_id", QJsonValue()},
                  {"default_pbx_profile_id", "p1"},
                  {"profiles", QJsonArray{QJsonObject{{"id", "p1"}}, QJsonObject{{"id", "p2"}}}}});
        // The null pbx_profile_id is skipped and the default id p1 is used, giving the registry's
        // own object rather than a new one.
        QCOMPARE(anna->selectedProfile(), known);
        QCOMPARE(m_registry.profiles()->count(), 1);
        // Without setParseAllProfiles the unknown p2 in the list is not added, so both the
        // registry and anna's list stay at one entry.
        QCOMPARE(anna->profiles()->count(), 1);

        // The own user adds every profile it carries; a numeric id never matches.
        const auto own = QSharedPointer<zov::contact>::create();
        own->setId(u"7_user"_s);
        own->setParseAllProfiles(true);
        own->parseFromJSON(
            {{"id", "7"},
             {"pbx_profile_id", "p3"},
             {"profiles", QJsonArray{QJsonObject{{"id", 3}, {"pbx_user_id", "7"}},
                                     QJsonObject{{"id", "p3"}, {"pbx_user_id", "7"}}}}});
        QCOMPARE(own->selectedProfile()->id(), u"p3"_s);
        // The numeric-id profile and p3 are both added to the registry, 1 + 2 = 3, and anna's list
        // for user 7 grows to the same three.
        QCOMPARE(m_registry.profiles()->count(), 3);
        QCOMPARE(anna->profiles()->count(), 3);

        // An unknown profile without a list is asked for; the answer selects it.
        m_rig.exchange.setReply(
            "GET", u"/profile/p9"_s,
            zov::test::cannedReply::json(QJsonObject{{"id", "p9"}, {"name", "Lunch"}}));
        // p9 is neither known nor listed, so the contact sends GET /profile/p9 and selects nothing
        // until the answer is parsed.
        const auto bo = made(u"8_user"_s, {{"pbx_profile_id", "p9"}});
        QVERIFY(!bo->selectedProfile());
        QTRY_VERIFY(bo->selectedProfile());
        QCOMPARE(bo->selectedProfile()->name(), u"Lunch"_s);
        QCOMPARE(m_registry.profiles()->count(), 4);
        // Asked again, the list keeps one entry but the contact holds the newer object.
        const auto before = bo->selectedProfile();
        bo->requestProfile(u"p9"_s);
        // Polls until the pointer differs, which only a freshly parsed object from the second
        // answer satisfies.
        QTRY_VERIFY(bo->selectedProfile() != before);
        QCOMPARE(m_registry.profiles()->count(), 4);
    }

    void searchesByTextAndNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // An empty or blank text matches every item.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << u"   "_s << true;
        // Every word must be found somewhere; here "an" and "be" match the name and surname.
        QTest::newRow("initials") << u"an be"_s << true;
        QTest::newRow("department") << u"SALES"_s << true;
        QTest::newRow("field only") << u"anna vip"_s << true;
        // One word found nowhere ("lund") fails the whole text even though "anna" matches.
        QTest::newRow("nowhere") << u"anna lund"_s << false;
    }
    void searchesByTextAndNumber()
    {
        QFETCH(QString, text);
        const auto anna = made(u"7_user"_s, fullUser);
        QTEST(anna->containsText(text), "found");
        QVERIFY(anna->containsNumber(u"812345"_s)); // a leading zero less
        QVERIFY(anna->containsNumber(u"+46701111"_s));
        // The extension counts as a number for lookup as well as the fields.
        QVERIFY(anna->containsNumber(u"201"_s));
        QVERIFY(!anna->containsNumber(u"0708"_s)); // a type the views do not know
        // An empty number never matches, even for an item with no numbers at all.
        QVERIFY(!made(u"8_user"_s)->containsNumber(QString()));
        // A field event changes the numbers looked up.
        anna->fields()->remove(u"f3"_s);
        QVERIFY(!anna->containsNumber(u"+46701111"_s));
    }

    void theActiveScheduleHasTheLowestPriority()
    {
        const auto anna = made(u"7_user"_s);
        // Builds a schedule running from start until 10:00 UTC with the given priority.
        const auto at = [](int priority, const QString &id, const QString &start) {
            return QJsonObject{{"id", id},
                               {"start", start},
                               {"end", "2026-03-23T10:00:00Z"},
                               {"pbx_profile_priority", priority}};
        };
        anna->parseFromJSON(
            {{"schedules",
              QJsonArray{at(5, "a", "2026-03-23T08:00:00Z"), at(2, "b", "2026-03-23T08:00:00Z"),
                         at(2, "c", "2026-03-23T08:00:00Z"), at(1, "d", "2026-03-23T09:00:00Z")}}});
        // At the clock's 08:30, a, b and c have started and d starts at 09:00. Of the three, b and
        // c share the lowest priority 2, and b, listed first, is chosen.
        QCOMPARE(anna->activeSchedule()->id(), u"b"_s);
        anna->parseFromJSON(
            {{"schedules", QJsonArray{QJsonObject{{"id", "x"},
                                                  {"start", "2026-03-23T08:00:00Z"},
                                                  {"end", "2026-03-23T10:00:00Z"}}}}});
        // The new array replaces the old, and a schedule without pbx_profile_priority is not taken
        // as active even though its time covers 08:30.
        QVERIFY(!anna->activeSchedule());
    }

    void aWatchedContactIsAnnouncedOnce()
    {
        const auto bo = made(u"8_user"_s, {{"name", "Bo"}, {"status", 1}});
        // The contact already has status 1 when watching starts, so only a later change to 0 may
        // announce it.
        bo->setWaitingForIdle(true);
        // A repeated busy status announces nothing.
        bo->parseFromJSON({{"status", 1}});
        QCOMPARE(m_desktop.shown.size(), 0);
        bo->parseFromJSON({{"status", 0}});
        // The second 0 is no change and the watch has already ended, so the count stays at one.
        bo->parseFromJSON({{"status", 0}});
        QCOMPARE(m_desktop.shown.size(), 1);
        QVERIFY(bo->newIdleContact());
        QVERIFY(!bo->waitingForIdle());
        // The notification id is "idleContact" followed by the item id.
        QCOMPARE(m_desktop.ids.first(), u"idleContact8_user"_s);
        QCOMPARE(m_desktop.timeouts.first(), 7000);
        QCOMPARE(m_desktop.shown.first(), (QJsonObject{{"itemId", "8_user"},
                                                       {"itemType", "idleContact"},
                                                       {"headerText", "User available"},
                                                       {"subHeaderText", "Bo"},
                                                       {"contentText", ""},
                                                       {"iconName", "person.svg"},
                                                       {"buttonName", "Call"}}));
    }

    void favouritesMoveWhenTheServiceAgrees()
    {
        m_rig.exchange.setReply("DELETE", u"/user/7/favorite"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        m_rig.exchange.setReply("POST", u"/contact/9/favorite"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        // A numeric favourite counts as one, so anna starts in the favourites with priority 0 and
        // her toggle sends the DELETE, while ola has none and sends the POST.
        const auto anna = made(u"7_user"_s, {{"id", 7}, {"favorite", 1}});
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        anna->toggleFavorite();
        ola->toggleFavorite();
        // Toggling changes nothing until the service answers.
        QCOMPARE(anna->folderPriority(), 0);
        QTRY_COMPARE(anna->folderPriority(), 1);
        QCOMPARE(anna->folder(), u"Users"_s);
        QTRY_COMPARE(ola->folderPriority(), 0);
        QCOMPARE(ola->folder(), u"Favorites"_s);
    }

    // The switch shows the choice at once and goes back when the service refuses it.
    void callSettingsSwitchAndRollBack()
    {
        const auto anna = made(u"7_user"_s, {{"id", 7}});
        m_rig.exchange.setReply("PATCH", u"/user/7"_s, zov::test::cannedReply::json(QJsonObject()));
        anna->requestHideNumber(true);
        // The setting is shown at once, before the PATCH is answered.
        QVERIFY(anna->hideNumber());
        QSignalSpy changed(anna.data(), &zov::listItem::dataChanged);
        // Asking for the value already shown emits no dataChanged, yet the PATCH is still sent,
        // which is why two requests are awaited next.
        anna->requestHideNumber(true);
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE(sent().size(), 2);
        QCOMPARE(sent().last(), u"PATCH /user/7 default_hidden_callerid=1"_s);

        // The next PATCH is refused with 403.
        m_rig.exchange.setReply("PATCH", u"/user/7"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "no"}}, 403));
        anna->requestCallWaiting(true);
        QVERIFY(anna->callWaiting());
        // The refused call-waiting switch goes back to off once the answer arrives.
        QTRY_VERIFY(!anna->callWaiting());
        QVERIFY(sent().contains(u"PATCH /user/7 status_callwaiting=1"_s));
        // The refusal of one setting leaves the other setting as it was.
        QVERIFY(anna->hideNumber());
    }

    // The note is the service's text shown as rich text: none of it stays markup.
    void operatorNotesAreEscapedAndSentWhole()
    {
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        m_rig.exchange.setReply(
            "GET", u"/operator/contact/9/note"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"note", "<img src=\"http://x/y.png\">&quot;hi&quot;\nsee www.example.com"}}));
        m_rig.exchange.setReply("POST", u"/operator/contact/9/note"_s,
                                zov::test::cannedReply::json(QJsonObject{}));
        ola->requestOperatorNote();
        QTRY_VERIFY(!ola->operatorNote().isEmpty());
        // Markup from the service is escaped rather than kept, and each line break becomes <br/>.
        QVERIFY(!ola->operatorNote().contains(u"<img"_s));
        QVERIFY(ola->operatorNote().contains(u"&lt;img src=&quot;"_s));
        QVERIFY(ola->operatorNote().contains(u"<br/>"_s));
        // Shown, it is the text as written; the address in its quotes is a link.
        QTextDocument shown;
        shown.setHtml(ola->operatorNote());
        QCOMPARE(shown.toPlainText(),
                 u"<img src=\"http://x/y.png\">\"hi\"\nsee www.example.com"_s);
        // The address inside the quoted src attribute becomes a link.
        QVERIFY(ola->operatorNote().contains(u"<a href=\"http://x/y.png\""_s));
        ola->requestOperatorNoteUpdate(u"a&b=c+d"_s);
        // The body is form-encoded, so &, = and + in the text go out as %26, %3D and %2B.
        QTRY_VERIFY(sent().contains(u"POST /operator/contact/9/note note=a%26b%3Dc%2Bd"_s));
        // The saved text becomes the note at once.
        QCOMPARE(ola->operatorNote(), u"a&b=c+d"_s);
    }

    // The read sent when the contact opened may come after the user saved a newer note: the
    // saved note stays, and the next edit starts from it. A refused save is announced with the
    // typed text, and the note the service holds shows again.
    void operatorNoteKeepsTheNewestSave()
    {
        const QString path = u"/operator/contact/9/note"_s;
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        earlierAnswersCame();
        QSignalSpy answered(&m_rig.rest, &QNetworkAccessManager::finished);
        QSignalSpy refused(ola.data(), &zov::contact::operatorNoteUpdateFailed);
        m_rig.exchange.setReply("GET", path,
                                zov::test::cannedReply::json(QJsonObject{{"note", "older"}}));
        m_rig.exchange.setReply("POST", path, zov::test::cannedReply::json(QJsonObject{}));
        // The rig keeps the GET's reply back until releaseHeld, so the read is still pending when
        // the save goes out.
        m_rig.exchange.holdReplies("GET", path);
        ola->requestOperatorNote();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        // Only this GET is held; later GETs are answered normally again.
        m_rig.exchange.holdReplies("GET", path, false);
        ola->requestOperatorNoteUpdate(u"newer"_s);
        QTRY_COMPARE(answered.size(), 1);
        // The older read's answer now arrives after the save's answer.
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(answered.size(), 2);
        // The handlers run from the event loop after the reply's signal.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The late read does not overwrite the saved text.
        QCOMPARE(ola->operatorNoteText(), u"newer"_s);

        // The next save is refused with status 500.
        m_rig.exchange.setReply("POST", path, zov::test::cannedReply::json(QJsonObject{}, 500));
        ola->requestOperatorNoteUpdate(u"refused"_s);
        // The typed text is shown while the save is on its way.
        QCOMPARE(ola->operatorNoteText(), u"refused"_s);
        QTRY_COMPARE(refused.size(), 1);
        // The failure signal carries the typed text, so the editor can offer it again.
        QCOMPARE(refused.at(0).at(0).toString(), u"refused"_s);
        QCOMPARE(ola->operatorNoteText(), u"newer"_s);
        QCOMPARE(ola->operatorNote(), u"newer"_s);
        // Checked again after the rollback, to make sure the refusal is not announced twice.
        QCOMPARE(refused.size(), 1);
    }

    // A refused save shows again the note shown when it was sent, whatever became of the read
    // of the note: a read still on its way then brings what the service holds, though the
    // save made it look stale.
    void aRefusedNoteSaveLeavesTheNoteShownBefore_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("before");
        QTest::newRow("read done") << u"done"_s << u"kept"_s;
        QTest::newRow("read failed") << u"failed"_s << u"kept"_s;
        // With the read still pending when the save is sent, nothing has been shown yet, so the
        // expected earlier note is empty.
        QTest::newRow("read in flight") << u"in flight"_s << QString();
        QTest::newRow("read answered during the save") << u"during the save"_s << QString();
    }
    void aRefusedNoteSaveLeavesTheNoteShownBefore()
    {
        QFETCH(QString, read);
        QFETCH(QString, before);
        const QString path = u"/operator/contact/9/note"_s;
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        earlierAnswersCame();
        QSignalSpy answered(&m_rig.rest, &QNetworkAccessManager::finished);
        QSignalSpy refused(ola.data(), &zov::contact::operatorNoteUpdateFailed);
        // Waits for the given number of finished replies, then lets the queued handlers run.
        const auto settled = [&answered](qsizetype count) {
            QTRY_COMPARE(answered.size(), count);
            // The handlers run from the event loop after the reply's signal.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        const auto kept = zov::test::cannedReply::json(QJsonObject{{"note", "kept"}});
        m_rig.exchange.setReply("GET", path, kept);
        m_rig.exchange.setReply("POST", path, zov::test::cannedReply::json(QJsonObject{}, 500));
        // "done" and "failed" both first complete a read that shows "kept".
        if (read == u"done" || read == u"failed") {
            ola->requestOperatorNote();
            settled(1);
        }
        if (read == u"failed") {
            // A second read that fails with 500 must leave the "kept" note shown.
            m_rig.exchange.setReply("GET", path, zov::test::cannedReply::json(QJsonObject{}, 500));
            ola->requestOperatorNote();
            settled(2);
        }
        if (read == u"in flight" || read == u"during the save") {
            // Holds the read so it is still pending when the save is sent.
            m_rig.exchange.holdReplies("GET", path);
            ola->requestOperatorNote();
            QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
            m_rig.exchange.holdReplies("GET", path, false);
        }
        QCOMPARE(ola->operatorNoteText(), before);
        // Holds the save as well, so both answers come together.
        if (read == u"during the save")
            m_rig.exchange.holdReplies("POST", path);
        ola->requestOperatorNoteUpdate(u"typed"_s);
        QCOMPARE(ola->operatorNoteText(), u"typed"_s);
        if (read == u"during the save") {
            // Both answers come, the read's first.
            QTRY_COMPARE(m_rig.exchange.heldCount(), 2);
            m_rig.exchange.holdReplies("POST", path, false);
            m_rig.exchange.releaseHeld();
        }
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), u"typed"_s);
        if (read == u"in flight") {
            // After the refusal, the note shown before the save (here empty) is back while the
            // read is still held.
            QCOMPARE(ola->operatorNoteText(), before);
            // Releasing the read then brings the service's note.
            m_rig.exchange.releaseHeld();
        }
        // The note the service holds, in both forms.
        QTRY_COMPARE(ola->operatorNoteText(), u"kept"_s);
        QCOMPARE(ola->operatorNote(), u"kept"_s);
        QCOMPARE(refused.size(), 1);
    }

    // The editor edits the note's plain text and sends it back: what the service keeps stays
    // the text that was typed, whatever the display form adds (line breaks, links, their style),
    // and the display form shows that text and nothing more.
    void operatorNotesRoundTripAsPlainText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("line break and link") << u"a\nb https://example.com/runbook"_s
                                             << u"a\nb https://example.com/runbook"_s;
        QTest::newRow("markup stays text") << u"Ask <b>Maja</b>\nmail maja@example.com"_s
                                           << u"Ask <b>Maja</b>\nmail maja@example.com"_s;
        // The service's &quot; entity comes back to the editor as a plain quote.
        QTest::newRow("quotes come back as typed") << u"say &quot;hi&quot;"_s << u"say \"hi\""_s;
    }

    void operatorNotesRoundTripAsPlainText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        m_rig.exchange.setReply("GET", u"/operator/contact/9/note"_s,
                                zov::test::cannedReply::json(QJsonObject{{"note", stored}}));
        ola->requestOperatorNote();
        // The editor's form holds the plain text, with line breaks as \n and no markup added.
        QTRY_COMPARE(ola->operatorNoteText(), plain);
        QTextDocument shown;
        shown.setHtml(ola->operatorNote());
        // The display form adds only markup, so rendered back it gives exactly the plain text.
        QCOMPARE(shown.toPlainText(), plain);

        // Sent back unchanged, as the editor's OK does with the text it was given.
        ola->requestOperatorNoteUpdate(ola->operatorNoteText());
        // The note's GET plus the POST.
        QTRY_COMPARE(sent().size(), 2);
        // The body is exactly the escaped plain text; nothing from the display form is sent.
        QCOMPARE(sent().last(), u"POST /operator/contact/9/note note="_s +
                                    QString::fromLatin1(zov::utility::escape(plain)));
        QCOMPARE(ola->operatorNoteText(), plain);
        shown.setHtml(ola->operatorNote());
        QCOMPARE(shown.toPlainText(), plain);
    }

    void profileExceptions()
    {
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        // This first answer lacks pbx_profile_exception_id.
        m_rig.exchange.setReply("POST", u"/contact/9/profileexception"_s,
                                zov::test::cannedReply::json(QJsonObject{{"id", 1}}));
        ola->toggleProfileException();
        QTRY_COMPARE(sent().size(), 1);
        // Gives the answer's handler time to run before the flag is checked.
        QTest::qWait(20);
        // An answer without pbx_profile_exception_id does not set the flag.
        QVERIFY(!ola->containsProfileException());
        m_rig.exchange.setReply(
            "POST", u"/contact/9/profileexception"_s,
            zov::test::cannedReply::json(QJsonObject{{"pbx_profile_exception_id", 1}}));
        // The flag is still clear, so this toggle sends another POST, whose answer carries the key
        // and sets the flag.
        ola->toggleProfileException();
        QTRY_VERIFY(ola->containsProfileException());
        m_rig.exchange.setReply("DELETE", u"/contact/9/profileexception"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        // With the flag set, the toggle sends DELETE instead, and the empty answer clears it.
        ola->toggleProfileException();
        QTRY_VERIFY(!ola->containsProfileException());
    }

    // Once the known next event has come, the user asks for the following one after its delay;
    // the time zone goes out escaped.
    void theNextEventIsAskedForOnceItHasCome()
    {
        m_rig.exchange.setReply("GET", u"/user/7/profile/schedule/next"_s,
                                zov::test::cannedReply::json(
                                    QJsonObject{{"id", "s5"}, {"start", "2026-03-24T08:00:00Z"}}));
        const auto anna = made(u"7_user"_s, {{"id", 7}});
        auto next = QSharedPointer<zov::schedule>::create();
        // The event starts at 09:00 and the clock reads 08:30, so each check finds it still ahead.
        next->parseFromJSON({{"id", "s4"}, {"start", "2026-03-23T09:00:00Z"}});
        anna->setNextEvent(next);
        QTest::qWait(100); // several checks: the event has not come yet
        QCOMPARE(sent().size(), 0);
        // The event is now due; after the 10 ms delay the contact asks for the next one, and the
        // answer replaces it.
        m_now = QDateTime(QDate(2026, 3, 23), QTime(9, 0), Qt::UTC);
        QTRY_COMPARE(anna->nextEvent()->id(), u"s5"_s);
        QCOMPARE(sent().first(), u"GET /user/7/profile/schedule/next?timezone=Etc%2FGMT%2B3"_s);

        // An answer without a start clears the next event; then nothing more is asked.
        m_rig.exchange.setReply("GET", u"/user/7/profile/schedule/next"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        // Moves the clock to s5's start so it comes due and is asked about.
        m_now = QDateTime(QDate(2026, 3, 24), QTime(8, 0), Qt::UTC);
        QTRY_VERIFY(!anna->nextEvent());
        const qsizetype asked = sent().size();
        QTest::qWait(100);
        // With no next event left, the checks send nothing more.
        QCOMPARE(sent().size(), asked);
        // Address-book contacts never check.
        const auto ola = made(u"9_contact"_s, {{"id", 9}});
        // The same event, already past, still sends nothing for an address-book contact.
        ola->setNextEvent(next);
        QTest::qWait(100);
        QCOMPARE(sent().size(), asked);
    }

    void noRequestWithoutASession()
    {
        const auto anna = made(u"7_user"_s, {{"id", 7}});
        auto past = QSharedPointer<zov::schedule>::create();
        // An event with a start in the past is due at once.
        past->parseFromJSON({{"start", "2026-03-20T09:00:00Z"}});
        anna->setNextEvent(past);
        const QString token = m_rig.rest.accessToken();
        // With an empty access token the due check sends no request; the token is restored
        // afterwards for the cases that follow.
        m_rig.rest.setAccessToken(QString());
        QTest::qWait(100);
        m_rig.rest.setAccessToken(token);
        QCOMPARE(sent().size(), 0);
    }
};

// Creates the application object, then runs the private slots: initTestCase once, and init before
// each case.
QTEST_MAIN(tst_contact)
#include "tst_contact.moc"
