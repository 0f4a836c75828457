#include "allcallers.h"
#include "contact.h"
#include "contactrowitem.h"
#include "contactsmodel.h"
#include "listids.h"
#include "managerrig.h"
#include "models.h"
#include "queue.h"
#include "queuecaller.h"
#include "queuefixture.h"
#include "queuehistory.h"
#include "queues.h"
#include "settings.h"
#include "standinqueues.h"
#include "user.h"
#include "websocket.h"

#include <QJsonArray>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using zov::test::ids;
using zov::test::standInQueues;

namespace {
QJsonObject queueJson(const QString &id, const QString &name, const QString &number,
                      const QJsonArray &members, const QJsonArray &callers = {})
{
    return {{"id", id},
            {"name", name},
            {"pbx_queue_number", number},
            {"service_level_time", 120},
            {"access", QJsonObject{{"pause_members", 1}, {"login_members", 1}}},
            {"members", members},
            {"callers", callers}};
}

QJsonArray callRecords(const QString &queueId, int count, const QString &prefix)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(QJsonObject{{"id", prefix + QString::number(i)},
                                   {"ast_queue_id", queueId},
                                   {"callerid", "0709"},
                                   {"disposition", i % 3 == 0 ? "ANSWERED" : "NOANSWERED"},
                                   {"handled", QJsonObject{{"status", i % 2 ? "handled" : "new"}}}});
    return records;
}
} // namespace

// The queues manager and the all-queues module against the stand-in's queues: loading in the
// stored order, the feed's queue events, the tick with its long-wait notice on an injected
// clock, paging with filters, the requests the items send, and answers of an older run.
class tst_queues : public QObject, zov::test::queueFixture
{
    Q_OBJECT

    // One session: a registry with the company's users, the own user Anna (101), and the
    // managers.
    struct session
    {
        explicit session(tst_queues &test)
            : registry(test.m_rig.rest)
            , manager(test.m_rig.rest, registry, test.m_feed, test.m_store, test.m_desktop)
            , allCallers(registry, manager.environment())
        {
            addCompanyUsers(registry);
            manager.environment().now = [this] { return now; };
        }
        QSharedPointer<zov::queue> queue(const QString &id)
        {
            return registry.queues()->find(id).objectCast<zov::queue>();
        }
        zov::models registry;
        zov::queues manager;
        zov::allCallers allCallers;
        QDateTime now = QDateTime::currentDateTime();
    };

    void standardQueues()
    {
        m_queuesStandIn.setQueues(
            {queueJson(u"7"_s, u"Support"_s, u"800"_s,
                       {standInQueues::member(u"7"_s, u"1"_s, u"101"_s, u"Anna"_s, 1),
                        standInQueues::member(u"7"_s, u"2"_s, u"102"_s, u"Jonas"_s, 2)},
                       {QJsonObject{{"id", "c1"}, {"number", "0701"}, {"pbx_queue_id", "7"}}}),
             queueJson(u"8"_s, u"Sales"_s, u"801"_s,
                       {standInQueues::member(u"8"_s, u"3"_s, u"102"_s, u"Jonas"_s, 1)}),
             queueJson(u"9"_s, u"alpha"_s, u"802"_s, {})});
        m_queuesStandIn.setCallRecords({});
        m_queuesStandIn.setChatRecords({});
    }

    std::unique_ptr<session> loaded()
    {
        auto one = std::make_unique<session>(*this);
        one->manager.init();
        if (!QTest::qWaitFor([&] { return one->registry.queues()->count() == 3; }, 5000))
            return nullptr;
        return one;
    }

private slots:
    void initTestCase() { startFixture(); }

    void cleanupTestCase() { stopFixture(); }

    void init()
    {
        standardQueues();
        m_store.selectedUserShared()->setQueuesOrder({});
        m_desktop.notifications.clear();
        m_desktop.removed.clear();
        m_rig.exchange.clearRequests();
    }

    void loadsInTheStoredOrder_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QStringList>("order");
        // Default: the user's queues first, then by name as the code units compare.
        QTest::newRow("nothing stored") << QJsonArray() << QStringList{"7", "8", "9"};
        QTest::newRow("stored, one missing")
            << QJsonArray{QJsonObject{{"id", "9"}}, QJsonObject{{"id", "8"}}}
            << QStringList{"9", "8", "7"};
        QTest::newRow("not objects") << QJsonArray{"9", "8"} << QStringList{"7", "8", "9"};
    }
    void loadsInTheStoredOrder()
    {
        QFETCH(QJsonArray, stored);
        m_store.selectedUserShared()->setQueuesOrder(stored);
        const auto one = loaded();
        QVERIFY(one);
        QTEST(ids(*one->registry.queues()), "order");
        QCOMPARE(one->registry.selectedQueue(), one->queue(ids(*one->registry.queues()).first()));
        // The first load stores the order it used.
        if (stored.isEmpty())
            QCOMPARE(m_store.selectedUserShared()->queuesOrder().size(), 3);
        // Each queue asked for its first page of call history.
        QTRY_COMPARE(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size(), 3);
    }

    void visibleQueuesFollowTheSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("no search") << QString() << QStringList{"7", "8"};
        QTest::newRow("blanks only") << u"  "_s << QStringList{"7", "8"};
        QTest::newRow("part of a name") << u"sal"_s << QStringList{"8"};
        QTest::newRow("a number") << u"800"_s << QStringList{"7"};
        QTest::newRow("two words, doubled blank") << u"nothing  SAL"_s << QStringList{"8"};
        QTest::newRow("a hidden queue searched for") << u"alp"_s << QStringList{"9"};
        QTest::newRow("no match") << u"nothing"_s << QStringList();
    }
    void visibleQueuesFollowTheSearch()
    {
        QFETCH(QString, search);
        const auto one = loaded();
        QVERIFY(one);
        one->queue(u"9"_s)->setIsHidden(true);
        one->registry.setSearchText(search);
        QStringList visible;
        for (int row = 0; row < one->registry.visibleQueues()->count(); ++row)
            visible.append(one->registry.visibleQueues()->at(row)->id());
        QTEST(visible, "visible");
    }

    void stepsThroughTheVisibleQueues()
    {
        const auto one = loaded();
        QVERIFY(one);
        const zov::queues &manager = one->manager;
        QCOMPARE(manager.nextQueueId(QString()), u"7"_s);
        QCOMPARE(manager.prevQueueId(QString()), u"7"_s);
        QCOMPARE(manager.nextQueueId(u"7"_s), u"8"_s);
        QCOMPARE(manager.nextQueueId(u"9"_s), u"7"_s);
        QCOMPARE(manager.prevQueueId(u"7"_s), u"9"_s);
        one->manager.setAllQueuesIsHidden(true);
        QCOMPARE(manager.nextQueueId(u"7"_s), QString());
        QCOMPARE(m_store.selectedUserShared()->queuesOrder().at(2).toObject().value(u"isHidden"),
                 QJsonValue(true));
    }

    void feedEventsUpdateTheQueues()
    {
        const auto one = loaded();
        QVERIFY(one);
        const auto support = one->queue(u"7"_s);
        QCOMPARE(support->callers()->count(), 1);
        // Callers already waiting at load are not announced.
        QVERIFY(m_desktop.notifications.isEmpty());

        m_queuesStandIn.callerArrives(u"7"_s, u"c2"_s, u"0702"_s);
        QTRY_COMPARE(support->callers()->count(), 2);
        QCOMPARE(support->waiting(), 2);
        QCOMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(m_desktop.notifications.first().id, u"queueCallerc2"_s);
        QCOMPARE(one->registry.queuesOwnCallers()->count(), 2);

        m_queuesStandIn.callerLeaves(u"7"_s, u"c1"_s);
        QTRY_COMPARE(support->callers()->count(), 1);
        QCOMPARE(m_desktop.removed, QStringList{u"queueCallerc1"_s});

        // The own user leaves Support: the queue is no more the user's.
        m_queuesStandIn.setQueues({queueJson(u"7"_s, u"Support"_s, u"800"_s,
                                       {standInQueues::member(u"7"_s, u"2"_s, u"102"_s, u"Jonas"_s, 2)})});
        m_queuesStandIn.push(u"7"_s);
        QTRY_VERIFY(!support->loggedIn());
        QCOMPARE(support->members()->count(), 1);

        // A call record of the queue comes first in both histories, as two objects.
        m_rig.exchange.pushEvent(u"QueueCdr"_s,
                                 {{"id", "r1"}, {"ast_queue_id", "7"}, {"callerid", "0701"}});
        m_rig.exchange.pushEvent(u"QueueCdr"_s, {{"id", "r2"}, {"ast_queue_id", "99"}});
        QTRY_COMPARE(support->history()->count(), 1);
        QCOMPARE(one->registry.allQueuesHistory()->count(), 1);
        QVERIFY(support->history()->at(0) != one->registry.allQueuesHistory()->at(0));
        m_rig.exchange.pushEvent(u"queue.cdr.handled"_s, {{"queue_id", "7"},
                                                          {"cdr_queue_id", "r1"},
                                                          {"status", "handled"},
                                                          {"note", "called back"}});
        const auto row = support->history()->at(0).objectCast<zov::queueHistory>();
        QTRY_COMPARE(row->handledStatus(), u"handled"_s);
        QCOMPARE(row->handledNote(), u"called back"_s);
        QCOMPARE(one->registry.allQueuesHistory()->at(0).objectCast<zov::queueHistory>()->handledStatus(),
                 u"handled"_s);
    }

    void tickAdvancesAndWarnsAtMostEvery30s()
    {
        auto one = std::make_unique<session>(*this);
        const QDateTime start = one->now;
        QJsonObject busy = queueJson(
            u"7"_s, u"Support"_s, u"800"_s,
            {QJsonObject{{"id", "1"}, {"pbx_user_id", "101"}, {"membername", "Anna"}, {"dur_bridged", 5}, {"last_call", 0}},
             QJsonObject{{"id", "2"}, {"pbx_user_id", "102"}, {"membername", "Jonas"}, {"last_call", 5}}},
            {QJsonObject{{"id", "c1"},
                         {"pbx_queue_id", "7"},
                         {"wait_time", 100},
                         {"added", start.addSecs(-125).toString(Qt::ISODate)}},
             QJsonObject{{"id", "c2"},
                         {"pbx_queue_id", "7"},
                         {"wait_time", 1},
                         {"added", start.addSecs(60).toString(Qt::ISODate)}}});
        busy.insert(u"wait_longest", 50);
        one->manager.parseQueues({busy});
        const auto support = one->queue(u"7"_s);
        QVERIFY(support->loggedIn());

        one->manager.updateData();
        QCOMPARE(support->longestWaitingSecs(), 125);
        QCOMPARE(support->waitLongest(), 101);
        QCOMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(m_desktop.notifications.first().id, u"queue_7"_s);
        QCOMPARE(m_desktop.notifications.first().data.value(u"subHeaderText").toString(),
                 u"In Support"_s);
        const auto anna = support->findMemberWithUserId(u"101"_s);
        const auto jonas = support->findMemberWithUserId(u"102"_s);
        QCOMPARE(anna->durBridged(), 6);
        QCOMPARE(anna->lastCall(), 0);
        QCOMPARE(jonas->durBridged(), -1); // no call: no running call time
        QCOMPARE(jonas->lastCall(), 6);

        one->now = start.addSecs(29);
        one->manager.updateData();
        QCOMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(support->longestWaitingSecs(), 154);
        // A caller's arrival moved by the service counts from the next tick on.
        support->parseFromWebsocketJSON(
            {{"callers", QJsonArray{QJsonObject{{"id", "c1"},
                                                {"pbx_queue_id", "7"},
                                                {"added", start.addSecs(-300).toString(Qt::ISODate)}},
                                    QJsonObject{{"id", "c2"}, {"pbx_queue_id", "7"}}}}});
        one->manager.updateData();
        QCOMPARE(support->longestWaitingSecs(), 329);
        one->now = start.addSecs(30);
        one->manager.updateData();
        QCOMPARE(m_desktop.notifications.size(), 2);

        m_store.selectedUserShared()->notifications()->setCallersWaiting(false);
        one->now = start.addSecs(90);
        one->manager.updateData();
        QCOMPARE(m_desktop.notifications.size(), 2);
        m_store.selectedUserShared()->notifications()->setCallersWaiting(true);
    }

    void answersOfAnEndedSessionAreDropped()
    {
        session one(*this);
        m_rig.exchange.holdReplies("GET", u"/combifetch"_s);
        one.manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        one.manager.stop();
        m_rig.exchange.holdReplies("GET", u"/combifetch"_s, false);
        m_rig.exchange.releaseHeld();
        QTest::qWait(100);
        QCOMPARE(one.registry.queues()->count(), 0);
    }

    // The follow-up notes typed and not saved wait by call through the reconnections of a
    // session, a bounded number of them, the one left alone longest going first; a saved note
    // and the session's end drop them, and none is kept after the end.
    void unsavedNotesWaitForTheSession()
    {
        const auto one = loaded();
        QVERIFY(one);
        zov::queues &manager = one->manager;
        QVERIFY(!manager.noteDraft(u"r1"_s).isValid());
        manager.keepNoteDraft(u"r1"_s, u"Call at noon"_s);
        manager.keepNoteDraft(u"r2"_s, QString());
        QSignalSpy reloaded(&manager, &zov::queues::queueCreated);
        manager.init(); // the feed reconnected
        QTRY_COMPARE(reloaded.size(), 3);
        // The reloaded queues' history pages reach the exchange in this case, not in the next
        // one, which counts them.
        QTRY_COMPARE(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size(), 6);
        QCOMPARE(manager.noteDraft(u"r1"_s), QVariant(u"Call at noon"_s));
        // An emptied note is a note too: the saved one is not shown instead.
        QCOMPARE(manager.noteDraft(u"r2"_s), QVariant(QString()));
        manager.dropNoteDraft(u"r2"_s);
        QVERIFY(!manager.noteDraft(u"r2"_s).isValid());

        // r1 is written again after r0: the limit takes r0 first, then r1.
        manager.keepNoteDraft(u"r0"_s, u"first"_s);
        manager.keepNoteDraft(u"r1"_s, u"Call at one"_s);
        for (int i = 0; i < zov::queues::noteDraftLimit - 2; ++i)
            manager.keepNoteDraft(u"n"_s + QString::number(i), u"x"_s);
        QCOMPARE(manager.noteDraft(u"r0"_s), QVariant(u"first"_s));
        manager.keepNoteDraft(u"last"_s, u"x"_s);
        QVERIFY(!manager.noteDraft(u"r0"_s).isValid());
        QCOMPARE(manager.noteDraft(u"r1"_s), QVariant(u"Call at one"_s));
        manager.keepNoteDraft(u"later"_s, u"x"_s);
        QVERIFY(!manager.noteDraft(u"r1"_s).isValid());
        QCOMPARE(manager.noteDraft(u"n0"_s), QVariant(u"x"_s));

        manager.stop(); // the session ended
        for (const QString &id : {u"n0"_s, u"last"_s, u"later"_s})
            QVERIFY2(!manager.noteDraft(id).isValid(), qPrintable(id));
        // A note refused after the session ended waits for nobody.
        manager.keepNoteDraft(u"r1"_s, u"late"_s);
        QVERIFY(!manager.noteDraft(u"r1"_s).isValid());
    }

    void historyPagesWithFiltersAndEvents()
    {
        m_queuesStandIn.setCallRecords(callRecords(u"7"_s, 95, u"r"_s));
        const auto one = loaded();
        QVERIFY(one);
        const auto support = one->queue(u"7"_s);
        QTRY_COMPARE(support->history()->count(), 40);
        QCOMPARE(support->allCdrRowsCount(), 95);
        // Queue events ask for no more pages: only the user's scrolling does.
        m_queuesStandIn.push(u"7"_s);
        m_queuesStandIn.push(u"7"_s);
        QTRY_COMPARE(one->registry.queues()->count(), 3);
        QTest::qWait(100);
        QCOMPARE(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size(), 3);

        // A record that the feed brings in between counts in the next offset.
        QJsonArray records = callRecords(u"7"_s, 95, u"r"_s);
        records.prepend(QJsonObject{{"id", "new"}, {"ast_queue_id", "7"}});
        m_queuesStandIn.setCallRecords(records);
        m_rig.exchange.pushEvent(u"QueueCdr"_s, {{"id", "new"}, {"ast_queue_id", "7"}});
        QTRY_COMPARE(support->history()->count(), 41);
        support->requestNextCdrRows();
        support->requestNextCdrRows(); // one page at a time
        QTRY_COMPARE(support->history()->count(), 81);
        QCOMPARE(queryOf(m_rig.exchange.requests("GET", u"/queue/cdr"_s).last(), u"limit_from"_s),
                 u"41"_s);
        support->requestNextCdrRows();
        QTRY_COMPARE(support->history()->count(), 95 + 1);
        const int asked = int(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size());
        support->requestNextCdrRows();
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size(), asked);

        // A filter change while a page is under way: the old page is dropped and the filtered
        // first page is asked for at once.
        support->updateFilters(false, false, false);
        QTRY_COMPARE(support->history()->count(), 40);
        m_rig.exchange.holdReplies("GET", u"/queue/cdr"_s);
        support->requestNextCdrRows();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        support->setHistoryFilterMissedHandled(true);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 2);
        const auto filtered = m_rig.exchange.requests("GET", u"/queue/cdr"_s).last();
        QCOMPARE(queryOf(filtered, u"disposition"_s), u"NOANSWERED"_s);
        QCOMPARE(queryOf(filtered, u"handled_status"_s), u"handled"_s);
        QCOMPARE(queryOf(filtered, u"limit_from"_s), u"0"_s);
        m_rig.exchange.holdReplies("GET", u"/queue/cdr"_s, false);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(support->allCdrRowsCount(), 31);
        QTest::qWait(50);
        QCOMPARE(support->history()->count(), 31);
        for (const auto &item : support->history()->items())
            QCOMPARE(item.objectCast<zov::queueHistory>()->handledStatus(), u"handled"_s);
    }

    void allQueuesPagesAndFilters()
    {
        m_queuesStandIn.setCallRecords(callRecords(u"7"_s, 45, u"a"_s));
        const auto one = loaded();
        QVERIFY(one);
        zov::allCallers &all = one->allCallers;
        zov::list &rows = *one->registry.allQueuesHistory();
        QTRY_COMPARE(m_rig.exchange.requests("GET", u"/queue/cdr"_s).size(), 3);
        all.requestNextCdrRows();
        QTRY_COMPARE(rows.count(), 20);
        all.requestNextCdrRows();
        QTRY_COMPARE(rows.count(), 40);
        all.requestNextCdrRows();
        QTRY_COMPARE(rows.count(), 45);
        all.requestNextCdrRows();
        QTest::qWait(50);
        QList<zov::test::recordedRequest> pages;
        for (const auto &request : m_rig.exchange.requests("GET", u"/queue/cdr"_s))
            if (queryOf(request, u"queues[]"_s).isEmpty())
                pages.append(request);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(queryOf(pages.at(2), u"limit_from"_s), u"40"_s);
        QCOMPARE(queryOf(pages.at(0), u"order"_s), u"DESC"_s);
        QCOMPARE(rows.at(0).objectCast<zov::queueHistory>()->queue(), one->queue(u"7"_s));

        QSignalSpy filters(&all, &zov::allCallers::filterChanged);
        all.setHistoryFilterAnswered(false);
        QCOMPARE(filters.count(), 0);
        all.setHistoryFilterMissedHandled(true);
        all.setHistoryFilterAnswered(true);
        QTRY_COMPARE(all.allCdrRowsCount(), 15);
        QTRY_COMPARE(rows.count(), 15);
        const auto last = m_rig.exchange.requests("GET", u"/queue/cdr"_s).last();
        QCOMPARE(queryOf(last, u"disposition"_s), u"ANSWERED"_s);
        QVERIFY(queryOf(last, u"handled_status"_s).isEmpty());
        QCOMPARE(filters.count(), 2);
    }

    // The session's end empties both all-queues lists and drops a page under way: the next
    // user at the desk pages from the start and sees none of these rows.
    void allQueuesHistoryEndsWithTheSession()
    {
        m_queuesStandIn.setCallRecords(callRecords(u"7"_s, 45, u"a"_s));
        m_queuesStandIn.setChatRecords({QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}});
        const auto one = loaded();
        QVERIFY(one);
        zov::allCallers &all = one->allCallers;
        zov::list &rows = *one->registry.allQueuesHistory();
        zov::list &chats = *one->registry.allQueuesWebchatsHistory();
        all.requestNextCdrRows();
        all.requestNextWebchatRows();
        QTRY_COMPARE(rows.count(), 20);
        QTRY_COMPARE(chats.count(), 2);
        const auto release = [this] {
            m_rig.exchange.holdReplies("GET", u"/queue/cdr"_s, false);
            m_rig.exchange.releaseHeld();
        };
        const auto released = qScopeGuard(release); // also when a check fails
        m_rig.exchange.holdReplies("GET", u"/queue/cdr"_s);
        all.requestNextCdrRows();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);

        all.stop();
        QCOMPARE(rows.count(), 0);
        QCOMPARE(chats.count(), 0);
        release();
        QTest::qWait(100);
        QCOMPARE(rows.count(), 0);
        all.requestNextCdrRows();
        QTRY_COMPARE(rows.count(), 20);
        QCOMPARE(rows.at(0)->id(), u"a0"_s);
    }

    // A reconnection loads the queues again: the old queue objects are freed with their
    // history (whose rows name their queue), the all-queues rows name the new objects, and the
    // callers of a queue that is gone leave the list with their notices.
    void aReloadLeavesNothingBehind()
    {
        m_queuesStandIn.setCallRecords(callRecords(u"7"_s, 5, u"r"_s));
        const auto one = loaded();
        QVERIFY(one);
        QTRY_COMPARE(one->queue(u"7"_s)->history()->count(), 5);
        one->allCallers.requestNextCdrRows();
        QTRY_COMPARE(one->registry.allQueuesHistory()->count(), 5);
        m_rig.exchange.pushEvent(u"QueueCdr"_s, {{"id", "live"}, {"ast_queue_id", "8"}});
        QTRY_COMPARE(one->queue(u"8"_s)->history()->count(), 1);
        QCOMPARE(one->registry.queuesCallers()->count(), 1);
        QPointer<zov::queue> support = one->queue(u"7"_s).data();
        QPointer<zov::queue> sales = one->queue(u"8"_s).data();

        // Support is no longer the user's queue.
        m_queuesStandIn.setQueues(
            QJsonArray{m_queuesStandIn.queues().at(1), m_queuesStandIn.queues().at(2)});
        one->manager.init();
        QTRY_VERIFY(sales.isNull());
        QVERIFY(support.isNull());
        QCOMPARE(one->registry.queues()->count(), 2);
        QCOMPARE(one->registry.queuesCallers()->count(), 0);
        QCOMPARE(m_desktop.removed, QStringList{u"queueCallerc1"_s});
        const auto &allRows = one->registry.allQueuesHistory()->items();
        QCOMPARE(allRows.at(0).objectCast<zov::queueHistory>()->queue(), one->queue(u"8"_s));
        QVERIFY(!allRows.at(1).objectCast<zov::queueHistory>()->queue());
    }

    void itemsSendTheirRequests()
    {
        const auto one = loaded();
        QVERIFY(one);
        const auto support = one->queue(u"7"_s);
        const auto anna = support->findMemberByContactId(u"101_user"_s);
        QVERIFY(anna);
        anna->pause();
        QTRY_COMPARE(m_rig.exchange.requests("PATCH", u"/queue/7/member/1"_s).size(), 1);
        QCOMPARE(m_rig.exchange.requests("PATCH", u"/queue/7/member/1"_s).first().body,
                 QByteArray("paused=1"));
        // The service's event brings the pause back.
        QTRY_VERIFY(support->findMemberByContactId(u"101_user"_s)->paused());

        support->members()->move(1, 0);
        support->updateMembersPriority();
        QTRY_COMPARE(m_rig.exchange.requests("PATCH", u"/queue/7/member/order"_s).size(), 1);
        QCOMPARE(m_rig.exchange.requests("PATCH", u"/queue/7/member/order"_s).first().body,
                 QByteArray("order[0]=2&order[1]=1"));

        // The picker offers everybody, the queue's members marked first; a picker left showing
        // members only is opened up.
        zov::contactsModel *contacts = one->registry.contactsModel();
        contacts->setPopupShowMembersOnly(true);
        one->queue(u"8"_s)->initMembersPopupModel();
        QVERIFY(!contacts->popupShowMembersOnly());
        QStringList rows;
        for (const auto &item : contacts->popupModel()->items()) {
            const auto row = item.objectCast<zov::contactRowItem>();
            const auto person = row->contact1();
            rows << (person ? person->id() + (person->isMember() ? u"*"_s : QString())
                            : row->header());
        }
        // (Anna, no member of Sales, waits behind a department that this rig does not show.)
        QCOMPARE(rows, (QStringList{u"Members"_s, u"102_user*"_s, u"Users"_s}));
        QVERIFY(!anna->contact()->isMember());

        support->requestJoinMembers({u"101_user"_s, u"nobody_user"_s, u"102_user"_s});
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/queue/7/member"_s).size(), 2);
        QCOMPARE(m_rig.exchange.requests("POST", u"/queue/7/member"_s).last().body,
                 QByteArray("pbx_user_id=102"));
        support->requestRemoveMember(u"102_user"_s);
        QTRY_COMPARE(m_rig.exchange.requests("DELETE", u"/queue/7/member/2"_s).size(), 1);

        // The follow-up: the note cannot add fields to the form.
        m_rig.exchange.setReply("PATCH", u"/queue/cdr/handled/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{{"status", "handled"},
                                                                         {"note", "a&b=c"}}));
        auto row = QSharedPointer<zov::queueHistory>::create(&one->manager.environment());
        row->parseFromJSON({{"id", "r5"}});
        support->history()->insert(0, row);
        row->requestUpdateHandled(u"a&b=c"_s, u"handled"_s, u"101"_s, true);
        QTRY_COMPARE(m_rig.exchange.requests("PATCH", u"/queue/cdr/handled/r5"_s).size(), 1);
        QCOMPARE(m_rig.exchange.requests("PATCH", u"/queue/cdr/handled/r5"_s).first().body,
                 QByteArray("note=a%26b%3Dc&status=handled&assigned_pbx_user_id=101"));
        // With autoDelete the row leaves the list once the service took the follow-up.
        QTRY_COMPARE(support->history()->count(), 0);

        // A refused follow-up is told with the note that was not saved; the row keeps what the
        // service has and stays in the list.
        m_rig.exchange.setReply("PATCH", u"/queue/cdr/handled/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 403));
        auto kept = QSharedPointer<zov::queueHistory>::create(&one->manager.environment());
        kept->parseFromJSON({{"id", "r6"}, {"handled", QJsonObject{{"note", "Called"}}}});
        support->history()->insert(0, kept);
        QSignalSpy refused(kept.data(), &zov::queueHistory::handledUpdateFailed);
        QSignalSpy told(&one->manager, &zov::queues::handledUpdateFailed);
        kept->requestUpdateHandled(u"Called back"_s, u"handled"_s, u"101"_s, true);
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(refused.first().at(0).toString(),
                 u"The call's note and status could not be saved."_s);
        QCOMPARE(refused.first().at(1).toString(), u"Called back"_s);
        QCOMPARE(kept->handledNote(), u"Called"_s);
        QCOMPARE(kept->handledStatus(), u"new"_s);
        QVERIFY(kept->containsHandled());
        QCOMPARE(support->history()->count(), 1);
        // The manager tells it, whatever screen is up, and keeps the note as the call's draft;
        // a note typed for the call meanwhile stays the draft.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().at(0).toString(), u"r6"_s);
        QCOMPARE(told.first().at(1).toString(), u"The call's note and status could not be saved."_s);
        QCOMPARE(one->manager.noteDraft(u"r6"_s), QVariant(u"Called back"_s));
        kept->requestUpdateHandled(u"Called again"_s, u"new"_s, u"101"_s);
        one->manager.keepNoteDraft(u"r6"_s, u"Typed meanwhile"_s);
        QTRY_COMPARE(refused.size(), 2);
        QCOMPARE(told.size(), 2);
        QCOMPARE(one->manager.noteDraft(u"r6"_s), QVariant(u"Typed meanwhile"_s));
        // A refusal that comes after the session ended is neither told nor kept.
        kept->requestUpdateHandled(u"Too late"_s, u"new"_s, u"101"_s);
        one->manager.stop();
        QTRY_COMPARE(refused.size(), 3);
        QCOMPARE(told.size(), 2);
        QVERIFY(!one->manager.noteDraft(u"r6"_s).isValid());
    }

    // A follow-up refused once its row or its session is gone. A reload replaced the row: the
    // manager still tells the refusal and keeps the note for the call, and the old row goes
    // once the answer came. The session ended, also when the next one began before the answer
    // came: nobody is told and no note is kept.
    void refusalAfterItsRowOrSession_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("told");
        QTest::newRow("the queues reloaded") << u"init"_s << true;
        QTest::newRow("the session ended") << u"stop"_s << false;
        QTest::newRow("the next session began") << u"stop, init"_s << false;
    }

    void refusalAfterItsRowOrSession()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, told);
        m_queuesStandIn.setCallRecords(callRecords(u"7"_s, 2, u"r"_s));
        const auto one = loaded();
        QVERIFY(one);
        QTRY_COMPARE(one->queue(u"7"_s)->history()->count(), 2);
        const QPointer<zov::queueHistory> row =
            one->queue(u"7"_s)->history()->find(u"r1"_s).objectCast<zov::queueHistory>().data();
        QVERIFY(row);
        m_rig.exchange.setReply("PATCH", u"/queue/cdr/handled/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 403));
        const QString handled = u"/queue/cdr/handled/r1"_s;
        const auto release = [this, &handled] {
            m_rig.exchange.holdReplies("PATCH", handled, false);
            m_rig.exchange.releaseHeld();
        };
        const auto released = qScopeGuard(release); // also when a check fails
        m_rig.exchange.holdReplies("PATCH", handled);
        QSignalSpy tellings(&one->manager, &zov::queues::handledUpdateFailed);
        row->requestUpdateHandled(u"Called back"_s, u"handled"_s, u"101"_s);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        if (meanwhile.startsWith(u"stop"_s))
            one->manager.stop();
        if (meanwhile.endsWith(u"init"_s)) {
            QSignalSpy reloaded(&one->manager, &zov::queues::queueCreated);
            one->manager.init();
            QTRY_COMPARE(reloaded.size(), 3);
        }
        release();
        if (told) {
            QTRY_COMPARE(tellings.size(), 1);
            QCOMPARE(tellings.first().at(0).toString(), u"r1"_s);
            QCOMPARE(one->manager.noteDraft(u"r1"_s), QVariant(u"Called back"_s));
        } else {
            QTest::qWait(100);
            QCOMPARE(tellings.size(), 0);
            QVERIFY(!one->manager.noteDraft(u"r1"_s).isValid());
        }
        if (meanwhile.endsWith(u"init"_s))
            QTRY_VERIFY(row.isNull());
    }

    void pickUpFromTheNotice()
    {
        const auto one = loaded();
        QVERIFY(one);
        one->manager.notificationAnswered(u"c1"_s, u"queueCall"_s);
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/queue/7/caller/c1/pickup"_s).size(), 1);
        QTRY_COMPARE(one->registry.queuesCallers()->count(), 0); // the caller left the queue
        QVERIFY(m_desktop.notifications.isEmpty());

        // A caller the service no longer has: told as handled, and gone from the lists.
        m_queuesStandIn.callerArrives(u"7"_s, u"c9"_s, u"0709"_s);
        QTRY_COMPARE(one->registry.queuesCallers()->count(), 1);
        m_queuesStandIn.setQueues({queueJson(u"7"_s, u"Support"_s, u"800"_s, {})});
        m_desktop.notifications.clear();
        one->manager.notificationAnswered(u"c9"_s, u"queueCall"_s);
        QTRY_COMPARE(one->registry.queuesCallers()->count(), 0);
        QCOMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(m_desktop.notifications.first().data.value(u"headerText").toString(),
                 u"Call has already been handled"_s);
        one->manager.notificationAnswered(u"c9"_s, u"other"_s);
    }
};

QTEST_GUILESS_MAIN(tst_queues)
#include "tst_queues.moc"
