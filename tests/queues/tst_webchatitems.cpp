#include "contact.h"
#include "contactsmodel.h"
#include "listids.h"
#include "models.h"
#include "omnigroup.h"
#include "queue.h"
#include "restapimanager.h"
#include "webchatenvironment.h"
#include "webchathistory.h"
#include "webchatmessage.h"
#include "webchatsession.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zov;
using namespace Qt::Literals::StringLiterals;
using zov::test::ids;

namespace {
QSharedPointer<contact> user(const QString &id, const QString &name, const QString &surname)
{
    auto entry = QSharedPointer<contact>::create();
    entry->setId(id + u"_user"_s);
    entry->parseFromJSON({{"id", id}, {"name", name}, {"surname", surname}});
    return entry;
}

QStringList keys(const zov::listProxy &inputs)
{
    QStringList result;
    for (int row = 0; row < inputs.rowCount(); ++row)
        result.append(inputs.at(row).objectCast<webchatSessionData>()->key());
    return result;
}

QJsonObject text(const QString &id, const QString &author, const QString &created = {})
{
    QJsonObject json{{"message_id", id}, {"session_id", "5"}, {"pbx_user_id", author},
                     {"event_type", "text"}, {"text_msg", u"text "_s + id}};
    if (!created.isEmpty())
        json.insert(u"created_utc", created);
    return json;
}

QSharedPointer<webchatMessage> message(const QJsonObject &json)
{
    auto made = QSharedPointer<webchatMessage>::create();
    made->parseFromJSON(json);
    return made;
}
} // namespace

// The web-chat items on their own: what sessions, messages, history entries and groups read from
// the service's objects, the assignment and reservation rules, a session's message list with its
// unread count and marks, and that a closed session is freed. No service answers: requests go
// to an address without a token and are refused before they leave.
class tst_webchatitems : public QObject
{
    Q_OBJECT

    restAPIManager m_rest;
    models m_registry{m_rest};
    webchatEnvironment m_environment;
    QSharedPointer<queue> m_queue;

    QSharedPointer<webchatSession> session(const QJsonObject &json)
    {
        auto made = QSharedPointer<webchatSession>::create();
        auto config = QSharedPointer<webchatSessionJsonParserConfig>::create();
        config->defaultInputState = u"start"_s;
        made->setJsonParserConfig(config);
        made->parseFromJSON(json);
        return made;
    }

private slots:
    void initTestCase()
    {
        zov::list &master = *m_registry.contactsModel()->master();
        master.append(user(u"101"_s, u"Anna"_s, u"Berg"_s));
        master.append(user(u"102"_s, u"Jonas"_s, u"Lind"_s));
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        auto group = QSharedPointer<omnigroup>::create();
        group->parseFromJSON({{"id", "g1"}, {"name", "Web shop"}, {"channels",
                                                                    QJsonObject{{"webchatt", true}}}});
        m_registry.omnigroups()->append(group);
        m_queue = QSharedPointer<queue>::create();
        m_queue->parseFromJSON({{"id", "7"}, {"name", "Support"}, {"pbx_omnigroup_id", "g1"}});
        m_environment.registry = &m_registry;
        m_environment.findQueue = [this](const QString &id) {
            return id == m_queue->pbxOmnigroupId() ? m_queue : QSharedPointer<queue>();
        };
        m_environment.now = [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); };
        webchatEnvironment::install(&m_environment);
    }

    void cleanupTestCase() { webchatEnvironment::install(nullptr); }

    void sessionReadsItsObject_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("reserved");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("channel");
        QTest::newRow("no agent") << QJsonObject{{"session_id", 5}} << false << QString() << 0
                                  << QString();
        QTest::newRow("agent 0, unread 0")
            << QJsonObject{{"session_id", "5"}, {"pbx_user_id", "0"}, {"unread_message_count", 0}}
            << false << QString() << 0 << QString();
        QTest::newRow("empty agent, negative unread")
            << QJsonObject{{"session_id", "5"}, {"pbx_user_id", ""}, {"unread_message_count", -2}}
            << false << QString() << 0 << QString();
        QTest::newRow("own user, unread 5, known group")
            << QJsonObject{{"session_id", "5"}, {"pbx_user_id", 101}, {"unread_message_count", 5},
                           {"omnigroup_id", "g1"}}
            << true << u"101_user"_s << 5 << u"Web shop"_s;
        QTest::newRow("colleague, unknown group")
            << QJsonObject{{"session_id", "5"}, {"pbx_user_id", "102"}, {"omnigroup_id", "g9"}}
            << true << u"102_user"_s << 0 << QString();
        QTest::newRow("unknown user") << QJsonObject{{"session_id", "5"}, {"pbx_user_id", "999"}}
                                      << false << QString() << 0 << QString();
    }
    void sessionReadsItsObject()
    {
        QFETCH(QJsonObject, json);
        const auto read = session(json);
        QCOMPARE(read->id(), u"5"_s);
        QTEST(read->isReserved(), "reserved");
        QTEST(read->assignedAgent() ? read->assignedAgent()->id() : QString(), "agent");
        QTEST(read->unreadMessageCount(), "unread");
        QTEST(read->channelName(), "channel");
        // The own user is the registry's very object, so the screens can compare by identity.
        if (read->isAssignedToMe())
            QCOMPARE(read->assignedAgent(), m_registry.ownUser());
    }

    void sessionInputs()
    {
        const auto read = session(
            {{"session_id", "5"},
             {"input",
              QJsonArray{
                  QJsonObject{{"input_key", "note"}, {"input_value", "x"}},
                  QJsonObject{{"input_key", "email"}, {"input_value", "  a@b.se "}},
                  QJsonObject{{"input_key", "name"}, {"input_value", "maja lind"}},
                  QJsonObject{{"session_state", ""}, {"input_key", "customerid"},
                              {"input_value", "C1"}},
                  QJsonObject{{"session_state", "end"}, {"input_key", "callbacknumber"},
                              {"input_value", "0701"}},
                  QJsonObject{{"input_key", "callbacknumber"}, {"input_value", "0702"}}}}});
        QCOMPARE(read->inputs()->count(), 6);
        // The name fills the header's title, not a row; other states are neither shown nor used.
        QCOMPARE(keys(*read->partialInputs()),
                 (QStringList{u"callbacknumber"_s, u"email"_s, u"customerid"_s, u"note"_s}));
        QCOMPARE(read->remoteName(), u"maja lind"_s);
        QCOMPARE(read->remoteEmail(), u"a@b.se"_s);
        QCOMPARE(read->remotePhonenumber(), u"0702"_s);
        QCOMPARE(read->remoteCustomerId(), u"C1"_s);
        const auto typed = read->inputs()->at(1).objectCast<webchatSessionData>();
        QCOMPARE(typed->type(), u"string"_s);
        QCOMPARE(typed->id(), u"start|email"_s);
        // An empty state takes the default state but gets no id.
        QCOMPARE(read->inputs()->at(3)->id(), QString());
    }

    void assignmentAndReservation()
    {
        const auto waiting = session({{"session_id", "5"}, {"omnigroup_id", "g1"}});
        QSignalSpy reserved(waiting.data(), &webchatSession::isReservedChanged);
        QSignalSpy requested(waiting.data(), &webchatSession::reserveRequestedChanged);
        waiting->assign(u"999"_s); // nobody: nothing changes
        QCOMPARE(reserved.size(), 0);

        // Another agent takes the chat the user asked for: the request is over, nothing pops up.
        waiting->setReserveRequested(true);
        waiting->assign(u"102"_s);
        QVERIFY(waiting->isReserved() && !waiting->isSelected());
        QVERIFY(!waiting->isReserveRequested());
        QVERIFY(!waiting->isAssignedToMe());
        waiting->assign(u"102"_s);
        QCOMPARE(reserved.size(), 1);

        // Back to the queue only by the holding agent.
        waiting->unassign(u"101"_s);
        QVERIFY(waiting->isReserved());
        waiting->unassign(u"102"_s);
        QVERIFY(!waiting->isReserved() && !waiting->assignedAgent());

        // The own request answered: the session comes forward.
        waiting->setReserveRequested(true);
        waiting->assign(u"101"_s);
        QVERIFY(waiting->isAssignedToMe() && waiting->isSelected() && waiting->isExpanded());
        waiting->unassign(u"101"_s);
        QVERIFY(!waiting->isSelected() && !waiting->isExpanded() && !waiting->isReserveRequested());
        QCOMPARE(requested.size(), 4);
        QVERIFY(waiting->iAmMemberOfQueue() == false); // the queue has no members
    }

    void endingAndTimes()
    {
        const auto one = session({{"session_id", "5"}});
        const QDateTime first(QDate(2026, 6, 15), QTime(10, 0));
        one->setSessionEnded(first, u"USER"_s, u"bye"_s);
        one->setSessionEnded(first.addSecs(60), u"AGENT"_s, QString());
        QVERIFY(one->isEnded());
        QCOMPARE(one->endedWhen(), first);
        QCOMPARE(one->endedBy(), u"USER"_s);
        one->setEndedWhen(QDateTime());
        QVERIFY(!one->isEnded());
        // An end without a time still ends the session.
        const auto untimed = session({{"session_id", "6"}});
        untimed->setSessionEnded(QDateTime(), u"USER"_s, QString());
        QVERIFY(untimed->isEnded());
    }

    void messageReadsItsObject_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("contact");
        const QJsonObject base{{"message_id", "7"}, {"session_id", "5"}};
        auto with = [&base](std::initializer_list<std::pair<const char *, QJsonValue>> more) {
            QJsonObject json = base;
            for (const auto &[key, value] : more)
                json.insert(QLatin1String(key), value);
            return json;
        };
        QTest::newRow("visitor text, delivered 1")
            << with({{"pbx_user_id", "0"}, {"text_msg", "<b>hi</b>"}, {"delivered", 1}})
            << u"<b>hi</b>"_s << true << u"0"_s << false << QString();
        QTest::newRow("empty text_msg hides text")
            << with({{"pbx_user_id", 102}, {"text_msg", ""}, {"text", "other"}, {"delivered", 2}})
            << QString() << false << u"102"_s << false << u"102_user"_s;
        QTest::newRow("text only, author in meta")
            << with({{"text", "fallback"}, {"delivered", "x"},
                     {"meta", QJsonObject{{"pbx_user_id", "101"}}}})
            << u"fallback"_s << false << u"101"_s << true << QString();
        QTest::newRow("top-level author wins")
            << with({{"pbx_user_id", "102"}, {"meta", QJsonObject{{"pbx_user_id", "101"}}}})
            << QString() << false << u"102"_s << false << u"102_user"_s;
    }
    void messageReadsItsObject()
    {
        QFETCH(QJsonObject, json);
        const auto read = message(json);
        QCOMPARE(read->id(), u"7"_s);
        QTEST(read->textContent(), "text");
        QTEST(read->isDelivered(), "delivered");
        QTEST(read->pbxUserId(), "author");
        QTEST(read->isOwn(), "own");
        QTEST(read->contact() ? read->contact()->id() : QString(), "contact");
    }

    void messageStatesStick()
    {
        const auto read = message({{"message_id", "7"}, {"msg_state", "deleted"}, {"delivered", 1}});
        QVERIFY(read->isDeleted());
        read->parseFromJSON({{"message_id", "7"}, {"msg_state", "updated"}});
        QVERIFY(read->isDeleted() && read->isEdited());
        // No key keeps the delivery; a value that is not 1 clears it.
        QVERIFY(read->isDelivered());
        read->parseFromJSON({{"delivered", 0}});
        QVERIFY(!read->isDelivered());
    }

    void messageGroupsAndTimes_data()
    {
        QTest::addColumn<QString>("previousAuthor");
        QTest::addColumn<QString>("previousTime");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("timeText");
        QTest::newRow("next minute") << u"0"_s << u"2026-06-15T10:15:59"_s
                                     << u"2026-06-15T10:16:00"_s << true << u"10:16"_s;
        QTest::newRow("same minute") << u"0"_s << u"2026-06-15T10:15:01"_s
                                     << u"2026-06-15T10:15:59"_s << false << u"10:15"_s;
        QTest::newRow("midnight, days not compared") << u"0"_s << u"2026-03-01T23:59:00"_s
                                                     << u"2026-03-02T00:00:00"_s << false
                                                     << u"03-02 00:00"_s;
        QTest::newRow("other author") << u"102"_s << u"2026-06-15T10:15:01"_s
                                      << u"2026-06-15T10:15:02"_s << true << u"10:15"_s;
        QTest::newRow("no previous, former year") << QString() << QString()
                                                  << u"2024-12-31T09:05:00"_s << true
                                                  << u"2024-12-31 09:05"_s;
        QTest::newRow("no time") << u"0"_s << u"2026-06-15T10:15:01"_s << QString() << false
                                 << QString();
    }
    void messageGroupsAndTimes()
    {
        QFETCH(QString, previousAuthor);
        QFETCH(QString, previousTime);
        QFETCH(QString, time);
        const auto local = [](const QString &text) {
            return QDateTime::fromString(text, Qt::ISODate);
        };
        auto current = QSharedPointer<webchatMessage>::create();
        current->setPbxUserId(u"0"_s);
        current->setCreated(local(time));
        if (!previousAuthor.isNull()) {
            auto previous = QSharedPointer<webchatMessage>::create();
            previous->setPbxUserId(previousAuthor);
            previous->setCreated(local(previousTime));
            current->setPreviousMessage(previous);
        }
        QTEST(current->isFirst(), "first");
        QTEST(current->createdWhenText(), "timeText");
    }

    void sessionMessageList()
    {
        const auto chat = session({{"session_id", "5"}, {"unread_message_count", 5}});
        QSignalSpy unread(chat.data(), &webchatSession::unreadMessageCountChanged);
        chat->addMessage(message({{"message_id", "0"}, {"event_type", "join"}}));
        QCOMPARE(chat->messages()->count(), 0);
        chat->addMessage(message(text(u"10"_s, u"0"_s)));
        chat->addMessage(message(text(u"11"_s, u"101"_s)));
        chat->addMessage(message(text(u"12"_s, u"0"_s)));
        // The server's count shows until a page replaces it.
        QCOMPARE(chat->unreadMessageCount(), 5);
        chat->resetExplicitUnreadMessageCount();
        QCOMPARE(chat->unreadMessageCount(), 3);
        QVERIFY(unread.size() >= 1);

        // The same id again updates in place and follows the message before the first copy.
        const auto again = message(text(u"12"_s, u"0"_s));
        again->setTextContent(u"changed"_s);
        chat->addMessage(again);
        QCOMPARE(ids(*chat->messages()), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
        const auto stored = chat->messages()->at(2).objectCast<webchatMessage>();
        QCOMPARE(stored->textContent(), u"changed"_s);
        QCOMPARE(stored->previousMessage(), chat->messages()->at(1).objectCast<webchatMessage>());
        QCOMPARE(stored->session(), chat);
        QVERIFY(chat->isOldestMessage(u"10"_s) && !chat->isOldestMessage(u"12"_s));

        // Expanding reads everything; a message added while expanded is read at once.
        chat->setIsExpanded(true);
        QCOMPARE(chat->unreadMessageCount(), 0);
        chat->addMessage(message(text(u"13"_s, u"0"_s)));
        QCOMPARE(chat->unreadMessageCount(), 0);
        chat->setIsExpanded(false);
        chat->addMessage(message(text(u"14"_s, u"0"_s)));
        QCOMPARE(chat->unreadMessageCount(), 1);
    }

    void deliveryMarks_data()
    {
        QTest::addColumn<QString>("deliveredId");
        QTest::addColumn<QString>("ownDelivered");
        QTest::addColumn<QString>("receivedDelivered");
        // Own messages 2, 4, 6; received 1, 3, 5, 7, where 3 is already delivered.
        QTest::newRow("second own") << u"4"_s << u"2 4"_s << u"3"_s;
        QTest::newRow("last own") << u"6"_s << u"2 4 6"_s << u"3 5"_s;
        QTest::newRow("unknown id") << u"99"_s << u"2 4 6"_s << u"3 5 7"_s;
        QTest::newRow("not a number") << u"x"_s << u"2 4 6"_s << u"3"_s;
    }
    void deliveryMarks()
    {
        QFETCH(QString, deliveredId);
        const auto chat = session({{"session_id", "5"}});
        for (int id = 1; id <= 7; ++id) {
            QJsonObject json = text(QString::number(id), id % 2 ? u"0"_s : u"101"_s);
            json.insert(u"delivered", id == 3 ? 1 : 0);
            chat->addMessage(message(json));
        }
        auto marker = QSharedPointer<webchatMessage>::create();
        marker->setId(deliveredId);
        chat->updateDeliveredStatusForSentMessages(marker);
        chat->updateDeliveryStatusForReceivedMessages(marker);
        QStringList own, received;
        for (const auto &item : chat->messages()->items()) {
            const auto one = item.objectCast<webchatMessage>();
            if (one->isDelivered())
                (one->isOwn() ? own : received).append(one->id());
        }
        QTEST(own.join(u' '), "ownDelivered");
        QTEST(received.join(u' '), "receivedDelivered");
    }

    void editingMarksOneOwnMessage()
    {
        auto chat = session({{"session_id", "5"}});
        m_registry.webchatSessions()->append(chat);
        for (const QString &id : {u"1"_s, u"2"_s, u"3"_s})
            chat->addMessage(message(text(id, id == u"2"_s ? u"0"_s : u"101"_s)));
        const auto first = chat->messages()->at(0).objectCast<webchatMessage>();
        const auto third = chat->messages()->at(2).objectCast<webchatMessage>();
        first->setIsEditing(true);
        third->setIsEditing(true);
        QVERIFY(!first->isEditing() && third->isEditing());
        m_registry.webchatSessions()->clear();
    }

    void aClosedSessionIsFreed()
    {
        QPointer<webchatSession> watched;
        QPointer<webchatMessage> watchedMessage;
        {
            auto chat = session({{"session_id", "5"}});
            m_registry.webchatSessions()->append(chat);
            for (int id = 1; id <= 3; ++id)
                chat->addMessage(message(text(QString::number(id), u"0"_s)));
            // An edit from the feed takes the stored message's references.
            auto edited = message(text(u"2"_s, u"0"_s));
            edited->setSession(chat);
            edited->setPreviousMessage(chat->messages()->at(0).objectCast<webchatMessage>());
            chat->messages()->at(1)->update(edited);
            watched = chat.data();
            watchedMessage = chat->messages()->at(2).objectCast<webchatMessage>().data();
            m_registry.webchatSessions()->remove(chat->id());
        }
        QVERIFY(watched.isNull());
        QVERIFY(watchedMessage.isNull());
    }

    void historyReadsItsObject()
    {
        auto entry = QSharedPointer<webchatHistory>::create();
        entry->parseFromJSON(
            {{"session_id", 42},
             {"omnigroup_id", "g1"},
             {"pbx_user_id", "0"},
             {"created_utc", "2026-06-15T08:00:00Z"},
             {"session_input",
              QJsonArray{QJsonObject{{"input_key", "email"}, {"input_value", "a@b.se"}},
                         QJsonObject{{"input_key", "name"}, {"input_value", "  maja  von lind "}},
                         QJsonObject{{"session_state", "end"}, {"input_key", "customerid"},
                                     {"input_value", "C1"}}}}});
        QCOMPARE(entry->id(), u"webchat_42"_s);
        QCOMPARE(entry->sessionId(), u"42"_s);
        QCOMPARE(entry->name(), u"Maja Von Lind"_s);
        QCOMPARE(entry->disposition(), u"NOANSWERED"_s);
        QCOMPARE(entry->handledStatus(), u"new"_s);
        QVERIFY(!entry->assignedAgent());
        QVERIFY(entry->customerId().isEmpty());
        QCOMPARE(entry->channelName(), u"Web shop"_s);
        QCOMPARE(keys(*entry->partialInputs()),
                 (QStringList{u"groupname"_s, u"name"_s, u"email"_s}));
        QCOMPARE(entry->section(),
                 QDateTime::fromString(u"2026-06-15T08:00:00Z"_s, Qt::ISODate)
                     .toLocalTime()
                     .toString(u"ddd MMMM d yyyy"_s));
        entry->setChannelName(u"Web shop"_s);
        QCOMPARE(entry->inputs()->count(), 4);
        entry->setChannelName(u"Shop"_s);
        QCOMPARE(entry->inputs()->count(), 5);

        auto answered = QSharedPointer<webchatHistory>::create();
        answered->parseFromJSON({{"session_id", "43"}, {"pbx_user_id", "102"}});
        QCOMPARE(answered->disposition(), u"ANSWERED"_s);
        QCOMPARE(answered->handledStatus(), u"handled"_s);
        QCOMPARE(answered->assignedAgent()->id(), u"102_user"_s);
    }

    void omnigroupReadsItsChannels_data()
    {
        QTest::addColumn<QJsonValue>("webchat");
        QTest::addColumn<bool>("hasWebchat");
        QTest::addColumn<QString>("channel");
        QTest::newRow("true") << QJsonValue(true) << true << QString();
        QTest::newRow("false") << QJsonValue(false) << false << QString();
        QTest::newRow("object with id") << QJsonValue(QJsonObject{{"id", 17}}) << true << u"17"_s;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << QString();
        QTest::newRow("a number") << QJsonValue(3) << false << QString();
    }
    void omnigroupReadsItsChannels()
    {
        QFETCH(QJsonValue, webchat);
        QJsonObject channels;
        if (!webchat.isUndefined())
            channels.insert(u"webchatt", webchat);
        omnigroup group;
        group.parseFromJSON({{"id", 3}, {"name", "Shop"}, {"channels", channels}});
        QCOMPARE(group.id(), u"3"_s);
        QCOMPARE(group.name(), u"Shop"_s);
        QTEST(group.hasWebchat(), "hasWebchat");
        QTEST(group.webchatChannelId(), "channel");
    }
};

QTEST_GUILESS_MAIN(tst_webchatitems)
#include "tst_webchatitems.moc"
