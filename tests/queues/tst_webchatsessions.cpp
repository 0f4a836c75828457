#include "contact.h"
#include "contactsmodel.h"
#include "listids.h"
#include "managerrig.h"
#include "models.h"
#include "notifications.h"
#include "omnigroup.h"
#include "omnigroups.h"
#include "queue.h"
#include "queuefixture.h"
#include "queues.h"
#include "settings.h"
#include "standinqueues.h"
#include "standinwebchat.h"
#include "user.h"
#include "webchathistory.h"
#include "webchatmessage.h"
#include "webchatsession.h"
#include "webchatsessions.h"
#include "websocket.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using zov::test::ids;
using zov::test::standInQueues;
using zov::test::standInWebchat;

// The web-chat sessions manager against the stand-in's web chats and its feed: the open sessions
// at start, the feed's session, participant and message events, reserving, paging and sending
// (the feed's copy before and after the answer), the notices, the history, and that closed
// sessions are freed.
class tst_webchatsessions : public QObject, zov::test::queueFixture
{
    Q_OBJECT

    standInWebchat m_standIn{m_rig.exchange, u"101"_s};

    // One session: the company's users with the own user Anna (101), the queues, the groups and
    // the web-chat manager, loaded.
    struct session
    {
        // Members are constructed in declaration order: registry, queues, groups, manager. So each
        // piece exists before the one that receives it, and the manager comes last because it
        // takes the queues and groups.
        explicit session(tst_webchatsessions &test)
            : registry(test.m_rig.rest)
            , queues(test.m_rig.rest, registry, test.m_feed, test.m_store, test.m_desktop)
            , groups(test.m_rig.rest, registry)
            , manager(test.m_rig.rest, registry, test.m_feed, test.m_store, test.m_desktop, queues,
                      groups)
        {
            // Done in the constructor, before any init, so the users are already present when the
            // first sessions load.
            addCompanyUsers(registry);
            // Replaces the sound output with a recorder: each tone the manager plays appends its
            // source to tones, which cases count. The lambda captures the heap-held session, so it
            // stays valid as long as the session lives.
            manager.setTonePlayer([this](const QString &source) { tones.append(source); });
        }
        // Returns a null pointer when the id is not listed or the item is not a web-chat session;
        // cases use this to test presence.
        QSharedPointer<zov::webchatSession> chat(const QString &id)
        {
            return registry.webchatSessions()->find(id).objectCast<zov::webchatSession>();
        }
        zov::models registry;
        zov::queues queues;
        zov::omnigroups groups;
        zov::webchatSessions manager;
        // Sources of the played tones, in order, one entry per tone.
        QStringList tones;
    };

    // Returns a fully initialised session, or null when a stage waits longer than five seconds or
    // the loaded count differs, so each case only needs QVERIFY on the result. The expected count
    // is taken before anything starts and leaves out sessions carrying terminated_utc: with init's
    // five open sessions it expects 5.
    std::unique_ptr<session> loaded()
    {
        int sessions = 0;
        for (const QJsonValue &one : m_standIn.sessions())
            sessions += one.toObject().contains(u"terminated_utc") ? 0 : 1;
        auto one = std::make_unique<session>(*this);
        one->queues.init();
        one->groups.init();
        if (!QTest::qWaitFor([&] { return one->registry.queues()->count() == 1; }, 5000))
            return nullptr;
        // The manager starts only after the queue has arrived. Its count is checked once, right
        // after isInitialized turns true, so every session must be listed by then.
        one->manager.init();
        if (!QTest::qWaitFor([&] { return one->manager.isInitialized(); }, 5000) ||
            one->registry.webchatSessions()->count() != sessions)
            return nullptr;
        return one;
    }

    // Polls up to five seconds for the session to be listed and returns whatever is there at that
    // point, which is null on timeout.
    QSharedPointer<zov::webchatSession> waitFor(session &one, const QString &id)
    {
        // The caller checks what came.
        static_cast<void>(QTest::qWaitFor([&] { return !one.chat(id).isNull(); }, 5000));
        return one.chat(id);
    }

private slots:
    void initTestCase() { startFixture(); }

    void cleanupTestCase() { stopFixture(); }

    void init()
    {
        m_queuesStandIn.setQueues({QJsonObject{
            {"id", "7"},
            {"name", "Support"},
            {"pbx_queue_number", "800"},
            {"pbx_omnigroup_id", "g1"},
            {"members", QJsonArray{standInQueues::member(u"7"_s, u"1"_s, u"101"_s, u"Anna"_s, 1),
                                   standInQueues::member(u"7"_s, u"2"_s, u"102"_s, u"Jonas"_s, 2)}},
            {"callers", QJsonArray()}}});
        m_standIn.setGroups({QJsonObject{{"id", "g1"}, {"name", "Web shop"},
                                         {"channels", QJsonObject{{"webchatt", true}}}},
                             QJsonObject{{"id", "g2"}, {"name", "Phone only"}}});
        // Echo is on by default, so the feed repeats each sent message; sendingInBothOrders turns
        // it off for its answer-first row.
        m_standIn.setEcho(true);
        m_standIn.reset();
        // Waiting 12, 9 and 30; 40 the user's, 41 a colleague's.
        for (const QString &id : {u"12"_s, u"9"_s, u"30"_s})
            m_standIn.addSession(id, u"g1"_s, u"Visitor "_s + id);
        // The fifth argument is the assigned agent: 101 is the own user, 102 the colleague.
        m_standIn.addSession(u"40"_s, u"g1"_s, u"Visitor 40"_s, {}, u"101"_s);
        m_standIn.addSession(u"41"_s, u"g1"_s, u"Visitor 41"_s, {}, u"102"_s);
        // Notices and recorded requests start empty, so each case's counts begin at zero.
        m_desktop.notifications.clear();
        m_rig.exchange.clearRequests();
        // Every case starts with the preferences' defaults.
        m_store.setSelectedUserShared(QSharedPointer<zovPref::user>::create());
    }

    // Only 40 is reserved. The colleague's 41 is in neither the reserved nor the unreserved list,
    // yet it is one of the five sessions counted. The unreserved list keeps the order the sessions
    // were added in.
    void loadsTheOpenSessions()
    {
        const auto one = loaded();
        QVERIFY(one);
        QCOMPARE(ids(*one->registry.reservedWebchatSessions()), (QStringList{u"40"_s}));
        QCOMPARE(ids(*one->registry.unreservedWebchatSessions()),
                 (QStringList{u"12"_s, u"9"_s, u"30"_s}));
        // The lowest number waits longest, not the first text.
        QCOMPARE(one->registry.nextWaitingWebchatSession(), one->chat(u"9"_s));
        // The channel name comes from group g1's name.
        QCOMPARE(one->chat(u"12"_s)->channelName(), u"Web shop"_s);
        // Sessions found at start raise no notice.
        QVERIFY(m_desktop.notifications.isEmpty());

        // A reconnection lists each group once and makes new session objects.
        const auto before = one->chat(u"12"_s);
        one->groups.init();
        one->manager.init();
        QTRY_VERIFY(one->manager.isInitialized());
        // Two requests: one from loaded() and one from the groups.init above.
        QTRY_COMPARE(m_rig.requestCount("GET", u"/user/omnigroup"_s), 2);
        // A short pause lets any late reply land, so a duplicate group or session would show in
        // the counts.
        QTest::qWait(50);
        QCOMPARE(one->registry.omnigroups()->count(), 1);
        QCOMPARE(one->registry.webchatSessions()->count(), 5);
        QVERIFY(one->chat(u"12"_s) != before);
    }

    // A session that arrives only inside a "Queue" event waits like any other: with the lowest
    // number it is the next one.
    void aSessionOfAQueueEventWaitsItsTurn()
    {
        const auto one = loaded();
        QVERIFY(one);
        QCOMPARE(one->registry.nextWaitingWebchatSession(), one->chat(u"9"_s));
        // Copies the Support queue, adds a webchats array holding session 5 with an empty agent,
        // then pushes queue 7 so the feed carries it.
        QJsonObject support = m_queuesStandIn.queues().at(0).toObject();
        support.insert(u"webchats"_s,
                       QJsonArray{QJsonObject{{"session_id", "5"},
                                              {"omnigroup_id", "g1"},
                                              {"pbx_user_id", ""},
                                              {"created_utc", "2026-12-12T10:00:00Z"}}});
        m_queuesStandIn.setQueues({support});
        m_queuesStandIn.push(u"7"_s);
        QTRY_VERIFY(one->chat(u"5"_s));
        // 5 is lower than 9, so it becomes next, even though it arrived last.
        QTRY_COMPARE(one->registry.nextWaitingWebchatSession(), one->chat(u"5"_s));
        QVERIFY(one->registry.unreservedWebchatSessions()->findIndex(u"5"_s) >= 0);
    }

    void participantsAndNotices()
    {
        const auto one = loaded();
        QVERIFY(one);
        m_standIn.visitorArrives(u"50"_s, u"g1"_s, u"Maja"_s);
        // The notice id is webchatSession plus the session id. The sub-header names the queue
        // (Support), not the group (Web shop).
        const auto arrived = waitFor(*one, u"50"_s);
        QVERIFY(arrived);
        QCOMPARE(m_desktop.notifications.size(), 1);
        QCOMPARE(m_desktop.notifications.at(0).id, u"webchatSession50"_s);
        QCOMPARE(m_desktop.notifications.at(0).data.value(u"subHeaderText").toString(),
                 u"Support"_s);
        QCOMPARE(m_desktop.notifications.at(0).data.value(u"headerText").toString(),
                 u"New Live chat in queue"_s);

        // The same session again, now taken: the listed object learns it, no second notice.
        QJsonObject taken = m_standIn.session(u"50"_s);
        taken.insert(u"pbx_user_id", u"102"_s);
        // A second new-session event for 50, now with agent 102. The count stays six (five plus
        // 50), so the listed object is updated rather than a new one added.
        m_rig.exchange.pushEvent(u"WebChatSessionNew"_s, taken);
        QTRY_VERIFY(arrived->isReserved());
        QCOMPARE(one->registry.webchatSessions()->count(), 6);
        QCOMPARE(m_desktop.notifications.size(), 1);

        // Typing: the visitor's marks show, the agent's own do not; neither is a notice.
        m_standIn.visitorTypes(u"50"_s, true);
        QTRY_VERIFY(arrived->remoteIsTyping());
        // The state event from agent 102 on 50 does not clear the visitor's typing mark, as the
        // check after 12's typing shows.
        m_standIn.participantState(u"50"_s, 4, u"102"_s);
        m_standIn.visitorTypes(u"12"_s, true);
        QTRY_VERIFY(one->chat(u"12"_s)->remoteIsTyping());
        QVERIFY(arrived->remoteIsTyping());
        QCOMPARE(m_desktop.notifications.size(), 1);

        // Returned to the queue: waiting again, with a notice.
        m_standIn.participantState(u"50"_s, 6, u"102"_s);
        QTRY_VERIFY(!arrived->isReserved());
        // The return to the queue is the second notice.
        QCOMPARE(m_desktop.notifications.size(), 2);

        // An unknown session returned to the queue is fetched; assigned, it is only logged.
        m_standIn.addSession(u"77"_s, u"g1"_s, u"Late"_s);
        m_standIn.participantState(u"78"_s, 1, u"102"_s);
        m_standIn.participantState(u"77"_s, 6, u"102"_s);
        QTRY_VERIFY(one->chat(u"77"_s));
        QCOMPARE(m_rig.requestCount("GET", u"/user/webchat/session/78"_s), 0);
    }

    // Five rows of who holds session 60 and how it ended. Only the own user's sessions ended by
    // the visitor or with no cause stay listed as ended; the others are removed.
    void terminations_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("stays");
        QTest::newRow("own, by the visitor") << u"101"_s << u"USER"_s << true;
        QTest::newRow("own, no cause") << u"101"_s << QString() << true;
        QTest::newRow("own, by the agent") << u"101"_s << u"AGENT"_s << false;
        QTest::newRow("a colleague's, by the visitor") << u"102"_s << u"USER"_s << false;
        QTest::newRow("waiting") << QString() << u"USER"_s << false;
    }
    void terminations()
    {
        QFETCH(QString, agent);
        QFETCH(QString, cause);
        QFETCH(bool, stays);
        // A row with an empty agent adds the session with agent 0, the waiting case.
        m_standIn.addSession(u"60"_s, u"g1"_s, u"Maja"_s, {}, agent.isEmpty() ? u"0"_s : agent);
        const auto one = loaded();
        QVERIFY(one);
        // A QPointer rather than a shared pointer, so holding it does not keep the session alive.
        // It turns null once the object is deleted, which the end of the case checks.
        const QPointer<zov::webchatSession> chat = one->chat(u"60"_s).data();
        // Selected so the case can check that both paths clear the selection.
        one->registry.selectWebchatSession(one->chat(u"60"_s));
        // An interval of zero makes the trimmer fire on the next event-loop pass instead of after
        // its normal delay.
        one->manager.trimmer().timer().setInterval(0);
        QSignalSpy trims(&one->manager.trimmer(), &zov::memoryTrimmer::trimmed);
        m_standIn.terminate(u"60"_s, cause);
        // Waits for either outcome: the session marked ended, or gone from the registry.
        QTRY_VERIFY((chat && chat->isEnded()) || !one->chat(u"60"_s));
        // An extra 20 ms so a late removal is seen before comparing with stays.
        QTest::qWait(20);
        QCOMPARE(!one->chat(u"60"_s).isNull(), stays);
        if (stays) {
            // endedBy holds the cause as sent, an empty string in the no-cause row.
            QCOMPARE(chat->endedBy(), cause);
            // Closing the ended tab only takes it out.
            chat->terminate();
            // The tab is removed locally and no terminate request goes out, since the service
            // already ended the session.
            QVERIFY(!one->chat(u"60"_s));
            QCOMPARE(m_rig.requestCount("POST", u"/user/webchat/session/60/action/terminate"_s), 0);
        }
        QVERIFY(!one->registry.selectedWebchatSession());
        // Nothing else holds it: the session is freed, and its memory handed back once.
        QTRY_VERIFY(chat.isNull());
        // The spy proves the memory is handed back exactly once, not once per removal step.
        QTRY_COMPARE(trims.count(), 1);
    }

    void reserveBringsTheOwnChatForward()
    {
        const auto one = loaded();
        QVERIFY(one);
        m_standIn.addStoredMessages(u"12"_s, 3);
        const auto chat = one->chat(u"12"_s);
        // The second reserve, made while the first is under way, sends nothing, so the route
        // counts one POST.
        chat->reserve();
        chat->reserve();
        QTRY_VERIFY(chat->isSelected());
        QCOMPARE(m_rig.requestCount("POST", u"/user/webchat/session/12/action/reserve"_s), 1);
        QCOMPARE(one->registry.selectedWebchatSession(), chat);
        // Reserving also expands the chat and loads its three stored messages.
        QVERIFY(chat->isExpanded());
        QTRY_COMPARE(chat->messages()->count(), 3);
        QCOMPARE(ids(*one->registry.reservedWebchatSessions()).contains(u"12"_s), true);

        // A request another agent beat: the colleague's session never pops up.
        m_standIn.setAssignOnReserve(false);
        const auto other = one->chat(u"9"_s);
        other->reserve();
        QTRY_COMPARE(m_rig.requestCount("POST", u"/user/webchat/session/9/action/reserve"_s), 1);
        m_standIn.participantState(u"9"_s, 1, u"102"_s);
        QTRY_VERIFY(other->isReserved());
        // The pending reserve request is dropped, and 9 neither pops up nor takes the selection
        // from 12.
        QVERIFY(!other->isSelected() && !other->isReserveRequested());
        QCOMPARE(one->registry.selectedWebchatSession(), chat);
        // Taken over by a colleague, the own open chat leaves the tabs and the selection.
        m_standIn.participantState(u"12"_s, 1, u"102"_s);
        QTRY_VERIFY(!chat->isAssignedToMe());
        QVERIFY(!chat->isSelected());
        QVERIFY(!one->registry.selectedWebchatSession());
        QCOMPARE(ids(*one->registry.reservedWebchatSessions()).contains(u"12"_s), false);
        // Turned back on for the cases that follow.
        m_standIn.setAssignOnReserve(true);
    }

    void pagesCountOnlyPagedMessages()
    {
        m_standIn.addSession(u"70"_s, u"g1"_s, u"Maja"_s, {}, u"101"_s);
        m_standIn.addStoredMessages(u"70"_s, 250);
        const auto one = loaded();
        QVERIFY(one);
        const auto chat = one->chat(u"70"_s);
        one->registry.selectWebchatSession(chat);
        // The first page holds 100 of the 250 stored messages, while totalMessageCount reports all
        // of them.
        QTRY_COMPARE(chat->messages()->count(), 100);
        QCOMPARE(chat->totalMessageCount(), 250);
        // Two messages of the feed before the next page: the offset stays at the pages' 100.
        m_standIn.visitorSays(u"70"_s, u"one"_s);
        m_standIn.visitorSays(u"70"_s, u"two"_s);
        QTRY_COMPARE(chat->messages()->count(), 102);
        chat->fetchMessages();
        chat->fetchMessages(); // under way: nothing more
        // The second page adds 100 more: 102 + 100 = 202.
        QTRY_COMPARE(chat->messages()->count(), 202);
        // The third page, from offset 200, brings the last stored messages and the feed's two
        // again. Only the 50 new ones are added: 202 + 50 = 252.
        chat->fetchMessages();
        QTRY_VERIFY(!chat->isLoading());
        // The third page brings the feed's two again: they stay once, after the paged ones.
        QCOMPARE(chat->messages()->count(), 252);
        // Index 250 is the first feed message, now placed after the 250 paged ones.
        QCOMPARE(chat->messages()->at(250).objectCast<zov::webchatMessage>()->textContent(),
                 u"one"_s);
        // A fourth call sends no request once every message is held, so the offsets list only
        // three pages.
        chat->fetchMessages();
        QTest::qWait(50);
        const auto pages = m_rig.exchange.requests("GET", u"/user/webchat/session/70/message"_s);
        QStringList offsets;
        for (const auto &request : pages)
            offsets.append(queryOf(request, u"limit_from"_s));
        // The offsets count only paged messages; had the feed's two counted, they would read 102
        // and 202.
        QCOMPARE(offsets, (QStringList{u"0"_s, u"100"_s, u"200"_s}));
        // Expanded: nothing counts as unread.
        QCOMPARE(chat->unreadMessageCount(), 0);
    }

    // Rows decide whether the feed's echo of a sent message arrives before or after the POST's
    // answer.
    void sendingInBothOrders_data()
    {
        QTest::addColumn<bool>("feedFirst");
        QTest::newRow("feed first") << true;
        QTest::newRow("answer first") << false;
    }
    void sendingInBothOrders()
    {
        QFETCH(bool, feedFirst);
        const QString id = feedFirst ? u"80"_s : u"81"_s;
        m_standIn.addSession(id, u"g1"_s, u"Maja"_s, {}, u"101"_s);
        const auto one = loaded();
        QVERIFY(one);
        const auto chat = one->chat(id);
        // Echo is on only for the feed-first row; the answer-first row pushes the echo itself
        // later.
        m_standIn.setEcho(feedFirst);
        const QString route = u"/user/webchat/session/"_s + id + u"/message"_s;
        // Holds the POST's reply so the case decides when the answer comes.
        m_rig.exchange.holdReplies("POST", route);
        chat->sendMessage(u"Hello <b>there</b>"_s);
        // The message shows at once, before any answer, while the chat is loading.
        QVERIFY(chat->isLoading());
        QCOMPARE(chat->messages()->count(), 1);
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        // Stops holding further POSTs; the reply already held waits for releaseHeld.
        m_rig.exchange.holdReplies("POST", route, false);
        if (feedFirst) {
            // Before the answer, the feed's copy shows as a second message beside the local one;
            // the answer then merges the two.
            QTRY_COMPARE(chat->messages()->count(), 2);
            m_rig.exchange.releaseHeld();
        } else {
            m_rig.exchange.releaseHeld();
            QTRY_VERIFY(!chat->isLoading());
            const auto sent = chat->messages()->at(0);
            // The answer replaced the local id 0 with the service's id, which the pushed echo then
            // reuses.
            QVERIFY(sent->id() != u"0"_s);
            m_rig.exchange.pushEvent(
                u"WebChatReceiveMessage"_s,
                standInWebchat::messageObject(id, sent->id(), u"101"_s, u"Hello <b>there</b>"_s));
            // A pause so a duplicate made by the late echo would show.
            QTest::qWait(50);
        }
        QTRY_VERIFY(!chat->isLoading());
        // Either order ends with a single own message.
        QCOMPARE(chat->messages()->count(), 1);
        const auto sent = chat->messages()->at(0).objectCast<zov::webchatMessage>();
        QVERIFY(sent->id() != u"0"_s);
        QVERIFY(sent->isOwn() && !sent->isSendFailed());
        QCOMPARE(sent->textContent(), u"Hello <b>there</b>"_s);
        // The own message raises no notice.
        QVERIFY(m_desktop.notifications.isEmpty());
    }

    void aRefusedSendShowsAsNotSent()
    {
        const auto one = loaded();
        QVERIFY(one);
        // A session the service does not know: the send is refused.
        const auto ghost = one->manager.webchatSessionCreated({{"session_id", "999"}});
        ghost->sendMessage(u"into the void"_s);
        QTRY_VERIFY(!ghost->isLoading());
        const auto failed = ghost->messages()->at(0).objectCast<zov::webchatMessage>();
        // A refused send keeps id 0 and is marked failed.
        QCOMPARE(failed->id(), u"0"_s);
        QVERIFY(failed->isSendFailed());
    }

    void messageEvents()
    {
        m_standIn.addSession(u"90"_s, u"g1"_s, u"Maja Lind"_s, {}, u"101"_s);
        const auto one = loaded();
        QVERIFY(one);
        const auto chat = one->chat(u"90"_s);
        // visitorSays returns the message object, whose message_id forms the notice id.
        const QJsonObject said = m_standIn.visitorSays(u"90"_s, u"<i>Hi</i>"_s);
        QTRY_COMPARE(chat->messages()->count(), 1);
        // One unread message and one tone for a visitor message in the own chat.
        QCOMPARE(one->registry.unreadWebchatMessagesCount(), 1);
        QCOMPARE(one->tones.size(), 1);
        QCOMPARE(m_desktop.notifications.size(), 1);
        const auto notice = m_desktop.notifications.at(0);
        QCOMPARE(notice.id, u"webchatMessage"_s + said.value(u"message_id").toString());
        QCOMPARE(notice.data.value(u"subHeaderText").toString(), u"Maja Lind"_s);
        // The content text keeps the markup as sent.
        QCOMPARE(notice.data.value(u"contentText").toString(), u"<i>Hi</i>"_s);
        // Shown as plain text: the notice says nothing of HTML.
        QVERIFY(!notice.data.contains(u"html"));
        // Visitor messages of a colleague's or a waiting chat are not the user's news.
        m_standIn.visitorSays(u"9"_s, u"anyone?"_s);
        // The pause lets the feed event for waiting session 9 arrive before checking that it
        // raised no notice.
        QTest::qWait(50);
        QCOMPARE(m_desktop.notifications.size(), 1);

        // Edited: same place in its group, same time, same conversation, read.
        const auto stored = chat->messages()->at(0).objectCast<zov::webchatMessage>();
        const QDateTime created = stored->created();
        // The edit request; once answered, the object keeps its created time, its place and its
        // session, and counts as read.
        stored->requestUpdate(u"<i>Hello</i>"_s);
        QTRY_VERIFY(stored->isEdited());
        QCOMPARE(stored->textContent(), u"<i>Hello</i>"_s);
        QCOMPARE(stored->created(), created);
        QVERIFY(stored->isFirst());
        QCOMPARE(stored->session(), chat);
        QCOMPARE(one->registry.unreadWebchatMessagesCount(), 0);

        // Deleted: the object stays without its text.
        stored->requestDelete();
        QTRY_VERIFY(stored->isDeleted());
        QVERIFY(stored->textContent().isEmpty());

        // The user's own messages up to the delivered one are marked.
        chat->sendMessage(u"first"_s);
        QTRY_VERIFY(!chat->isLoading());
        chat->sendMessage(u"second"_s);
        QTRY_VERIFY(!chat->isLoading());
        const auto firstOwn = chat->messages()->at(1).objectCast<zov::webchatMessage>();
        // The delivered event names the first own message, so only it and earlier own ones are
        // marked, and the second stays undelivered.
        m_rig.exchange.pushEvent(u"WebChatMessageDelivered"_s,
                                 {{"message_id", firstOwn->id()}, {"session_id", "90"}});
        QTRY_VERIFY(firstOwn->isDelivered());
        QVERIFY(!chat->messages()->at(2).objectCast<zov::webchatMessage>()->isDelivered());

        // A reply typed into the notice is sent in its session; an unknown one sends nothing.
        m_rig.exchange.clearRequests();
        // Only this first call sends: 555 is not a listed session, and chatMessage is not the
        // web-chat notice kind.
        one->manager.notificationAnswered(u"90"_s, u"webchatMessage"_s,
                                          {{"inputText", "From the notice"}});
        one->manager.notificationAnswered(u"555"_s, u"webchatMessage"_s, {{"inputText", "x"}});
        one->manager.notificationAnswered(u"90"_s, u"chatMessage"_s, {{"inputText", "x"}});
        QTRY_COMPARE(m_rig.requestCount("POST", u"/user/webchat/session/90/message"_s), 1);
        // Exactly one request in total proves the other two calls sent nothing at all.
        QCOMPARE(m_rig.exchange.requests().size(), 1);
    }

    // Each row sets three preferences and lists the expected notice ids in order. Tones need both
    // message notices and sound: the all-off row leaves sound on, yet plays nothing.
    void noticesFollowThePreferences_data()
    {
        QTest::addColumn<bool>("waitingChats");
        QTest::addColumn<bool>("chatMessages");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("tones");
        const QString waiting = u"webchatSession50"_s;
        const QString message = u"webchatMessage"_s;
        QTest::newRow("all on") << true << true << true << QStringList{waiting, message} << 1;
        QTest::newRow("waiting chats off") << false << true << true << QStringList{message} << 1;
        QTest::newRow("messages off") << true << false << true << QStringList{waiting} << 0;
        QTest::newRow("sound off") << true << true << false << QStringList{waiting, message} << 0;
        QTest::newRow("all off") << false << false << true << QStringList{} << 0;
    }

    void noticesFollowThePreferences()
    {
        QFETCH(bool, waitingChats);
        QFETCH(bool, chatMessages);
        QFETCH(bool, sound);
        QFETCH(QStringList, notices);
        QFETCH(int, tones);
        m_standIn.addSession(u"90"_s, u"g1"_s, u"Maja Lind"_s, {}, u"101"_s);
        const auto one = loaded();
        QVERIFY(one);
        // Set after loading and before the events, so the preferences apply to both events that
        // follow.
        zovPref::notifications *preferences = m_store.selectedUserShared()->notifications();
        preferences->setNewWebchatQueueSession(waitingChats);
        preferences->setNewWebchatMessage(chatMessages);
        preferences->setPlaySoundOnNewChatMessage(sound);

        m_standIn.visitorArrives(u"50"_s, u"g1"_s, u"Maja"_s);
        QVERIFY(waitFor(*one, u"50"_s));
        m_standIn.visitorSays(u"90"_s, u"Hi"_s);
        QTRY_COMPARE(one->chat(u"90"_s)->messages()->count(), 1);
        QStringList shown;
        for (const auto &notice : m_desktop.notifications)
            shown.append(notice.id.startsWith(u"webchatMessage") ? u"webchatMessage"_s : notice.id);
        QCOMPARE(shown, notices);
        QCOMPARE(one->tones.size(), tones);
        // Unread counting does not depend on the notices.
        QCOMPARE(one->registry.unreadWebchatMessagesCount(), 1);
    }

    void historyPages()
    {
        QJsonArray history;
        // Thirty entries, ids 300 down to 271, each ending a minute before the previous one.
        for (int i = 0; i < 30; ++i)
            history.append(QJsonObject{
                {"session_id", 300 - i},
                {"pbx_user_id", "101"},
                {"terminated_utc",
                 QDateTime(QDate(2026, 6, 1), QTime(12, 0)).addSecs(-60 * i).toString(Qt::ISODate)},
                {"session_input", QJsonArray()}});
        m_standIn.setHistory(history);
        QJsonArray events;
        // Thirty events of session 300: join when i is a multiple of 3 (ten), text otherwise
        // (twenty). Odd i come from user 0, and i = 1 is pending.
        for (int i = 0; i < 30; ++i)
            events.append(QJsonObject{{"session_id", 300},
                                      {"pbx_user_id", i % 2 ? 0 : 101},
                                      {"event_type", i % 3 ? "text" : "join"},
                                      {"text_msg", u"event %1"_s.arg(i)},
                                      {"msg_state", i == 1 ? "pending" : "sent"}});
        m_standIn.setHistoryEvents(u"300"_s, events);
        const auto one = loaded();
        QVERIFY(one);
        zov::list &rows = *one->registry.webchatSessionHistory();
        // The first page is 25 rows; the second call, made while it loads, sends nothing.
        one->manager.getHistory(true);
        one->manager.getHistory(true); // under way: nothing
        QTRY_COMPARE(rows.count(), 25);
        QTRY_VERIFY(!one->manager.isLoadingHistory());
        // Without true the next page follows from session 276, the last row held (300 - 24), and
        // brings the other 5.
        one->manager.getHistory();
        QTRY_COMPARE(rows.count(), 30);
        QTRY_VERIFY(!one->manager.isLoadingHistory());
        // A third request, yet still 30 rows, so entries already held are not added twice.
        one->manager.getHistory(true);
        QTRY_VERIFY(!one->manager.isLoadingHistory());
        QCOMPARE(rows.count(), 30);
        const auto pages = m_rig.exchange.requests("GET", u"/user/webchat/history"_s);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(queryOf(pages.at(1), u"from_session_id"_s), u"276"_s);
        // Rows run newest first, from 300 down to 271.
        QCOMPARE(rows.at(0)->id(), u"webchat_300"_s);
        QCOMPARE(rows.at(29)->id(), u"webchat_271"_s);

        // A row ending at the same time as a held one goes before it.
        auto same = QSharedPointer<zov::webchatHistory>::create();
        same->parseFromJSON({{"session_id", 999}, {"terminated_utc",
                                                   history.at(0)["terminated_utc"]}});
        one->manager.loadHistoryItem(same);
        QCOMPARE(rows.at(0)->id(), u"webchat_999"_s);

        // The events of one entry: a full page keeps paging, a short one ends it.
        const auto entry = rows.at(1).objectCast<zov::webchatHistory>();
        // The second call is made while the first is loading and sends nothing.
        entry->getMoreEvents();
        entry->getMoreEvents();
        QTRY_COMPARE(entry->events()->count(), 25);
        QTRY_VERIFY(!entry->isLoading());
        // A full page of 25 means more may follow.
        QVERIFY(entry->haveMore());
        // The remaining 5 make a short page, which ends the paging.
        entry->getMoreEvents();
        QTRY_COMPARE(entry->events()->count(), 30);
        QTRY_VERIFY(!entry->isLoading());
        QVERIFY(!entry->haveMore());
        entry->getMoreEvents();
        QTest::qWait(30);
        // Two requests prove the call after the short page sent nothing.
        QCOMPARE(m_rig.requestCount("GET", u"/user/webchat/session/300/history"_s), 2);
        // Only the 20 text events become messages; joins do not.
        QCOMPARE(entry->messages()->count(), 20);
        // Event 0 is a join, so the first message is event 1: pending and from user 0, hence
        // neither delivered nor own.
        const auto pending = entry->messages()->at(0).objectCast<zov::webchatMessage>();
        QCOMPARE(pending->textContent(), u"event 1"_s);
        QVERIFY(!pending->isDelivered() && !pending->isOwn());
        QCOMPARE(pending->history(), entry);
        // The first text of each page opens it; the next follows it.
        QVERIFY(!pending->previousMessage());
        QCOMPARE(entry->messages()->at(1).objectCast<zov::webchatMessage>()->previousMessage(),
                 pending);
    }
};

// Runs without a GUI application object, since the cases use only events, timers and the feed.
QTEST_GUILESS_MAIN(tst_webchatsessions)
#include "tst_webchatsessions.moc"
