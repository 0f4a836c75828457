/*
 * Drives the main window through one queue, Support with id 7, in a single test slot whose steps
 * run in order and build on the state each leaves behind: members joined and removed through the
 * picker, a waiting web chat taken and closed, the queue's chat and call histories, a transcribed
 * call's AI summary, a talking call handed to queues, and the chat list's picker. The rig supplies
 * the find, click, drag and shoot helpers. Service events are pushed through m_queues, m_webchat
 * and m_calls, and the requests the app sent are read back from m_exchange. The two helpers make a
 * picker row clickable and pick out transfer requests by their exact body.
 */
#include "support/mainwindowrig.h"

// A queue's members picked and removed, its web chats, its AI summary, and calls handed to it.
class tst_mainwindow_queuemembers : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // Scrolls the picker's list until the row (a delegate's content) is wholly in view.
    static void bringIntoView(QObject *picker, QQuickItem *row)
    {
        // The list is searched inside the picker's content item, so the same helper serves both
        // the queue member picker and the chat list's selector popup.
        QObject *list = search(content(picker), QStringLiteral("selectorList"));
        // The row passed in is a delegate's content, so the list index is read from its parent,
        // the delegate itself.
        const int index = row->parentItem()->property("index").toInt();
        constexpr int contain = 4; // ListView.Contain
        // From the end back to the row: the chips under the list take room once one is checked.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // The fixed wait lets the view finish moving and lay out its delegates before the next
        // positioning, which reads their geometry.
        QTest::qWait(100);
        // With Contain the view moves only as far as needed to show the whole row, so a row
        // already in view stays where it is.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, contain));
        QTest::qWait(100);
    }

    // Collects every recorded POST whose path ends in /transfer and whose body equals the given
    // bytes exactly, so "exten=800" does not match a body with further parameters.
    QList<zov::test::recordedRequest> transfersTo(const QByteArray &body) const
    {
        QList<zov::test::recordedRequest> found;
        for (const auto &request : m_exchange.requests())
            if (request.method == "POST" && request.path.endsWith(QLatin1String("/transfer")) &&
                request.body == body)
                found << request;
        return found;
    }

private slots:
    // The member picker joins and removes Support's agents through the service, whose events
    // bring the new members; the queue's waiting web chat is taken from its Chats area; its
    // chats history opens the user's own chat; a transcribed call shows its AI summary; a call
    // is handed to the queue by its button and by a drop on the queue; the chat list's picker
    // finds the room of the chosen colleagues.
    void queueMembersChatsAndTransfers()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        // The cast yields null if the model has no queue 7 or holds another type there, and the
        // QVERIFY below stops the test then.
        const auto support = m_app.models()->queues()->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        // The queue starts with two members, which arrive asynchronously, hence the retrying
        // compare.
        QTRY_COMPARE(support->members()->count(), 2);

        // Maja and Erik are checked and joined together; the members come back with the events.
        m_queues->setUserNames({{QStringLiteral("103"), QStringLiteral("Maja Holm")},
                                {QStringLiteral("104"), QStringLiteral("Erik Dahl")}});
        click(find(QStringLiteral("addRemoveMembersButton"), shown()));
        auto *picker = find<QObject>(QStringLiteral("queueMemberPicker"));
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *anna = nullptr;
        // The double parentheses keep the assignment inside the retry, so anna holds the row once
        // findRow returns it.
        QTRY_VERIFY((anna = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName",
                                    u"Anna Berg"_qs)));
        // Anna is already a member, so her row offers the remove button from the start.
        QVERIFY(isShown(find(QStringLiteral("removeMemberButton"), anna)));
        for (const QString &name : {u"Maja Holm"_qs, u"Erik Dahl"_qs}) {
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName", name)));
            // Each row is scrolled into full view first so the click lands on its check box.
            bringIntoView(picker, row);
            click(find(QStringLiteral("selectorCheck"), row));
        }
        // A chip with index 1 appears only once a second person is checked, so both checks have
        // taken effect.
        QTRY_VERIFY(find(QStringLiteral("chip_1"), content(picker)));
        shootBoth(QStringLiteral("queue-member-picker"));
        click(find(QStringLiteral("joinMembersButton"), content(picker)));
        QTRY_VERIFY(!picker->property("visible").toBool());
        // Each checked person is joined by a separate request to the service, two here.
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/queue/7/member")).size(), 2);
        // The count rises from 2 to 4 only when the service's member events arrive, not when the
        // requests are sent.
        QTRY_COMPARE(support->members()->count(), 4);
        QTRY_COMPARE(find(QStringLiteral("membersTab"), shown())->property("text").toString(),
                     QStringLiteral("Members (4)"));

        // Erik leaves by the picker's remove button; Maja through the service.
        click(find(QStringLiteral("addRemoveMembersButton"), shown()));
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *erik = nullptr;
        QTRY_VERIFY((erik = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName",
                                    u"Erik Dahl"_qs)));
        // Erik's membership comes back asynchronously, so the row is waited on until it marks him
        // as a member before his remove button is used.
        QTRY_VERIFY(erik->property("member").toBool());
        bringIntoView(picker, erik);
        click(find(QStringLiteral("removeMemberButton"), erik));
        QTRY_COMPARE(support->members()->count(), 3);
        QVERIFY(!support->findMemberWithUserId(QStringLiteral("104")));
        // Maja's member id is looked up by her user id, 103, because the leave event names the
        // member, not the user.
        m_queues->memberLeaves(QStringLiteral("7"), support->findMemberWithUserId(u"103"_qs)->id());
        QTRY_COMPARE(support->members()->count(), 2);

        // A visitor waits in the queue's web chat: the Chats area lists the chat, and its button
        // takes it and shows it.
        m_webchat->visitorArrives(QStringLiteral("601"), QStringLiteral("g1"),
                                  QStringLiteral("Ola Holm"), QStringLiteral("ola@example.com"));
        QQuickItem *chatsTitle = find(QStringLiteral("chatsTitle"), shown());
        // The title counts the waiting chats, one after the visitor arrives.
        QTRY_COMPARE(chatsTitle->property("text").toString(), QStringLiteral("Chats (1)"));
        click(chatsTitle);
        QQuickItem *waiting = nullptr;
        QTRY_VERIFY(isShown(waiting = find(QStringLiteral("queueChat_0"), shown())));
        // The session is looked up again on each call because closing the chat removes it from the
        // model, which the null check further down relies on.
        const auto session = [this] {
            return m_app.models()->webchatSessions()->find(QStringLiteral("601"))
                .objectCast<zov::webchatSession>();
        };
        QCOMPARE(session()->tabColor(), QStringLiteral("#F3E0CC"));
        shootBoth(QStringLiteral("queue-chats"));
        click(find(QStringLiteral("takeQueueChatButton"), waiting));
        QTRY_VERIFY(session() && session()->isReserved());
        auto *popup = find<QObject>(QStringLiteral("webchatDetailsPopup"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(m_app.models()->selectedWebchatSession(), session().data());
        m_webchat->visitorLeaves(QStringLiteral("601"));
        // The visitor leaving only marks the session ended; it stays in the model until the chat
        // is closed.
        QTRY_VERIFY(session() && session()->isEnded());
        click(find(QStringLiteral("closeChatButton"), find(QStringLiteral("webchatDetails"))));
        QTRY_VERIFY(!session());
        QTRY_VERIFY(!popup->property("opened").toBool());
        click(find(QStringLiteral("callersTitle"), shown()));

        // The queue's finished chats: Anna's opens its messages, the missed one cannot.
        const QDateTime finished = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // Session 401 was handled by user 101 and ended an hour ago; session 400 has user "0" and
        // no inputs, and ended an hour earlier still, so it lists second as the missed chat.
        m_queues->setChatRecords(
            {QJsonObject{{"session_id", 401}, {"omnigroup_id", "g1"}, {"pbx_user_id", "101"},
                         {"created_utc", finished.addSecs(-600).toString(Qt::ISODate)},
                         {"terminated_utc", finished.toString(Qt::ISODate)},
                         {"session_input",
                          QJsonArray{QJsonObject{{"input_key", "name"}, {"input_value", "ola holm"}}}}},
             QJsonObject{{"session_id", 400}, {"omnigroup_id", "g1"}, {"pbx_user_id", "0"},
                         {"created_utc", finished.addSecs(-4000).toString(Qt::ISODate)},
                         {"terminated_utc", finished.addSecs(-3600).toString(Qt::ISODate)},
                         {"session_input", QJsonArray()}}});
        // A transcribed call, newest of all.
        QJsonArray records = m_queues->callRecords();
        // Prepending puts the transcribed call first, so it becomes historyRow_0 in the call
        // history.
        records.prepend(QJsonObject{{"id", "cdr-ai"},
                                    {"ast_queue_id", "7"},
                                    {"callerid", "+46705550300"},
                                    {"calldate", "2026-12-12T19:30:00"},
                                    {"disposition", "ANSWERED"},
                                    {"answered_by", "Anna Berg"},
                                    {"talk_time", 184},
                                    {"wait_time", 9},
                                    {"transcript_id", "t-demo"},
                                    {"transcript_status", "done"}});
        m_queues->setCallRecords(records);
        click(find(QStringLiteral("historyTab"), shown()));
        // Whatever filter the screen was left with, off again: both histories start over.
        support->updateFilters(false, false, false);
        // Seven call records, the prepended transcribed call among them, and the two chat records
        // set above.
        QTRY_COMPARE(support->history()->count(), 7);
        QTRY_COMPARE(support->webchatHistory()->count(), 2);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QQuickItem *own = nullptr;
        QTRY_VERIFY(isShown(own = find(QStringLiteral("queueChatHistoryRow_0"), shown())));
        QQuickItem *missedChat = find(QStringLiteral("queueChatHistoryRow_1"), shown());
        QVERIFY(missedChat);
        QCOMPARE(find(QStringLiteral("chatHistoryAgent"), missedChat)->property("text").toString(),
                 QStringLiteral("Missed chat"));
        // The missed chat has no agent's conversation to open, so its open button is disabled.
        QVERIFY(!find(QStringLiteral("openChatHistoryButton"), missedChat)->isEnabled());
        // Both chat records fit in one load, so the footer reports that nothing more is to come.
        QCOMPARE(find(QStringLiteral("chatHistoryFooter"), shown())->property("text").toString(),
                 QStringLiteral("No more data"));
        shootBoth(QStringLiteral("queue-chat-history"));
        click(find(QStringLiteral("openChatHistoryButton"), own));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("webchatHistoryDetails"));
        QTRY_COMPARE(find(QStringLiteral("webchatHistoryMessages"), shown())->property("count").toInt(), 4);
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_VERIFY(shown()->objectName() != QStringLiteral("webchatHistoryDetails"));

        // The transcribed call's AI summary.
        click(find(QStringLiteral("queuesTab"), dashboard));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("historyTab"), shown()));
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QQuickItem *transcribed = nullptr;
        QTRY_VERIFY(isShown(transcribed = find(QStringLiteral("historyRow_0"), shown())));
        // Only a record with a transcript gets a summary button; the next row has none.
        QVERIFY(!isShown(find(QStringLiteral("summaryButton"),
                              find(QStringLiteral("historyRow_1"), shown()))));
        click(find(QStringLiteral("summaryButton"), transcribed));
        auto *summary = find<QObject>(QStringLiteral("queueSummaryPopup"));
        QVERIFY(summary);
        QTRY_VERIFY(summary->property("opened").toBool());
        QCOMPARE(summary->property("direction").toString(), QStringLiteral("IN"));
        QCOMPARE(summary->property("remoteNumber").toString(), QStringLiteral("+46705550300"));
        // The transcription is loaded after the popup opens, hence the retry before its id is
        // compared.
        QTRY_VERIFY(m_app.models()->selectedTranscription());
        QCOMPARE(m_app.models()->selectedTranscription()->id(), QStringLiteral("t-demo"));
        shootBoth(QStringLiteral("queue-ai-summary"));
        click(find(QStringLiteral("closeSummaryButton")));
        QTRY_VERIFY(!summary->property("visible").toBool());

        // A talking call: the queue row offers the transfer in place of the call button, and a
        // drop of the call on the row hands it over as well.
        using zov::test::standInCalls;
        m_calls.ring(QStringLiteral("q-1"), standInCalls::party(QStringLiteral("Hanna Berg"),
                                                                QStringLiteral("+46701230001")));
        QTRY_COMPARE(m_app.models()->calls()->count(), 1);
        m_calls.answer(QStringLiteral("q-1"));
        const auto call = m_app.models()->calls()->find(QStringLiteral("q-1")).objectCast<zov::call>();
        QVERIFY(call);
        // The call counts as talking only once it has an active channel, and the queue rows offer
        // the transfer only then.
        QTRY_VERIFY(call->activeChannel());
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        // Clicking the avatar in the call strip selects the call, which the queue rows read when
        // offering a transfer.
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), call);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *row = find(QStringLiteral("queue_7"), list);
        QTRY_VERIFY(isShown(find(QStringLiteral("transferToQueueButton"), row)));
        QVERIFY(!isShown(find(QStringLiteral("callQueueButton"), row)));
        shootBoth(QStringLiteral("queue-transfer"));
        click(find(QStringLiteral("transferToQueueButton"), row));
        // The transfer body carries the queue's extension: 800 for queue 7 here and, below, 801
        // for queue 8.
        QTRY_COMPARE(transfersTo("exten=800").size(), 1);
        // Dropping the strip's drag handle on queue 8's row hands the call over without a button.
        drag(find(QStringLiteral("dragHandle"), strip), find(QStringLiteral("queue_8"), list));
        QTRY_COMPARE(transfersTo("exten=801").size(), 1);
        m_calls.end(QStringLiteral("q-1"));
        QTRY_COMPARE(m_app.models()->calls()->count(), 0);
        // With no call left, the row shows its call button again in place of the transfer.
        QTRY_VERIFY(isShown(find(QStringLiteral("callQueueButton"), find(QStringLiteral("queue_7"), list))));

        // The chat list's picker: Maja and Erik together are the room that already holds them.
        click(find(QStringLiteral("chatsTab"), dashboard));
        QQuickItem *chats = find(QStringLiteral("chats"), dashboard);
        // The number of room creations is noted first so the test can show that picking an
        // existing room's members sends none.
        const qsizetype roomsBefore = m_exchange.requests("POST", QStringLiteral("/chat/room")).size();
        click(find(QStringLiteral("createChatButton"), chats));
        QObject *create = find<QObject>(QStringLiteral("selectorPopup"), chats);
        QVERIFY(create);
        QTRY_VERIFY(create->property("opened").toBool());
        for (const QString &name : {u"Maja Holm"_qs, u"Erik Dahl"_qs}) {
            QQuickItem *person = nullptr;
            QTRY_VERIFY((person = findRow(content(create), QStringLiteral("selectorRow_"), "fullName", name)));
            bringIntoView(create, person);
            // The chat picker offers no remove button, unlike the queue member picker built on the
            // same rows.
            QVERIFY(!isShown(find(QStringLiteral("removeMemberButton"), person)));
            click(find(QStringLiteral("selectorCheck"), person));
        }
        shootBoth(QStringLiteral("chat-create-picker"));
        QQuickItem *createButton = find(QStringLiteral("joinMembersButton"), content(create));
        QVERIFY(createButton);
        QCOMPARE(createButton->property("text").toString(), QStringLiteral("Create chat"));
        click(createButton);
        // Room r2 already holds Maja and Erik, so it is selected rather than a new room created.
        QTRY_COMPARE(m_app.models()->selectedChat()->id(), QStringLiteral("r2"));
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room")).size(), roomsBefore);
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("chatDetails"));
        click(find(QStringLiteral("queuesTab"), dashboard));
    }
};

int main(int argc, char *argv[])
{
    // The rig's exec runs the test class's slots with the command line arguments and returns their
    // result as the exit code.
    return mainWindowRig::exec<tst_mainwindow_queuemembers>(argc, argv);
}

#include "tst_mainwindow_queuemembers.moc"
