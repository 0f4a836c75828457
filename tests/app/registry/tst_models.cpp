/*
 * Checks the model registry on its own, against the REST client of a managerRig: the unread
 * counters filled from the /unread reply, and the selections (current call, dragged call, outgoing
 * number, webchat session) that follow the registry's lists. Each test builds its own registry on
 * m_rig.rest. The rig's exchange serves canned replies, and a test may replace one with setReply
 * before asking for counters. Counter tests wait with QTRY_COMPARE because the reply arrives
 * later. Selection tests act on the lists and check the result at once.
 */
#include "call.h"
#include "contact.h"
#include "managerrig.h"
#include "models.h"
#include "outgoingnumber.h"
#include "recording.h"
#include "webchathistory.h"
#include "webchatenvironment.h"
#include "webchatsession.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Only the direction is parsed from JSON, which is what decides selection below. The guid is the
// key that remove() and the QML writers look calls up by in these tests.
QSharedPointer<zov::call> makeCall(const QString &guid, const QString &direction)
{
    auto item = QSharedPointer<zov::call>::create();
    item->parseFromJSON({{"direction", direction}});
    item->setCallGuid(guid);
    return item;
}
} // namespace

// The model registry on its own: selections, views and counters, with a REST client for the
// counters.
class tst_models : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;

private slots:
    // Every test below talks to the rig's local service, so nothing is worth running if it failed
    // to start.
    void initTestCase() { QVERIFY(m_rig.started); }

    void unreadFillsTheCounters()
    {
        zov::models registry(m_rig.rest);
        // The reply of the demo company.
        registry.updateUnreadCounters();
        // One reply fills all five counters, so only the first needs to be waited for. The rig's
        // default reply gives tickets 5, recordings 1, voicemails 2, chat messages 3 and missed
        // calls 4.
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 5);
        QCOMPARE(registry.unreadRecordingsCount(), 1);
        QCOMPARE(registry.unreadVoicemailsCount(), 2);
        QCOMPARE(registry.unreadChatMessagesCount(), 3);
        QCOMPARE(registry.unreadMissedCallsCount(), 4);

        // A reply without a key keeps its counter; a ticket that is no object counts 0.
        m_rig.exchange.setReply("GET", u"/unread"_s,
                                zov::test::cannedReply::json(QJsonObject{{"ticket", 3}}));
        // The spy is attached before the second update, so an emission for the voicemail counter
        // that this reply leaves out would be counted.
        QSignalSpy voicemails(&registry, &zov::models::unreadVoicemailsCountChanged);
        registry.updateUnreadCounters();
        // Here "ticket" is the number 3 rather than an object, so the common ticket count falls
        // from 5 to 0, while voicemails keep their 2 without a change signal.
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 0);
        QCOMPARE(registry.unreadVoicemailsCount(), 2);
        QCOMPARE(voicemails.size(), 0);
    }

    // A counter below zero or no number counts none: the badge's sum must not wrap.
    void unreadCountersAreNeverNegative_data()
    {
        // Each row is a value that is not a count of zero or more: a negative number, a string and
        // a non-integer.
        QTest::addColumn<QJsonValue>("count");
        QTest::newRow("minus one") << QJsonValue(-1);
        QTest::newRow("text") << QJsonValue(u"many"_s);
        QTest::newRow("fraction") << QJsonValue(2.5);
    }
    void unreadCountersAreNeverNegative()
    {
        QFETCH(QJsonValue, count);
        zov::models registry(m_rig.rest);
        // The voicemail counter is first raised to 2 so that the later drop to 0 is a real change
        // and not a value that was 0 all along.
        m_rig.exchange.setReply("GET", u"/unread"_s,
                                zov::test::cannedReply::json(QJsonObject{{"voicemail", 2}}));
        registry.updateUnreadCounters();
        QTRY_COMPARE(registry.unreadVoicemailsCount(), 2);
        m_rig.exchange.setReply(
            "GET", u"/unread"_s,
            zov::test::cannedReply::json(QJsonObject{{"voicemail", count},
                                                     {"recording", count},
                                                     {"chatmessage", count},
                                                     {"callhistory", count},
                                                     {"ticket", QJsonObject{{"common_vm", count}}}}));
        registry.updateUnreadCounters();
        // The voicemail counter is waited for because it is the one that changes; the others were
        // already 0 and are checked after the same reply.
        QTRY_COMPARE(registry.unreadVoicemailsCount(), 0);
        QCOMPARE(registry.unreadRecordingsCount(), 0);
        QCOMPARE(registry.unreadChatMessagesCount(), 0);
        QCOMPARE(registry.unreadMissedCallsCount(), 0);
        QCOMPARE(registry.unreadTicketsCommonCount(), 0);
    }

    // Every writer of a counter (the feed's events, the history and mailbox pages, QML) may hand
    // an unknown count as -1: each counter keeps none, and counts on from there.
    void everyCounterSetterStoresNoneForANegativeCount_data()
    {
        // Each property writes through its counter's setter.
        QTest::addColumn<QByteArray>("counter");
        // These are property names, so each row goes through the property system and reaches the
        // setter that QML would call.
        for (const char *name : {"unreadRecordingsCount", "unreadVoicemailsCount",
                                 "unreadTicketsCommonCount", "unreadMissedCallsCount",
                                 "unreadChatMessagesCount", "unreadWebchatMessagesCount"})
            QTest::newRow(name) << QByteArray(name);
    }
    void everyCounterSetterStoresNoneForANegativeCount()
    {
        QFETCH(QByteArray, counter);
        zov::models registry(m_rig.rest);
        // setProperty returns false for a name that is not a writable property, so this also
        // proves the row's name exists.
        QVERIFY(registry.setProperty(counter, 3));
        QVERIFY(registry.setProperty(counter, -1));
        QCOMPARE(registry.property(counter).toInt(), 0);
        // Counting on from the stored value: -1 was stored as 0, so adding one gives 1, not the 0
        // that -1 + 1 would give.
        registry.setProperty(counter, registry.property(counter).toInt() + 1);
        QCOMPARE(registry.property(counter).toInt(), 1);
    }

    // The expected rule: the first call is selected, an outgoing call takes the selection from
    // incoming ones, and a later incoming call leaves it alone.
    void selectedCallFollowsTheCalls()
    {
        zov::models registry(m_rig.rest);
        zov::list *calls = registry.calls();
        QVERIFY(!registry.selectedCall());
        const auto a = makeCall(u"a"_s, u"IN"_s);
        const auto b = makeCall(u"b"_s, u"IN"_s);
        calls->append(a);
        QCOMPARE(registry.selectedCall(), a);
        calls->append(b);
        QCOMPARE(registry.selectedCall(), a);
        const auto c = makeCall(u"c"_s, u"OUT"_s);
        calls->append(c);
        // c is outgoing, so it replaces a even though a was selected first.
        QCOMPARE(registry.selectedCall(), c);
        calls->append(makeCall(u"d"_s, u"IN"_s));
        QCOMPARE(registry.selectedCall(), c);
        calls->remove(u"c"_s);
        // With c gone, the selection goes back to a, the first remaining entry, not to d, the
        // latest.
        QCOMPARE(registry.selectedCall(), a);
        calls->clear();
        // An empty list leaves nothing selected rather than a dangling call.
        QVERIFY(!registry.selectedCall());
    }

    void anEndedCallIsDraggedNoMore()
    {
        zov::models registry(m_rig.rest);
        auto dragged = makeCall(u"d1"_s, u"IN"_s);
        registry.calls()->append(dragged);
        registry.calls()->append(makeCall(u"d2"_s, u"IN"_s));
        // QML hands a raw pointer; the registry stores the shared pointer of the matching list
        // entry, so draggingCall compares equal to dragged.
        registry.qmlSetDraggingCall(dragged.data());
        QCOMPARE(registry.draggingCall(), dragged);
        // Another call ending leaves the drag alone.
        registry.calls()->remove(u"d2"_s);
        QCOMPARE(registry.draggingCall(), dragged);

        // The dragged call ends: nothing holds it, so its destructor (the hang-up work) runs now.
        QSignalSpy changed(&registry, &zov::models::draggingCallChanged);
        // The weak pointer observes the call without keeping it alive. The test drops its own
        // reference first, so once the list removes it, only the registry's drag could still hold
        // it.
        const QWeakPointer<zov::call> ended = dragged;
        dragged.reset();
        registry.calls()->remove(u"d1"_s);
        QVERIFY(!registry.draggingCall());
        QCOMPARE(changed.size(), 1);
        // A null weak pointer proves the registry released the drag as the call left the list,
        // rather than keeping the call alive.
        QVERIFY(ended.isNull());
    }

    void qmlWritersHoldTheListEntry()
    {
        zov::models registry(m_rig.rest);
        const auto kept = makeCall(u"g1"_s, u"IN"_s);
        registry.calls()->append(kept);
        QSignalSpy changed(&registry, &zov::models::draggingCallChanged);
        // A copy of the call from another list selects the entry of the calls list.
        const auto copy = makeCall(u"g1"_s, u"IN"_s);
        // The copy is a different object with the same guid g1; the registry resolves it to the
        // list's own entry, kept.
        registry.qmlSetDraggingCall(copy.data());
        QCOMPARE(registry.draggingCall(), kept);
        const auto stranger = makeCall(u"zz"_s, u"IN"_s);
        // A guid the list does not have clears the drag. Together with the step above that makes
        // the two change signals counted next.
        registry.qmlSetDraggingCall(stranger.data());
        QVERIFY(!registry.draggingCall());
        QCOMPARE(changed.size(), 2);

        // No outgoing number means the profile's own one, the entry "0".
        auto own = QSharedPointer<zov::outgoingNumber>::create();
        own->parseFromJSON({{"id", "0"}, {"label", "Profile number"}});
        registry.outgoingNumbers()->append(own);
        // A null number is resolved to the entry whose id is "0".
        registry.qmlSetSelectedOutgoingNumber(nullptr);
        QCOMPARE(registry.selectedOutgoingNumber(), own);
    }

    void webchatSelectionMarksOneReservedSession()
    {
        zov::models registry(m_rig.rest);
        auto me = QSharedPointer<zov::contact>::create();
        me->setId(u"101_user"_s);
        // The contact carries two ids: "101_user" set directly, which setOwnUser matches, and
        // "101" from JSON, which the sessions' pbx_user_id matches.
        me->parseFromJSON({{"id", "101"}});
        registry.contactsModel()->master()->append(me);
        QVERIFY(registry.setOwnUser(u"101_user"_s));

        // The sessions find their agents in this registry.
        zov::webchatEnvironment environment;
        environment.registry = &registry;
        // The environment is global; it is uninstalled at the end of the test because it points at
        // this stack registry, which is destroyed when the test returns.
        zov::webchatEnvironment::install(&environment);
        auto other = QSharedPointer<zov::contact>::create();
        other->setId(u"202_user"_s);
        other->parseFromJSON({{"id", "202"}});
        registry.contactsModel()->master()->append(other);

        zov::list *sessions = registry.webchatSessions();
        const auto reserved = [](const QString &id, const QString &by) {
            auto session = QSharedPointer<zov::webchatSession>::create();
            session->parseFromJSON({{"session_id", id}, {"pbx_user_id", by}});
            return session;
        };
        const auto first = reserved(u"w1"_s, u"101"_s);
        const auto second = reserved(u"w2"_s, u"101"_s);
        sessions->append(first);
        sessions->append(second);
        // w3 is reserved by user 202, another agent, so it is left out of the own reservations.
        sessions->append(reserved(u"w3"_s, u"202"_s));
        // Only the own user's reservations.
        QCOMPARE(registry.reservedWebchatSessions()->count(), 2);

        QSignalSpy changed(&registry, &zov::models::selectedWebchatSessionChanged);
        // Selecting through QML sets the isSelected flag on the chosen session and clears it on
        // the other reserved one.
        registry.qmlSelectWebchatSession(second.data());
        QVERIFY(second->isSelected() && !first->isSelected());
        // Selecting the session that is already selected emits nothing, so the spy still holds the
        // one signal from the QML selection.
        registry.selectWebchatSession(second);
        QCOMPARE(changed.size(), 1);
        registry.qmlUnselectWebchatSession(second.data());
        QVERIFY(!registry.selectedWebchatSession());
        QVERIFY(!second->isSelected());

        // Without a list to look in, a history entry selects nothing.
        QSignalSpy history(&registry, &zov::models::selectedWebchatSessionHistoryChanged);
        auto entry = QSharedPointer<zov::webchatHistory>::create();
        // The second argument is the list to search; passing null makes this a no-op that emits no
        // change.
        registry.qmlSetSelectedWebchatSessionHistory(entry.data(), nullptr);
        QCOMPARE(history.size(), 0);
        zov::webchatEnvironment::install(nullptr);
    }

    void newRecordingsShowTheFirstTen()
    {
        zov::models registry(m_rig.rest);
        // Twelve recordings are appended so that the list exceeds the ten that newRecordings is
        // expected to show.
        for (int i = 0; i < 12; ++i) {
            auto item = QSharedPointer<zov::recording>::create();
            item->setId(QString::number(i));
            registry.recordings()->append(item);
        }
        QCOMPARE(registry.newRecordings()->count(), 10);
    }
};

QTEST_GUILESS_MAIN(tst_models)
#include "tst_models.moc"
