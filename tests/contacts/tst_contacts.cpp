#include "../server/logprobe.h"
#include "contact.h"
#include "contacts.h"
#include "contactsenvironment.h"
#include "field.h"
#include "managerrig.h"
#include "models.h"
#include "profile.h"
#include "schedule.h"
#include "websocket.h"

#include <QJsonArray>

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The contacts manager against the stand-in's demo company: the start of every session.
class tst_contacts : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::websocket m_feed;

    QStringList m_answered;

    // The paths of the answers that arrive from now on. Answers of an older run other than the
    // held one may still be on their way, so a test waits for the held one by its path.
    const QStringList &answeredPaths()
    {
        m_answered.clear();
        disconnect(&m_rig.rest, &QNetworkAccessManager::finished, this, nullptr);
        connect(&m_rig.rest, &QNetworkAccessManager::finished, this,
                [this](QNetworkReply *reply) { m_answered << reply->url().path(); });
        return m_answered;
    }

    // The company's /combifetch answer as the data file has it.
    static QJsonObject companyAnswer()
    {
        QFile file(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QJsonValue &route :
             QJsonDocument::fromJson(file.readAll()).object().value(u"routes").toArray()) {
            if (route.toObject().value(u"path") == u"/combifetch"_s)
                return route.toObject().value(u"body").toObject();
        }
        return {};
    }

    void restoreCompany()
    {
        QVERIFY(m_rig.exchange.loadCompany(
            QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json")));
    }

    static QStringList idsOf(const zov::list &list)
    {
        QStringList ids;
        for (const auto &item : list.items())
            ids << item->id();
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        m_feed.setFeedUrl(m_rig.exchange.feedUrl());
        m_feed.setReconnectInterval(50ms);
        m_feed.setAccessToken(u"access-test"_s);
        m_feed.initialize();
        m_feed.initConnection();
        QTRY_VERIFY(m_feed.connected());
    }

    void cleanupTestCase() { m_feed.closeConnection(); }

    // A test that failed halfway leaves no held answers behind.
    void cleanup()
    {
        for (const QString &path : {u"/color"_s, u"/combifetch"_s, u"/user/contacts"_s})
            m_rig.exchange.holdReplies("GET", path, false);
        m_rig.exchange.releaseHeld();
        // Requests of a finished test may still be on their way: let them arrive before the
        // next test counts requests.
        qsizetype seen = -1;
        while (seen != m_rig.exchange.requests().size()) {
            seen = m_rig.exchange.requests().size();
            QTest::qWait(50);
        }
    }

    void loadsTheOwnUserTheUsersAndTheContacts()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        // The shell's handlers come after the manager's own: the rows are there for them.
        int rowsSeenByTheShell = -1;
        connect(&manager, &zov::contacts::initialized, this,
                [&] { rowsSeenByTheShell = registry.contactsModel()->currentModel()->count(); });
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        QVERIFY(rowsSeenByTheShell > 0);
        // Four company users and one address-book contact.
        QCOMPARE(registry.contactsModel()->master()->count(), 5);
        QVERIFY(zov::contactsModel::findContactById(u"c900_contact"_s));
        QCOMPARE(zov::contactsModel::findContactByNumber(u"0701234567"_s)->id(), u"c900_contact"_s);
        const auto own = registry.ownUser();
        QVERIFY(own);
        QCOMPARE(own->id(), u"101_user"_s);
        QCOMPARE(own->name(), u"Anna"_s);
        // The own user's settings come with its own object only.
        QVERIFY(own->callWaiting());
        QVERIFY(!own->hideNumber());
        QVERIFY(own->transcriptionEnabled());
        QCOMPARE(registry.profiles()->count(), 3);
        QCOMPARE(own->selectedProfile()->name(), u"Available"_s);
        QCOMPARE(registry.colors()->count(), 2);
        // The users are in: the unread counters are asked for.
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 5);
    }

    // Either answer may come last; the run ends once, after the later one.
    void usersAndContactsInEitherOrder_data()
    {
        QTest::addColumn<QString>("last");
        QTest::newRow("users last") << u"/combifetch"_s;
        QTest::newRow("contacts last") << u"/user/contacts"_s;
    }
    void usersAndContactsInEitherOrder()
    {
        QFETCH(QString, last);
        if (last == u"/combifetch"_s) {
            // The own user's answer is a /combifetch too: hold only the users' one.
            const QJsonObject company = companyAnswer();
            m_rig.exchange.setHandler("GET", last,
                                      [company](const zov::test::recordedRequest &request) {
                                          auto reply = zov::test::cannedReply::json(company);
                                          if (request.query.contains(u"browse_users"_s))
                                              reply.how = zov::test::cannedReply::kind::hold;
                                          return reply;
                                      });
        } else {
            m_rig.exchange.holdReplies("GET", last);
        }
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", last, false);
        const QString other = last == u"/combifetch"_s ? u"/user/contacts"_s : u"/combifetch"_s;
        QTRY_VERIFY(!m_rig.exchange.requests("GET", other).isEmpty());
        QTest::qWait(50);
        QCOMPARE(initialized.size(), 0);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(initialized.size(), 1);
        QCOMPARE(registry.contactsModel()->master()->count(), 5);
        QTest::qWait(50);
        QCOMPARE(initialized.size(), 1);
        restoreCompany();
    }

    // A failed request of the load is asked again: the session still starts.
    void aFailedLoadIsAskedAgain()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        manager.setRetryInterval(20ms);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        m_rig.exchange.setReply("GET", u"/user/contacts"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "busy"}}, 503));
        const int before = m_rig.requestCount("GET", u"/user/contacts"_s);
        manager.init();
        QTRY_VERIFY(m_rig.requestCount("GET", u"/user/contacts"_s) >= before + 2);
        QCOMPARE(initialized.size(), 0);
        m_rig.exchange.setReply(
            "GET", u"/user/contacts"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"contacts", QJsonArray{QJsonObject{{"id", "c900"}, {"name", "Ola"}}}}}));
        QTRY_COMPARE(initialized.size(), 1);
        QCOMPARE(registry.contactsModel()->master()->count(), 5);
        restoreCompany();
    }

    // The address book is read page by page, not cut at the first page; a service that ignores
    // limit_from (every page is the first) ends the paging at the first page with nothing new.
    void theAddressBookIsReadInPages_data()
    {
        QTest::addColumn<bool>("honoursOffset");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<int>("pages");
        QTest::newRow("pages follow the offset") << true << 5 << 3;
        QTest::newRow("offset ignored") << false << 2 << 2;
    }
    void theAddressBookIsReadInPages()
    {
        QFETCH(bool, honoursOffset);
        QFETCH(int, contacts);
        QFETCH(int, pages);
        m_rig.exchange.setHandler(
            "GET", u"/user/contacts"_s, [honoursOffset](const zov::test::recordedRequest &request) {
                const QUrlQuery query(request.query);
                const int from = honoursOffset ? query.queryItemValue(u"limit_from"_s).toInt() : 0;
                QJsonArray page;
                for (int i = from; i < qMin(from + 2, 5); ++i)
                    page.append(
                        QJsonObject{{"id", u"c%1"_s.arg(i)}, {"name", u"Contact %1"_s.arg(i)}});
                return zov::test::cannedReply::json(QJsonObject{{"contacts", page}});
            });
        zov::test::clearLog();
        m_rig.exchange.clearRequests();
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        manager.setContactsPageSize(2);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        QCOMPARE(registry.contactsModel()->master()->count(), 4 + contacts);
        QVERIFY(zov::contactsModel::findContactById(u"c%1_contact"_s.arg(contacts - 1)));
        QCOMPARE(m_rig.exchange.requests("GET", u"/user/contacts"_s).size(), pages);
        const QStringList stopped =
            zov::test::loggedData(u"address book page brought no new contact, paging stopped"_s);
        QCOMPARE(stopped, honoursOffset ? QStringList() : QStringList{u"limit_from=2"_s});
        restoreCompany();
    }

    void theOwnUserIsAddedWhenTheUsersLackIt()
    {
        const QJsonObject company = companyAnswer();
        QJsonObject reply = company;
        reply.insert("users", QJsonArray{company.value("users").toArray().at(1)});
        QJsonObject own = company.value("user").toObject();
        own.insert("hide_user", 1);
        own.insert("default_hidden_callerid", "1");
        reply.insert("user", own);
        m_rig.exchange.setReply("GET", u"/combifetch"_s, zov::test::cannedReply::json(reply));
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        QSignalSpy hidden(&manager, &zov::contacts::ownUserIsHidden);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(registry.contactsModel()->master()->count(), 3);
        QCOMPARE(registry.ownUser()->id(), u"101_user"_s);
        QVERIFY(registry.ownUser()->hideNumber());

        // A second run finds the own user among the previous run's contacts; the own user's
        // settings are applied once per run, by one connection.
        manager.init();
        QTRY_COMPARE(initialized.size(), 2);
        QCOMPARE(registry.contactsModel()->master()->count(), 3);
        QVERIFY(registry.ownUser()->hideNumber());
        restoreCompany();
    }

    // A reconnection loads the contacts anew: the selected contact stays the object that the
    // screens hold (an open edit stays open), takes what the service holds now and is listed,
    // so the feed's presence reaches it; a contact that is gone is selected no more.
    void selectionKeptAcrossAReload()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry, &m_feed);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        const auto before = zov::contactsModel::findContactById(u"102_user"_s);
        QVERIFY(before);
        registry.setSelectedContact(before);
        QSignalSpy selected(&registry, &zov::models::selectedContactChanged);

        const QJsonObject company = companyAnswer();
        QJsonArray users = company.value(u"users").toArray();
        QJsonObject renamed = users.at(1).toObject();
        QCOMPARE(renamed.value(u"id").toInt(), 102);
        renamed.insert(u"name"_s, u"Jonny"_s);
        users.replace(1, renamed);
        QJsonObject reply = company;
        reply.insert(u"users"_s, users);
        m_rig.exchange.setReply("GET", u"/combifetch"_s, zov::test::cannedReply::json(reply));
        manager.init();
        QTRY_COMPARE(initialized.size(), 2);
        QCOMPARE(zov::contactsModel::findContactById(u"102_user"_s), before);
        QCOMPARE(registry.selectedContact(), before);
        QCOMPARE(selected.size(), 0);
        QCOMPARE(before->name(), u"Jonny"_s);
        QCOMPARE(registry.contactsModel()->master()->count(), 5);
        m_rig.exchange.pushEvent(u"UserStatus"_s, {{"pbx_user_id", 102}, {"status", 8}});
        QTRY_COMPARE(before->status(), zov::ContactStatus::Ringing);

        users.removeAt(1);
        reply.insert(u"users"_s, users);
        m_rig.exchange.setReply("GET", u"/combifetch"_s, zov::test::cannedReply::json(reply));
        manager.init();
        QTRY_COMPARE(initialized.size(), 3);
        QVERIFY(!zov::contactsModel::findContactById(u"102_user"_s));
        QVERIFY(!registry.selectedContact());
        QCOMPARE(selected.size(), 1);
        restoreCompany();
    }

    // The selected contact refreshed in place by a reconnection is what a contact made anew
    // from the load would be: a favourite made elsewhere moves to Favorites, a removed avatar
    // and emptied schedules are gone; and its profiles, which the load emptied with the own
    // user's, are all there again, though the selection did not change.
    void aReloadRefreshesTheSelectionAsNew()
    {
        m_rig.exchange.setReply(
            "GET", u"/user/102/profiles"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"profiles", QJsonArray{QJsonObject{{"id", "j1"}, {"pbx_user_id", "102"}},
                                        QJsonObject{{"id", "j2"}, {"pbx_user_id", "102"}}}}}));
        const QJsonObject company = companyAnswer();
        QJsonArray users = company.value(u"users").toArray();
        QJsonObject jonas = users.at(1).toObject();
        jonas.insert(u"pbx_avatar_id"_s, u"a7"_s);
        jonas.insert(u"schedules"_s, QJsonArray{QJsonObject{{"id", "s1"}, {"pbx_user_id", 102}}});
        users.replace(1, jonas);
        QJsonObject reply = company;
        reply.insert(u"users"_s, users);
        m_rig.exchange.setReply("GET", u"/combifetch"_s, zov::test::cannedReply::json(reply));
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry, &m_feed);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        const auto before = zov::contactsModel::findContactById(u"102_user"_s);
        registry.setSelectedContact(before);
        QTRY_VERIFY(registry.profiles()->contains(u"j2"_s));
        QVERIFY(before->selectedAvatar());
        QCOMPARE(before->schedules()->count(), 1);
        QVERIFY(!before->isFavorite());
        QSignalSpy refreshed(before.data(), &zov::contact::refreshed);

        jonas.remove(u"pbx_avatar_id"_s);
        jonas.insert(u"schedules"_s, QJsonArray{});
        jonas.insert(u"favorite"_s, u"f2"_s);
        users.replace(1, jonas);
        reply.insert(u"users"_s, users);
        m_rig.exchange.setReply("GET", u"/combifetch"_s, zov::test::cannedReply::json(reply));
        manager.init();
        QTRY_COMPARE(initialized.size(), 2);
        QCOMPARE(registry.selectedContact(), before);
        QCOMPARE(refreshed.size(), 1);
        QTRY_VERIFY(registry.profiles()->contains(u"j1"_s) && registry.profiles()->contains(u"j2"_s));
        QCOMPARE(before->profiles()->count(), 2);
        zov::contact fresh;
        fresh.setId(before->id());
        fresh.parseFromJSON(jonas);
        QCOMPARE(before->folder(), fresh.folder());
        QCOMPARE(before->folder(), u"Favorites"_s);
        QVERIFY(!before->selectedAvatar());
        QCOMPARE(before->avatarId(), QString());
        QCOMPARE(before->schedules()->count(), 0);
        registry.setSelectedContact(nullptr);
        restoreCompany();
    }

    // The feed's events reach the contacts held; none creates a contact.
    void feedEventsChangeTheContactsHeld()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry, &m_feed);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        const auto jonas = zov::contactsModel::findContactById(u"102_user"_s);
        const auto ola = zov::contactsModel::findContactById(u"c900_contact"_s);

        m_rig.exchange.pushEvent(u"UserStatus"_s, {{"pbx_user_id", 102}, {"status", 8}});
        m_rig.exchange.pushEvent(u"UserStatus"_s, {{"pbx_user_id", 999}, {"status", 8}});
        QTRY_COMPARE(jonas->status(), zov::ContactStatus::Ringing);
        QCOMPARE(registry.contactsModel()->master()->count(), 5);

        m_rig.exchange.pushEvent(u"UserUpdate"_s,
                                 {{"id", 102}, {"status_callwaiting", 1}, {"name", "X"}});
        QTRY_VERIFY(jonas->callWaiting());
        QCOMPARE(jonas->name(), u"Jonas"_s);
        m_rig.exchange.pushEvent(u"UserUpdate"_s, {{"id", 102}, {"name", "Jonte"}});
        QTRY_COMPARE(jonas->name(), u"Jonte"_s);

        m_rig.exchange.pushEvent(
            u"ContactFieldCreate"_s,
            {{"id", "n1"}, {"pbx_contact_id", "c900"}, {"type", "mobile"}, {"field", "0733"}});
        QTRY_COMPARE(ola->fields()->count(), 2);
        QCOMPARE(zov::contactsModel::findContactByNumber(u"+46733"_s), ola);
        m_rig.exchange.pushEvent(
            u"ContactFieldUpdate"_s,
            {{"id", "n1"}, {"pbx_contact_id", "c900"}, {"type", "mobile"}, {"field", "0744"}});
        QTRY_COMPARE(ola->getValueFromFieldId(u"n1"_s), u"0744"_s);
        m_rig.exchange.pushEvent(u"ContactFieldDelete"_s,
                                 {{"id", "n1"}, {"pbx_contact_id", "c900"}});
        QTRY_COMPARE(ola->fields()->count(), 1);

        const QJsonObject lunch{{"id", "s8"},
                                {"pbx_user_id", 102},
                                {"name", "Lunch"},
                                {"start", "2026-03-23T11:00:00Z"},
                                {"end", "2026-03-23T12:00:00Z"}};
        const int schedules = jonas->schedules()->count();
        m_rig.exchange.pushEvent(u"UserScheduleCreate"_s, lunch);
        m_rig.exchange.pushEvent(u"UserScheduleCreate"_s, lunch);
        QTRY_COMPARE(jonas->schedules()->count(), schedules + 2);
        QJsonObject renamed = lunch;
        renamed.insert("name", "Long lunch");
        renamed.insert("id", "s404");
        m_rig.exchange.pushEvent(u"UserScheduleUpdate"_s, renamed);
        renamed.insert("id", "s8");
        m_rig.exchange.pushEvent(u"UserScheduleUpdate"_s, renamed);
        QTRY_COMPARE(jonas->schedules()->find(u"s8"_s).objectCast<zov::schedule>()->name(),
                     u"Long lunch"_s);
        QCOMPARE(jonas->schedules()->count(), schedules + 2);
        m_rig.exchange.pushEvent(u"UserScheduleDelete"_s, lunch);
        QTRY_COMPARE(jonas->schedules()->count(), schedules + 1);

        m_rig.exchange.pushEvent(u"NextSchedule"_s, lunch);
        QTRY_VERIFY(jonas->nextEvent());
        m_rig.exchange.pushEvent(u"NextSchedule"_s, {{"pbx_user_id", 102}});
        QTRY_VERIFY(!jonas->nextEvent());
    }

    // The company's next profile changes are asked for once the load is complete.
    void nextEventsOfTheCompany()
    {
        m_rig.exchange.setReply(
            "GET", u"/user/profile/schedule/next/company"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"102", QJsonObject{{"id", "s1"}, {"start", "2026-03-23T11:00:00Z"}}},
                {"103", QJsonObject{{"id", "s2"}}},
                {"999", QJsonObject{{"id", "s3"}, {"start", "2026-03-23T11:00:00Z"}}}}));
        zov::contactsEnvironment::setTimeZoneId(u"Etc/GMT+3"_s);
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        manager.init();
        QTRY_VERIFY(zov::contactsModel::findContactById(u"102_user"_s) &&
                    zov::contactsModel::findContactById(u"102_user"_s)->nextEvent());
        QVERIFY(!zov::contactsModel::findContactById(u"103_user"_s)->nextEvent());
        const auto asked = m_rig.exchange.requests("GET", u"/user/profile/schedule/next/company"_s);
        QCOMPARE(asked.last().query, u"timezone=Etc%2FGMT%2B3"_s);
        zov::contactsEnvironment::setTimeZoneId(QString());
    }

    // Selecting a user loads its profiles once; an address-book contact has none.
    void selectingAUserLoadsItsProfiles()
    {
        m_rig.exchange.setReply(
            "GET", u"/user/102/profiles"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"profiles", QJsonArray{QJsonObject{{"id", "j1"}, {"pbx_user_id", "102"}},
                                        QJsonObject{{"id", "j2"}, {"pbx_user_id", "102"}}}}}));
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        const int profiles = registry.profiles()->count();
        const int before = m_rig.requestCount("GET", u"/user/102/profiles"_s);
        registry.setSelectedContact(zov::contactsModel::findContactById(u"c900_contact"_s));
        registry.setSelectedContact(zov::contactsModel::findContactById(u"102_user"_s));
        QTRY_COMPARE(registry.profiles()->count(), profiles + 2);
        registry.setSelectedContact(nullptr);
        registry.setSelectedContact(zov::contactsModel::findContactById(u"102_user"_s));
        QTRY_COMPARE(m_rig.requestCount("GET", u"/user/102/profiles"_s), before + 2);
        QTest::qWait(20);
        QCOMPARE(registry.profiles()->count(), profiles + 2);
        QCOMPARE(zov::contactsModel::findContactById(u"102_user"_s)->profiles()->count(), 2);
    }

    void theAvailableNoticeCallsTheUser()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QStringList dialled;
        manager.setDialer([&dialled](const QString &number) { dialled << number; });
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        manager.notificationAnswered(u"102_user"_s, u"idleContact"_s, {});
        manager.notificationAnswered(u"102_user"_s, u"queueCall"_s, {});
        manager.notificationAnswered(u"404_user"_s, u"idleContact"_s, {});
        QCOMPARE(dialled, QStringList{u"202"_s});
    }

    // The chain runs again while an older run's answer is still under way (the feed
    // reconnected, the token was refreshed): that answer must not add its items a second time,
    // nor start the rest of the session again.
    void anOlderRunAddsNothing_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("colours") << u"/color"_s;
        QTest::newRow("own user and users") << u"/combifetch"_s;
        QTest::newRow("address book") << u"/user/contacts"_s;
    }
    void anOlderRunAddsNothing()
    {
        QFETCH(QString, held);
        const int companyEventsAsked =
            m_rig.requestCount("GET", u"/user/profile/schedule/next/company"_s);
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        m_rig.exchange.holdReplies("GET", held);
        manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", held, false);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 5);
        // The newer run's last question, sent when it is complete.
        QTRY_VERIFY(m_rig.requestCount("GET", u"/user/profile/schedule/next/company"_s) >
                    companyEventsAsked);

        const int asked = int(m_rig.exchange.requests().size());
        const QStringList &answered = answeredPaths();
        m_rig.exchange.releaseHeld();
        QTRY_VERIFY(answered.contains(held));
        const QStringList ids = idsOf(*registry.contactsModel()->master());
        QCOMPARE(ids.size(), 5);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);
        QCOMPARE(initialized.size(), 1);
        // The older run goes no further. The unread counters are asked for whenever users arrive,
        // the older run's too when they came before the newer run began: that question may
        // reach the stand-in only now.
        QStringList later;
        for (qsizetype i = asked; i < m_rig.exchange.requests().size(); ++i) {
            // Pictures are fetched whenever an item needs one, whichever run made it.
            const QString path = m_rig.exchange.requests().at(i).path;
            if (path != u"/unread"_s && !path.startsWith(u"/resources/"_s))
                later << path;
        }
        QVERIFY2(later.isEmpty(), qPrintable(later.join(u", "_s)));
    }

    // The session ended while the run was under way: it stops where it is.
    void aStoppedRunGoesNoFurther()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        m_rig.exchange.holdReplies("GET", u"/color"_s);
        manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", u"/color"_s, false);
        manager.stop();

        const int asked = int(m_rig.exchange.requests().size());
        const QStringList &answered = answeredPaths();
        m_rig.exchange.releaseHeld();
        QTRY_VERIFY(answered.contains(u"/color"_s));
        QCOMPARE(registry.colors()->count(), 0);
        // The unread counters, asked for when the run began, may reach the stand-in only now.
        QStringList later;
        for (qsizetype i = asked; i < m_rig.exchange.requests().size(); ++i) {
            if (m_rig.exchange.requests().at(i).path != u"/unread"_s)
                later << m_rig.exchange.requests().at(i).path;
        }
        QCOMPARE(later, QStringList());
        QCOMPARE(initialized.size(), 0);
    }

    void ownUserNeedsAKnownContact()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);

        QSignalSpy changed(&registry, &zov::models::ownUserChanged);
        QVERIFY(!registry.setOwnUser(u"nobody_user"_s));
        QVERIFY(!registry.ownUser());
        QCOMPARE(changed.size(), 0);
        QVERIFY(registry.setOwnUser(u"101_user"_s));
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_contacts)
#include "tst_contacts.moc"
