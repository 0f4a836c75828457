#include "support/mainwindowrig.h"

// The web chat and what shows beside the queues: the web-chat strip and history, the stack of
// notification windows, and the queue panes, notifications and long names at the smallest window.
class tst_mainwindow_webchat : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // How many of a view's rows (its delegates named `prefix` and their index) show whole in it.
    static int wholeRows(QQuickItem *view, const QString &prefix)
    {
        int whole = 0;
        const auto *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems()) {
            if (!row->isVisible() || !row->objectName().startsWith(prefix))
                continue;
            const QRectF at = row->mapRectToItem(view, row->boundingRect());
            whole += at.height() > 0 && at.top() >= -0.5 && at.bottom() <= view->height() + 0.5;
        }
        return whole;
    }

private slots:
    // The web-chat strip, popup and history against the stand-in: a visitor arrives and waits,
    // Anna takes the chat, reads the visitor's markup as text, answers, sees the typing dots and
    // the end of the chat, closes it; then her finished chats in the history and one in detail.
    void webchatScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QQuickItem *strip = find(QStringLiteral("webchats"), dashboard);
        QVERIFY(strip);
        QTRY_VERIFY(m_app.modules()->webchatSessions()->isInitialized());
        QCOMPARE(strip->height(), 0.0);

        m_webchat->visitorArrives(QStringLiteral("501"), QStringLiteral("g1"),
                                  QStringLiteral("Maja Lind"), QStringLiteral("maja.lind@example.com"));
        QQuickItem *reserve = find(QStringLiteral("webchatReserveButton"), strip);
        QTRY_VERIFY(isShown(reserve));
        QTRY_COMPARE(strip->height(), 56.0);
        shootBoth(QStringLiteral("webchat-waiting"));

        click(reserve);
        const auto session = [this] {
            return m_app.models()->webchatSessions()->find(QStringLiteral("501"))
                .objectCast<zov::webchatSession>();
        };
        QTRY_VERIFY(session() && session()->isReserved());
        auto *popup = find<QObject>(QStringLiteral("webchatDetailsPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(session()->isExpanded());
        QTRY_VERIFY(find(QStringLiteral("webchatTab_0"), strip));

        m_webchat->visitorSays(
            QStringLiteral("501"),
            QStringLiteral("Hi! <b>Order</b> 5512 https://example.com/orders/5512?a=1&b=2"));
        QTRY_COMPARE(session()->messages()->count(), 1);
        QQuickItem *details = find(QStringLiteral("webchatDetails"));
        QVERIFY(details);
        QTRY_VERIFY(find(QStringLiteral("webchatMessageText"), details));
        // The visitor's markup is text; only the web address became a link.
        const QString drawn =
            find(QStringLiteral("webchatMessageText"), details)->property("text").toString();
        QVERIFY(drawn.contains(QStringLiteral("&lt;b&gt;Order&lt;/b&gt;")));
        // The link's target is the address as the visitor sent it, "&" and all.
        QVERIFY(
            drawn.contains(QStringLiteral("<a href=\"https://example.com/orders/5512?a=1&b=2\">")));

        click(find(QStringLiteral("webchatMessageField"), details));
        typeText(QStringLiteral("Hello Maja"));
        QTRY_VERIFY(session()->isTyping());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(session()->messages()->count(), 2);
        QTRY_VERIFY(!session()->isLoading());
        QCOMPARE(session()->messages()->at(1).objectCast<zov::webchatMessage>()->textContent(),
                 QStringLiteral("Hello Maja"));
        QTRY_VERIFY(!session()->isTyping());
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/user/webchat/session/501/status/typing")).size(), 1);
        m_webchat->visitorTypes(QStringLiteral("501"), true);
        QTRY_VERIFY(session()->remoteIsTyping());
        QTRY_VERIFY(isShown(find(QStringLiteral("webchatTypingIndicator"), details)));
        shoot(QStringLiteral("webchat-popup-light"));
        setStyle(1);
        shoot(QStringLiteral("webchat-popup-dark"));
        setStyle(0);
        m_webchat->visitorTypes(QStringLiteral("501"), false);

        // The emoji picker puts its emoji at the cursor; the field keeps the keyboard.
        click(find(QStringLiteral("webchatEmojiButton"), details));
        auto *picker = find<QObject>(QStringLiteral("emojiPicker"), details);
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *emoji = nullptr;
        auto *grid = find(QStringLiteral("emojiGrid"), details);
        QTRY_VERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, emoji),
                                              Q_ARG(int, 0)) &&
                    emoji);
        const QString chosen = emoji->childItems().at(0)->property("text").toString();
        QVERIFY(!chosen.isEmpty());
        click(emoji);
        QTRY_VERIFY(!picker->property("visible").toBool());
        auto *field = find(QStringLiteral("webchatMessageField"), details);
        QTRY_COMPARE(field->property("text").toString(), chosen);
        QVERIFY(session()->isTyping());
        // Emptied again, the field no longer says the user is typing.
        press({QStringLiteral("BackSpace"), QStringLiteral("BackSpace")});
        QTRY_COMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY(!session()->isTyping());

        // Anna corrects her answer and takes back another one, from the buttons that show on
        // hovering her message.
        const auto own = session()->messages()->at(1).objectCast<zov::webchatMessage>();
        QTRY_VERIFY(own->id() != QStringLiteral("0"));
        QQuickItem *ownRow = find(QStringLiteral("webchatMessage_1"), details);
        QVERIFY(ownRow);
        QTest::mouseMove(m_window, ownRow->mapToScene({ownRow->width() - 40, ownRow->height() / 2})
                                       .toPoint());
        QQuickItem *actions = find(QStringLiteral("webchatMessageActions"), ownRow);
        QTRY_VERIFY(isShown(actions));
        shoot(QStringLiteral("webchat-own-message-actions"));
        click(find(QStringLiteral("webchatEditMessageButton"), actions));
        QTRY_VERIFY(own->isEditing());
        QQuickItem *editor = find(QStringLiteral("webchatEditField"), ownRow);
        QTRY_VERIFY(isShown(editor) && editor->hasActiveFocus());
        press({QStringLiteral("ctrl+a")});
        typeText(QStringLiteral("Hello Maja, how can I help?"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(own->isEdited());
        QCOMPARE(own->textContent(), QStringLiteral("Hello Maja, how can I help?"));
        QVERIFY(!own->isEditing());
        QTest::mouseMove(m_window, ownRow->mapToScene({ownRow->width() - 40, ownRow->height() / 2})
                                       .toPoint());
        QTRY_VERIFY(isShown(actions));
        click(find(QStringLiteral("webchatDeleteMessageButton"), actions));
        QTRY_VERIFY(own->isDeleted());
        QTRY_COMPARE(
            find(QStringLiteral("webchatMessageText"), ownRow)->property("text").toString(),
            QStringLiteral("This message has been deleted."));

        // The visitor's link leaves the program only after Anna agrees.
        linkOpensOnlyWhenAgreed(find(QStringLiteral("webchatMessageText"),
                                     find(QStringLiteral("webchatMessage_0"), details)),
                                QStringLiteral("https://example.com/orders/5512?a=1&b=2"));

        // By keyboard: Escape closes the chat and leaves none selected; the tab opens it again,
        // and a click on the open chat's tab closes it.
        QTRY_VERIFY(popup->property("opened").toBool());
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        QTRY_VERIFY(!session()->isExpanded());
        QQuickItem *tab = find(QStringLiteral("webchatTab_0"), strip);
        m_webchat->visitorSays(QStringLiteral("501"), QStringLiteral("Are you there?"));
        QTRY_COMPARE(session()->unreadMessageCount(), 1);
        tab->forceActiveFocus();
        // A screen reader reads the focused tab as a tab, by the visitor, the channel and what
        // is unread.
        const QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("page tab: Maja Lind, Web shop, 1 unread"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(session()->unreadMessageCount(), 0);
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(m_app.models()->selectedWebchatSession(), session());
        QTRY_VERIFY(session()->isExpanded());
        click(tab);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        click(tab);
        QTRY_VERIFY(popup->property("opened").toBool());
        // The panel stands over the panes under the strip, which dim; its own close button
        // puts it away as Escape does, and the tab brings it back.
        QQuickItem *dim = nullptr;
        QTRY_VERIFY((dim = find(QStringLiteral("webchatDim"))) && isShown(dim));
        QCOMPARE(qRound(dim->mapToScene({0, 0}).y()), qRound(strip->mapToScene({0, strip->height()}).y()));
        // The popup frees its dimmer once it has closed.
        const QPointer<QQuickItem> dimmed(dim);
        click(find(QStringLiteral("webchatCloseButton"), details));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        QTRY_VERIFY(!dimmed || !isShown(dimmed));
        QVERIFY(session() && !session()->isEnded());
        click(tab);
        QTRY_VERIFY(popup->property("opened").toBool());

        // The visitor leaves: the chat stays, ended, with its footer, until Anna closes it.
        m_webchat->visitorLeaves(QStringLiteral("501"));
        QTRY_VERIFY(session() && session()->isEnded());
        QQuickItem *footer = find(QStringLiteral("webchatEndedFooter"), details);
        QTRY_VERIFY(isShown(footer));
        QVERIFY(!find(QStringLiteral("webchatMessageField"), details)->isEnabled());
        shoot(QStringLiteral("webchat-ended"));
        click(find(QStringLiteral("closeChatButton"), details));
        QTRY_VERIFY(!session());
        QTRY_VERIFY(!popup->property("opened").toBool());
        QTRY_COMPARE(strip->height(), 0.0);
        QVERIFY(!m_app.models()->selectedWebchatSession());

        // The finished chats in the history's Chat tab, and one of them in detail.
        click(find(QStringLiteral("historyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        click(find(QStringLiteral("chatHistoryTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("webchatHistoryRow_1"), shown()));
        shoot(QStringLiteral("webchat-history"));
        click(find(QStringLiteral("webchatHistoryInfoButton"),
                   find(QStringLiteral("webchatHistoryRow_0"), shown())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("webchatHistoryDetails"));
        QTRY_COMPARE(find(QStringLiteral("webchatHistoryMessages"), shown())->property("count").toInt(), 4);
        shoot(QStringLiteral("webchat-history-details-light"));
        setStyle(1);
        shoot(QStringLiteral("webchat-history-details-dark"));
        setStyle(0);
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("webchatHistoryDetails"));
    }

    void notificationsStack()
    {
        const QStringList kinds = {QStringLiteral("default"), QStringLiteral("withCall"),
                                   QStringLiteral("withTextInput")};
        // As the managers ask for them: a missed call names the party and offers a call back,
        // a ringing call names the party over its number, a chat message its sender over the
        // text.
        const QStringList headers = {QStringLiteral("Missed call"), QStringLiteral("Incoming call"),
                                     QStringLiteral("Chat message")};
        const QStringList parties = {QStringLiteral("Bert Lind +46 70 555 01 23"),
                                     QStringLiteral("Bert Lind"), QStringLiteral("Maja Ek")};
        const QStringList texts = {QString(), QStringLiteral("+46 8 123 456"),
                                   QStringLiteral("Can you take the customer on line 2?")};
        const QStringList icons = {QStringLiteral("call_missed.svg"), QStringLiteral("call.svg"),
                                   QStringLiteral("chat.svg")};
        // Earlier screens' notifications (a colleague available, a queue call) may still be up:
        // the stack starts empty so that it holds these three alone.
        auto *model = find<QObject>(QStringLiteral("trayNotifications"))
                          ->property("notifications").value<QObject *>();
        QVERIFY(model);
        QVERIFY(QMetaObject::invokeMethod(model, "clear"));
        for (int i = 0; i < kinds.size(); ++i) {
            m_app.showNotification(
                {}, kinds[i], 0,
                {{"itemId", QString::number(i)},
                 {"itemType", kinds[i]},
                 {"headerText", headers[i]},
                 {"subHeaderText", parties[i]},
                 {"contentText", texts[i]},
                 {"iconName", icons[i]},
                 {"buttonName", i == 0 ? QStringLiteral("Call") : QString()}});
        }
        QObject *windows = find<QObject>(QStringLiteral("notificationWindows"));
        // Three top-level windows to map, and later to close: seconds on a busy two-core machine.
        constexpr int windowsMs = 15000;
        QTRY_COMPARE_WITH_TIMEOUT(windows->property("count").toInt(), 3, windowsMs);
        QTest::qWait(600);
        // What the desktop shows: the main window and the notifications above it, in place.
        const QRect screen = m_window->screen()->geometry();
        QImage desktop(screen.size(), QImage::Format_ARGB32);
        desktop.fill(QColor(QStringLiteral("#5B6770")));
        QPainter painter(&desktop);
        painter.drawImage(m_window->position(), m_window->grabWindow());
        QStringList shownIds;
        for (int row = 0; row < 3; ++row) {
            QQuickWindow *notification = notificationWindow(windows, row);
            QVERIFY(notification && notification->isVisible());
            QCOMPARE(notification->x() + notification->width(), screen.right() + 1 - 20);
            painter.drawImage(notification->position(), notification->grabWindow());
            shownIds << notification->property("notificationId").toString();
        }
        painter.end();
        QVERIFY(desktop.save(m_shots.filePath(QStringLiteral("notifications.png"))));
        for (const QString &id : std::as_const(shownIds))
            m_app.removeNotification(id);
        QTRY_COMPARE_WITH_TIMEOUT(windows->property("count").toInt(), 0, windowsMs);
    }

    // The queue details, the operator view's panes and the notifications at the smallest
    // size the window takes: every named control lies inside its pane, the sort button under
    // the tabs, two members whole, the history's filters with the calls/chats choice and two
    // whole calls, the member picker under its own button with its people in line, the
    // operator's callers in whole rows right over a history that shows a whole call; in each
    // notification the texts and buttons keep clear of the close button.
    void queuePanesAndNotificationsFitTheSmallestWindow()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const QSize before = m_window->size();
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setQueueStatsExpanded(true);

        // The named items under `pane` that are hidden or reach beyond it.
        const auto outside = [this](QQuickItem *pane, const QStringList &names) {
            QStringList found;
            for (const QString &name : names) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    found << name + QStringLiteral(" (not shown)");
                    continue;
                }
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < -0.5 || at.top() < -0.5 || at.right() > pane->width() + 0.5 ||
                    at.bottom() > pane->height() + 0.5)
                    found << QStringLiteral("%1 at (%2, %3)..(%4, %5) of %6 x %7")
                                 .arg(name).arg(at.left()).arg(at.top()).arg(at.right())
                                 .arg(at.bottom()).arg(pane->width()).arg(pane->height());
            }
            return found;
        };
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(item->boundingRect());
        };

        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("member_1"), shown()));
        QTRY_COMPARE(outside(shown(), {QStringLiteral("queueTitle"),
                                       QStringLiteral("queueStatisticsButton"),
                                       QStringLiteral("addRemoveMembersButton"),
                                       QStringLiteral("callQueueButton"),
                                       QStringLiteral("queueStats"),
                                       QStringLiteral("queueDetailsTabs"),
                                       QStringLiteral("sortMembersButton"),
                                       QStringLiteral("membersListView"),
                                       QStringLiteral("callersTabs"),
                                       QStringLiteral("callersListView")}).join(u"; "),
                     QString());
        QVERIFY(sceneRect(find(QStringLiteral("sortMembersButton"), shown())).top() >=
                sceneRect(find(QStringLiteral("queueDetailsTabs"), shown())).bottom());
        QCOMPARE(outside(find(QStringLiteral("membersListView"), shown()),
                         {QStringLiteral("member_0"), QStringLiteral("member_1")}).join(u"; "),
                 QString());

        // The member picker opens under its own button, inside the window, and lines its
        // people up whether they are members (no check box) or not.
        QQuickItem *membersButton = find(QStringLiteral("addRemoveMembersButton"), shown());
        click(membersButton);
        auto *picker = find<QObject>(QStringLiteral("queueMemberPicker"));
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QTest::qWait(300);
        QQuickItem *popup = content(picker)->parentItem();
        const QRectF pickerAt = sceneRect(popup);
        QVERIFY2(QRectF(QPointF(), m_window->size()).contains(pickerAt),
                 qPrintable(QStringLiteral("picker at %1, %2 %3 x %4").arg(pickerAt.x())
                                .arg(pickerAt.y()).arg(pickerAt.width()).arg(pickerAt.height())));
        QVERIFY(pickerAt.top() >= sceneRect(membersButton).bottom());
        QVERIFY(pickerAt.left() >= sceneRect(membersButton).left() - 0.5);
        QSet<int> avatarsAt;
        int members = 0;
        for (QObject *object : sceneObjects(m_window)) {
            auto *row = qobject_cast<QQuickItem *>(object);
            if (!row || !row->objectName().startsWith(u"selectorRow_") || !row->isVisible())
                continue;
            members += row->property("member").toBool();
            avatarsAt << qRound(sceneRect(find(QStringLiteral("selectorAvatar"), row)).left());
        }
        QVERIFY(members > 0);
        QCOMPARE(avatarsAt.size(), 1);
        shootBoth(QStringLiteral("queue-member-picker-smallest-window"));
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());

        // The history in the upper pane's first height: the choice of calls or chats on the
        // filters' row, and two whole calls under them; the chats, chosen there, take the same
        // place.
        const auto support =
            m_app.models()->queues()->find(QStringLiteral("7")).objectCast<zov::queue>();
        support->updateFilters(false, false, false);
        QTRY_VERIFY(support->history()->count() >= 3);
        click(find(QStringLiteral("historyTab"), shown()));
        QTRY_COMPARE(find(QStringLiteral("queueDetailsUpper"), shown())->height(), 208.0);
        QQuickItem *history = nullptr;
        QTRY_VERIFY(isShown(history = find(QStringLiteral("historyListView"), shown())));
        QTRY_VERIFY(find(QStringLiteral("historyRow_1"), history));
        QTRY_COMPARE(outside(shown(), {QStringLiteral("missedUnhandledFilter"),
                                       QStringLiteral("missedHandledFilter"),
                                       QStringLiteral("answeredFilter"),
                                       QStringLiteral("historyListView")}).join(u"; "),
                     QString());
        QTRY_COMPARE(wholeRows(history, QStringLiteral("historyRow_")), 2);
        QQuickItem *kinds = findShown(shown(), QStringLiteral("historyKindTabs"));
        QQuickItem *firstFilter = find(QStringLiteral("missedUnhandledFilter"), shown());
        QVERIFY(kinds);
        QTRY_COMPARE(sceneRect(kinds).top(), sceneRect(firstFilter).top());
        const QRectF kindsAt = sceneRect(kinds);
        QVERIFY(sceneRect(shown()).contains(kindsAt));
        QVERIFY(kindsAt.right() < sceneRect(firstFilter).left());
        shootBoth(QStringLiteral("queue-history-smallest-window"));
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QQuickItem *chats = nullptr;
        QTRY_VERIFY(isShown(chats = find(QStringLiteral("chatHistoryListView"), shown())));
        QVERIFY(!history->isVisible());
        QTRY_COMPARE(sceneRect(findShown(shown(), QStringLiteral("historyKindTabs"))), kindsAt);
        QTRY_COMPARE(sceneRect(chats).top(), sceneRect(history).top());
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QTRY_VERIFY(history->isVisible());
        click(find(QStringLiteral("membersTab"), shown()));

        // The operator view: the queue pane's buttons, statistics and two whole members.
        shared->setFullscreenMode(true);
        waitForDashboard(u"operatorDashboard"_qs);
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = find(QStringLiteral("queuesAndMembers"))));
        QTRY_VERIFY(find(QStringLiteral("member_1"), pane));
        QTRY_COMPARE(outside(pane, {QStringLiteral("operatorQueuesList"),
                                    QStringLiteral("operatorMemberActions"),
                                    QStringLiteral("operatorQueueStats"),
                                    QStringLiteral("operatorMembersList")}).join(u"; "),
                     QString());
        QCOMPARE(outside(find(QStringLiteral("operatorMembersList"), pane),
                         {QStringLiteral("member_0"), QStringLiteral("member_1")}).join(u"; "),
                 QString());
        // Its callers and history: as many whole callers as wait with no band under them,
        // and the history's tabs, filters and a whole call under them.
        QQuickItem *lower = find(QStringLiteral("callersAndHistory"));
        QVERIFY(lower);
        QQuickItem *callersList = find(QStringLiteral("operatorCallersList"), lower);
        QQuickItem *operatorHistory = find(QStringLiteral("historyListView"), lower);
        for (int i = support->callers()->count(); i < 2; ++i)
            m_queues->callerArrives(QStringLiteral("7"), QStringLiteral("fit-%1").arg(i),
                                    QStringLiteral("+4670555020%1").arg(i));
        QTRY_VERIFY(support->callers()->count() >= 2);
        QTRY_COMPARE(callersList->property("count").toInt(), support->callers()->count());
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), operatorHistory));
        QTRY_COMPARE(outside(lower, {QStringLiteral("operatorCallersChoice"),
                                     QStringLiteral("operatorCallersList"),
                                     QStringLiteral("operatorHistoryTabs"),
                                     QStringLiteral("historyFilters"),
                                     QStringLiteral("historyListView")}).join(u"; "),
                     QString());
        QTRY_COMPARE(wholeRows(callersList, QStringLiteral("caller_")), 2);
        QCOMPARE(callersList->height(), 2 * 44.0);
        QVERIFY(sceneRect(find(QStringLiteral("operatorHistoryTabs"), lower)).top() -
                    sceneRect(callersList).bottom() <= 8.5);
        QTRY_VERIFY(wholeRows(operatorHistory, QStringLiteral("historyRow_")) >= 1);
        shootBoth(QStringLiteral("operator-queues-smallest-window"));
        shared->setFullscreenMode(false);
        QTRY_VERIFY(!find(QStringLiteral("queuesAndMembers")));
        QTRY_VERIFY(find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard"))));
        QQuickItem *normalArea = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QTRY_VERIFY(normalArea->property("item").value<QQuickItem *>());
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu")))));

        // The notifications, a missed call from a party whose name and number run long among
        // them: every text and button inside its window and clear of the close button.
        struct toast {
            QString kind;
            QJsonObject data;
            QStringList names;
        };
        const QList<toast> toasts = {
            {QStringLiteral("default"),
             {{"headerText", "Missed call"},
              {"subHeaderText", "Annika Westerberg-Lindqvist +46 70 555 01 23"},
              {"iconName", "call_missed.svg"},
              {"buttonName", "Call back"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("actionButton")}},
            {QStringLiteral("withCall"),
             {{"headerText", "Incoming call"},
              {"subHeaderText", "Annika Westerberg-Lindqvist"},
              {"contentText", "+46 8 123 456"},
              {"iconName", "call.svg"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("contentText"), QStringLiteral("answerButton"),
              QStringLiteral("hangupButton")}},
            {QStringLiteral("withTextInput"),
             {{"headerText", "Chat message"},
              {"subHeaderText", "Maja Ek"},
              {"contentText", "Can you take the customer on line 2? They ask about the invoice."},
              {"iconName", "chat.svg"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("contentText"), QStringLiteral("replyField"),
              QStringLiteral("sendButton")}}};
        for (int i = 0; i < toasts.size(); ++i) {
            QJsonObject data = toasts[i].data;
            data.insert(u"itemId", QString::number(i));
            data.insert(u"itemType", toasts[i].kind);
            m_app.showNotification(QStringLiteral("fit%1").arg(i), toasts[i].kind, 0,
                                   data);
        }
        // The queue's callers above may ring in a notification of their own meanwhile: the
        // three are found by their ids.
        QObject *windows = find<QObject>(QStringLiteral("notificationWindows"));
        const auto fitted = [windows](int i) -> QQuickWindow * {
            for (int row = 0; row < windows->property("count").toInt(); ++row) {
                QQuickWindow *window = notificationWindow(windows, row);
                if (window &&
                    window->property("notificationId").toString() == QStringLiteral("fit%1").arg(i))
                    return window;
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fitted(0) && fitted(1) && fitted(2), 15000);
        for (int row = 0; row < toasts.size(); ++row) {
            QQuickWindow *notification = fitted(row);
            QVERIFY(notification);
            QTRY_VERIFY(notification->isVisible());
            QQuickItem *frame = notification->contentItem();
            QTRY_COMPARE(outside(frame, toasts[row].names + QStringList{QStringLiteral("closeButton")}).join(u"; "),
                         QString());
            QQuickItem *close = find(QStringLiteral("closeButton"), frame);
            const QRectF clear = close->mapRectToItem(frame, close->boundingRect())
                                     .adjusted(-4, -4, 4, 4);
            for (const QString &name : toasts[row].names) {
                QQuickItem *item = find(name, frame);
                QVERIFY2(!item->mapRectToItem(frame, item->boundingRect()).intersects(clear),
                         qPrintable(toasts[row].kind + u' ' + name));
            }
        }
        // The three, stacked as they stand on the desktop, in both styles.
        const auto shootToasts = [&](const QString &name) {
            QTest::qWait(300);
            QImage sheet(380, 30 + 3 * 170, QImage::Format_ARGB32);
            sheet.fill(QColor(QStringLiteral("#5B6770")));
            QPainter painter(&sheet);
            int y = sheet.height();
            for (int row = 0; row < toasts.size(); ++row) {
                const QImage toast = fitted(row)->grabWindow();
                y -= toast.height() + 20;
                painter.drawImage(20, y, toast);
            }
            painter.end();
            QVERIFY(sheet.save(m_shots.filePath(name + QStringLiteral(".png"))));
        };
        shootToasts(QStringLiteral("notifications-fit-light"));
        setStyle(1);
        shootToasts(QStringLiteral("notifications-fit-dark"));
        setStyle(0);
        for (int i = 0; i < toasts.size(); ++i)
            m_app.removeNotification(QStringLiteral("fit%1").arg(i));
        QTRY_VERIFY(!fitted(0) && !fitted(1) && !fitted(2));
    }

    // Names of 60 characters at the smallest size the window takes: the queue's, its members',
    // a caller's and the contacts' behind them elide in place, and every named control of each
    // queue screen lies inside its pane; nothing of the pane reaches past its sides.
    void longNamesStayInsideTheQueuePanes_data()
    {
        QTest::addColumn<bool>("operatorView");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("queue details")
            << false << u"queueDetails"_qs
            << QStringList{u"queueTitle"_qs,       u"queueStatisticsButton"_qs,
                           u"addRemoveMembersButton"_qs, u"callQueueButton"_qs,
                           u"sortMembersButton"_qs, u"membersListView"_qs,
                           u"memberName"_qs,       u"memberPauseSwitch"_qs,
                           u"callersListView"_qs,  u"callerName"_qs,
                           u"callerWaitTime"_qs,   u"answerCallerButton"_qs};
        QTest::newRow("all callers")
            << false << u"allCallers"_qs
            << QStringList{u"allCallersTabs"_qs, u"allCallersListView"_qs, u"callerName"_qs,
                           u"callerWaitTime"_qs, u"answerCallerButton"_qs};
        QTest::newRow("operator queues and members")
            << true << u"queuesAndMembers"_qs
            << QStringList{u"operatorQueuesList"_qs,   u"operatorMembersTitle"_qs,
                           u"operatorMemberActions"_qs, u"operatorSortButton"_qs,
                           u"operatorMembersList"_qs,   u"memberName"_qs,
                           u"memberPauseSwitch"_qs};
        QTest::newRow("operator callers")
            << true << u"callersAndHistory"_qs
            << QStringList{u"operatorCallersChoice"_qs, u"operatorCallersList"_qs,
                           u"callerName"_qs, u"callerWaitTime"_qs, u"answerCallerButton"_qs};
    }

    void longNamesStayInsideTheQueuePanes()
    {
        QFETCH(bool, operatorView);
        QFETCH(QString, screen);
        QFETCH(QStringList, names);
        const QSize before = m_window->size();
        const auto restoreSize = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());

        const auto queue =
            m_app.models()->queues()->find(u"7"_qs).objectCast<zov::queue>();
        QVERIFY(queue);
        if (queue->callers()->count() == 0)
            m_queues->callerArrives(u"7"_qs, u"long-0"_qs, u"+46705550300"_qs);
        QTRY_VERIFY(queue->callers()->count() > 0);
        QTRY_VERIFY(queue->members()->count() > 0);
        // Every name long, and as it was afterwards.
        const auto longName = [](const QString &first) {
            return (first + u" Westerberg-Lindqvist af Ekenstam och Västra Skogsbygden"_qs)
                .left(60);
        };
        QList<std::function<void()>> restore;
        const auto rename = [&](auto item, const QString &name) {
            restore << [item, was = item->name()] { item->setName(was); };
            item->setName(longName(name));
        };
        const auto restoreNames = qScopeGuard([&] {
            for (const auto &undo : std::as_const(restore))
                undo();
        });
        rename(queue, u"Kundtjänst"_qs);
        for (int i = 0; i < queue->members()->count(); ++i) {
            const auto member = queue->members()->at(i).objectCast<zov::queueMember>();
            rename(member, u"Annika"_qs);
            if (member->contact())
                rename(member->contact(), u"Annika"_qs);
        }
        for (int i = 0; i < queue->callers()->count(); ++i) {
            const auto caller = queue->callers()->at(i).objectCast<zov::queueCaller>();
            rename(caller, u"Hanna"_qs);
            if (caller->contact())
                rename(caller->contact(), u"Hanna"_qs);
        }
        QCOMPARE(queue->name().size(), 60);

        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const auto leaveOperatorView = qScopeGuard([&] {
            if (shared->fullscreenMode()) {
                shared->setFullscreenMode(false);
                waitForDashboard(u"dashboard"_qs);
            }
        });
        QQuickItem *pane = nullptr;
        if (operatorView) {
            m_app.models()->setSelectedQueue(queue);
            shared->setFullscreenMode(true);
            waitForDashboard(u"operatorDashboard"_qs);
            QTRY_VERIFY(isShown(pane = find(screen)));
        } else {
            QQuickItem *dashboard = find(u"dashboard"_qs);
            QQuickItem *area = find(u"moduleArea"_qs, dashboard);
            click(find(u"queuesTab"_qs, dashboard));
            QQuickItem *list = find(u"queues"_qs, dashboard);
            QTRY_VERIFY(find(u"queue_7"_qs, list));
            click(find(screen == u"allCallers" ? u"showAllCallersButton"_qs : u"queue_7"_qs,
                       list));
            QTRY_COMPARE(nameOf(pane = area->property("item").value<QQuickItem *>()), screen);
            if (screen == u"queueDetails")
                click(find(u"membersTab"_qs, pane));
        }
        QTRY_VERIFY(isShown(find(u"callerName"_qs, pane)) || isShown(find(u"memberName"_qs, pane)));

        const auto outside = [&] {
            QStringList found;
            const QRectF inside(QPointF(-0.5, -0.5), pane->size() + QSizeF(1, 1));
            for (const QString &name : std::as_const(names)) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    found << name + u" (not shown)"_qs;
                    continue;
                }
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (!inside.contains(at))
                    found << u"%1 at (%2, %3)..(%4, %5)"_qs.arg(name).arg(at.left())
                                 .arg(at.top()).arg(at.right()).arg(at.bottom());
            }
            // Sideways, every named item shown in the pane.
            QList<QQuickItem *> pending = pane->childItems();
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeLast();
                if (!item->isVisible() || item->width() <= 0)
                    continue;
                pending << item->childItems();
                if (item->objectName().isEmpty())
                    continue;
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < -0.5 || at.right() > pane->width() + 0.5)
                    found << u"%1 across (%2..%3) of %4"_qs.arg(item->objectName())
                                 .arg(at.left()).arg(at.right()).arg(pane->width());
            }
            found.removeDuplicates();
            return found.join(u"; "_qs);
        };
        QTRY_COMPARE(outside(), QString());
        shootBoth(u"long-names-"_qs + screen);
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_webchat>(argc, argv);
}

#include "tst_mainwindow_webchat.moc"
