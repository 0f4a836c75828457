#include "support/mainwindowrig.h"

// The chats and the mailbox: the room list, a room's pages, messages typed and sent, link
// previews, markup shown as text and the assistant's room; the chat view's times, name editor,
// focus keys and emoji; the voicemails, recordings and SMS.
class tst_mainwindow_chats : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // The chat view of the room, opened from its row in the chats tab; null when the view did
    // not come to show that room.
    QQuickItem *openChat(const QString &roomId)
    {
        QQuickItem *dashboard = find(u"dashboard"_qs);
        QQuickItem *area = find(u"moduleArea"_qs, dashboard);
        QQuickItem *row = nullptr;
        if (!clickIfKept(find(u"chatsTab"_qs, dashboard)) ||
            !QTest::qWaitFor([&] { return (row = find(u"chat_"_qs + roomId, find(u"chats"_qs, dashboard))); }) ||
            !clickIfKept(row))
            return nullptr;
        const auto room = m_app.models()->chats()->find(roomId).objectCast<zov::chat>();
        QQuickItem *shown = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            shown = area->property("item").value<QQuickItem *>();
            return nameOf(shown) == u"chatDetails" && m_app.models()->selectedChat() == room;
        });
        return opened ? shown : nullptr;
    }

    // Starts the edit of message `messageId` of `room` from its row in the chat view, as its
    // menu's "Edit" does, with `content` as the message's text; false when the row was not
    // found or the input holds nothing.
    bool startEdit(QQuickItem *details, const QSharedPointer<zov::chat> &room,
                   const QString &messageId, const QString &content)
    {
        QQuickItem *row = nullptr;
        const auto message = room->messages()->find(messageId);
        QQuickItem *field = find(u"messageField"_qs, details);
        const bool shown = QTest::qWaitFor([&] {
            for (int index = 0; index < 3 && !row; ++index) {
                QQuickItem *candidate = find(u"message_%1"_qs.arg(index), details);
                if (candidate && candidate->property("listItem").value<QObject *>() == message.data())
                    row = candidate;
            }
            return row != nullptr;
        });
        return shown && QMetaObject::invokeMethod(row, "editRequested", Q_ARG(QString, messageId),
                                                  Q_ARG(QString, content)) &&
               QTest::qWaitFor([&] { return !field->property("text").toString().isEmpty(); });
    }

    // Where the list puts a row of its own, in the list's coordinates, or, with `drawn`, where
    // the row is drawn (a row that slides to its place is drawn elsewhere meanwhile).
    static QRectF placeOf(const QQuickItem *row, const QQuickItem *view, bool drawn = false)
    {
        return drawn ? row->mapRectToItem(view, QRectF(QPointF(), row->size()))
                     : row->parentItem()->mapRectToItem(view, QRectF(row->position(), row->size()));
    }

    // What is wrong with the places of the newest rows of the chat view, scrolled to its newest
    // message: the newest must end at the bottom of the list and each must lie wholly above the
    // one after it. Empty when all is well.
    QString rowsOutOfPlace(QQuickItem *view, bool drawn = false)
    {
        QStringList faults;
        const QQuickItem *newest = find(u"message_0"_qs, view);
        if (!newest)
            return u"no newest row"_qs;
        QRectF newer = placeOf(newest, view, drawn);
        if (qAbs(newer.bottom() - view->height()) > 0.5)
            faults << u"the newest row ends at %1 in a list %2 high"_qs.arg(newer.bottom())
                          .arg(view->height());
        for (int index = 1; index < 6; ++index) {
            const QQuickItem *row = find(u"message_%1"_qs.arg(index), view);
            if (!row)
                break;
            const QRectF place = placeOf(row, view, drawn);
            if (place.bottom() > newer.top() + 0.5)
                faults << u"row %1 ends at %2, below the top of the row after it at %3"_qs
                              .arg(index).arg(place.bottom()).arg(newer.top());
            newer = place;
        }
        return faults.join(u"; "_qs);
    }

private slots:
    // The chats of the stand-in: the room list with the assistant's room first, a room's pages
    // loaded at the top of the chat view, a message with a link preview, a message typed and
    // sent with Return, markup shown as text, and the assistant's room saying it is not set up.
    void chatScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *rooms = m_app.models()->chats();
        QTRY_COMPARE(rooms->count(), 3);
        QCOMPARE(rooms->at(0)->id(), QStringLiteral("_gpt_chatId_"));
        m_chats->post(QStringLiteral("r2"), QStringLiteral("103"),
                      QStringLiteral("See ") + m_exchange.apiUrl().toString() +
                          QStringLiteral("/pages/hours <b>not bold</b> :)"));
        const auto r2 = rooms->find(QStringLiteral("r2")).objectCast<zov::chat>();
        QTRY_COMPARE(r2->unreadCount(), 1);

        click(find(QStringLiteral("chatsTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("chats"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("chat_r1"), list));
        click(find(QStringLiteral("chat_r1"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("chatDetails"));
        const auto r1 = rooms->find(QStringLiteral("r1")).objectCast<zov::chat>();
        QCOMPARE(m_app.models()->selectedChat(), r1);
        QTRY_COMPARE(r1->messages()->count(), 50);
        // The top of the list asks for the next page.
        auto *view = find(QStringLiteral("messagesView"), shown());
        QVERIFY(view);
        for (int loaded : {100, 120}) {
            QMetaObject::invokeMethod(view, "positionViewAtEnd");
            QTRY_COMPARE(r1->messages()->count(), loaded);
        }
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        QTRY_COMPARE(find(QStringLiteral("pagingText"), view)->property("text").toString(),
                     QStringLiteral("No more data"));
        QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        shoot(QStringLiteral("chat-view-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-view-dark"));
        setStyle(0);

        // Typed and sent with Return; the service's echo shows it, and the typing state went
        // out and back.
        click(find(QStringLiteral("messageField"), shown()));
        typeText(QStringLiteral("Hello team"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                     QStringLiteral("Hello team"));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room/r1/write-status")).size(), 2);
        // Return on an empty field sends nothing.
        press({QStringLiteral("Return")});
        QTest::qWait(300);
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room/r1/message")).size(), 1);

        // The room with the link: its preview card, and the markup as text.
        click(find(QStringLiteral("chat_r2"), list));
        QTRY_COMPARE(m_app.models()->selectedChat(), r2);
        QCOMPARE(r2->unreadCount(), 0);
        QTRY_COMPARE(r2->messages()->count(), 1);
        const auto linked = r2->messages()->at(0).objectCast<zov::chatMessage>();
        QTRY_COMPARE(linked->webPreviews()->count(), 1);
        QTRY_VERIFY(find(QStringLiteral("previewCard"), shown()));
        QVERIFY(linked->htmlContent().contains(QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;")));
        shoot(QStringLiteral("chat-preview-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-preview-dark"));
        setStyle(0);

        // The assistant's room: bot mode, and a question answered locally.
        QTRY_VERIFY(find(QStringLiteral("chat__gpt_chatId_"), list));
        click(find(QStringLiteral("chat__gpt_chatId_"), list));
        QTRY_VERIFY(m_app.models()->selectedChat()->isBot());
        QVERIFY(find(QStringLiteral("clearTopicButton"), shown())->isVisible());
        QVERIFY(!find(QStringLiteral("leaveChatButton"), shown())->isVisible());
        click(find(QStringLiteral("messageField"), shown()));
        typeText(QStringLiteral("What time is it?"));
        press({QStringLiteral("Return")});
        const auto bot = m_app.models()->selectedChat();
        QTRY_COMPARE(bot->messages()->count(), 3);
        QCOMPARE(bot->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                 QStringLiteral("The AI assistant is not configured on this installation."));
        shootBoth(QStringLiteral("chat-assistant"));
        click(find(QStringLiteral("chatsTab"), dashboard));
        shoot(QStringLiteral("chat-list-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-list-dark"));
        setStyle(0);
    }

    // The chat view over time and keys: the messages' sender names and times are read anew on
    // the view's timer, a change of room closes and empties the name editor, the focus keys wait
    // while a shortcut is being recorded, a message of one emoji of the whole list is shown large,
    // and the picker offers the list by category.
    void chatViewRefreshEditorKeysAndEmoji()
    {
        zov::list *rooms = m_app.models()->chats();
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        const auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();

        // Times of today read "hh:mm"; against a clock two years back they read in full, until
        // the timer reads them again.
        const auto header = [this, details] {
            QQuickItem *message = find(u"message_0"_qs, details);
            return message ? find(u"messageHeader"_qs, message)->property("text").toString()
                           : QString();
        };
        const QRegularExpression timeOfToday(u"(^|  )\\d\\d:\\d\\d$"_qs);
        QTRY_VERIFY2(timeOfToday.match(header()).hasMatch(), qPrintable(header()));
        const QString today = header();
        QVERIFY(details->setProperty("now", QDateTime::currentDateTime().addYears(-2)));
        QTRY_VERIFY(header().contains(QDate::currentDate().toString(u"yyyy-MM-dd"_qs)));
        QVERIFY(details->setProperty("refreshInterval", 50));
        QTRY_COMPARE(header(), today);
        QVERIFY(details->setProperty("refreshInterval", 3600000));

        // The name editor, half typed, goes with the room.
        click(find(u"renameChatButton"_qs, details));
        auto *editor = find<QObject>(u"roomNameEditor"_qs, details);
        QTRY_VERIFY(editor->property("opened").toBool());
        typeText(u"Draft"_qs);
        QQuickItem *line = find(u"roomNameLine"_qs, details);
        QTRY_COMPARE(line->property("text").toString(), u"Draft"_qs);
        m_app.models()->setSelectedChat(rooms->find(u"r2"_qs).objectCast<zov::chat>());
        QTRY_VERIFY(!editor->property("visible").toBool());
        QCOMPARE(line->property("text").toString(), QString());
        m_app.models()->setSelectedChat(r1);

        // Ctrl/Shift+Return put the focus into the input, but not while a shortcut is being
        // recorded.
        auto *focusKeys = find<QObject>(u"focusInputShortcut"_qs, details);
        QVERIFY(focusKeys);
        QVERIFY(focusKeys->property("enabled").toBool());
        QVERIFY(m_window->setProperty("hotkeyCapturing", true));
        QVERIFY(!focusKeys->property("enabled").toBool());
        QVERIFY(m_window->setProperty("hotkeyCapturing", false));
        QVERIFY(focusKeys->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(focusKeys, "activated"));
        QTRY_VERIFY(find(u"messageField"_qs, details)->hasActiveFocus());

        // One emoji of the list is shown large; with a word, at the normal size.
        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖"_qs);
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(), u"🦖"_qs);
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    find(u"message_0"_qs, details)->property("singleEmoji").toBool());
        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖 roar"_qs);
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(), u"🦖 roar"_qs);
        // The row is made anew for the new message: wait for it rather than read a gone one.
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    !find(u"message_0"_qs, details)->property("singleEmoji").toBool());

        // The picker: the first category's 361 emoji, the flags' 268.
        click(find(u"emojiButton"_qs, details));
        auto *picker = find<QObject>(u"emojiPicker"_qs, details);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = find(u"emojiGrid"_qs, details)) && grid->property("count").toInt() == 361);
        shootBoth(u"chat-emoji-picker"_qs);
        // Every category's name lies whole inside the popup, with four rows of emoji below them;
        // a click on the last one shows its emoji.
        auto *popup = content(picker);
        QVERIFY(popup);
        const QRectF inside = popup->boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
        for (int index = 0; index < 8; ++index) {
            QQuickItem *tab = find(u"emojiCategory_%1"_qs.arg(index), popup);
            QVERIFY2(tab && isShown(tab), qPrintable(QString::number(index)));
            const QRectF area = tab->mapRectToItem(popup, tab->boundingRect());
            QVERIFY2(inside.contains(area),
                     qPrintable(u"%1 at %2,%3 %4 wide, in a popup %5 by %6"_qs
                                    .arg(tab->property("text").toString())
                                    .arg(area.x()).arg(area.y()).arg(area.width())
                                    .arg(popup->width()).arg(popup->height())));
        }
        QVERIFY(grid->height() >= 4 * grid->property("cellHeight").toReal());
        click(find(u"emojiCategory_7"_qs, popup));
        QCOMPARE(picker->property("categoryIndex").toInt(), 7);
        QTRY_COMPARE(grid->property("count").toInt(), 268);
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // What is typed in a room's input waits for that room alone while another room is shown or
    // the chat screen is left, and comes back with the cursor at its end. Colleagues see the
    // user typing only while the input holds what the user typed in the room shown: leaving it
    // tells the service the user stopped, and a text put back tells it nothing. The session's
    // end drops the text.
    void typedTextWaitsForItsRoom()
    {
        zov::list *rooms = m_app.models()->chats();
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *field = find(u"messageField"_qs, details);
        const auto textOf = [&field] { return field->property("text").toString(); };
        const QString typing = u"/chat/room/r1/write-status"_qs;
        const qsizetype before = m_exchange.requests("POST", typing).size();
        const auto statuses = [&] {
            QStringList told;
            for (const auto &request : m_exchange.requests("POST", typing).mid(before))
                told << QString::fromLatin1(request.body);
            return told.join(u' ');
        };
        click(field);
        typeText(u"Half a thought"_qs);
        QTRY_COMPARE(textOf(), u"Half a thought"_qs);
        QTRY_COMPARE(statuses(), u"status=1"_qs);
        QCOMPARE(openChat(u"r2"_qs), details);
        QCOMPARE(textOf(), QString());
        QTRY_COMPARE(statuses(), u"status=1 status=0"_qs);
        QCOMPARE(openChat(u"r1"_qs), details);
        QCOMPARE(textOf(), u"Half a thought"_qs);
        QCOMPARE(field->property("cursorPosition").toInt(), 14);
        shootBoth(u"chat-typed-text-back"_qs);
        QCOMPARE(statuses(), u"status=1 status=0"_qs);

        // Typed on, then another screen and back: the view is made anew and takes the text.
        click(field);
        typeText(u" more"_qs);
        QTRY_COMPARE(statuses(), u"status=1 status=0 status=1"_qs);
        click(find(u"voicemailsButton"_qs, find(u"sideMenu"_qs)));
        QTRY_COMPARE(m_app.currentModuleObjectName(), u"voicemailsAndRecordings"_qs);
        QTRY_COMPARE(statuses(), u"status=1 status=0 status=1 status=0"_qs);
        details = openChat(u"r1"_qs);
        QVERIFY(details);
        field = find(u"messageField"_qs, details);
        QTRY_COMPARE(textOf(), u"Half a thought more"_qs);

        click(field);
        press({u"Return"_qs});
        const auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                     u"Half a thought more"_qs);
        QCOMPARE(textOf(), QString());
        QCOMPARE(statuses(), u"status=1 status=0 status=1 status=0"_qs);

        // The session's end drops what the input holds; the rooms are then loaded anew.
        typeText(u"Left behind"_qs);
        QTRY_COMPARE(textOf(), u"Left behind"_qs);
        zov::chats *manager = m_app.modules()->chats();
        manager->stop();
        auto restart = qScopeGuard([manager] { manager->init(); });
        QCOMPARE(openChat(u"r2"_qs), details);
        QCOMPARE(openChat(u"r1"_qs), details);
        QCOMPARE(textOf(), QString());
        restart.dismiss();
        manager->init();
        QTRY_VERIFY(rooms->find(u"r1"_qs) && rooms->find(u"r1"_qs) != r1);
    }

    // An edit ends only when the user leaves its room. Left as it was for another room, it is
    // dropped: back in the room the box is empty. Changed, its text comes back as a new
    // message's, which goes out as a new message while the edited one stays as it was. A
    // reload of the rooms that selects the same room again (the session chain after the feed
    // reconnected) leaves it under way: Return saves it, and no new message goes out.
    void editEndsOnlyWithItsRoom()
    {
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *field = find(u"messageField"_qs, details);
        const auto textOf = [field] { return field->property("text").toString(); };
        zov::list *rooms = m_app.models()->chats();
        auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();
        const auto newest = [&r1] {
            return r1->messages()->at(0).objectCast<zov::chatMessage>()->content();
        };
        click(field);
        typeText(u"Meet at five"_qs);
        press({u"Return"_qs});
        QTRY_COMPARE(newest(), u"Meet at five"_qs);
        const QString edited = r1->messages()->at(0)->id();
        const auto startEdit = [&](const QString &content = u"Meet at five"_qs) {
            return this->startEdit(details, r1, edited, content);
        };

        // Left unchanged, also where the field holds the text in its own way (line ends written
        // elsewhere as CR LF, a no-break space).
        for (const QString &content : {u"Meet at five"_qs, u"Meet\r\nat\u00a0five"_qs}) {
            QVERIFY(startEdit(content));
            QVERIFY(details->property("editMessage").toBool());
            QCOMPARE(openChat(u"r2"_qs), details);
            QCOMPARE(textOf(), QString());
            QVERIFY(!details->property("editMessage").toBool());
            QCOMPARE(openChat(u"r1"_qs), details);
            QCOMPARE(textOf(), QString());
            QVERIFY(!details->property("editMessage").toBool());
        }

        QVERIFY(startEdit());
        click(field);
        press({u"ctrl+a"_qs});
        typeText(u"Meet at six"_qs);
        QTRY_COMPARE(textOf(), u"Meet at six"_qs);
        QCOMPARE(openChat(u"r2"_qs), details);
        QCOMPARE(openChat(u"r1"_qs), details);
        QCOMPARE(textOf(), u"Meet at six"_qs);
        QVERIFY(!details->property("editMessage").toBool());
        press({u"Return"_qs});
        QTRY_COMPARE(newest(), u"Meet at six"_qs);
        const QString patch = u"/chat/message/"_qs + edited;
        QCOMPARE(m_exchange.requests("PATCH", patch).size(), 0);
        QCOMPARE(textOf(), QString());

        // A reload of the rooms (here the assistant's permission changed) selects the room shown
        // anew.
        QVERIFY(startEdit());
        const auto assistant = [this](int permission) {
            m_app.permissions()->parse(
                R"({"general": [{"namespace": "user", "type": "ai_assistant", "permission": )" +
                QByteArray::number(permission) + "}]}");
        };
        auto restore = qScopeGuard([&] { assistant(2); });
        const auto before = r1;
        const qsizetype sentBefore = m_exchange.requests("POST", u"/chat/room/r1/message"_qs).size();
        assistant(0);
        QTRY_VERIFY((r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>()) && r1 != before &&
                    m_app.models()->selectedChat() == r1 && r1->messages()->find(edited));
        QCOMPARE(textOf(), u"Meet at five"_qs);
        QVERIFY(details->property("editMessage").toBool());
        click(field);
        press({u"ctrl+a"_qs});
        typeText(u"Meet at half past five"_qs);
        press({u"Return"_qs});
        QTRY_COMPARE(r1->messages()->find(edited).objectCast<zov::chatMessage>()->content(),
                     u"Meet at half past five"_qs);
        QCOMPARE(m_exchange.requests("PATCH", patch).size(), 1);
        QCOMPARE(m_exchange.requests("POST", u"/chat/room/r1/message"_qs).size(), sentBefore);
        QCOMPARE(newest(), u"Meet at six"_qs);
        QCOMPARE(textOf(), QString());
        restore.dismiss();
        assistant(2);
        QTRY_VERIFY(rooms->at(0).objectCast<zov::chat>()->isBot());
        QCOMPARE(m_app.models()->selectedChat(), rooms->find(u"r1"_qs));
    }

    // Picking "Edit" while a new message is half typed: the typed text waits and is back in the
    // box when the edit ends, saved, left with its room or left for another message's edit;
    // words typed after "Edit" extend the message.
    void editKeepsTheTypedText_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("back"); // the box after the edit ended
        QTest::newRow("edit saved") << u"saved"_qs << u"Half typed"_qs;
        // The changed edit comes back as a new message's text, after what was typed before.
        QTest::newRow("room left") << u"room left"_qs << u"Half typed\nSee you soon, Per"_qs;
        QTest::newRow("another message edited")
            << u"another edit"_qs << u"Half typed\nSee you soon, Per"_qs;
    }
    void editKeepsTheTypedText()
    {
        QFETCH(QString, end);
        QFETCH(QString, back);
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *field = find(u"messageField"_qs, details);
        const auto textOf = [field] { return field->property("text").toString(); };
        const auto r1 = m_app.models()->chats()->find(u"r1"_qs).objectCast<zov::chat>();
        click(field);
        typeText(u"See you soon"_qs);
        press({u"Return"_qs});
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                     u"See you soon"_qs);
        const QString edited = r1->messages()->at(0)->id();
        typeText(u"Half typed"_qs);
        QTRY_COMPARE(textOf(), u"Half typed"_qs);

        QVERIFY(startEdit(details, r1, edited, u"See you soon"_qs));
        QCOMPARE(textOf(), u"See you soon"_qs);
        QCOMPARE(field->property("cursorPosition").toInt(), 12);
        typeText(u", Per"_qs);
        QTRY_COMPARE(textOf(), u"See you soon, Per"_qs);
        if (end == u"saved") {
            press({u"Return"_qs});
            QTRY_COMPARE(r1->messages()->find(edited).objectCast<zov::chatMessage>()->content(),
                         u"See you soon, Per"_qs);
        } else if (end == u"room left") {
            QCOMPARE(openChat(u"r2"_qs), details);
            QCOMPARE(openChat(u"r1"_qs), details);
        } else {
            const auto older = r1->messages()->at(1).objectCast<zov::chatMessage>();
            QVERIFY(startEdit(details, r1, older->id(), older->content()));
            QCOMPARE(textOf(), older->content());
            press({u"Return"_qs});
            QTRY_VERIFY(!details->property("editMessage").toBool());
        }
        QCOMPARE(textOf(), back);
        QVERIFY(!details->property("editMessage").toBool());
        // Nothing waits twice: the box is all there is.
        QCOMPARE(m_app.modules()->chats()->takeUnsent(u"r1"_qs), QString());
        click(field);
        press({u"ctrl+a"_qs, u"Delete"_qs});
        QTRY_COMPARE(textOf(), QString());
    }

    // A reload of the rooms, which a routine token refresh and every reconnection of the feed
    // bring, leaves the user in the room shown (not the assistant's room, first in the list):
    // the box keeps what was typed, a name being typed for the room stays in its box, and
    // Return posts the message to that room.
    void openRoomOutlivesAReload_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("token refresh") << true;
        QTest::newRow("feed reconnection") << false;
    }
    void openRoomOutlivesAReload()
    {
        QFETCH(bool, refresh);
        zov::list *rooms = m_app.models()->chats();
        QVERIFY(rooms->at(0).objectCast<zov::chat>()->isBot());
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *field = find(u"messageField"_qs, details);
        const auto textOf = [field] { return field->property("text").toString(); };
        click(field);
        typeText(u"Still here"_qs);
        QTRY_COMPARE(textOf(), u"Still here"_qs);
        auto *nameEditor = find<QObject>(u"roomNameEditor"_qs, details);
        QQuickItem *nameLine = find(u"roomNameLine"_qs, details);
        click(find(u"renameChatButton"_qs, details));
        QTRY_VERIFY(nameEditor->property("opened").toBool());
        typeText(u"Night shift"_qs);
        QTRY_COMPARE(nameLine->property("text").toString(), u"Night shift"_qs);

        const auto before = rooms->find(u"r1"_qs);
        if (refresh)
            m_app.connectionManager()->refreshTokenRequest();
        else
            m_exchange.dropFeedConnections();
        QTRY_VERIFY_WITH_TIMEOUT(rooms->find(u"r1"_qs) && rooms->find(u"r1"_qs) != before &&
                                     rooms->at(0).objectCast<zov::chat>()->isBot(),
                                 15000);
        const auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();
        QCOMPARE(m_app.models()->selectedChat(), r1);
        QCOMPARE(details->property("room").value<QObject *>(), r1.data());
        QCOMPARE(find(u"chatTitle"_qs, details)->property("text").toString(), r1->name());
        QCOMPARE(textOf(), u"Still here"_qs);
        QVERIFY(nameEditor->property("opened").toBool());
        QCOMPARE(nameLine->property("text").toString(), u"Night shift"_qs);
        press({u"Escape"_qs});
        QTRY_VERIFY(!nameEditor->property("opened").toBool());

        const QString sent = u"/chat/room/r1/message"_qs;
        const qsizetype sentBefore = m_exchange.requests("POST", sent).size();
        click(field);
        press({u"Return"_qs});
        QTRY_COMPARE(m_exchange.requests("POST", sent).size(), sentBefore + 1);
        QCOMPARE(m_exchange.requests("POST", sent).constLast().body, "message=Still%20here");
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                     u"Still here"_qs);
        QCOMPARE(textOf(), QString());
    }

    // A message the service refuses is told in the window's notice and its text is back in the
    // input, where a room switch leaves it, to be sent again once the service takes it; a
    // refused reply to a notification waits in its room's input.
    void refusedMessageIsToldAndComesBack()
    {
        zov::list *rooms = m_app.models()->chats();
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        const auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();
        const auto newest = [&r1] {
            const auto message = r1->messages()->at(0).objectCast<zov::chatMessage>();
            return message ? message->content() : QString();
        };
        QTRY_VERIFY(!newest().isEmpty());
        m_chats->post(u"r1"_qs, u"102"_qs,
                      u"Mail eva@brasmoor.example or see <https://brasmoor.example/hours>"_qs);
        QTRY_VERIFY(newest().startsWith(u"Mail eva"_qs));
        const int before = r1->messages()->count();

        const QString path = u"/chat/room/r1/message"_qs;
        const qsizetype asked = m_exchange.requests("POST", path).size();
        m_exchange.setReply("POST", u"/chat/room/<arg>/message"_qs,
                            zov::test::cannedReply::json(QJsonObject{}, 500));
        const auto restore = qScopeGuard([this] { m_chats->serve(); });
        QQuickItem *field = find(u"messageField"_qs, details);
        click(field);
        typeText(u"Lost words?"_qs);
        press({u"Return"_qs});
        QTRY_COMPARE(m_exchange.requests("POST", path).size(), asked + 1);
        auto *box = find<QObject>(u"messageBox"_qs);
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(
            box->property("text").toString(),
            u"Your message to %1 could not be sent. Its text waits in the chat's message box."_qs
                .arg(r1->name()));
        QTRY_COMPARE(field->property("text").toString(), u"Lost words?"_qs);
        QCOMPARE(r1->messages()->count(), before);
        shootBoth(u"chat-send-refused"_qs);
        press({u"Return"_qs});
        QTRY_VERIFY(!box->property("visible").toBool());

        // A reply typed into a notification of another room: told, and waiting in that room's
        // input, which takes it when the room is opened.
        m_app.modules()->chats()->notificationAnswered(u"r2"_qs, u"chatMessage"_qs,
                                                       {{"inputText", "From the notice"}});
        QTRY_VERIFY(box->property("opened").toBool());
        QVERIFY(box->property("text").toString().startsWith(u"Your message to %1 could"_qs.arg(
            rooms->find(u"r2"_qs).objectCast<zov::chat>()->name())));
        press({u"Return"_qs});
        QTRY_VERIFY(!box->property("visible").toBool());
        QCOMPARE(field->property("text").toString(), u"Lost words?"_qs);
        QCOMPARE(openChat(u"r2"_qs), details);
        QTRY_COMPARE(field->property("text").toString(), u"From the notice"_qs);
        // Still there after the room switch, it is sent once the service takes it again, and
        // the input is empty.
        QCOMPARE(openChat(u"r1"_qs), details);
        QCOMPARE(field->property("text").toString(), u"Lost words?"_qs);
        click(field);
        m_chats->serve();
        QTRY_VERIFY(field->hasActiveFocus());
        press({u"Return"_qs});
        QTRY_COMPARE(newest(), u"Lost words?"_qs);
        QCOMPARE(field->property("text").toString(), QString());

        // An edit of a message another device removed meanwhile: the service refuses it, and
        // its text waits in the input as a new message's text, as the notice says.
        const auto edited = r1->messages()->at(0).objectCast<zov::chatMessage>();
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = find(u"message_0"_qs, details)) &&
                    row->property("listItem").value<QObject *>() == edited.data());
        QVERIFY(QMetaObject::invokeMethod(row, "editRequested", Q_ARG(QString, edited->id()),
                                          Q_ARG(QString, edited->content())));
        QTRY_COMPARE(field->property("text").toString(), u"Lost words?"_qs);
        m_exchange.pushEvent(u"ChatMessageDelete"_qs, m_chats->take(edited->id()));
        QTRY_VERIFY(!r1->messages()->find(edited->id()));
        m_exchange.setReply("PATCH", u"/chat/message/<arg>"_qs,
                            zov::test::cannedReply::json(QJsonObject{}, 404));
        press({u"ctrl+a"_qs});
        typeText(u"Found words"_qs);
        press({u"Return"_qs});
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(box->property("text").toString(),
                 u"Your change to a message in %1 could not be saved. Its text waits in the "
                 "chat's message box as a new message."_qs.arg(r1->name()));
        QTRY_COMPARE(field->property("text").toString(), u"Found words"_qs);
        QVERIFY(!details->property("editMessage").toBool());
        shootBoth(u"chat-edit-refused"_qs);
        press({u"Return"_qs});
        QTRY_VERIFY(!box->property("visible").toBool());
        click(field);
        press({u"Return"_qs});
        QTRY_COMPARE(newest(), u"Found words"_qs);
    }

    // The emoji picker draws every cell in one font, the colour emoji font where it is
    // installed, and that font holds every emoji of every category, so none falls back to
    // another font's outline; the messages' emoji are set in it too.
    void emojiPickerDrawsEveryEmojiInOneFont()
    {
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        if (!QFontDatabase::hasFamily(u"Noto Color Emoji"_qs))
            QSKIP("the colour emoji font (fonts-noto-color-emoji) is not installed");
        const QString family = u"Noto Color Emoji"_qs;

        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖 roar"_qs);
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    find(u"messageText"_qs, find(u"message_0"_qs, details))
                        ->property("text").toString().contains(u"font-family:'%1'"_qs.arg(family)));

        click(find(u"emojiButton"_qs, details));
        auto *picker = find<QObject>(u"emojiPicker"_qs, details);
        QTRY_VERIFY(picker->property("opened").toBool());
        const QFontMetrics metrics{QFont(family)};
        for (int index = 0; index < 8; ++index) {
            QVERIFY(picker->setProperty("categoryIndex", index));
            QQuickItem *grid = nullptr;
            QTRY_VERIFY((grid = find(u"emojiGrid"_qs, details)) &&
                        grid->property("count").toInt() > 0);
            auto *emoji = grid->property("model").value<QAbstractItemModel *>();
            QVERIFY(emoji);
            QTRY_COMPARE(grid->property("count").toInt(), emoji->rowCount());
            QStringList missing;
            for (int row = 0; row < emoji->rowCount(); ++row) {
                const QString icon = emoji->data(emoji->index(row, 0)).toString();
                for (const uint point : icon.toUcs4()) {
                    if (point != 0xFE0F && point != 0x200D && !metrics.inFontUcs4(point))
                        missing << icon;
                }
            }
            QCOMPARE(missing.join(u' '), QString());
            QSet<QString> families;
            QTRY_VERIFY(find(u"emojiGlyph"_qs, grid));
            for (QObject *object : sceneObjects(m_window)) {
                auto *glyph = qobject_cast<QQuickItem *>(object);
                if (glyph && glyph->objectName() == u"emojiGlyph" && glyph->isVisible())
                    families << glyph->property("font").value<QFont>().family();
            }
            QCOMPARE(families, QSet<QString>{family});
        }
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // Two messages that arrive within the time the first one takes to fade in both end fully
    // drawn: the second moves the first up while it still fades in, and that move stopped the
    // fade and left the first message, its avatar, name and time all but invisible.
    void messagesArrivingTogetherEndWhole()
    {
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        const auto r1 = m_app.models()->chats()->find(u"r1"_qs).objectCast<zov::chat>();
        // The newest messages in sight, where they fade in.
        QMetaObject::invokeMethod(find(u"messagesView"_qs, details), "positionViewAtBeginning");
        // The row that shows the message with this text, among the newest few.
        const auto rowOf = [&](const QString &text) -> QQuickItem * {
            for (int index = 0; index < 4; ++index) {
                QQuickItem *row = find(u"message_%1"_qs.arg(index), details);
                const auto *message = row ? row->property("listItem").value<QObject *>() : nullptr;
                if (message && message->property("content").toString() == text)
                    return row;
            }
            return nullptr;
        };

        // The second message is sent as soon as a frame shows the first one fading in, slowly
        // enough that it arrives before the fade ends; on a stalled machine a frame may come
        // only after that, and the pair is tried again.
        QVERIFY(details->setProperty("fadeDuration", 600));
        const auto restore = qScopeGuard([details] { details->setProperty("fadeDuration", 150); });
        const auto opacityOf = [&](const QString &text) {
            const QQuickItem *row = rowOf(text);
            return row ? row->opacity() : -1.0;
        };
        bool crossed = false;
        for (int attempt = 1; attempt <= 3 && !crossed; ++attempt) {
            const QString first = u"First of pair %1"_qs.arg(attempt);
            const QString second = u"Second of pair %1"_qs.arg(attempt);
            bool sent = false;
            qreal fadeAtArrival = -1;
            // The connections go with the attempt.
            QObject attemptScope;
            connect(m_window, &QQuickWindow::afterAnimating, &attemptScope, [&] {
                if (!sent && opacityOf(first) > 0 && opacityOf(first) < 1) {
                    sent = true;
                    m_chats->post(u"r1"_qs, u"102"_qs, second);
                }
            });
            connect(r1->messages(), &QAbstractItemModel::rowsInserted, &attemptScope, [&] {
                if (sent && fadeAtArrival < 0)
                    fadeAtArrival = opacityOf(first);
            });
            m_chats->post(u"r1"_qs, u"102"_qs, first);
            QTRY_VERIFY(fadeAtArrival >= 0 || (!sent && opacityOf(first) == 1.0));
            if (!sent)
                continue;
            crossed = fadeAtArrival < 1;
            QTRY_COMPARE(opacityOf(second), 1.0);
            QTRY_COMPARE(opacityOf(first), 1.0);
        }
        QVERIFY2(crossed, "the second message never arrived while the first was fading in");
    }

    // A message whose link is a picture or a page gets its card once the program has fetched it,
    // mostly while the message still fades in. The row makes room for the card at once: no two
    // rows overlap and the newest ends at the bottom of the list, where the row kept its place
    // of before and its picture lay over the newer messages or hung below the list's end.
    void linkCardArrivingMidFadeKeepsRowsApart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("card");
        QTest::newRow("image card") << u"/pictures/chart.png"_qs << u"imageCard"_qs;
        QTest::newRow("preview card") << u"/pages/hours"_qs << u"previewCard"_qs;
    }

    void linkCardArrivingMidFadeKeepsRowsApart()
    {
        QFETCH(QString, path);
        QFETCH(QString, card);
        m_exchange.setReply("GET", u"/pictures/chart.png"_qs, pictureReply({240, 160}));

        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *view = find(u"messagesView"_qs, details);
        QTRY_VERIFY(view->property("count").toInt() > 0);
        QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        // The page is held back until the message fades in, which is slowed so that the card
        // comes before the fade ends.
        QVERIFY(details->setProperty("fadeDuration", 2000));
        m_exchange.holdReplies("GET", path);
        const auto restore = qScopeGuard([&] {
            details->setProperty("fadeDuration", 150);
            m_exchange.holdReplies("GET", path, false);
            m_exchange.releaseHeld();
        });
        const QString text = u"Look at %1%2"_qs.arg(m_exchange.apiUrl().toString(), path);
        m_chats->post(u"r1"_qs, u"102"_qs, text);
        const auto contentOf = [](const QQuickItem *row) {
            const auto *message = row->property("listItem").value<QObject *>();
            return message ? message->property("content").toString() : QString();
        };
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = find(u"message_0"_qs, view)) && contentOf(row) == text &&
                    row->opacity() > 0 && m_exchange.heldCount() > 0);
        m_exchange.releaseHeld();
        QTRY_VERIFY(find(card, row) && find(card, row)->height() > 0);
        QVERIFY2(row->opacity() < 1, "the card came after the fade");
        QTRY_VERIFY2(row->opacity() < 1 && rowsOutOfPlace(view).isEmpty(),
                     qPrintable(u"at opacity %1: %2"_qs.arg(row->opacity()).arg(rowsOutOfPlace(view))));
        // Meanwhile the message before it slides up to its new place, drawn below it still.
        const QQuickItem *before = find(u"message_1"_qs, view);
        QVERIFY(before);
        QVERIFY(placeOf(before, view, true).top() > placeOf(before, view).top() + 0.5);
        QTRY_COMPARE(row->opacity(), 1.0);
        QTRY_COMPARE(rowsOutOfPlace(view, true), QString());
        shootBoth(u"chat-"_qs + card);
    }

    // A colleague who starts typing while the user reads the newest messages is seen: the list
    // follows the typing line below them, which appeared just past the list's end. Further up,
    // among older messages, the list stays where the user reads.
    void typingLineComesIntoSight()
    {
        QQuickItem *details = openChat(u"r1"_qs);
        QVERIFY(details);
        QQuickItem *view = find(u"messagesView"_qs, details);
        // The user reads the newest messages, all come in and shown.
        QQuickItem *newest = nullptr;
        QTRY_VERIFY((newest = find(u"message_0"_qs, view)) && newest->opacity() == 1.0);
        const auto typing = [this](int status) {
            m_exchange.pushEvent(u"ChatRoomWriteStatus"_qs, {{"pbx_chat_room_id", "r1"},
                                                            {"pbx_user_id", 102},
                                                            {"status", status}});
        };
        const auto stop = qScopeGuard([&typing] { typing(0); });
        QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        typing(1);
        QQuickItem *line = nullptr;
        QTRY_VERIFY((line = find(u"typingText"_qs, view)) && isShown(line));
        const QRectF place = line->mapRectToItem(view, QRectF(0, 0, line->width(), line->height()));
        QVERIFY2(place.top() >= 0 && qAbs(place.bottom() - view->height()) < 0.5,
                 qPrintable(u"the line lies from %1 to %2 in a list %3 high"_qs.arg(place.top())
                                .arg(place.bottom()).arg(view->height())));
        shootBoth(u"chat-typing"_qs);
        typing(0);
        QTRY_VERIFY(!isShown(line));

        const qreal reading = view->property("contentY").toReal() - view->height();
        QVERIFY(view->setProperty("contentY", reading));
        typing(1);
        QTRY_VERIFY(isShown(line));
        QCOMPARE(view->property("contentY").toReal(), reading);
    }

    // The mailbox and the SMS screens against the stand-in's mailbox: personal and shared
    // voicemails, a transcription, a shared voicemail taken over in the Handle dialog, the
    // recordings, and an SMS written from a template, sent and confirmed.
    void mailboxAndSmsScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto countOf = [&](const QString &list) {
            QQuickItem *view = find(list, shown());
            return view ? view->property("count").toInt() : -1;
        };
        click(find(QStringLiteral("voicemailsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("voicemailsAndRecordings"));
        QTRY_COMPARE(m_app.currentSubmoduleObjectName(), QStringLiteral("voicemails"));
        QTRY_COMPARE(countOf(QStringLiteral("voicemailsList")), 3);
        shoot(QStringLiteral("mailbox-voicemails-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-voicemails-dark"));
        setStyle(0);

        // The transcription of a voicemail: Close is the dialog's only button, and not filled.
        QQuickItem *transcribed = find(QStringLiteral("voicemail_0"), shown());
        click(find(QStringLiteral("transcriptButton"), transcribed));
        QQuickItem *transcript = find(QStringLiteral("transcriptDialog"), shown());
        QTRY_VERIFY(transcript->isVisible());
        QCOMPARE(find(QStringLiteral("transcriptText"), transcript)->property("text").toString(),
                 QStringLiteral("Hi, this is Ola. The delivery is late; please call me back."));
        QCOMPARE(filledButtons(transcript), QStringList());
        shootBoth(QStringLiteral("mailbox-transcript"));
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!transcript->isVisible());

        // Play: the voicemail is downloaded to the cache, marked read and given to the player,
        // which takes the search bar's place.
        const auto played = m_app.models()->voicemails()->at(0).objectCast<zov::voicemail>();
        QVERIFY(played->unread());
        click(find(QStringLiteral("playButton"), find(QStringLiteral("voicemail_0"), shown())));
        QQuickItem *player = find(QStringLiteral("mailboxPlayer"), shown());
        QTRY_VERIFY(player->isVisible());
        QCOMPARE(player->property("fileName").toString(), played->cacheFile());
        QVERIFY(!find(QStringLiteral("voicemailsSearch"), shown())->isVisible());
        QFile wav(played->cacheFile());
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.readAll(), zov::test::standInMailbox::wav(1500));
        QTRY_VERIFY(!played->unread());
        shoot(QStringLiteral("mailbox-player-light"));
        click(find(QStringLiteral("closePlayerButton"), player));
        QTRY_VERIFY(!player->isVisible());
        QVERIFY(find(QStringLiteral("voicemailsSearch"), shown())->isVisible());

        click(find(QStringLiteral("sharedTab"), shown()));
        QTRY_VERIFY(!m_app.modules()->voicemails()->personalView());
        QTRY_COMPARE(countOf(QStringLiteral("voicemailsList")), 1);
        // The shared list's row is made after its count changes; only shared rows can be handled.
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = find(QStringLiteral("voicemail_0"), shown()))
                    && isShown(find(QStringLiteral("handleButton"), entry)));
        click(find(QStringLiteral("handleButton"), entry));
        QQuickItem *dialog = find(QStringLiteral("handleVoicemailDialog"), shown());
        QTRY_VERIFY(dialog->isVisible());
        const QString ticketPages = QStringLiteral("/user/cms/ticket");
        auto pages = m_exchange.requests("GET", ticketPages).size();
        const auto reloaded = [&] {
            return m_exchange.requests("GET", ticketPages).size() > pages &&
                   !m_app.modules()->voicemails()->requesting();
        };
        // The service tells of the change it took, which loads the shared list again.
        click(find(QStringLiteral("assignButton"), dialog));
        QTRY_COMPARE(find(QStringLiteral("ticketOwnerText"), dialog)->property("text").toString(),
                     QStringLiteral("Anna Berg"));
        QCOMPARE(m_mailbox.tickets().value(u"k1").toObject().value(u"owner_user_id").toString(),
                 QStringLiteral("101"));
        QTRY_VERIFY(reloaded());
        pages = m_exchange.requests("GET", ticketPages).size();

        // A note being typed stays while a colleague's change of another ticket loads the list
        // again; a save that the service then refuses is told, and the note stays to be saved.
        QQuickItem *note = find(QStringLiteral("ticketNoteField"), dialog);
        click(note);
        typeText(QStringLiteral("Called back"));
        QTRY_COMPARE(note->property("text").toString(), QStringLiteral("Called back"));
        m_exchange.pushEvent(QStringLiteral("ticket.updated"),
                             m_mailbox.tickets().value(u"k2").toObject());
        QTRY_VERIFY(reloaded());
        QCOMPARE(note->property("text").toString(), QStringLiteral("Called back"));
        QVERIFY(isShown(find(QStringLiteral("saveNoteButton"), dialog)));
        // One primary action: Close weighs less than the ticket's own.
        QCOMPARE(filledButtons(dialog), QStringList{QStringLiteral("Unassign")});
        shoot(QStringLiteral("mailbox-handle-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-handle-dark"));
        setStyle(0);
        m_exchange.setReply("POST", QStringLiteral("/user/cms/ticket/<arg>/message"),
                            zov::test::cannedReply::json(QJsonObject{}, 403));
        click(find(QStringLiteral("saveNoteButton"), dialog));
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
        QCOMPARE(box->property("text").toString(),
                 QStringLiteral("The note on the voicemail from Kim Ek could not be saved."));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QCOMPARE(note->property("text").toString(), QStringLiteral("Called back"));
        QVERIFY(isShown(find(QStringLiteral("saveNoteButton"), dialog)));
        m_mailbox.serve();
        click(find(QStringLiteral("closeHandleButton"), dialog));
        QTRY_VERIFY(!dialog->isVisible());

        click(find(QStringLiteral("recordingsTab"), shown()));
        QTRY_COMPARE(m_app.currentSubmoduleObjectName(), QStringLiteral("recordings"));
        QTRY_COMPARE(countOf(QStringLiteral("recordingsList")), 2);
        shoot(QStringLiteral("mailbox-recordings-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-recordings-dark"));
        setStyle(0);

        // The SMS screen, offered by the side menu under the SMS right.
        click(find(QStringLiteral("smsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("sms"));
        // Away from the mailbox, a refused quick close of a shared voicemail is still told.
        m_exchange.setReply("PATCH", QStringLiteral("/user/cms/ticket/<arg>"),
                            zov::test::cannedReply::json(QJsonObject{}, 403));
        const auto handled = m_app.models()->selectedVoicemail();
        QVERIFY(handled);
        handled->quickCloseRequest();
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(box->property("text").toString(),
                 QStringLiteral("The voicemail from Kim Ek could not be closed."));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        m_mailbox.serve();
        QTRY_COMPARE(countOf(QStringLiteral("smsList")), 1);
        click(find(QStringLiteral("newSmsButton"), shown()));
        QQuickItem *editor = find(QStringLiteral("smsEditor"), shown());
        QTRY_VERIFY(editor->height() > 200);
        editor->setProperty("senderText", QStringLiteral("Brasmoor"));
        type(QStringLiteral("receiversField"), QStringLiteral(" +46701234567 ;; 0702"), editor);
        click(find(QStringLiteral("selectTemplateButton"), editor));
        QQuickItem *templates = find(QStringLiteral("messageTemplatesDialog"), shown());
        QTRY_VERIFY(templates->isVisible());
        QTRY_VERIFY(find(QStringLiteral("template_0"), templates));
        // The form's Save is the dialog's one primary action: a row's Select and Create new
        // weigh less.
        QCOMPARE(filledButtons(templates), QStringList{QStringLiteral("Save")});
        shootBoth(QStringLiteral("sms-templates"));
        click(find(QStringLiteral("selectTemplate"), find(QStringLiteral("template_0"), templates)));
        QTRY_VERIFY(!templates->isVisible());
        QCOMPARE(editor->property("messageText").toString(),
                 QStringLiteral("Please call me back when you have a moment."));
        QVERIFY(find(QStringLiteral("sendButton"), editor)->isEnabled());
        // Send is the one filled button: Close and Select Template weigh less.
        QCOMPARE(filledButtons(editor), QStringList{QStringLiteral("Send")});
        shoot(QStringLiteral("sms-editor-light"));
        setStyle(1);
        shoot(QStringLiteral("sms-editor-dark"));
        setStyle(0);
        click(find(QStringLiteral("sendButton"), editor));
        zov::list *sent = m_app.models()->smsMessages();
        QTRY_COMPARE(sent->count(), 2);
        const auto message = sent->at(0).objectCast<zov::smsMessage>();
        QCOMPARE(message->body(), QStringLiteral("Please call me back when you have a moment."));
        QCOMPARE(m_mailbox.sentSms().at(0).toObject().value(u"sender").toString(),
                 QStringLiteral("Brasmoor"));
        QTRY_VERIFY(!editor->isVisible());
        QTRY_VERIFY(message->confirmed().isValid());
        QCOMPARE(editor->property("messageText").toString(), QString());
        shoot(QStringLiteral("sms-light"));
        setStyle(1);
        shoot(QStringLiteral("sms-dark"));
        setStyle(0);
    }

    // A logout while the user types in a room, with a service that never answers the typing
    // status: the program ends at once, and the status that the user stopped is still sent. A
    // status on its way when a token refresh dropped the REST client's connections holds
    // nothing up either. Last: the program then ends as soon as the test does.
    void logoutDoesNotWaitForTheTypingStatus()
    {
        using zov::test::cannedReply;
        m_exchange.setReply("POST", u"/chat/room/<arg>/write-status"_qs,
                            cannedReply::of(cannedReply::kind::neverAnswer));
        QQuickItem *details = openChat(u"r2"_qs);
        QVERIFY(details);
        const QString typing = u"/chat/room/r2/write-status"_qs;
        const qsizetype before = m_exchange.requests("POST", typing).size();
        click(find(u"messageField"_qs, details));
        typeText(u"Until the end"_qs);
        QTRY_COMPARE(m_exchange.requests("POST", typing).size(), before + 1);
        m_app.restAPIManager()->clear();

        QQuickItem *menu = find(u"sideMenu"_qs);
        click(find(u"ownUserAvatar"_qs, menu));
        click(find(u"logoutButton"_qs, menu));
        QQuickItem *box = nullptr;
        QTRY_VERIFY(isShown(box = find(u"logoutConfirmationWindow"_qs)));
        // Confirmed in the program's event loop, which the logout ends: at once, where a quit
        // held for the status kept it running until the answer or ten seconds.
        QTimer::singleShot(0, box, [this, box] { click(find(u"confirmButton"_qs, box)); });
        QTimer held;
        held.setSingleShot(true);
        connect(&held, &QTimer::timeout, &m_app, [] { QCoreApplication::exit(1); });
        held.start(3000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The status left before the loop ended: nothing runs the loop after the program's own
        // exec().
        QCOMPARE(m_exchange.requests("POST", typing).size(), before + 2);
        QCOMPARE(m_exchange.requests("POST", typing).constLast().body, "status=0");
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_chats>(argc, argv);
}

#include "tst_mainwindow_chats.moc"
