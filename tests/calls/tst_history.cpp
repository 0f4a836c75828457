// The call history manager against the stand-in exchange: paging with records that the feed
// brings between pages, the delayed reload of a filter or search, stale and incomplete pages,
// the feed's call records and missed-call notifications, and deletes the service refuses.
#include "callfakes.h"
#include "callhistory.h"
#include "contact.h"
#include "history.h"
#include "managerrig.h"
#include "models.h"
#include "permissions.h"
#include "settings.h"
#include "standinhistory.h"
#include "transcription.h"
#include "transcriptions.h"
#include "websocket.h"

#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using zov::test::standInHistory;

namespace {
const QDateTime newest = QDateTime::fromString(u"2024-03-05T12:00:00Z"_s, Qt::ISODate);

QJsonObject liveRecord(const QString &id, const QString &direction, const QString &disposition,
                       const QDateTime &when)
{
    return standInHistory::record(id, direction, disposition,
                                  direction == u"OUT"_s ? u"201"_s : u"+46709990000"_s,
                                  direction == u"OUT"_s ? u"+46709990000"_s : u"201"_s, when);
}
} // namespace

class tst_history : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::test::fakeNotifier m_desktop;
    standInHistory m_service{m_rig.exchange};
    zov::websocket m_feed;
    zov::settings m_store;
    zov::models m_registry{m_rig.rest};
    zov::permissions m_rights{m_rig.rest};
    std::unique_ptr<zov::history> m_manager;
    QStringList m_dialled;

    zov::list *rows() { return m_registry.callHistory(); }

    QList<int> pageOffsets(const QString &show = u"all"_s)
    {
        QList<int> offsets;
        for (const auto &request : m_rig.exchange.requests("GET", u"/user/call/history"_s)) {
            const QUrlQuery query(request.query);
            if (query.queryItemValue(u"show"_s) == show)
                offsets << query.queryItemValue(u"limit_from"_s).toInt();
        }
        return offsets;
    }

    // Every row once, newest first.
    bool inOrderAndUnique()
    {
        QSet<QString> ids;
        QDateTime previous;
        for (const auto &item : rows()->items()) {
            const auto row = item.objectCast<zov::callHistory>();
            if (ids.contains(row->id()) || (previous.isValid() && row->callDate() > previous))
                return false;
            ids.insert(row->id());
            previous = row->callDate();
        }
        return true;
    }

    // Asks for pages until the list holds what the service has.
    void loadAll()
    {
        for (int guard = 0; guard < 20 && rows()->count() < m_manager->allRowsCount(); ++guard) {
            QTRY_VERIFY(!m_manager->requestInProgress());
            m_manager->requestNextRows();
            QTRY_VERIFY(!m_manager->requestInProgress());
        }
    }

    void pushed(const QJsonObject &record)
    {
        QSignalSpy arrived(&m_feed, &zov::websocket::cdrEvent);
        m_service.addRecord(record);
        QVERIFY(arrived.wait(5000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        m_store.init(u"ann"_s, u"token"_s, false);
        m_rights.parse(R"({"general":[{"namespace":"user","type":"call_travel","permission":2}]})");
        m_feed.setFeedUrl(m_rig.exchange.feedUrl());
        m_feed.setReconnectInterval(50ms);
        m_feed.setAccessToken(u"access-test"_s);
        m_feed.initialize();
        m_feed.initConnection();
        QTRY_VERIFY(m_feed.connected());
    }
    void cleanupTestCase() { m_feed.closeConnection(); }

    void init()
    {
        m_service.serve();
        m_service.fill(120, newest);
        m_service.setUnreadCount(3);
        m_service.setRefuseDeletes(false);
        m_service.setOmitCount(false);
        m_rig.exchange.clearRequests();
        m_desktop.notifications.clear();
        m_dialled.clear();
        rows()->clear();
        m_registry.setUnreadMissedCallsCount(0);
        m_manager = std::make_unique<zov::history>(m_rig.rest, m_registry, m_feed, m_store,
                                                   m_desktop, m_rights);
        m_manager->setReloadDelay(50ms);
        m_manager->setDialer([this](const QString &number) { m_dialled << number; });
    }
    void cleanup() { m_manager.reset(); }

    // Pages of 50 at the offsets the list has reached; records that the feed reports between
    // pages join at their date and shift the next offset, and no row comes twice.
    void pagesFollowTheList_data()
    {
        QTest::addColumn<int>("liveBetween"); // records pushed after the first page
        QTest::addColumn<QList<int>>("offsets");
        QTest::newRow("quiet") << 0 << QList<int>{0, 50, 100};
        QTest::newRow("one new call") << 1 << QList<int>{0, 51, 101};
        QTest::newRow("three new calls") << 3 << QList<int>{0, 53, 103};
    }
    void pagesFollowTheList()
    {
        QFETCH(int, liveBetween);
        QFETCH(QList<int>, offsets);
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        QCOMPARE(m_manager->allRowsCount(), 120);
        QCOMPARE(m_registry.unreadMissedCallsCount(), 3);
        for (int i = 0; i < liveBetween; ++i)
            pushed(liveRecord(u"live%1"_s.arg(i), u"IN"_s, u"ANSWER"_s, newest.addSecs(60 + i)));
        QCOMPARE(rows()->count(), 50 + liveBetween);
        loadAll();
        QCOMPARE(rows()->count(), 120 + liveBetween);
        QCOMPARE(m_manager->allRowsCount(), 120 + liveBetween);
        QCOMPARE(pageOffsets(), offsets);
        QVERIFY(inOrderAndUnique());
        // Everything is held: no more requests.
        m_manager->requestNextRows();
        QTest::qWait(50);
        QCOMPARE(pageOffsets().size(), 3);
    }

    // A record the feed reports while the first page is on its way, which that page does not
    // hold yet, joins the list when the page is there; the next offsets count it.
    void aRecordDuringThePageComesOnce()
    {
        m_rig.exchange.holdReplies("GET", u"/user/call/history"_s);
        m_manager->init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        pushed(liveRecord(u"live"_s, u"IN"_s, u"ANSWER"_s, newest.addSecs(30)));
        // Nothing is loaded yet: the record waits for its page but is counted.
        QCOMPARE(rows()->count(), 0);
        QCOMPARE(m_manager->allRowsCount(), 51);
        m_rig.exchange.holdReplies("GET", u"/user/call/history"_s, false);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(rows()->count(), 51);
        QCOMPARE(rows()->at(0)->id(), u"live"_s);
        loadAll();
        QCOMPARE(rows()->count(), 121);
        QCOMPARE(m_manager->allRowsCount(), 121);
        QCOMPARE(pageOffsets(), (QList<int>{0, 51, 101}));
        QVERIFY(inOrderAndUnique());
    }

    // Filter and search changes within the pause ask once, after the last change, with the
    // search text encoded; an older filter's page adds nothing but its counter.
    void filterAndSearchReloadOnce()
    {
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        m_rig.exchange.holdReplies("GET", u"/user/call/history"_s);
        m_manager->requestNextRows();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        QSignalSpy counted(m_manager.get(), &zov::history::allRowsCountChanged);
        m_manager->setShowType(u"missed"_s);
        QCOMPARE(rows()->count(), 0);
        m_manager->setSearchText(u"Caller 1"_s);
        m_manager->setSearchText(u"Caller 1"_s);
        QCOMPARE(m_manager->searchText(), u"Caller 1"_s);
        m_service.setUnreadCount(7);
        m_rig.exchange.holdReplies("GET", u"/user/call/history"_s, false);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(m_registry.unreadMissedCallsCount(), 7);
        QTRY_COMPARE(pageOffsets(u"missed"_s), QList<int>{0});
        const auto last = m_rig.exchange.requests("GET", u"/user/call/history"_s).last();
        QVERIFY2(last.query.contains(u"search=Caller%201"_s), qPrintable(last.query));
        // The service's missed calls whose text holds "Caller 1": 10, 100, 110.
        QTRY_COMPARE(rows()->count(), 3);
        QCOMPARE(m_manager->allRowsCount(), 3);
        // Nothing of the older filter's page.
        QStringList ids;
        for (const auto &item : rows()->items())
            ids << item->id();
        QCOMPARE(ids, (QStringList{u"r10"_s, u"r100"_s, u"r110"_s}));
        QTest::qWait(100);
        QCOMPARE(pageOffsets(u"missed"_s).size(), 1);
        QVERIFY(counted.size() >= 2);
    }

    // A filter chosen before the start is the start's own: its first page is the only one asked
    // for, and the reload the filter scheduled asks for no further page.
    void filterBeforeTheStartAsksOnePage()
    {
        m_manager->setShowType(u"incoming"_s);
        m_manager->init();
        QTRY_VERIFY(rows()->count() > 0);
        QTRY_VERIFY(!m_manager->requestInProgress());
        QVERIFY(m_manager->allRowsCount() > rows()->count());
        QTest::qWait(100); // past the reload delay
        QCOMPARE(pageOffsets(u"incoming"_s), QList<int>{0});
    }

    // A page without a usable count does not stop the paging: a full page asks for more, a
    // short one ends it.
    void pagesWithoutCountGoOn()
    {
        m_service.setOmitCount(true);
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        QCOMPARE(m_manager->allRowsCount(), 51);
        loadAll();
        QCOMPARE(rows()->count(), 120);
        QCOMPARE(m_manager->allRowsCount(), 120);
        QCOMPARE(pageOffsets(), (QList<int>{0, 50, 100}));
    }

    // What the feed's call records do under each filter.
    void liveRecords_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("disposition");
        QTest::addColumn<int>("age"); // seconds before the newest loaded row; < 0: newer
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("missed");
        QTest::newRow("missed incoming, filter outgoing")
            << u"outgoing"_s << u"IN"_s << u"CANCEL"_s << -60 << false << false << true;
        QTest::newRow("missed incoming, filter all")
            << u"all"_s << u"IN"_s << u"CANCEL"_s << -60 << true << true << true;
        QTest::newRow("abandoned, filter missed")
            << u"missed"_s << u"IN"_s << u"ABANDON"_s << -60 << true << true << true;
        QTest::newRow("outgoing busy is not missed")
            << u"all"_s << u"OUT"_s << u"BUSY"_s << -60 << true << true << false;
        QTest::newRow("answered, filter incoming")
            << u"incoming"_s << u"IN"_s << u"ANSWER"_s << -60 << true << true << false;
        QTest::newRow("older than every loaded row")
            << u"all"_s << u"IN"_s << u"ANSWER"_s << 86400 << false << true << false;
    }
    void liveRecords()
    {
        QFETCH(QString, show);
        QFETCH(QString, direction);
        QFETCH(QString, disposition);
        QFETCH(int, age);
        QFETCH(bool, listed);
        QFETCH(bool, counted);
        QFETCH(bool, missed);
        // The filter changes on a loaded list, as the user changes it: its delayed reload asks
        // for one page, and the load has ended once that page is in. Set before the first page,
        // the reload could follow that page with the next one while the test counts the rows.
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        m_manager->setShowType(show);
        QTRY_COMPARE(pageOffsets(show), QList<int>{0});
        QTRY_VERIFY(!m_manager->requestInProgress());
        QVERIFY(rows()->count() > 0);
        const int before = rows()->count();
        const int total = m_manager->allRowsCount();
        const int unread = m_registry.unreadMissedCallsCount();
        pushed(liveRecord(u"live"_s, direction, disposition, newest.addSecs(-age)));
        QCOMPARE(rows()->count(), before + (listed ? 1 : 0));
        if (listed)
            QCOMPARE(rows()->at(0)->id(), u"live"_s);
        QCOMPARE(m_manager->allRowsCount(), total + (counted ? 1 : 0));
        QCOMPARE(m_registry.unreadMissedCallsCount(), unread + (missed ? 1 : 0));
        QCOMPARE(m_desktop.notifications.size(), missed ? 1 : 0);
        if (!missed)
            return;
        const auto &shown = m_desktop.notifications.first();
        QCOMPARE(shown.id, u"missedCall"_s + u"live"_s);
        QCOMPARE(shown.timeout, 7000);
        QCOMPARE(shown.data.value(u"headerText").toString(), u"Missed call"_s);
        QCOMPARE(shown.data.value(u"subHeaderText").toString(), u"+46709990000"_s);
        QCOMPARE(shown.data.value(u"buttonName").toString(), u"Call"_s);
        QCOMPARE(shown.data.value(u"iconName").toString(), u"call_missed.svg"_s);
        // "Call" calls back also when the filter does not list the row.
        m_manager->notificationUiEvent(u"live"_s, u"callHistory"_s, {});
        m_manager->notificationUiEvent(u"live"_s, u"voicemail"_s, {});
        QCOMPARE(m_dialled, QStringList{u"+46709990000"_s});
    }

    // With the whole history loaded (here an empty one) a record of the feed has no page to
    // wait for: it is listed at once, also when it is older than every row.
    void aRecordJoinsACompleteHistory_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("age"); // seconds before the newest record
        QTest::newRow("empty history") << 0 << 0;
        QTest::newRow("older than every row") << 3 << 86400;
    }
    void aRecordJoinsACompleteHistory()
    {
        QFETCH(int, records);
        QFETCH(int, age);
        m_service.fill(records, newest);
        m_manager->init();
        QTRY_VERIFY(!m_manager->requestInProgress());
        QCOMPARE(rows()->count(), records);
        pushed(liveRecord(u"live"_s, u"IN"_s, u"CANCEL"_s, newest.addSecs(-age)));
        QCOMPARE(rows()->count(), records + 1);
        QCOMPARE(rows()->at(age ? records : 0)->id(), u"live"_s);
    }

    // The missed-call notification is the user's choice.
    void missedCallNotificationFollowsThePreference()
    {
        auto *notifications = m_store.selectedUserShared()->notifications();
        notifications->setMissedCall(false);
        pushed(liveRecord(u"live"_s, u"IN"_s, u"BUSY"_s, newest));
        notifications->setMissedCall(true);
        QCOMPARE(m_registry.unreadMissedCallsCount(), 1);
        QVERIFY(m_desktop.notifications.isEmpty());
    }

    // "Call" on a missed-call notice works for the latest notices; the numbers of older ones
    // are not kept for the whole session.
    void missedCallNumbersAreBounded()
    {
        const int notices = zov::history::missedNumbersKept + 10;
        for (int i = 0; i < notices; ++i) {
            const QString number = u"+4670%1"_s.arg(i, 7, 10, QLatin1Char('0'));
            m_manager->cdrEvent(standInHistory::record(u"m%1"_s.arg(i), u"IN"_s, u"CANCEL"_s,
                                                       number, u"201"_s, newest));
        }
        QCOMPARE(m_desktop.notifications.size(), notices);
        m_manager->notificationUiEvent(u"m%1"_s.arg(notices - 1), u"callHistory"_s, {});
        m_manager->notificationUiEvent(u"m0"_s, u"callHistory"_s, {});
        QCOMPARE(m_dialled, QStringList{u"+4670%1"_s.arg(notices - 1, 7, 10, QLatin1Char('0'))});
    }

    // The list changes only with the service's deletes.
    void deletes_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("done") << false;
        QTest::newRow("refused") << true;
    }
    void deletes()
    {
        QFETCH(bool, refused);
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        m_service.setRefuseDeletes(refused);
        const auto first = rows()->at(0).objectCast<zov::callHistory>();
        m_manager->qmlRemoveCallHistory(first.data());
        QTRY_COMPARE(m_rig.requestCount("DELETE", u"/call/history/r0"_s), 1);
        QTRY_COMPARE(rows()->count(), refused ? 50 : 49);
        QTest::qWait(50);
        QCOMPARE(rows()->count(), refused ? 50 : 49);
        QCOMPARE(m_manager->allRowsCount(), refused ? 120 : 119);
        QCOMPARE(m_service.records().size(), refused ? 120 : 119);

        m_manager->qmlRemoveAll();
        QTRY_COMPARE(m_rig.requestCount("DELETE", u"/user/call/history"_s), 1);
        QTRY_COMPARE(rows()->count(), refused ? 50 : 0);
        QTest::qWait(50);
        QCOMPARE(rows()->count(), refused ? 50 : 0);
        QCOMPARE(m_registry.unreadMissedCallsCount(), refused ? 3 : 0);
        QCOMPARE(m_manager->allRowsCount(), refused ? 119 + 1 : zov::history::pageSize);
        if (!refused) {
            // Ready for the first page again.
            m_manager->requestNextRows();
            QTRY_COMPARE(pageOffsets(), (QList<int>{0, 0}));
        }
    }

    // The counter follows the service: its page, its feed events; a reset asks the service.
    void missedCounterFollowsTheService()
    {
        m_manager->init();
        QTRY_COMPARE(m_registry.unreadMissedCallsCount(), 3);
        QSignalSpy unread(&m_feed, &zov::websocket::unreadCountEvent);
        m_rig.exchange.pushEvent(u"UnreadCount"_s, {{"voicemail", 9}});
        QVERIFY(unread.wait(5000));
        QCOMPARE(m_registry.unreadMissedCallsCount(), 3);
        m_manager->qmlResetMissedCallsCounter();
        QTRY_COMPARE(m_rig.requestCount("POST", u"/unread/callhistory/all"_s), 1);
        QTRY_COMPARE(m_registry.unreadMissedCallsCount(), 0);
        // A reconnection's start clears the list and the counter and loads the first page.
        m_manager->init();
        QCOMPARE(rows()->count(), 0);
        QTRY_COMPARE(rows()->count(), 50);
        QCOMPARE(pageOffsets(), (QList<int>{0, 0}));
    }

    // A row's path (incoming rows only) and its automation variables.
    void rowAsksForItsPath()
    {
        m_service.setCallTravel(u"guid-r0"_s,
                                QJsonArray{QJsonObject{{"app", "dremox_did"}, {"dst", "+468"},
                                                       {"timestamp", "2024-03-05T11:59:00Z"}},
                                           QJsonObject{{"app", "PbxAppIvr"}, {"app_name", "Menu"},
                                                       {"timestamp", "2024-03-05T11:59:30Z"}},
                                           QJsonObject{{"app", "disconnected"},
                                                       {"timestamp", "2024-03-05T12:00:00Z"}}});
        m_manager->init();
        QTRY_COMPARE(rows()->count(), 50);
        const auto incoming = rows()->at(0).objectCast<zov::callHistory>();
        const auto outgoing = rows()->at(1).objectCast<zov::callHistory>();
        QCOMPARE(incoming->direction(), u"IN"_s);
        outgoing->requestCallTravel();
        incoming->requestCallTravel();
        QTRY_COMPARE(incoming->callTravel()->count(), 2);
        QCOMPARE(m_rig.requestCount("GET", u"/user/calltravel/guid-r1"_s), 0);
        QCOMPARE(m_rig.requestCount("GET", u"/user/calltravel/guid-r0"_s), 1);
    }

    // The AI Summary shows the transcript of the row asked for: none while it is not known yet
    // (never the one asked for before), a late answer of an earlier request selects nothing,
    // and a transcript that cannot be fetched says so.
    void summaryShowsTheRowsOwnTranscript()
    {
        zov::transcriptions manager(m_rig.rest, m_registry, m_feed);
        const auto selectedId = [this] {
            const auto selected = m_registry.selectedTranscription();
            return selected ? selected->id() : u"<none>"_s;
        };
        m_service.setTranscript(u"t1"_s, QJsonObject{{"id", "t1"}});
        m_service.setTranscript(u"t2"_s, QJsonObject{{"id", "t2"}});
        manager.requestTranscription(u"t1"_s);
        QTRY_COMPARE(selectedId(), u"t1"_s);

        m_rig.exchange.holdReplies("GET", u"/transcript/t2"_s);
        manager.requestTranscription(u"t2"_s);
        QCOMPARE(selectedId(), u"<none>"_s);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", u"/transcript/t2"_s, false);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(selectedId(), u"t2"_s);

        m_rig.exchange.holdReplies("GET", u"/transcript/t1"_s);
        manager.requestTranscription(u"t1"_s);
        QCOMPARE(selectedId(), u"t1"_s);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", u"/transcript/t1"_s, false);
        manager.requestTranscription(u"t2"_s);
        QCOMPARE(selectedId(), u"t2"_s);
        QTRY_COMPARE(m_rig.requestCount("GET", u"/transcript/t2"_s), 2);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 0);
        QTest::qWait(100);
        QCOMPARE(selectedId(), u"t2"_s);
        QVERIFY(!manager.failed());

        QSignalSpy failed(&manager, &zov::transcriptions::failedChanged);
        manager.requestTranscription(u"t-gone"_s);
        QCOMPARE(selectedId(), u"<none>"_s);
        QVERIFY(failed.wait(5000));
        QVERIFY(manager.failed());
        manager.requestTranscription(u"t1"_s);
        QVERIFY(!manager.failed());
        QCOMPARE(selectedId(), u"t1"_s);
    }
};

QTEST_GUILESS_MAIN(tst_history)
#include "tst_history.moc"
