#include "../calls/callfakes.h"
#include "chat.h"
#include "chatmessage.h"
#include "chats.h"
#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "managerrig.h"
#include "models.h"
#include "notifications.h"
#include "settings.h"
#include "standinchats.h"
#include "user.h"
#include "websocket.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
QSharedPointer<zov::contact> user(const QString &id, const QString &first, const QString &last)
{
    auto made = QSharedPointer<zov::contact>::create();
    made->setId(id + QStringLiteral("_user"));
    made->parseFromJSON({{"id", id}, {"name", first}, {"surname", last}});
    return made;
}
} // namespace

// The chat rooms, their messages and the chats manager against the stand-in's chat service:
// loading and paging, starting chats, sending, and the feed's chat events with their unread
// counts and notifications.
class tst_chats : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    std::unique_ptr<zov::test::standInChats> m_chats;
    zov::test::fakeNotifier m_desktop;
    zov::websocket m_feed;
    zov::settings m_store;
    QSharedPointer<zovPref::user> m_account = QSharedPointer<zovPref::user>::create();
    std::unique_ptr<zov::models> m_registry;
    std::unique_ptr<zov::chats> m_manager;
    int m_assistantStarts = 0;
    QStringList m_sounds;

    zov::chat *room(const QString &id)
    {
        return m_registry->chats()->find(id).objectCast<zov::chat>().data();
    }
    QSharedPointer<zov::chat> sharedRoom(const QString &id)
    {
        return m_registry->chats()->find(id).objectCast<zov::chat>();
    }
    QList<QByteArray> bodies(const QByteArray &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const auto &request : m_rig.exchange.requests(method, path))
            out.append(request.body);
        return out;
    }
    void loadRooms()
    {
        const int before = m_assistantStarts;
        m_manager->init();
        QTRY_COMPARE(m_assistantStarts, before + 1);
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
        m_store.setSelectedUserShared(m_account);
    }

    void cleanupTestCase() { m_feed.closeConnection(); }

    // Every test starts from the same company: users 101 (the own user), 7 and 12, and rooms
    // r1 (7 and the own user, 120 messages), r2 (7, 12 and the own user) and r3 (someone
    // who is not in the contacts).
    void init()
    {
        m_manager.reset();
        m_registry = std::make_unique<zov::models>(m_rig.rest);
        zov::list *master = m_registry->contactsModel()->master();
        master->append(user(u"101"_s, u"Anna"_s, u"Berg"_s));
        master->append(user(u"7"_s, u"Per"_s, u"Lind"_s));
        master->append(user(u"12"_s, u"Eva"_s, u"Sund"_s));
        QVERIFY(m_registry->setOwnUser(u"101_user"_s));
        m_manager = std::make_unique<zov::chats>(m_rig.rest, *m_registry, m_feed, m_store,
                                                 m_desktop);
        m_manager->setAssistantStarter([this] { ++m_assistantStarts; });
        m_manager->setSoundPlayer([this](const QString &source) { m_sounds.append(source); });
        m_chats = std::make_unique<zov::test::standInChats>(m_rig.exchange);
        m_chats->addRoom(u"r1"_s, u"Support team"_s, {u"7"_s, u"101"_s}, u"101"_s);
        m_chats->fillRoom(u"r1"_s, 120, QDateTime::currentDateTimeUtc().addDays(-1));
        m_chats->addRoom(u"r2"_s, QString(), {u"7"_s, u"12"_s, u"101"_s}, u"7"_s);
        m_chats->addRoom(u"r3"_s, QString(), {u"55"_s, u"101"_s});
        m_rig.exchange.clearRequests();
        m_desktop.notifications.clear();
        m_desktop.windowActive = true;
        m_sounds.clear();
        m_account = QSharedPointer<zovPref::user>::create();
        m_store.setSelectedUserShared(m_account);
        loadRooms();
        QCOMPARE(m_registry->chats()->count(), 3);
    }

    void roomsReadTheirMembersAndSummary()
    {
        QAbstractItemModelTester tester(m_registry->visibleChats());
        zov::chat *named = room(u"r2"_s);
        QCOMPARE(named->members()->count(), 2); // the own user is not shown
        QCOMPARE(named->name(), u"Per Lind, Eva Sund"_s);
        QCOMPARE(named->firstMember()->id(), u"7_user"_s);
        QVERIFY(!named->isOwn());
        QVERIFY(room(u"r1"_s)->isOwn());
        // The member pickers are the contacts model's popup.
        named->initMembersOnlyPopupModel();
        QVERIFY(m_registry->contactsModel()->popupShowMembersOnly());
        named->initMembersPopupModel(true);
        QVERIFY(!m_registry->contactsModel()->popupShowMembersOnly());
        zov::chat *strangers = room(u"r3"_s);
        QCOMPARE(strangers->members()->count(), 0);
        QVERIFY(!strangers->firstMember());
        QCOMPARE(strangers->name(), QString());
        // The first room is selected; the one without visible members sorts last.
        QCOMPARE(m_registry->selectedChat()->id(), u"r1"_s);
        QCOMPARE(m_registry->visibleChats()->at(2)->id(), u"r3"_s);
    }

    // The summary is the rich-text form: markup in a message never reaches the room list.
    void roomSummaryIsEscaped()
    {
        m_chats->post(u"r2"_s, u"7"_s, u"<img src=x> \"quoted\") :)"_s);
        loadRooms();
        const QString summary = room(u"r2"_s)->lastMessageContent();
        QVERIFY2(summary.startsWith(u"&lt;img src=x&gt; &quot;quoted&quot;) \U0001F642"_s),
                 qPrintable(summary));
    }

    void pagingLoadsUntilTheServiceCount()
    {
        zov::chat *paged = room(u"r1"_s);
        const QString path = u"/chat/room/r1/messages"_s;
        paged->requestNextRows();
        paged->requestNextRows(); // one page at a time
        QTRY_COMPARE(paged->messages()->count(), 50);
        QCOMPARE(m_rig.exchange.requests("GET", path).size(), 1);
        QCOMPARE(paged->allRowsCount(), 120);
        for (int expected : {100, 120}) {
            QTRY_VERIFY(!paged->requesting());
            paged->requestNextRows();
            QTRY_COMPARE(paged->messages()->count(), expected);
        }
        QTRY_VERIFY(!paged->requesting());
        QCOMPARE(m_rig.exchange.requests("GET", path).constLast().query,
                 u"limit=50&order=DEST&limit_from=100"_s);
        paged->requestNextRows();
        QCOMPARE(m_rig.exchange.requests("GET", path).size(), 3);
        // Each message links to the next older one, across the pages.
        for (int row = 0; row + 1 < paged->messages()->count(); ++row) {
            const auto message = paged->messages()->at(row).objectCast<zov::chatMessage>();
            QCOMPARE(message->prevMessage(), paged->messages()->at(row + 1));
        }
        QVERIFY(!paged->messages()->at(119).objectCast<zov::chatMessage>()->prevMessage());
        QCOMPARE(paged->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                 u"Message 120"_s);
    }

    void failedPageMayBeAskedAgain()
    {
        zov::chat *paged = room(u"r2"_s);
        m_rig.exchange.setReply("GET", u"/chat/room/<arg>/messages"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 500));
        paged->requestNextRows();
        QTRY_COMPARE(m_rig.exchange.requests("GET", u"/chat/room/r2/messages"_s).size(), 1);
        QTRY_VERIFY(!paged->requesting());
        m_chats->serve();
        paged->requestNextRows();
        QTRY_COMPARE(paged->allRowsCount(), 0);
        // Nothing more to ask.
        paged->requestNextRows();
        QCOMPARE(m_rig.exchange.requests("GET", u"/chat/room/r2/messages"_s).size(), 2);
    }

    void unreadResetIsSentOnceForARead()
    {
        zov::chat *counted = room(u"r2"_s);
        counted->setUnreadCount(3);
        counted->setUnreadCount(0);
        counted->setUnreadCount(0);
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 1);
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 1);
    }

    // The service reports a room's count it does not know as -1 (or leaves it out): the room
    // counts none and the next message counts one, without reporting the room read; read while
    // its count is unknown, the room is reported read, once.
    void unknownUnreadCountCountsNone_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::newRow("-1") << QJsonValue(-1);
        QTest::newRow("not a number") << QJsonValue(u"many"_s);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("left out") << QJsonValue(QJsonValue::Undefined);
    }

    void unknownUnreadCountCountsNone()
    {
        QFETCH(QJsonValue, count);
        zov::chat parsed;
        QJsonObject reply{{"id", "r9"}};
        reply.insert(u"unread_count"_s, count);
        parsed.parseFromJSON(reply);
        QCOMPARE(parsed.unreadCount(), 0);

        zov::chat *counted = room(u"r2"_s);
        counted->setUnreadCount(2);
        QJsonObject event{{"id", "r2"}};
        event.insert(u"count"_s, count);
        m_rig.exchange.pushEvent(u"UnreadCount"_s, {{"chatroom", event}});
        QTRY_COMPARE(counted->unreadCount(), 0);
        QCOMPARE(m_manager->unreadChats()->count(), 0);
        m_chats->post(u"r2"_s, u"7"_s, u"one more"_s);
        QTRY_COMPARE(counted->unreadCount(), 1);
        QCOMPARE(m_manager->unreadChats()->count(), 1);
        QCOMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 0);

        m_rig.exchange.pushEvent(u"UnreadCount"_s, {{"chatroom", event}});
        QTRY_COMPARE(counted->unreadCount(), 0);
        counted->setUnreadCount(0);
        counted->setUnreadCount(0);
        parsed.setUnreadCount(0);
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 1);
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 1);
        // A room without a count keeps its own, 0.
        QCOMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r9"_s).size(),
                 count.isUndefined() ? 0 : 1);
    }

    void startingAChat_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("one colleague with a room") << QStringList{u"7_user"_s} << u"r1"_s
                                                   << QByteArray();
        QTest::newRow("own user given too") << QStringList{u"101_user"_s, u"7_user"_s} << u"r1"_s
                                            << QByteArray();
        QTest::newRow("two colleagues in any order")
            << QStringList{u"12_user"_s, u"7_user"_s} << u"r2"_s << QByteArray();
        QTest::newRow("a new pair") << QStringList{u"12_user"_s} << QString()
                                    << "users[][pbx_user_id]=12&users[][pbx_user_id]=101"_ba;
    }

    void startingAChat()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, existing);
        QFETCH(QByteArray, body);
        QSignalSpy opened(m_manager.get(), &zov::chats::openView);
        m_manager->qmlStartChatWithUsers(QJsonArray::fromStringList(ids));
        QTRY_COMPARE(opened.size(), 1);
        if (!existing.isEmpty()) {
            QCOMPARE(m_registry->selectedChat()->id(), existing);
            QCOMPARE(m_rig.exchange.requests("POST", u"/chat/room"_s).size(), 0);
            return;
        }
        QCOMPARE(bodies("POST", u"/chat/room"_s), QList<QByteArray>{body});
        QCOMPARE(m_registry->chats()->count(), 4);
        const auto created = m_registry->selectedChat();
        QVERIFY(created->isOwn());
        QCOMPARE(created->memberIds().size(), 2);
        // The same people again: the new room is found, no second one is made.
        m_manager->qmlStartChatWithUsers(QJsonArray::fromStringList(ids));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(m_rig.exchange.requests("POST", u"/chat/room"_s).size(), 1);
    }

    void sendingTrimsAndEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("spaces") << u"  hello \n"_s << "message=hello"_ba;
        QTest::newRow("form characters") << u"a&b=c"_s << "message=a%26b%3Dc"_ba;
        QTest::newRow("empty") << u""_s << QByteArray();
        QTest::newRow("white space only") << u" \n\t"_s << QByteArray();
    }

    void sendingTrimsAndEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        const QString path = u"/chat/room/r2/message"_s;
        m_manager->qmlSendMessage(room(u"r2"_s), text);
        m_manager->qmlSendMessage(room(u"r2"_s), u"end"_s);
        QTRY_COMPARE(bodies("POST", path).size(), body.isEmpty() ? 1 : 2);
        if (!body.isEmpty())
            QCOMPARE(bodies("POST", path).constFirst(), body);
        // The service echoes the message through the feed: it appears then.
        QTRY_COMPARE(room(u"r2"_s)->messages()->count(), body.isEmpty() ? 1 : 2);
        QCOMPARE(room(u"r2"_s)->lastMessageContent(), u"end"_s);
    }

    void typingSendsEachChange()
    {
        zov::chat *typing = room(u"r1"_s);
        typing->setWritting(true);
        typing->setWritting(true);
        typing->setWritting(false);
        QTRY_COMPARE(bodies("POST", u"/chat/room/r1/write-status"_s),
                     (QList<QByteArray>{"status=1", "status=0"}));
    }

    // The user who leaves the room typed in, for another room, another screen or the program's
    // end, or whose rooms are loaded anew, no longer types there: the service hears it once,
    // and typing there again tells it again. A room never typed in hears nothing.
    void leavingTheRoomEndsTyping_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("another room") << u"room"_s;
        QTest::newRow("another screen") << u"screen"_s;
        QTest::newRow("the program ends") << u"end"_s;
        QTest::newRow("rooms loaded anew") << u"reload"_s;
    }

    void leavingTheRoomEndsTyping()
    {
        QFETCH(QString, leave);
        const QString typed = u"/chat/room/r1/write-status"_s;
        m_manager->setIsModuleVisible(true);
        m_registry->setSelectedChat(sharedRoom(u"r1"_s));
        room(u"r1"_s)->setWritting(true);
        QTRY_COMPARE(bodies("POST", typed), QList<QByteArray>{"status=1"});

        if (leave == u"room")
            m_registry->setSelectedChat(sharedRoom(u"r2"_s));
        else if (leave == u"screen")
            m_manager->setIsModuleVisible(false);
        else if (leave == u"end")
            m_manager->stopTyping();
        else
            loadRooms();
        QTRY_COMPARE(bodies("POST", typed), (QList<QByteArray>{"status=1", "status=0"}));
        QVERIFY(!room(u"r1"_s)->writting());
        m_manager->stopTyping();
        room(u"r1"_s)->setWritting(true);
        QTRY_COMPARE(bodies("POST", typed), (QList<QByteArray>{"status=1", "status=0", "status=1"}));
        for (const QString &other : {u"r2"_s, u"r3"_s})
            QCOMPARE(m_rig.exchange.requests("POST", u"/chat/room/%1/write-status"_s.arg(other))
                         .size(),
                     0);
    }

    void editAndRemoveAreSentAndEchoed()
    {
        zov::chat *target = room(u"r2"_s);
        const QJsonObject first = m_chats->post(u"r2"_s, u"7"_s, u"first"_s);
        const QJsonObject second = m_chats->post(u"r2"_s, u"101"_s, u"second"_s);
        m_chats->post(u"r2"_s, u"7"_s, u"third"_s);
        QTRY_COMPARE(target->messages()->count(), 3);
        m_manager->qmlUpdateMessage(second.value(u"id").toString(), u" edited "_s);
        QTRY_COMPARE(target->messages()->at(1).objectCast<zov::chatMessage>()->content(),
                     u"edited"_s);
        // The edit keeps the message's place in the grouping.
        QCOMPARE(target->messages()->at(1).objectCast<zov::chatMessage>()->prevMessage(),
                 target->messages()->at(2));
        m_manager->qmlRemoveMessage(second.value(u"id").toString());
        QTRY_COMPARE(target->messages()->count(), 2);
        // The newer message now follows the one before the deleted message.
        QCOMPARE(target->messages()->at(0).objectCast<zov::chatMessage>()->prevMessage()->id(),
                 first.value(u"id").toString());
        // Deleting the newest makes the next one the summary.
        m_manager->qmlRemoveMessage(target->messages()->at(0)->id());
        QTRY_COMPARE(target->messages()->count(), 1);
        QCOMPARE(target->lastMessageContent(), u"first"_s);
    }

    // A message, an edit or a delete the service refuses changes nothing there and is told,
    // naming the room; the text of a refused message or edit waits for the room's input, once,
    // as a new message's text.
    void refusalsAreToldAndTheTextWaits_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("told");
        const QString sent = u"Your message to Per Lind, Eva Sund could not be sent. Its text "
                             "waits in the chat's message box."_s;
        QTest::newRow("message") << "POST"_ba << u"/chat/room/<arg>/message"_s << u"send"_s << sent;
        QTest::newRow("notification reply")
            << "POST"_ba << u"/chat/room/<arg>/message"_s << u"reply"_s << sent;
        QTest::newRow("edit") << "PATCH"_ba << u"/chat/message/<arg>"_s << u"edit"_s
                              << u"Your change to a message in Per Lind, Eva Sund could not be "
                                 "saved. Its text waits in the chat's message box as a new "
                                 "message."_s;
        QTest::newRow("delete") << "DELETE"_ba << u"/chat/message/<arg>"_s << u"remove"_s
                                << u"Your message in Per Lind, Eva Sund could not be removed."_s;
    }

    void refusalsAreToldAndTheTextWaits()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(QString, operation);
        QFETCH(QString, told);
        zov::chat *target = room(u"r2"_s);
        const QString kept = m_chats->post(u"r2"_s, u"101"_s, u"kept"_s).value(u"id").toString();
        const QString spare = m_chats->post(u"r2"_s, u"101"_s, u"spare"_s).value(u"id").toString();
        QTRY_COMPARE(target->messages()->count(), 2);
        QSignalSpy failed(m_manager.get(), &zov::chats::messageFailed);
        QSignalSpy waiting(m_manager.get(), &zov::chats::unsentWaiting);
        const auto act = [&](const QString &text, const QString &messageId) {
            if (operation == u"send")
                m_manager->qmlSendMessage(target, text);
            else if (operation == u"reply")
                m_manager->notificationAnswered(u"r2"_s, u"chatMessage"_s, {{"inputText", text}});
            else if (operation == u"edit")
                m_manager->qmlUpdateMessage(messageId, text);
            else
                m_manager->qmlRemoveMessage(messageId);
        };
        const QString prefix = route.section(u"<arg>"_s, 0, 0);
        const auto asked = [&] {
            int count = 0;
            for (const auto &request : m_rig.exchange.requests())
                count += request.method == method && request.path.startsWith(prefix) &&
                         !request.path.endsWith(u"/write-status"_s);
            return count;
        };

        // Taken, nothing is told and nothing waits.
        act(u" taken "_s, spare);
        QTRY_COMPARE(asked(), 1);
        QTest::qWait(50);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), QString());
        const int shown = target->messages()->count();

        m_rig.exchange.setReply(method, route, zov::test::cannedReply::json(QJsonObject{}, 500));
        const bool textWaits = operation != u"remove";
        act(u"  Two lines,\nrefused "_s, kept);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), told);
        QCOMPARE(waiting.size(), textWaits ? 1 : 0);
        if (textWaits)
            QCOMPARE(waiting.at(0).at(0).toString(), u"r2"_s);
        // A second refusal in the room keeps both texts, the older first.
        act(u"second"_s, kept);
        QTRY_COMPARE(failed.size(), 2);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s),
                 textWaits ? u"Two lines,\nrefused\nsecond"_s : QString());
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), QString());
        QTest::qWait(50);
        QCOMPARE(target->messages()->count(), shown);
        QCOMPARE(target->messages()->find(kept).objectCast<zov::chatMessage>()->content(),
                 u"kept"_s);
    }

    // A refusal heard after the session ended is that session's: nothing is told, nothing
    // waits for the next user.
    void refusalAfterTheSessionEndedIsDropped()
    {
        m_rig.exchange.setReply("POST", u"/chat/room/<arg>/message"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 500));
        QSignalSpy failed(m_manager.get(), &zov::chats::messageFailed);
        m_manager->qmlSendMessage(room(u"r2"_s), u"before the end"_s);
        m_manager->stop();
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/chat/room/r2/message"_s).size(), 1);
        QTest::qWait(100);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), QString());
    }

    // A token refresh drops the REST client's connections: a message still on its way is told
    // as not sent, and its text waits for the room's input, as after a refusal.
    void messageInFlightAtARefreshIsTold()
    {
        using zov::test::cannedReply;
        // The cancelled reply has nothing to read, and says nothing of it.
        QTest::failOnWarning(QRegularExpression(u"device not open"_s));
        m_rig.exchange.setReply("POST", u"/chat/room/<arg>/message"_s,
                                cannedReply::of(cannedReply::kind::neverAnswer));
        QSignalSpy failed(m_manager.get(), &zov::chats::messageFailed);
        m_manager->qmlSendMessage(room(u"r2"_s), u"On its way"_s);
        QTRY_COMPARE(m_rig.requestCount("POST", u"/chat/room/r2/message"_s), 1);
        m_rig.rest.clear();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 u"Your message to Per Lind, Eva Sund could not be sent. Its text waits in the "
                 "chat's message box."_s);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), u"On its way"_s);
    }

    // An edit refused after its message was removed, by another device or the feed, before or
    // after the edit went out: its text waits in the room it was sent from and the notice says
    // so; with no room to keep it in, or when the user left the room meanwhile, the notice does
    // not say it waits.
    void refusedEditOfARemovedMessage_data()
    {
        QTest::addColumn<bool>("removedFirst");
        QTest::addColumn<QString>("shown"); // the room the chat view shows
        QTest::addColumn<bool>("roomLeft");
        QTest::addColumn<QString>("told");
        const QString waits = u"Your change to a message in Per Lind, Eva Sund could not be "
                              "saved. Its text waits in the chat's message box as a new message."_s;
        QTest::newRow("removed, then edited") << true << u"r2"_s << false << waits;
        QTest::newRow("edited, then removed") << false << u"r2"_s << false << waits;
        QTest::newRow("removed, no room shown")
            << true << QString() << false << u"Your change to a message could not be saved."_s;
        QTest::newRow("edited, then the room left")
            << false << u"r2"_s << true
            << u"Your change to a message in Per Lind, Eva Sund could not be saved."_s;
    }

    void refusedEditOfARemovedMessage()
    {
        QFETCH(bool, removedFirst);
        QFETCH(QString, shown);
        QFETCH(bool, roomLeft);
        QFETCH(QString, told);
        zov::chat *target = room(u"r2"_s);
        const QString id = m_chats->post(u"r2"_s, u"101"_s, u"typo"_s).value(u"id").toString();
        QTRY_COMPARE(target->messages()->count(), 1);
        m_registry->setSelectedChat(shown.isEmpty() ? QSharedPointer<zov::chat>()
                                                    : sharedRoom(shown));
        m_rig.exchange.setReply("PATCH", u"/chat/message/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 404));
        QSignalSpy failed(m_manager.get(), &zov::chats::messageFailed);
        const auto remove = [&] {
            m_rig.exchange.pushEvent(u"ChatMessageDelete"_s, m_chats->take(id));
            QTRY_COMPARE(target->messages()->count(), 0);
        };
        if (removedFirst)
            remove();
        m_manager->qmlUpdateMessage(id, u"fixed"_s);
        if (roomLeft)
            m_registry->chats()->remove(u"r2"_s);
        else if (!removedFirst)
            remove();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), told);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s),
                 shown.isEmpty() || roomLeft ? QString() : u"fixed"_s);
    }

    // What a room's input held when it left the room waits for that room alone, once, after
    // what already waited there; an empty input keeps nothing. The session's end drops it and
    // tells the inputs.
    void inputTextWaitsForItsRoom_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed") << QStringList{u" Half a thought\n"_s} << u" Half a thought\n"_s;
        QTest::newRow("empty input") << QStringList{QString()} << QString();
        QTest::newRow("after a refused text")
            << QStringList{u"Refused"_s, u"Typed"_s} << u"Refused\nTyped"_s;
    }

    void inputTextWaitsForItsRoom()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, text);
        QSignalSpy waiting(m_manager.get(), &zov::chats::unsentWaiting);
        for (const QString &typed : held)
            QCOMPARE(m_manager->holdUnsent(u"r2"_s, typed), !typed.isEmpty());
        QCOMPARE(waiting.size(), text.isEmpty() ? 0 : held.size());
        QCOMPARE(m_manager->takeUnsent(u"r1"_s), QString());
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), text);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), QString());

        QSignalSpy dropped(m_manager.get(), &zov::chats::unsentDropped);
        m_manager->holdUnsent(u"r2"_s, u"left"_s);
        m_manager->stop();
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(m_manager->takeUnsent(u"r2"_s), QString());
    }

    void filterOrderAndKeyboardWalk()
    {
        room(u"r2"_s)->setName(u"Personal"_s);
        m_registry->setSearchText(u"SON"_s);
        m_registry->visibleChats()->invalidate();
        QCOMPARE(m_registry->visibleChats()->count(), 1);
        m_registry->setSearchText(QString());
        m_registry->visibleChats()->invalidate();
        QCOMPARE(m_registry->visibleChats()->count(), 3);

        m_chats->post(u"r2"_s, u"7"_s, u"newest"_s);
        QTRY_COMPARE(m_registry->visibleChats()->at(0)->id(), u"r2"_s);
        QCOMPARE(m_manager->nextChatId(QString()), u"r2"_s);
        QCOMPARE(m_manager->nextChatId(u"r2"_s), u"r1"_s);
        QCOMPARE(m_manager->nextChatId(u"r3"_s), u"r2"_s);
        QCOMPARE(m_manager->prevChatId(u"r2"_s), u"r3"_s);
        QCOMPARE(m_manager->prevChatId(u"nowhere"_s), QString());
    }

    // How a new message from a colleague counts, by where the user is and the switches.
    void newMessageCountsAndNotifies_data()
    {
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("moduleVisible");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("sounds");
        QTest::newRow("open and seen") << true << true << true << true << 0 << 0 << 0;
        QTest::newRow("chat view hidden") << true << false << true << true << 1 << 0 << 1;
        QTest::newRow("window inactive") << false << true << true << true << 1 << 1 << 1;
        QTest::newRow("no notification") << false << true << false << true << 1 << 0 << 1;
        QTest::newRow("no sound still counts") << false << true << true << false << 1 << 1 << 0;
    }

    void newMessageCountsAndNotifies()
    {
        QFETCH(bool, windowActive);
        QFETCH(bool, moduleVisible);
        QFETCH(bool, notify);
        QFETCH(bool, sound);
        QFETCH(int, unread);
        QFETCH(int, notifications);
        QFETCH(int, sounds);
        m_desktop.windowActive = windowActive;
        m_account->notifications()->setNewChatMessage(notify);
        m_account->notifications()->setPlaySoundOnNewChatMessage(sound);
        m_manager->setIsModuleVisible(moduleVisible);
        QSignalSpy animated(m_manager.get(), &zov::chats::unreadMessageReceived);
        zov::chat *open = room(u"r1"_s);
        m_chats->post(u"r1"_s, u"7"_s, u"<b>hi</b>"_s);
        QTRY_COMPARE(open->messages()->count(), 1);
        QCOMPARE(open->unreadCount(), unread);
        QCOMPARE(open->lastMessageContent(), u"&lt;b&gt;hi&lt;/b&gt;"_s);
        QCOMPARE(m_desktop.notifications.size(), notifications);
        QCOMPARE(m_sounds.size(), sounds);
        QCOMPARE(animated.size(), unread);
        QCOMPARE(m_manager->unreadChats()->count(), unread);
        if (notifications) {
            const auto &shown = m_desktop.notifications.constFirst();
            QCOMPARE(shown.type, u"withTextInput"_s);
            QCOMPARE(shown.timeout, 7000);
            QCOMPARE(shown.data.value(u"itemId").toString(), u"r1"_s);
            QCOMPARE(shown.data.value(u"subHeaderText").toString(), u"Per Lind"_s);
            QCOMPARE(shown.data.value(u"contentText").toString(), u"&lt;b&gt;hi&lt;/b&gt;"_s);
            QVERIFY(shown.data.value(u"html").toBool());
        }
        if (sounds)
            QVERIFY(m_sounds.constFirst().endsWith(u"/tones/notificationNewChatMessage.wav"_s));
        // Opening the chat view reads it.
        m_desktop.windowActive = true;
        m_manager->setIsModuleVisible(false);
        m_manager->setIsModuleVisible(true);
        QCOMPARE(open->unreadCount(), 0);
        QCOMPARE(m_manager->unreadChats()->count(), 0);
    }

    void ownMessageFromElsewhereReadsTheRoom()
    {
        zov::chat *other = room(u"r2"_s);
        other->setUnreadCount(2);
        m_chats->post(u"r2"_s, u"101"_s, u"from my phone"_s);
        QTRY_COMPARE(other->messages()->count(), 1);
        QCOMPARE(other->unreadCount(), 0);
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r2"_s).size(), 1);
        QCOMPARE(m_desktop.notifications.size(), 0);
    }

    // A message of a room the list does not hold fetches the room once; the open chat stays.
    void messageOfAnUnknownRoomFetchesIt()
    {
        m_chats->addRoom(u"r9"_s, u"New room"_s, {u"12"_s, u"101"_s});
        m_chats->post(u"r9"_s, u"12"_s, u"welcome"_s);
        m_chats->post(u"r9"_s, u"12"_s, u"again"_s);
        QTRY_COMPARE(m_registry->chats()->count(), 4);
        QTRY_COMPARE(room(u"r9"_s)->lastMessageContent(), u"again"_s);
        QCOMPARE(m_registry->selectedChat()->id(), u"r1"_s);
        QCOMPARE(m_registry->chats()->at(3)->id(), u"r9"_s);
        QCOMPARE(room(u"r9"_s)->unreadCount(), 0);
        QCOMPARE(m_sounds.size(), 0);
        QTest::qWait(50);
        QCOMPARE(m_registry->chats()->count(), 4);
    }

    void typingMembersAndRenameFollowTheFeed()
    {
        zov::chat *target = room(u"r2"_s);
        m_rig.exchange.pushEvent(u"ChatRoomWriteStatus"_s,
                                 {{"pbx_chat_room_id", "r2"}, {"pbx_user_id", "7"}, {"status", 1}});
        QTRY_VERIFY(target->writtingContact());
        QCOMPARE(target->writtingContact()->id(), u"7_user"_s);
        m_rig.exchange.pushEvent(u"ChatRoomWriteStatus"_s,
                                 {{"pbx_chat_room_id", "r1"}, {"pbx_user_id", "7"}, {"status", 1}});
        m_rig.exchange.pushEvent(u"ChatRoomWriteStatus"_s,
                                 {{"pbx_chat_room_id", "r2"}, {"pbx_user_id", "7"}, {"status", 0}});
        QTRY_VERIFY(!target->writtingContact());
        QVERIFY(room(u"r1"_s)->writtingContact());

        m_rig.exchange.pushEvent(u"ChatRoomUserDelete"_s,
                                 {{"pbx_chat_room_id", "r2"}, {"pbx_user_id", "12"}});
        QTRY_COMPARE(target->members()->count(), 1);
        m_rig.exchange.pushEvent(u"ChatRoomUserCreate"_s,
                                 {{"pbx_chat_room_id", "r2"}, {"pbx_user_id", "12"}});
        QTRY_COMPARE(target->members()->count(), 2);
        m_rig.exchange.pushEvent(u"ChatRoomUpdate"_s, {{"id", "nowhere"}, {"name", "X"}});
        m_rig.exchange.pushEvent(u"ChatRoomUpdate"_s, {{"id", "r2"}, {"name", "Renamed"}});
        QTRY_COMPARE(target->name(), u"Renamed"_s);
    }

    void unreadEvents()
    {
        m_manager->setIsModuleVisible(true);
        m_rig.exchange.pushEvent(u"UnreadCount"_s, {{"chatmessage", 4}});
        QTRY_COMPARE(m_registry->unreadChatMessagesCount(), 4);
        // The open and seen room stays read and tells the service.
        m_rig.exchange.pushEvent(u"UnreadCount"_s,
                                 {{"chatroom", QJsonObject{{"id", "r1"}, {"count", 2}}}});
        QTRY_COMPARE(m_rig.exchange.requests("POST", u"/unread/chatroom/r1"_s).size(), 1);
        QCOMPARE(room(u"r1"_s)->unreadCount(), 0);
        m_rig.exchange.pushEvent(u"UnreadCount"_s,
                                 {{"chatroom", QJsonObject{{"id", "r2"}, {"count", 2}}}});
        QTRY_COMPARE(room(u"r2"_s)->unreadCount(), 2);
        QCOMPARE(m_manager->unreadChats()->count(), 1);
    }

    void notificationAnswerGoesToItsRoom()
    {
        m_manager->notificationAnswered(u"r2"_s, u"chatMessage"_s, {{"inputText", " thanks "}});
        m_manager->notificationAnswered(u"gone"_s, u"chatMessage"_s, {{"inputText", "lost"}});
        m_manager->notificationAnswered(u"r2"_s, u"voicemail"_s, {{"inputText", "other"}});
        QTRY_COMPARE(bodies("POST", u"/chat/room/r2/message"_s),
                     QList<QByteArray>{"message=thanks"});
    }

    void leavingSelectsAnotherRoom()
    {
        m_registry->setSelectedChat(sharedRoom(u"r1"_s));
        room(u"r1"_s)->exit();
        QTRY_COMPARE(m_registry->chats()->count(), 2);
        QCOMPARE(m_rig.exchange.requests("DELETE", u"/chat/room/r1/user/101"_s).size(), 1);
        QVERIFY(m_registry->selectedChat());
        QCOMPARE_NE(m_registry->selectedChat()->id(), u"r1"_s);
    }

    // The contacts are sorted again in place (here a favourite moves to the top): a room's
    // members are still its own people, not those now on their old rows.
    void membersStayTheirsWhenTheContactsResort()
    {
        const zov::contactsEnvironment::services contacts{&m_rig.rest, m_registry.get(), nullptr};
        zov::contactsEnvironment::install(contacts);
        const auto uninstall = qScopeGuard([&] { zov::contactsEnvironment::uninstall(contacts); });
        zov::contactsModel *model = m_registry->contactsModel();
        model->sortAndUpdate(true);
        const auto memberIds = [](zov::chat *chat) {
            QStringList ids;
            for (int row = 0; row < chat->members()->count(); ++row)
                ids.append(chat->members()->at(row)->id());
            ids.sort();
            return ids;
        };
        zov::chat *shared = room(u"r2"_s);
        QCOMPARE(memberIds(shared), (QStringList{u"12_user"_s, u"7_user"_s}));

        zov::contactsModel::findContactById(u"12_user"_s)->setIsFavorite(true);
        QCOMPARE(model->master()->at(0)->id(), u"12_user"_s);
        QCOMPARE(memberIds(shared), (QStringList{u"12_user"_s, u"7_user"_s}));
        QCOMPARE(memberIds(room(u"r1"_s)), QStringList{u"7_user"_s});
    }

    // A reconnection reloads the rooms: the list is rebuilt, not doubled, and the assistant is
    // started once per reply, not once per reply so far.
    void reloadReplacesTheRooms()
    {
        m_rig.exchange.holdReplies("GET", u"/user/chat/rooms"_s);
        m_manager->init();
        m_manager->init(); // a second reconnection before the first answer
        QTRY_COMPARE(m_rig.exchange.heldCount(), 2);
        m_rig.exchange.holdReplies("GET", u"/user/chat/rooms"_s, false);
        const int before = m_assistantStarts;
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(m_assistantStarts, before + 1);
        QTest::qWait(50);
        QCOMPARE(m_assistantStarts, before + 1);
        QCOMPARE(m_registry->chats()->count(), 3);
    }

    // A reload of the rooms (a token refresh, a reconnection) keeps the room the user has open:
    // the new list's room of that id is selected. A room the reply no longer lists, and the
    // first load of the next session, select the first room.
    void reloadKeepsTheOpenRoom_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("sessionEnded");
        QTest::addColumn<QString>("selected");
        QTest::newRow("still listed") << true << false << u"r2"_s;
        QTest::newRow("no longer listed") << false << false << u"r1"_s;
        QTest::newRow("next session") << true << true << u"r1"_s;
    }
    void reloadKeepsTheOpenRoom()
    {
        QFETCH(bool, listed);
        QFETCH(bool, sessionEnded);
        QFETCH(QString, selected);
        const auto open = sharedRoom(u"r2"_s);
        m_registry->setSelectedChat(open);
        if (!listed)
            m_rig.exchange.setReply("GET", u"/user/chat/rooms"_s,
                                    zov::test::cannedReply::json(QJsonArray{
                                        m_chats->room(u"r1"_s), m_chats->room(u"r3"_s)}));
        if (sessionEnded)
            m_manager->stop();
        loadRooms();
        QVERIFY(m_registry->selectedChat());
        QCOMPARE(m_registry->selectedChat()->id(), selected);
        QCOMPARE(m_registry->selectedChat(), sharedRoom(selected));
        QVERIFY(m_registry->selectedChat() != open);
    }
};

QTEST_GUILESS_MAIN(tst_chats)
#include "tst_chats.moc"
