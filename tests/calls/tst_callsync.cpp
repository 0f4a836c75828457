#include "call.h"
#include "callfakes.h"
#include "calls.h"
#include "contact.h"
#include "logger.h"
#include "logrecord.h"
#include "managerrig.h"
#include "models.h"
#include "notifications.h"
#include "outgoingnumber.h"
#include "phonedevice.h"
#include "settings.h"
#include "standincalls.h"
#include "transcriptionmessage.h"
#include "user.h"
#include "websocket.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using zov::test::standInCalls;

namespace {
// Collects the guid of every item in list order, so comparisons check both membership and order.
// Each item is cast to zov::call and used without a null check, so the list must hold only calls.
QStringList guids(zov::list *calls)
{
    QStringList all;
    for (const auto &item : calls->items())
        all << item.objectCast<zov::call>()->callGuid();
    return all;
}

// Counts logger records whose description matches exactly, skipping items that are not logRecords.
// The logger is process-wide and keeps its records across slots, so callers compare against a
// count taken before they act.
int loggedCount(const QString &description)
{
    int count = 0;
    for (const auto &item : zov::logger::instance()->records()->items()) {
        const auto record = item.objectCast<zov::logRecord>();
        if (record && record->description() == description)
            ++count;
    }
    return count;
}
} // namespace

// The calls manager's synchronisation against the stand-in exchange: the four requests of a
// session start, the calls reports of the feed and of REST, scripted call life cycles, the
// caller-id events and the transcript events.
class tst_callsync : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::test::fakeNotifier m_desktop;
    standInCalls m_script{m_rig.exchange};
    zov::websocket m_feed;
    zov::settings m_store;
    zov::models m_registry{m_rig.rest};
    // Declared last so that rest, registry, feed, store and notifier are all constructed before it
    // and destroyed after it.
    zov::calls m_manager{m_rig.rest, m_registry, m_feed, m_store, m_desktop};

    zov::list *liveCalls() { return m_registry.calls(); }
    // Returns a null pointer when the guid is missing or the item is not a call, because
    // objectCast yields null on a failed cast.
    QSharedPointer<zov::call> listed(const QString &guid)
    {
        return liveCalls()->find(guid).objectCast<zov::call>();
    }
    // Empties the stand-in's calls and the list.
    void clearCalls()
    {
        m_script.setCalls({});
        // setCalls only changes the script and push is what reports it. The list empties only once
        // that report has been handled, which is why the count is polled rather than compared
        // once.
        m_script.push();
        QTRY_COMPARE(liveCalls()->count(), 0);
    }

private slots:
    void initTestCase()
    {
        // If the rig's exchange did not start, every request and feed event in the later slots
        // would fail, so the run stops here.
        QVERIFY(m_rig.started);
        m_store.init(u"ann"_s, u"token"_s, false);
        m_feed.setFeedUrl(m_rig.exchange.feedUrl());
        // A short reconnect interval lets the feed come back quickly if it drops while a slot is
        // waiting on events.
        m_feed.setReconnectInterval(50ms);
        m_feed.setAccessToken(u"access-test"_s);
        m_feed.initialize();
        m_feed.initConnection();
        // Waiting for the connection here means events pushed by the first slot cannot arrive
        // before the feed is up.
        QTRY_VERIFY(m_feed.connected());
        // The own user is the demo company's user 101.
        auto own = QSharedPointer<zov::contact>::create();
        own->setId(u"101_user"_s);
        // The numeric id 101 is what the UserUpdate and UserCalleridNextCall events are matched
        // against. The next-call id "12" is what later selects the Sales number.
        own->parseFromJSON({{"id", 101},
                            {"name", "Anna"},
                            {"surname", "Berg"},
                            {"nextcall_callerid_pbx_did_id", "12"}});
        m_registry.contactsModel()->master()->append(own);
        // The contact must already be in the master contacts list, because setOwnUser is given
        // only its id and reports whether it was found.
        QVERIFY(m_registry.setOwnUser(own->id()));
    }

    void cleanupTestCase() { m_feed.closeConnection(); }

    void initAsksForTheFourLists()
    {
        // Only /user/cid gets a canned reply here. The three other paths use whatever the exchange
        // already serves, which the checks below show as a single device with id 501.
        m_rig.exchange.setReply("GET", u"/user/cid"_s,
                                zov::test::cannedReply::json(
                                    QJsonArray{QJsonObject{{"id", "11"}, {"label", "Main"}},
                                               QJsonObject{{"id", "12"}, {"label", "Sales"}}}));
        // Clearing first makes each per-path count exactly the requests caused by this init.
        m_rig.exchange.clearRequests();
        m_manager.init();
        for (const QString &path :
             {u"/user/accounts"_s, u"/user/calls"_s, u"/user/cid"_s, u"/user/provisioning"_s})
            QTRY_COMPARE_WITH_TIMEOUT(m_rig.requestCount("GET", path), 1, 5000);
        QTRY_COMPARE(m_registry.phoneDevices()->count(), 1);
        QCOMPARE(m_registry.selectedPhoneDevice()->id(), u"501"_s);
        // The choice is remembered for the next start.
        QCOMPARE(m_store.selectedUserShared()->selectedPhoneDeviceId(), u"501"_s);
        // The own user's next-call number is selected.
        QTRY_COMPARE(m_registry.outgoingNumbers()->count(), 2);
        // "12" comes from the own user's nextcall_callerid_pbx_did_id parsed in initTestCase, not
        // from the order of the reply.
        QCOMPARE(m_registry.selectedOutgoingNumber()->id(), u"12"_s);
    }

    void phoneDeviceSelection_data()
    {
        QTest::addColumn<QJsonArray>("devices");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("selected");
        const QJsonObject desk{{"id", "1"}, {"device_type", "SIP"}};
        const QJsonObject soft{{"id", "2"}, {"device_type", "SIP"}};
        const QJsonObject mobile{{"id", "3"}, {"device_type", "sip"}};
        // With "9" remembered in the second row, the remembered device is gone, so the first
        // device whose device_type is exactly "SIP" wins. mobile's "sip" does not count, and soft
        // ("2") comes before desk ("1") in the array, so "2" is selected.
        QTest::newRow("remembered") << QJsonArray{desk, soft} << u"2"_s << u"2"_s;
        QTest::newRow("remembered gone: first SIP")
            << QJsonArray{mobile, soft, desk} << u"9"_s << u"2"_s;
        QTest::newRow("no SIP device: selection stays") << QJsonArray{mobile} << u"9"_s << u"501"_s;
        // The empty array is only a marker: the slot answers this row with a JSON object instead
        // of an array, and the expected device count is then devices.size(), which is 0.
        QTest::newRow("not an array: selection stays") << QJsonArray{} << u"9"_s << u"501"_s;
    }
    void phoneDeviceSelection()
    {
        QFETCH(QJsonArray, devices);
        QFETCH(QString, remembered);
        QFETCH(QString, selected);
        auto previous = QSharedPointer<zov::phoneDevice>::create();
        previous->parseFromJSON({{"id", "501"}});
        // A known previous selection of 501 lets the "selection stays" rows tell whether init
        // touched it.
        m_registry.setSelectedPhoneDevice(previous);
        m_store.selectedUserShared()->setSelectedPhoneDeviceId(remembered);
        m_rig.exchange.setReply("GET", u"/user/accounts"_s,
                                devices.isEmpty()
                                    ? zov::test::cannedReply::json(QJsonObject{{"id", "1"}})
                                    : zov::test::cannedReply::json(devices));
        m_manager.init();
        QTRY_COMPARE(m_registry.phoneDevices()->count(), devices.size());
        QTRY_COMPARE(m_registry.selectedPhoneDevice()->id(), selected);
        // Puts back the single 501 SIP device and reloads, so later slots find the devices that
        // initAsksForTheFourLists left.
        m_rig.exchange.setReply("GET", u"/user/accounts"_s,
                                zov::test::cannedReply::json(QJsonArray{
                                    QJsonObject{{"id", "501"}, {"device_type", "SIP"}}}));
        m_manager.init();
        QTRY_COMPARE(m_registry.phoneDevices()->count(), 1);
    }

    // One call from ringing to its end: one object all along, one notification, one
    // newIncomingCall, and the notification gone once answered.
    void scriptedLifeCycle()
    {
        clearCalls();
        // The fake notifier's records are cleared so the counts below refer to this call alone.
        m_desktop.notifications.clear();
        m_desktop.removed.clear();
        QSignalSpy incoming(&m_manager, &zov::calls::newIncomingCall);

        m_script.ring(u"g-1"_s, standInCalls::party(u"Hanna"_s, u"+46701230001"_s));
        QTRY_COMPARE(liveCalls()->count(), 1);
        const auto kept = listed(u"g-1"_s);
        QVERIFY(kept->isAncestor());
        QVERIFY(kept->isIncoming());
        QCOMPARE(incoming.size(), 1);
        QCOMPARE(m_desktop.notifications.size(), 1);
        const auto shown = m_desktop.notifications.constFirst();
        // The notification id is "incomingCall" followed by the guid, so "g-1" gives
        // "incomingCallg-1". The removal after the answer is matched by this same id.
        QCOMPARE(shown.id, u"incomingCallg-1"_s);
        QCOMPARE(shown.type, u"withCall"_s);
        QCOMPARE(shown.timeout, 99999);
        QCOMPARE(shown.data.value(u"subHeaderText").toString(), u"Hanna"_s);
        QCOMPARE(shown.data.value(u"contentText").toString(), u"+46701230001"_s);
        QCOMPARE(shown.data.value(u"iconName").toString(), u"call.svg"_s);

        QSignalSpy answered(kept.data(), &zov::call::answered);
        m_script.answer(u"g-1"_s);
        QTRY_COMPARE(answered.size(), 1);
        // The same shared pointer after answer shows that the manager updated the existing call
        // object rather than replacing it.
        QCOMPARE(listed(u"g-1"_s), kept);
        QCOMPARE(kept->activeChannel(), kept->channels()->at(0));
        QCOMPARE(m_desktop.removed, QStringList{u"incomingCallg-1"_s});

        m_script.hold(u"g-1"_s);
        QTRY_COMPARE(kept->holdDuration(), 0);
        m_script.transfer(u"g-1"_s, standInCalls::party(u"Reception"_s, u"200"_s));
        // The transfer changes the contact number to "200" but keeps the object, and it raises no
        // second answered signal.
        QTRY_COMPARE(kept->contactNumber(), u"200"_s);
        QCOMPARE(listed(u"g-1"_s), kept);
        QCOMPARE(answered.size(), 1);

        m_script.end(u"g-1"_s);
        QTRY_COMPARE(liveCalls()->count(), 0);
        // Ending the call removes it without adding another newIncomingCall or notification.
        QCOMPARE(incoming.size(), 1);
        QCOMPARE(m_desktop.notifications.size(), 1);
    }

    void notificationOnlyWhenItHelps_data()
    {
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("notified");
        // A notification is expected only for an incoming call with an inactive window and the
        // switch on. Each later row changes exactly one of these three conditions.
        QTest::newRow("inactive window") << false << true << u"IN"_s << true;
        QTest::newRow("active window") << true << true << u"IN"_s << false;
        QTest::newRow("switched off") << false << false << u"IN"_s << false;
        QTest::newRow("outgoing") << false << true << u"OUT"_s << false;
    }
    void notificationOnlyWhenItHelps()
    {
        QFETCH(bool, windowActive);
        QFETCH(bool, switchOn);
        QFETCH(QString, direction);
        QFETCH(bool, notified);
        clearCalls();
        m_desktop.notifications.clear();
        m_desktop.windowActive = windowActive;
        m_store.selectedUserShared()->notifications()->setIncomingCall(switchOn);
        QSignalSpy incoming(&m_manager, &zov::calls::newIncomingCall);
        m_script.ring(u"g-2"_s, standInCalls::party(u"A"_s, u"1"_s), direction);
        QTRY_COMPARE(liveCalls()->count(), 1);
        QCOMPARE(incoming.size(), notified ? 1 : 0);
        // In every row the signal and the notification are expected together, both present or both
        // absent.
        QCOMPARE(m_desktop.notifications.size(), notified ? 1 : 0);
        // Puts the shared defaults back for the next row and later slots.
        m_desktop.windowActive = false;
        m_store.selectedUserShared()->notifications()->setIncomingCall(true);
    }

    void interactionTriggers_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<int>("afterAnswers"); // after two answers
        QTest::newRow("never") << u"never"_s << u"IN"_s << 0 << 0;
        QTest::newRow("inout") << u"inout"_s << u"OUT"_s << 1 << 1;
        QTest::newRow("in, incoming") << u"in"_s << u"IN"_s << 1 << 1;
        QTest::newRow("in, outgoing") << u"in"_s << u"OUT"_s << 0 << 0;
        // The spy counts cumulatively, so afterAnswers includes atOnce. inoutAnswered gives 0 at
        // ringing and then 1 for each of the two answers, 2 in all. For "inout", 1 and 1 mean the
        // answers add nothing.
        QTest::newRow("inoutAnswered") << u"inoutAnswered"_s << u"IN"_s << 0 << 2;
        QTest::newRow("outAnswered, incoming") << u"outAnswered"_s << u"IN"_s << 0 << 0;
        QTest::newRow("inAnswered, incoming") << u"inAnswered"_s << u"IN"_s << 0 << 2;
        // "In" differs from the "in" rows only in case, yet it is expected to never fire.
        QTest::newRow("unknown") << u"In"_s << u"IN"_s << 0 << 0;
    }
    void interactionTriggers()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, direction);
        QFETCH(int, atOnce);
        QFETCH(int, afterAnswers);
        clearCalls();
        m_store.selectedUserShared()->setShowInteractionsTrigger(trigger);
        QSignalSpy shown(&m_manager, &zov::calls::showInteractions);
        m_script.ring(u"g-3"_s, standInCalls::party(u"A"_s, u"1"_s), direction);
        QTRY_COMPARE(liveCalls()->count(), 1);
        QCOMPARE(shown.size(), atOnce);
        // Each answer of the kept call counts, also a second one on another leg.
        const auto kept = listed(u"g-3"_s);
        // The first call activates the call's own first channel and the second activates a fresh
        // channel. Each one counts as an answer.
        kept->setActiveChannel(kept->channels()->at(0).objectCast<zov::channel>());
        kept->setActiveChannel(QSharedPointer<zov::channel>::create());
        QCOMPARE(shown.size(), afterAnswers);
        // Every emission carries the configured trigger text as its first argument.
        for (const auto &arguments : shown)
            QCOMPARE(arguments.at(0).toString(), trigger);
        // Goes back to "never" so ringing in later slots emits nothing.
        m_store.selectedUserShared()->setShowInteractionsTrigger(u"never"_s);
    }

    // A REST reply and a feed report may arrive in either order: the later one holds.
    void restAndFeedInEitherOrder_data()
    {
        QTest::addColumn<bool>("feedFirst");
        QTest::newRow("reply, then feed") << false;
        QTest::newRow("feed, then reply") << true;
    }
    void restAndFeedInEitherOrder()
    {
        QFETCH(bool, feedFirst);
        clearCalls();
        m_script.ring(u"a"_s, standInCalls::party(u"A"_s, u"1"_s));
        QTRY_COMPARE(liveCalls()->count(), 1);
        const auto a = listed(u"a"_s);
        // Holding the /user/calls reply keeps init's request waiting until releaseHeld. heldCount
        // reaching 1 confirms the request is parked.
        m_rig.exchange.holdReplies("GET", u"/user/calls"_s);
        m_manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        // The reply was made with "a" alone; the feed then reports "b" too.
        if (feedFirst) {
            m_script.ring(u"b"_s, standInCalls::party(u"B"_s, u"2"_s));
            QTRY_COMPARE(liveCalls()->count(), 2);
            // The reply, older than the feed's report, is dropped.
            m_rig.exchange.releaseHeld();
            // A fixed wait is used because the check is that nothing changes, which a polling
            // compare cannot wait for.
            QTest::qWait(200);
            QCOMPARE(guids(liveCalls()), (QStringList{u"a"_s, u"b"_s}));
        } else {
            m_rig.exchange.releaseHeld();
            QTest::qWait(200);
            // In this order the released reply is the newest report, so "a" alone remains until
            // the feed rings "b".
            QCOMPARE(guids(liveCalls()), QStringList{u"a"_s});
            m_script.ring(u"b"_s, standInCalls::party(u"B"_s, u"2"_s));
            QTRY_COMPARE(guids(liveCalls()), (QStringList{u"a"_s, u"b"_s}));
        }
        // Switches holding off for later slots. The identity check that follows shows "a" kept one
        // object across both orders.
        m_rig.exchange.holdReplies("GET", u"/user/calls"_s, false);
        QCOMPARE(listed(u"a"_s), a);
    }

    // A second start while the first one's answers are under way: only the second one counts.
    void secondInitDropsTheFirstRunsAnswers()
    {
        clearCalls();
        m_rig.exchange.holdReplies("GET", u"/user/calls"_s);
        m_rig.exchange.setHandler("GET", u"/user/calls"_s, [](const zov::test::recordedRequest &) {
            // The static counter lives for the whole process, so only the first request ever
            // handled gets "old" and every later one gets "new".
            static int run = 0;
            const QString guid = ++run == 1 ? u"old"_s : u"new"_s;
            return zov::test::cannedReply::json(
                QJsonObject{{"calls", QJsonObject{{guid, QJsonObject{{"direction", "IN"}}}}}});
        });
        m_manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        // The second init is sent while the first request is still held, so both requests are
        // parked together.
        m_manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 2);
        m_rig.exchange.holdReplies("GET", u"/user/calls"_s, false);
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(guids(liveCalls()), QStringList{u"new"_s});
        // After "new" appears, the extra wait confirms that the first run's "old" reply does not
        // replace it later.
        QTest::qWait(200);
        QCOMPARE(guids(liveCalls()), QStringList{u"new"_s});
        // The stand-in's own calls answer again.
        m_script.serve();
        clearCalls();
    }

    // Reports that cannot be read leave the list as it was, with a log line.
    void badReportsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body"); // as the feed event's payload or the REST reply
        QTest::addColumn<bool>("viaRest");
        // The viaRest rows are bodies that are not a JSON object, so they can only travel as a raw
        // REST reply. The others are sent as feed event payloads.
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << true;
        QTest::newRow("truncated")
            << QByteArray("{\"calls\": {\"x\": {\"direction\": \"IN\"") << true;
        QTest::newRow("array") << QByteArray("[]") << true;
        QTest::newRow("no calls key") << QByteArray("{\"call\": {}}") << false;
        QTest::newRow("calls is an array") << QByteArray("{\"calls\": []}") << false;
        QTest::newRow("calls is null") << QByteArray("{\"calls\": null}") << false;
        QTest::newRow("a call that is text") << QByteArray("{\"calls\": {\"x\": \"IN\"}}") << false;
        QTest::newRow("legs not an array")
            << QByteArray("{\"calls\": {\"x\": {\"local\": {\"id\": 1}}}}") << false;
        QTest::newRow("parties not an array")
            << QByteArray("{\"calls\": {\"x\": {\"remote\": \"Ann\"}}}") << false;
        QByteArray many = "{\"calls\": {";
        // The loop runs from 0 to the limit inclusive, so the report carries one call more than
        // maxCallsPerReport. With a limit of 3 it would hold g0 to g3.
        for (int i = 0; i <= zov::calls::maxCallsPerReport; ++i)
            many += (i ? "," : "") + QByteArray("\"g") + QByteArray::number(i) + "\": {}";
        many += "}}";
        QTest::newRow("too many calls") << many << false;
        QByteArray legs = "{\"calls\": {\"x\": {\"local\": [";
        // As above, this gives one leg more than maxLegsPerCall, with ids "0" up to the limit.
        for (int i = 0; i <= zov::calls::maxLegsPerCall; ++i)
            legs += (i ? "," : "") + QByteArray("{\"id\": \"") + QByteArray::number(i) + "\"}";
        legs += "]}}}";
        QTest::newRow("too many legs") << legs << false;
    }
    void badReportsChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, viaRest);
        clearCalls();
        m_script.ring(u"keep"_s, standInCalls::party(u"A"_s, u"1"_s));
        QTRY_COMPARE(liveCalls()->count(), 1);
        const auto kept = listed(u"keep"_s);
        // The baseline covers both descriptions because a REST body and a feed event may be logged
        // under different ones. Exactly one new line is expected either way.
        const int dropped =
            loggedCount(u"calls report dropped"_s) + loggedCount(u"calls reply unreadable"_s);
        if (viaRest) {
            zov::test::cannedReply reply;
            reply.body = body;
            m_rig.exchange.setReply("GET", u"/user/calls"_s, reply);
            m_manager.init();
        } else {
            m_rig.exchange.pushEvent(u"UserCalls"_s, QJsonDocument::fromJson(body).object());
            if (!QJsonDocument::fromJson(body).isObject())
                QFAIL("the event needs an object");
        }
        QTRY_COMPARE(loggedCount(u"calls report dropped"_s) +
                         loggedCount(u"calls reply unreadable"_s),
                     dropped + 1);
        QCOMPARE(guids(liveCalls()), QStringList{u"keep"_s});
        // The same object must remain, not merely the same guid.
        QCOMPARE(listed(u"keep"_s), kept);
        // No call data beyond ids goes to the log.
        for (const auto &item : zov::logger::instance()->records()->items()) {
            const auto record = item.objectCast<zov::logRecord>();
            QVERIFY(!record->data().contains(u"IN"_s) || record->data().contains(u"g"_s));
        }
        m_script.serve();
    }

    // A softphone call that one report misses stays while its SIP call is up.
    void softphoneCallOutlivesAMissingReport()
    {
        clearCalls();
        bool sipUp = true;
        // The predicate captures sipUp by reference, so setting it to false later changes the
        // manager's answer without installing a new predicate. Only pjsip_callid 104 is reported
        // as live.
        m_manager.setSipCallLive([&sipUp](int id) { return sipUp && id == 104; });
        const QJsonObject soft{
            {"direction", "IN"},
            {"local", QJsonArray{QJsonObject{{"id", "s1"}, {"state", 6}, {"pjsip_callid", 104}}}},
            {"remote", QJsonArray{standInCalls::party(u"A"_s, u"1"_s)}}};
        m_script.setCalls({{"soft", soft}});
        m_script.push();
        QTRY_COMPARE(liveCalls()->count(), 1);
        auto kept = listed(u"soft"_s);
        QSignalSpy gone(kept.data(), &zov::call::aboutToDelete);
        m_script.setCalls({});
        m_script.push();
        // A fixed wait, since the check is that the call is not removed.
        QTest::qWait(200);
        QCOMPARE(listed(u"soft"_s), kept);
        QCOMPARE(gone.size(), 0);
        // Reported again, it is the same call.
        m_script.setCalls({{"soft", soft}});
        m_script.push();
        QTest::qWait(200);
        QCOMPARE(liveCalls()->count(), 1);
        QCOMPARE(listed(u"soft"_s), kept);
        // Once the SIP call is down, the report decides.
        sipUp = false;
        // Drops the test's own reference before the decisive report. The spy stays connected and
        // records the aboutToDelete that follows.
        kept.reset();
        m_script.setCalls({});
        m_script.push();
        QTRY_COMPARE(liveCalls()->count(), 0);
        QCOMPARE(gone.size(), 1);
        // Clears the predicate so later reports are decided by the report alone.
        m_manager.setSipCallLive({});
    }

    // The transcript is asked for once per transcript id, by the kept call only, and the
    // segments of the feed and of the reply are not doubled.
    void transcriptOncePerId()
    {
        clearCalls();
        // The reply holds segments s1 and s2. s1 also arrives on the feed, so after the reply the
        // call must hold 2 segments, not 3.
        m_rig.exchange.setReply(
            "GET", u"/transcript/t-1"_s,
            zov::test::cannedReply::json(QJsonObject{
                {"text", QJsonArray{QJsonObject{{"segment_id", "s1"},
                                                {"speaker_id", "Guest-1"},
                                                {"segment_text", "Hello"}},
                                    QJsonObject{{"segment_id", "s2"}, {"segment_text", "Hi"}}}}}));
        QSignalSpy started(&m_manager, &zov::calls::transcriptionStartedChanged);
        m_script.ring(u"t"_s, standInCalls::party(u"A"_s, u"1"_s));
        QTRY_COMPARE(liveCalls()->count(), 1);
        QVERIFY(!m_manager.transcriptionStarted());
        const auto kept = listed(u"t"_s);

        // The service says the transcript began; a segment of it comes on the feed.
        m_rig.exchange.pushEvent(
            u"TranscriptionStarted"_s,
            {{"transcript_id", "t-1"}, {"meta", QJsonObject{{"call_id", "t"}}}});
        QTRY_COMPARE(kept->transcriptionId(), u"t-1"_s);
        QVERIFY(m_manager.transcriptionStarted());
        m_rig.exchange.pushEvent(
            u"TranscriptionSegmentAdded"_s,
            {{"transcript_id", "t-1"},
             {"segment_id", "s1"},
             {"payload", QJsonObject{{"text", "Hello"}, {"speaker_id", "Unknown"}}}});
        QTRY_COMPARE(kept->transcriptionMessages()->count(), 1);

        // Snapshots that carry the id: one request, its new segment joins once.
        QJsonObject withId = m_script.calls().value(u"t").toObject();
        withId.insert(u"transcript_id", u"t-1"_s);
        for (int i = 0; i < 3; ++i) {
            m_script.setCalls({{"t", withId}});
            m_script.push();
        }
        QTRY_COMPARE(kept->transcriptionMessages()->count(), 2);
        QTest::qWait(200);
        QCOMPARE(m_rig.requestCount("GET", u"/transcript/t-1"_s), 1);
        QCOMPARE(kept->transcriptionMessages()->count(), 2);

        // A started event without its id changes nothing but is announced.
        const int before = int(started.size());
        m_rig.exchange.pushEvent(u"TranscriptionStarted"_s,
                                 {{"meta", QJsonObject{{"call_id", "t"}}}});
        QTRY_VERIFY(started.size() > before);
        QCOMPARE(kept->transcriptionId(), u"t-1"_s);
    }

    void outgoingNumberEvents()
    {
        // This relies on the Main (11) and Sales (12) numbers loaded by earlier inits.
        QTRY_COMPARE(m_registry.outgoingNumbers()->count(), 2);
        const auto main =
            m_registry.outgoingNumbers()->find(u"11"_s).objectCast<zov::outgoingNumber>();
        const auto sales =
            m_registry.outgoingNumbers()->find(u"12"_s).objectCast<zov::outgoingNumber>();
        const auto own = m_registry.ownUser();

        // Another user's event changes nothing; the own user's forces a number.
        m_rig.exchange.pushEvent(u"UserUpdate"_s,
                                 {{"id", 102}, {"force_callerid_pbx_did_id", "11"}});
        m_rig.exchange.pushEvent(u"UserUpdate"_s,
                                 {{"id", 101}, {"force_callerid_pbx_did_id", "11"}});
        QTRY_COMPARE(m_registry.selectedOutgoingNumber(), main);
        QCOMPARE(own->forceCallerId(), u"11"_s);
        // A forced number missing from the list: none, recorded as "0".
        m_rig.exchange.pushEvent(u"UserUpdate"_s,
                                 {{"id", "101"}, {"force_callerid_pbx_did_id", "99"}});
        QTRY_COMPARE(own->forceCallerId(), u"0"_s);
        QVERIFY(!m_registry.selectedOutgoingNumber());

        // A next-call choice, then its end: back to the number before it, then none.
        m_registry.setSelectedOutgoingNumber(main);
        m_registry.setPreviousSelectedOutgoingNumber(main);
        m_rig.exchange.pushEvent(u"UserCalleridNextCall"_s,
                                 {{"pbx_user_id", 101}, {"pbx_did_id", "12"}});
        QTRY_COMPARE(m_registry.selectedOutgoingNumber(), sales);
        m_rig.exchange.pushEvent(u"UserCalleridNextCall"_s,
                                 {{"pbx_user_id", 101}, {"pbx_did_id", ""}});
        QTRY_COMPARE(m_registry.selectedOutgoingNumber(), main);
        QVERIFY(!m_registry.previousSelectedOutgoingNumber());
        // A second empty event finds no previous number left, so the selection becomes empty.
        m_rig.exchange.pushEvent(u"UserCalleridNextCall"_s,
                                 {{"pbx_user_id", 101}, {"pbx_did_id", ""}});
        QTRY_VERIFY(!m_registry.selectedOutgoingNumber());

        // The caller-id requests, in their order.
        m_rig.exchange.clearRequests();
        main->activate(false);
        sales->nextCall(true);
        // activate(false) on Main and nextCall(true) on Sales together give three POSTs: id 0 for
        // nextcall and force, then Sales' id 12 for nextcall, in that order.
        QTRY_COMPARE(m_rig.exchange.requests().size(), 3);
        QStringList paths;
        for (const auto &request : m_rig.exchange.requests())
            paths << request.method + u' ' + request.path;
        QCOMPARE(paths, (QStringList{u"POST /user/cid/0/nextcall"_s, u"POST /user/cid/0/force"_s,
                                     u"POST /user/cid/12/nextcall"_s}));
    }

    // A loaded list keeps an existing selection, even one that is gone from the list.
    void loadKeepsTheSelection()
    {
        auto gone = QSharedPointer<zov::outgoingNumber>::create();
        // Id 77 is not among the loaded numbers, so after the reload the selection can only be
        // this very object if init leaves it alone.
        gone->parseFromJSON({{"id", "77"}});
        m_registry.setSelectedOutgoingNumber(gone);
        m_manager.init();
        // A fixed wait, since the check is that nothing changes.
        QTest::qWait(300);
        QCOMPARE(m_registry.selectedOutgoingNumber(), gone);
        m_registry.setSelectedOutgoingNumber(nullptr);
    }

    // A reload keeps the selected and the previous number as the same numbers of the new list,
    // with what the service says of them now.
    void reloadKeepsTheSelectionAsTheNewNumber()
    {
        QTRY_COMPARE(m_registry.outgoingNumbers()->count(), 2);
        m_registry.setSelectedOutgoingNumber(
            m_registry.outgoingNumbers()->find(u"12"_s).objectCast<zov::outgoingNumber>());
        m_registry.setPreviousSelectedOutgoingNumber(
            m_registry.outgoingNumbers()->find(u"11"_s).objectCast<zov::outgoingNumber>());
        // A QPointer becomes null once its object is deleted, so it shows whether the number from
        // before the reload outlives it.
        const QPointer<zov::outgoingNumber> oldSales = m_registry.selectedOutgoingNumber().data();
        m_rig.exchange.setReply("GET", u"/user/cid"_s,
                                zov::test::cannedReply::json(
                                    QJsonArray{QJsonObject{{"id", "11"}, {"label", "Main"}},
                                               QJsonObject{{"id", "12"}, {"label", "Sales 2"}}}));
        m_manager.init();
        // The label changes from "Sales" to "Sales 2", which shows the selection now points at the
        // object from the new reply.
        QTRY_COMPARE(m_registry.selectedOutgoingNumber()->label(), u"Sales 2"_s);
        QCOMPARE(m_registry.selectedOutgoingNumber(),
                 m_registry.outgoingNumbers()->find(u"12"_s).objectCast<zov::outgoingNumber>());
        QCOMPARE(m_registry.previousSelectedOutgoingNumber(),
                 m_registry.outgoingNumbers()->find(u"11"_s).objectCast<zov::outgoingNumber>());
        // Nothing holds the number of before.
        QVERIFY(!oldSales);
        // Clears both selections so they do not carry over to anything that runs after.
        m_registry.setSelectedOutgoingNumber(nullptr);
        m_registry.setPreviousSelectedOutgoingNumber(nullptr);
    }
};

// Runs the slots on a QCoreApplication. Its event loop, spun by QTRY and qWait, delivers the feed
// and REST traffic.
QTEST_GUILESS_MAIN(tst_callsync)
#include "tst_callsync.moc"
