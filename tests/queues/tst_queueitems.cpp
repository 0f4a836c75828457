/*
 * Checks the queue items on their own, with no exchange or feed behind them. A registry holding
 * three company users, a settings store with a selected user and a recording notifier are bundled
 * into one queueEnvironment, which every queue made by makeQueue shares. initTestCase fills the
 * contacts and sets user 101 as the own user once. init then clears the shared callers list, the
 * recorded notices and the stored queue order before each case, so no case sees another's callers
 * or preferences. Each case parses objects shaped like the service's and checks the properties,
 * row orders, notices or stored entries that result.
 */
#include "contact.h"
#include "contactsmodel.h"
#include "listids.h"
#include "models.h"
#include "queue.h"
#include "queuecaller.h"
#include "queuefakes.h"
#include "queuehistory.h"
#include "queuemember.h"
#include "restapimanager.h"
#include "settings.h"
#include "user.h"
#include "webchatenvironment.h"
#include "webchatsession.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>

using namespace zov;
using namespace Qt::Literals::StringLiterals;
using zov::test::ids;

// Needed so QJsonObject can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QJsonObject)

namespace {
// Builds a company user whose contact id carries the "_user" suffix that setOwnUser and the
// contact checks use, for example "101_user". Its one work field holds the number, so a caller or
// history row with Anna's +46701111111 resolves to her.
QSharedPointer<contact> user(const QString &id, const QString &name, const QString &surname,
                             const QString &number = {})
{
    auto entry = QSharedPointer<contact>::create();
    entry->setId(id + QStringLiteral("_user"));
    entry->parseFromJSON(
        {{"id", id},
         {"name", name},
         {"surname", surname},
         {"fields", QJsonArray{QJsonObject{{"id", "n1"}, {"type", "work"}, {"field", number}}}}});
    return entry;
}

// A queue member object as the service sends it, with paused as 0 or 1 and an empty reason by
// default. An empty userId leaves pbx_user_id out altogether rather than sending an empty value.
QJsonObject member(const QString &id, const QString &userId, const QString &name, int priority,
                   int paused = 0, const QString &reason = {})
{
    QJsonObject json{{"id", id},
                     {"membername", name},
                     {"priority", priority},
                     {"paused", paused},
                     {"paused_reason", reason}};
    if (!userId.isEmpty())
        json.insert(u"pbx_user_id", userId);
    return json;
}
} // namespace

// The queue's items on their own: what they read from the service's objects, how a queue merges
// its members and callers, the member orders and the stored queue preferences.
class tst_queueitems : public QObject
{
    Q_OBJECT

    restAPIManager m_rest;
    models m_registry{m_rest};
    settings m_store;
    test::queueNotifier m_desktop;
    // The queues read the registry, store and desktop through this one environment, so notices and
    // stored preferences from every queue land in the same m_desktop and m_store.
    queueEnvironment m_environment{nullptr, &m_registry, &m_store, &m_desktop};

    // The default id "7" matters: storedPreferences makes two queues with this id, and the second
    // reads the entry the first wrote.
    QSharedPointer<queue> makeQueue(const QJsonObject &json = {{"id", "7"}, {"name", "Support"}})
    {
        auto made = QSharedPointer<queue>::create(&m_environment);
        made->parseFromJSON(json);
        return made;
    }

private slots:
    void initTestCase()
    {
        zov::list &master = *m_registry.contactsModel()->master();
        master.append(user(u"101"_s, u"Anna"_s, u"Berg"_s, u"+46701111111"_s));
        master.append(user(u"102"_s, u"jonas"_s, u"Lind"_s));
        master.append(user(u"103"_s, u"Maja"_s, QString()));
        // This succeeds only because user 101 was appended just before; membersWaitForTheOwnUser
        // shows an unknown id returning false.
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        // The queues keep their order and notice settings on this selected user, so it must exist
        // before any queue is made.
        m_store.setSelectedUserShared(QSharedPointer<zovPref::user>::create());
    }

    void init()
    {
        // The callers list lives in the registry and is shared by all queues, so counts in
        // callersMergeAndAnnounce only hold from an empty list.
        m_registry.queuesCallers()->clear();
        m_desktop.notifications.clear();
        m_desktop.removed.clear();
        // With no stored entries, each new queue starts with the default sort and is not hidden.
        m_store.selectedUserShared()->setQueuesOrder({});
        // Notices of new callers are turned back on, because callersMergeAndAnnounce switches them
        // off at its end.
        m_store.selectedUserShared()->notifications()->setNewCallInQueue(true);
    }

    void memberReadsItsObject_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("contactId");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("durBridged");
        // Only the capitalised "Exernal:" prefix the service sends is rewritten to "External:".
        // The user id 102 resolves to contact "102_user", and a missing dur_bridged reads as -1.
        QTest::newRow("the service's misspelt external")
            << QJsonObject{{"id", "1"}, {"membername", "Exernal:0701"}, {"pbx_user_id", "102"}}
            << "External:0701" << "102" << "102_user" << false << true << -1;
        QTest::newRow("lower-case misspelling stays")
            << QJsonObject{{"id", "1"}, {"membername", "exernal:0701"}, {"pbx_user_id", "102"}}
            << "exernal:0701" << "102" << "102_user" << false << true << -1;
        QTest::newRow("external number gets a contact of its own")
            << QJsonObject{{"id", "55"}, {"membername", "Night line"}} << "Night line"
            << "55_queueMember" << "55_queueMember" << false << true << -1;
        // User 999 is not among the contacts: the user id is kept, but no contact is attached and
        // the name stays empty.
        QTest::newRow("user unknown to the contacts")
            << QJsonObject{{"id", "2"}, {"pbx_user_id", "999"}} << "" << "999" << "" << false
            << true << -1;
        // A paused value given as text "1" still reads as paused, and being paused without a
        // reason makes the member inactive.
        QTest::newRow("paused as text")
            << QJsonObject{{"id", "3"}, {"pbx_user_id", "101"}, {"paused", "1"}} << ""
            << "101" << "101_user" << true << false << -1;
        QTest::newRow("paused with a reason is active")
            << QJsonObject{{"id", "3"},
                           {"pbx_user_id", "101"},
                           {"paused", 1},
                           {"paused_reason", "ringnoanswer"}}
            << "" << "101" << "101_user" << true << true << -1;
        QTest::newRow("not paused, in a call")
            << QJsonObject{{"id", "3"}, {"pbx_user_id", "101"}, {"paused", 0}, {"dur_bridged", 42}}
            << "" << "101" << "101_user" << false << true << 42;
    }
    void memberReadsItsObject()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, name);
        QFETCH(QString, userId);
        QFETCH(QString, contactId);
        auto read = QSharedPointer<queueMember>::create();
        read->parseFromJSON(json);
        QCOMPARE(read->name(), name);
        QCOMPARE(read->userId(), userId);
        // A member without a contact is compared as an empty id, which the unknown-user row
        // expects.
        QCOMPARE(read->contact() ? read->contact()->id() : QString(), contactId);
        if (userId.endsWith(u"_queueMember"_s))
            QCOMPARE(read->contact()->name(), name);
        QTEST(read->paused(), "paused");
        QTEST(read->active(), "active");
        QTEST(read->durBridged(), "durBridged");
    }

    // update takes the name and priority from the newer object. It takes the webchat count only
    // once the newer object has one set: first 5 is kept, then 3 replaces it.
    void memberUpdateKeepsTheWebchatCountUnlessGiven()
    {
        auto kept = QSharedPointer<queueMember>::create();
        kept->parseFromJSON(member(u"1"_s, u"101"_s, u"Anna"_s, 1));
        kept->setWebchatsTaken(5);
        auto newer = QSharedPointer<queueMember>::create();
        newer->parseFromJSON(member(u"1"_s, u"101"_s, u"Anna B"_s, 2));
        kept->update(newer);
        QCOMPARE(kept->webchatsTaken(), 5);
        QCOMPARE(kept->name(), u"Anna B"_s);
        QCOMPARE(kept->priority(), 2);
        newer->setWebchatsTaken(3);
        kept->update(newer);
        QCOMPARE(kept->webchatsTaken(), 3);
    }

    void permissionsTakeTheGivenRights()
    {
        // The second parse does not reset the rights the first one gave. Booleans, numbers and
        // text are all read: true and 1 grant a right, "0" does not.
        queuePermissions rights;
        rights.parseFromJSON({{"pickup_call", true}, {"logout_members", 1}});
        rights.parseFromJSON({{"pause_members", "0"}, {"login_members", 1}});
        QVERIFY(rights.canPickupCall());
        QVERIFY(!rights.canPauseMembers());
        QVERIFY(rights.canLogoutMembers());
        QVERIFY(rights.canLoginMembers());
        QVERIFY(rights.parsed());
    }

    void queueReadsItsObject_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // The numeric keys of wait_colors become levels, for example notice at 20 and critical at
        // 120.
        const QJsonObject colors{{"20", "notice"}, {"60", "warning"}, {"120", "critical"},
                                 {"abc", "warning"}, {"90", "other"}};
        QTest::newRow("notice level") << QJsonObject{{"wait_colors", colors}} << "noticeLevel"
                                      << QVariant(20);
        // A key that is not a number gives no level, so warningLevel stays 0 when "abc" is its
        // only key.
        QTest::newRow("a level named with letters")
            << QJsonObject{{"wait_colors", QJsonObject{{"abc", "warning"}}}} << "warningLevel"
            << QVariant(0);
        QTest::newRow("critical level") << QJsonObject{{"wait_colors", colors}} << "criticalLevel"
                                        << QVariant(120);
        QTest::newRow("transcription as text")
            << QJsonObject{{"transcription", QJsonObject{{"enabled", "1"}}}}
            << "transcriptionEnabled" << QVariant(true);
        QTest::newRow("transcription as number")
            << QJsonObject{{"transcription", QJsonObject{{"enabled", 1}}}}
            << "transcriptionEnabled" << QVariant(true);
        QTest::newRow("transcription off")
            << QJsonObject{{"transcription", QJsonObject{{"enabled", "0"}}}}
            << "transcriptionEnabled" << QVariant(false);
        // maxlen given as text is read as a number, and text that is no number gives -1.
        QTest::newRow("length as text") << QJsonObject{{"maxlen", "12"}} << "maxLen" << QVariant(12);
        QTest::newRow("length unreadable") << QJsonObject{{"maxlen", "abc"}} << "maxLen"
                                           << QVariant(-1);
        QTest::newRow("service level") << QJsonObject{{"service_level", 0.456}} << "serviceLevel"
                                       << QVariant(0.456);
        // A routing object without a name gives an empty tbrName, while a parse with no "tbr" at
        // all keeps the earlier "Office".
        QTest::newRow("routing without name")
            << QJsonObject{{"tbr", QJsonObject{{"id", "t2"}}}} << "tbrName" << QVariant(u""_s);
        QTest::newRow("no routing keeps the old")
            << QJsonObject{{"name", "x"}} << "tbrName" << QVariant(u"Office"_s);
    }
    void queueReadsItsObject()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        // Every row parses on top of a queue that already has routing "Office", which is what
        // makes the "keeps the old" row observable.
        auto read = makeQueue({{"id", "7"}, {"tbr", QJsonObject{{"id", "t1"}, {"name", "Office"}}}});
        read->parseFromJSON(json);
        // The property is looked up by name through the meta-object, so the column's names must
        // match the queue's declared properties.
        QCOMPARE(read->property(property.toLatin1()), value);
    }

    void membersMergeInPlaceOrAnew()
    {
        auto merged = makeQueue();
        // Member 3 points to user 999, who is not a contact, and is left out of the rows. The rest
        // sort by rising priority: jonas (1) before Anna (2).
        merged->parseMembers({member(u"1"_s, u"101"_s, u"Anna"_s, 2),
                              member(u"2"_s, u"102"_s, u"jonas"_s, 1),
                              member(u"3"_s, u"999"_s, u"Ghost"_s, 0)});
        // The unknown user is no row; the rows come in priority order.
        QCOMPARE(ids(*merged->members()), (QStringList{u"2"_s, u"1"_s}));
        // Anna is the own user, so her row makes the queue logged in and becomes ownMember.
        QVERIFY(merged->loggedIn());
        QCOMPARE(merged->ownMember()->id(), u"1"_s);
        const auto firstRow = merged->members()->at(0);

        QSignalSpy resets(merged->members(), &QAbstractItemModel::modelReset);
        // The same ids again are merged into the existing rows, with no model reset and the same
        // shared row at index 0. Only Anna's paused flag changes.
        merged->parseMembers({member(u"1"_s, u"101"_s, u"Anna"_s, 2, 1),
                              member(u"2"_s, u"102"_s, u"jonas"_s, 1)});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(merged->members()->at(0), firstRow);
        QVERIFY(merged->members()->at(1).objectCast<queueMember>()->paused());

        // Dropping Anna's row resets the model once, and without her own member the queue is no
        // longer logged in.
        merged->parseMembers({member(u"2"_s, u"102"_s, u"jonas"_s, 1)});
        QCOMPARE(resets.count(), 1);
        QVERIFY(!merged->loggedIn());
    }

    void membersWaitForTheOwnUser()
    {
        // Setting an unknown own user fails, and the queue then parses members while no own user
        // resolves.
        QVERIFY(!m_registry.setOwnUser(u"nobody_user"_s));
        auto waiting = makeQueue();
        waiting->parseMembers({member(u"1"_s, u"101"_s, u"Anna"_s, 2)});
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        // The later successful setOwnUser does not fill in the members parsed before it: the rows
        // stay empty.
        QCOMPARE(waiting->members()->count(), 0);
        QVERIFY(!waiting->loggedIn());
    }

    void membersOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");
        // Priority order is b (1), c (2), a (3); Undefined sorts the same way.
        QTest::newRow("priority") << int(queue::Priority) << QStringList{"b", "c", "a"};
        QTest::newRow("undefined is priority") << int(queue::Undefined) << QStringList{"b", "c", "a"};
        // Name order ignores case: "anna", "Jonas", "Maja".
        QTest::newRow("name ignoring case") << int(queue::Name) << QStringList{"a", "b", "c"};
        // Status order: a is not paused, c is paused with a reason and so counts as active, and b
        // is paused without a reason and comes last.
        QTest::newRow("paused without reason last")
            << int(queue::Status) << QStringList{"a", "c", "b"};
    }
    void membersOrder()
    {
        QFETCH(int, order);
        auto sorted = makeQueue();
        sorted->setSortMembersBy(queue::SortMembersType(order));
        // a: "anna" priority 3; b: "Jonas" priority 1, paused; c: "Maja" priority 2, paused
        // with a reason (active).
        sorted->parseMembers({member(u"a"_s, u"101"_s, u"anna"_s, 3),
                              member(u"b"_s, u"102"_s, u"Jonas"_s, 1, 1),
                              member(u"c"_s, u"103"_s, u"Maja"_s, 2, 1, u"autopause"_s)});
        QTEST(ids(*sorted->members()), "rows");
    }

    void storedPreferences()
    {
        auto stored = makeQueue();
        zovPref::user &user = *m_store.selectedUserShared();
        QSignalSpy written(&user, &zovPref::user::queuesOrderChanged);
        // Priority is the default, so choosing it writes nothing and queuesOrderChanged does not
        // fire.
        stored->setSortMembersBy(queue::Priority);
        QCOMPARE(written.count(), 0);
        stored->setSortMembersBy(queue::Name);
        // The first non-default choice writes one entry for queue 7, with sortMembersBy 2 for Name
        // and isHidden false.
        QCOMPARE(user.queuesOrder(),
                 (QJsonArray{QJsonObject{{"id", "7"}, {"isHidden", false}, {"sortMembersBy", 2}}}));
        // Hiding updates that same entry rather than adding a second one.
        stored->setIsHidden(true);
        QCOMPARE(user.queuesOrder().size(), 1);
        QCOMPARE(user.queuesOrder().at(0).toObject().value(u"isHidden"), QJsonValue(true));

        // A new object of the queue reads its entry back; without one it starts afresh.
        auto again = makeQueue();
        QVERIFY(again->isHidden());
        QCOMPARE(again->sortMembersBy(), queue::Name);
        user.setQueuesOrder({});
        // With the stored order cleared, parsing the queue again resets it to not hidden and
        // sorted by Priority.
        again->parseFromJSON({{"id", "7"}});
        QVERIFY(!again->isHidden());
        QCOMPARE(again->sortMembersBy(), queue::Priority);
    }

    void callersMergeAndAnnounce()
    {
        auto support = makeQueue();
        support->parseMembers({member(u"1"_s, u"101"_s, u"Anna"_s, 1)});
        auto sales = makeQueue({{"id", "8"}, {"name", "Sales"}});
        // Sales is parsed first, so its caller s1 leads the registry's shared list.
        sales->parseCallers({QJsonObject{{"id", "s1"}, {"number", "0702"}, {"pbx_queue_id", "8"}}});
        support->parseCallers(
            {QJsonObject{{"id", "c1"}, {"number", "+46701111111"}, {"pbx_queue_id", "7"}, {"position", 2}},
             QJsonObject{{"id", "c2"}, {"number", "ANONYMOUS"}, {"pbx_queue_id", "7"}, {"position", 1}}});
        // The registry holds s1, then c1 and c2 in the order given; the queue's own view sorts by
        // position instead, so c2 (position 1) comes first.
        QCOMPARE(m_registry.queuesCallers()->count(), 3);
        QCOMPARE(ids(*m_registry.queuesCallers()).mid(1), (QStringList{u"c1"_s, u"c2"_s}));
        // The queue's own view: its callers by position.
        QCOMPARE(support->callers()->count(), 2);
        QCOMPARE(support->callers()->at(0)->id(), u"c2"_s);
        // Sales has no own member: no notice for its caller.
        QCOMPARE(m_desktop.notifications.size(), 2);
        // Notice ids are "queueCaller" plus the caller id. The sub-header is the caller's contact
        // name, or "Anonymous" for an ANONYMOUS number, followed by " in " and the queue name.
        QCOMPARE(m_desktop.notifications.at(0).id, u"queueCallerc1"_s);
        QCOMPARE(m_desktop.notifications.at(0).data.value(u"subHeaderText").toString(),
                 u"Anna Berg in Support"_s);
        QCOMPARE(m_desktop.notifications.at(1).data.value(u"subHeaderText").toString(),
                 u"Anonymous in Support"_s);
        QCOMPARE(m_desktop.notifications.at(1).data.value(u"itemType").toString(), u"queueCall"_s);

        // c1 is gone; c2 waits on (updated, not announced again); Sales' caller is untouched.
        support->parseCallers(
            {QJsonObject{{"id", "c2"}, {"number", "ANONYMOUS"}, {"pbx_queue_id", "7"}, {"wait_time", 9}}});
        QCOMPARE(ids(*m_registry.queuesCallers()), (QStringList{u"s1"_s, u"c2"_s}));
        QCOMPARE(m_registry.queuesCallers()->at(1).objectCast<queueCaller>()->waitTime(), 9);
        QCOMPARE(m_desktop.removed, QStringList{u"queueCallerc1"_s});
        QCOMPARE(m_desktop.notifications.size(), 2);

        // With new-call notices off in the stored settings, a new caller c3 shows no notice.
        m_store.selectedUserShared()->notifications()->setNewCallInQueue(false);
        support->parseCallers({QJsonObject{{"id", "c3"}, {"number", "0703"}, {"pbx_queue_id", "7"}}});
        QCOMPARE(m_desktop.notifications.size(), 2);
    }

    void callerNames()
    {
        queueCaller known;
        // The number matches Anna's work field, so contactName resolves to her while name stays
        // empty.
        known.parseFromJSON({{"id", "c1"}, {"number", "+46701111111"}});
        QCOMPARE(known.contactName(), u"Anna Berg"_s);
        QVERIFY(known.name().isEmpty());
        queueCaller unknown;
        // A null wait_time reads as -1.
        unknown.parseFromJSON({{"id", "c2"}, {"number", "0000"}, {"wait_time", QJsonValue()}});
        QCOMPARE(unknown.contactName(), QString());
        QCOMPARE(unknown.waitTime(), -1);
    }

    void webchatSessionsWaitingForAnAgent()
    {
        // The sessions find their agent in the registry.
        zov::webchatEnvironment environment;
        environment.registry = &m_registry;
        // The sessions find their agent through the installed environment. The scope guard
        // uninstalls it even when a failed QCOMPARE returns early, so later cases do not see a
        // dangling pointer.
        zov::webchatEnvironment::install(&environment);
        const auto uninstall = qScopeGuard([] { zov::webchatEnvironment::install(nullptr); });
        m_registry.webchatSessions()->clear();
        auto grouped = makeQueue({{"id", "9"}, {"pbx_omnigroup_id", "g1"}});
        auto ungrouped = makeQueue({{"id", "10"}});
        // The registry takes every session, but a queue lists only those whose omnigroup_id
        // matches its pbx_omnigroup_id; a queue without one lists none.
        grouped->parseWebchatSessions(
            {QJsonObject{{"session_id", "w1"}, {"omnigroup_id", "g1"}},
             QJsonObject{{"session_id", "w2"}, {"omnigroup_id", "g2"}}});
        QCOMPARE(m_registry.webchatSessions()->count(), 2);
        QCOMPARE(grouped->webchatSessions()->count(), 1);
        QCOMPARE(ungrouped->webchatSessions()->count(), 0);
        // Once w1 carries an agent (pbx_user_id), the queue stops listing it as waiting. The
        // registry still counts both sessions.
        grouped->parseWebchatSessions(
            {QJsonObject{{"session_id", "w1"}, {"omnigroup_id", "g1"}, {"pbx_user_id", "101"}}});
        QCOMPARE(m_registry.webchatSessions()->count(), 2);
        QCOMPARE(grouped->webchatSessions()->count(), 0);
    }

    void historyRowReadsItsRecord_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("containsHandled");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("talkTime");
        // Without "handled" the status is empty and talk time is 0.
        QTest::newRow("no follow-up") << QJsonObject{{"id", "1"}} << false << "" << 0;
        // A null or empty "handled" gives status "new" without counting as a follow-up. Any other
        // object counts as one and defaults its status to "new".
        QTest::newRow("null follow-up")
            << QJsonObject{{"id", "1"}, {"handled", QJsonValue()}} << false << "new" << 0;
        QTest::newRow("empty follow-up")
            << QJsonObject{{"id", "1"}, {"handled", QJsonObject()}} << false << "new" << 0;
        QTest::newRow("follow-up without status")
            << QJsonObject{{"id", "1"}, {"handled", QJsonObject{{"note", "x"}}}} << true << "new"
            << 0;
        QTest::newRow("handled")
            << QJsonObject{{"id", "1"}, {"handled", QJsonObject{{"status", "handled"}}}} << true
            << "handled" << 0;
        // A null talk_time reads as -1, unlike a missing one, which reads as 0.
        QTest::newRow("talk time null") << QJsonObject{{"id", "1"}, {"talk_time", QJsonValue()}}
                                        << false << "" << -1;
    }
    void historyRowReadsItsRecord()
    {
        QFETCH(QJsonObject, json);
        queueHistory row;
        row.parseFromJSON(json);
        QTEST(row.containsHandled(), "containsHandled");
        QTEST(row.handledStatus(), "status");
        QTEST(row.talkTime(), "talkTime");
    }

    void historyRowSectionContactsAndCopy()
    {
        auto row = QSharedPointer<queueHistory>::create();
        row->parseFromJSON({{"id", "cdr9"},
                            {"calldate", "2024-03-05T09:15:00"},
                            {"callerid", "+46701111111"},
                            {"ast_queue_id", "7"}});
        // The call date becomes a day heading, and the caller id resolves to Anna's contact
        // through her work number.
        QCOMPARE(row->section(), u"Tue March 5 2024"_s);
        QVERIFY(row->srcContact());
        QCOMPARE(row->srcContact()->id(), u"101_user"_s);
        QCOMPARE(row->type(), u"callhistory"_s);
        // The registry holds no queue "7" in this test, so no queue is attached.
        row->setQueue(u"7"_s, *m_registry.queues());
        QVERIFY(!row->queue());
        auto copy = QSharedPointer<queueHistory>::create();
        // update copies the id, the call date and the resolved contact into a blank row.
        copy->update(row);
        QCOMPARE(copy->id(), u"cdr9"_s);
        QCOMPARE(copy->callDate(), row->callDate());
        QCOMPARE(copy->srcContact(), row->srcContact());
    }
};

// The runner uses a core application without a GUI, and the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_queueitems)
#include "tst_queueitems.moc"
