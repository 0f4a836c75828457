#include "support/mainwindowrig.h"

// The queue screens: the queues and their details with statistics, members, callers and history,
// and queue and member rows dragged into a new order.
class tst_mainwindow_queues : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // Drags a vertical splitter's handle, below its `upper` pane, by `dy` pixels and lets go.
    void dragSplitter(QQuickItem *splitter, QQuickItem *upper, int dy)
    {
        QVERIFY(splitter && upper);
        const qreal handle = splitter->property("handleWidth").toReal();
        const QPoint from =
            splitter->mapToScene({splitter->width() / 2, upper->height() + handle / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(m_window, from + QPoint(0, dy * step / 6));
            QTest::qWait(20);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(0, dy));
    }

private slots:
    // The queues of the stand-in: the list with its figures, the details with statistics,
    // members, a caller that arrives, a member paused through the service, the history with the
    // follow-up form, and the all-queues page.
    void queueScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        QTRY_COMPARE(queues->count(), 2);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(find(QStringLiteral("serviceLevelText"), find(QStringLiteral("queue_7"), list))
                         ->property("text").toString(),
                     QStringLiteral("82%"));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QCOMPARE(m_app.models()->selectedQueue(), support);
        QTRY_COMPARE(find(QStringLiteral("queueTitle"), shown())->property("text").toString(),
                     QStringLiteral("Support"));
        QVERIFY(find(QStringLiteral("transcriptionBadge"), shown())->isVisible());
        click(find(QStringLiteral("queueStatisticsButton"), shown()));
        QTRY_VERIFY(isShown(find(QStringLiteral("queueStats"), shown())));
        QTRY_COMPARE(support->members()->count(), 2);

        m_queues->callerArrives(QStringLiteral("7"), QStringLiteral("c2"), QStringLiteral("+46705550102"));
        QTRY_COMPARE(support->callers()->count(), 2);
        QTRY_VERIFY(find(QStringLiteral("caller_1"), shown()));
        // The header's one primary action is the call; the statistics and the member picker
        // weigh less, as the sort menu does.
        QCOMPARE(filledButtons(shown()), QStringList{QStringLiteral("Call Queue")});
        shoot(QStringLiteral("queue-details-light"));
        setStyle(1);
        shoot(QStringLiteral("queue-details-dark"));
        setStyle(0);

        // The splitter between the members and the callers opens at the kept height; a drag
        // snaps to whole rows on release and is kept, and the next opening comes back to it.
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        QQuickItem *upper = find(QStringLiteral("queueDetailsUpper"), shown());
        QVERIFY(upper);
        QTRY_COMPARE(upper->height(), qreal(shared->queueDetailsSplitterSizes()));
        QCOMPARE(shared->queueDetailsSplitterSizes(), 208);
        dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, 60);
        QTRY_COMPARE(shared->queueDetailsSplitterSizes(), 260);
        QTRY_COMPARE(upper->height(), 260.0);
        click(find(QStringLiteral("showAllCallersButton"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("allCallers"));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        QTRY_VERIFY((upper = find(QStringLiteral("queueDetailsUpper"), shown())));
        QTRY_COMPARE(upper->height(), 260.0);
        shootBoth(QStringLiteral("queue-details-split"));
        dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, -70);
        QTRY_COMPARE(shared->queueDetailsSplitterSizes(), 208);
        QTRY_COMPARE(upper->height(), 208.0);

        // Jonas pauses: the service's next event carries it back to his row.
        QQuickItem *jonas = find(QStringLiteral("member_1"), shown());
        QVERIFY(jonas);
        click(find(QStringLiteral("memberPauseSwitch"), jonas));
        QTRY_VERIFY(support->findMemberWithUserId(QStringLiteral("102"))->paused());
        QTRY_COMPARE(support->memberAvailable(), 1);

        // The history with its filters; a missed call opens the follow-up form.
        click(find(QStringLiteral("historyTab"), shown()));
        QTRY_COMPARE(support->history()->count(), 6);
        QQuickItem *missed = nullptr;
        QTRY_VERIFY((missed = find(QStringLiteral("historyRow_0"), shown())));
        click(missed);
        auto *form = find<QObject>(QStringLiteral("handleCallTask"));
        QVERIFY(form);
        QTRY_VERIFY(form->property("opened").toBool());
        QCOMPARE(find(QStringLiteral("historyFooter"), shown())->property("text").toString(),
                 QStringLiteral("No more data"));
        QCOMPARE(filledButtons(content(form)), QStringList{QStringLiteral("Save")});
        shoot(QStringLiteral("queue-history-light"));
        setStyle(1);
        shoot(QStringLiteral("queue-history-dark"));
        setStyle(0);
        // A note typed to its limit scrolls in its box, to its end.
        const QString note = QStringLiteral("Called back at noon, left a message. ").repeated(7);
        for (const QChar typed : note.left(255))
            QTest::keyClick(m_window, typed.toLatin1());
        shootBoth(QStringLiteral("queue-history-long-note"));
        // The form pops up over the window: Escape closes it before the splitter is dragged.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!form->property("visible").toBool());
        // A drag with the history shown: the list follows its pane down to the handle, both
        // ways, with no empty band below it.
        const auto bottom = [](QQuickItem *item) {
            return item->mapToScene({0, item->height()}).y();
        };
        QQuickItem *history = find(QStringLiteral("queueHistory"), shown());
        QQuickItem *historyList = find(QStringLiteral("historyListView"), history);
        QVERIFY(history && historyList);
        for (const int dy : {60, -60}) {
            dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, dy);
            QTRY_COMPARE(upper->height(), dy > 0 ? 260.0 : 208.0);
            QTRY_COMPARE(bottom(historyList), bottom(upper));
            QCOMPARE(bottom(history), bottom(upper));
        }
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_VERIFY(support->historyFilterMissedUnhandled());
        QTRY_COMPARE(support->history()->count(), 3);
        click(find(QStringLiteral("answeredFilter"), shown()));
        QTRY_VERIFY(support->historyFilterAnswered());
        QVERIFY(!support->historyFilterMissedUnhandled());

        // All queues: the callers of every queue with their queue's name.
        click(find(QStringLiteral("showAllCallersButton"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("allCallers"));
        QTRY_VERIFY(find(QStringLiteral("caller_1"), shown()));
        shoot(QStringLiteral("all-queues-light"));
        setStyle(1);
        shoot(QStringLiteral("all-queues-dark"));
        setStyle(0);
        click(find(QStringLiteral("allCallersHistoryTab"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 6);

        // The chats of all queues beside their calls: the first page when first shown, the next
        // at the end of the list; a filter of the calls empties them, and showing them again
        // asks anew.
        QJsonArray chatRecords;
        const QDateTime chatEnded = QDateTime::currentDateTimeUtc().addSecs(-1800);
        for (int i = 0; i < 25; ++i)
            chatRecords.append(QJsonObject{
                {"session_id", 700 - i},
                {"omnigroup_id", "g1"},
                {"pbx_user_id", i % 3 ? "101" : "0"},
                {"created_utc", chatEnded.addSecs(-300 - 120 * i).toString(Qt::ISODate)},
                {"terminated_utc", chatEnded.addSecs(-120 * i).toString(Qt::ISODate)},
                {"session_input", QJsonArray{QJsonObject{
                                      {"input_key", "name"},
                                      {"input_value", QStringLiteral("visitor %1").arg(i + 1)}}}}});
        m_queues->setChatRecords(chatRecords);
        zov::list *allChats = m_app.models()->allQueuesWebchatsHistory();
        QCOMPARE(allChats->count(), 0);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QTRY_COMPARE(allChats->count(), 20);
        QQuickItem *chatList = find(QStringLiteral("allQueuesChatHistory"), shown());
        QTRY_VERIFY(isShown(find(QStringLiteral("queueChatHistoryRow_0"), chatList)));
        QVERIFY(!isShown(find(QStringLiteral("allQueuesHistory"), shown())));
        QCOMPARE(find(QStringLiteral("chatHistoryFooter"), chatList)->property("text").toString(),
                 QStringLiteral("Loading..."));
        shootBoth(QStringLiteral("all-queues-chats"));
        QMetaObject::invokeMethod(find(QStringLiteral("chatHistoryListView"), chatList),
                                  "positionViewAtEnd");
        QTRY_COMPARE(allChats->count(), 25);
        QTRY_COMPARE(find(QStringLiteral("chatHistoryFooter"), chatList)->property("text").toString(),
                     QStringLiteral("No more data"));
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QTRY_VERIFY(isShown(find(QStringLiteral("allQueuesHistory"), shown())));
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 3);
        QCOMPARE(allChats->count(), 0);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QTRY_COMPARE(allChats->count(), 20);
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 6);

        // The operator dashboard: the selected queue's members and callers, and the history of
        // all queues.
        shared->setFullscreenMode(true);
        QQuickItem *members = nullptr;
        QTRY_VERIFY((members = find(QStringLiteral("queuesAndMembers"))));
        QTRY_COMPARE(find(QStringLiteral("operatorMembersTitle"), members)->property("text").toString(),
                     QStringLiteral("Support (2)"));
        QQuickItem *callers = find(QStringLiteral("callersAndHistory"));
        QVERIFY(callers);
        QTRY_VERIFY(find(QStringLiteral("caller_1"), callers));
        callers->setProperty("historyOf", 1);
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), callers));
        // The members' tools weigh as they do in the queue's details.
        QCOMPARE(filledButtons(members), QStringList());
        shoot(QStringLiteral("operator-queues-light"));
        setStyle(1);
        shoot(QStringLiteral("operator-queues-dark"));
        setStyle(0);
        // Every button and gauge of the two panes stays inside its pane, in this narrow window
        // (the rows wrap) as in a wide one.
        const auto inside = [](QQuickItem *pane, const char *rowName) -> QString {
            QQuickItem *row = pane->findChild<QQuickItem *>(QLatin1String(rowName));
            if (!row)
                return QStringLiteral("%1 missing").arg(QLatin1String(rowName));
            int shown = 0;
            for (QQuickItem *child : row->childItems()) {
                if (!child->isVisible() || child->width() <= 0)
                    continue;
                ++shown;
                const QRectF area = child->mapRectToItem(pane, child->boundingRect());
                if (area.left() < 0 || area.right() > pane->width() + 0.5)
                    return QStringLiteral("%1 of %2 at %3..%4 of %5")
                        .arg(child->objectName(), QLatin1String(rowName))
                        .arg(area.left()).arg(area.right()).arg(pane->width());
            }
            return shown >= 3 ? QString() : QStringLiteral("%1 empty").arg(QLatin1String(rowName));
        };
        // The top bar's search bar ends where the left column ends: the bar and the columns
        // share one border.
        const auto border = [this](const char *name) {
            QQuickItem *item = find(QLatin1String(name));
            return qRound(item->mapToScene(QPointF(item->width(), 0)).x());
        };
        const auto checkPanes = [&] {
            for (const char *row : {"operatorMemberActions", "operatorQueueStats"})
                QTRY_COMPARE(inside(members, row), QString());
            for (const char *row : {"operatorCallersChoice", "historyFilters"})
                QTRY_COMPARE(inside(callers, row), QString());
            QVERIFY(find(QStringLiteral("searchBar")) && find(QStringLiteral("leftColumn")));
            QTRY_COMPARE(border("searchBar"), border("leftColumn"));
            // The call settings open under their button, which moved with the bar's end.
            QObject *menu = find<QObject>(QStringLiteral("callSettingsMenu"));
            click(find(QStringLiteral("callSettingsButton")));
            QTRY_VERIFY(menu->property("opened").toBool());
            const qreal menuEnd = find(QStringLiteral("searchBar"))
                                      ->mapToScene(QPointF(menu->property("x").toReal() +
                                                               menu->property("width").toReal(),
                                                           0))
                                      .x();
            QCOMPARE(qRound(menuEnd), border("callSettingsButton"));
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY(!menu->property("visible").toBool());
        };
        checkPanes();
        if (QTest::currentTestFailed())
            return;
        const QSize narrow = m_window->size();
        m_window->resize(1600, narrow.height());
        QTRY_VERIFY(members->width() > 700);
        checkPanes();
        if (QTest::currentTestFailed())
            return;
        shootBoth(QStringLiteral("operator-queues-wide"));
        m_window->resize(narrow);
        QTRY_COMPARE(m_window->width(), narrow.width());
        shared->setFullscreenMode(false);
        // Back on the normal dashboard, with its module area loaded, for the tests after this.
        QTRY_VERIFY(!find(QStringLiteral("queuesAndMembers")));
        QTRY_VERIFY(find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard"))));
        QQuickItem *normalArea = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QTRY_VERIFY(normalArea->property("item").value<QQuickItem *>());
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu")))));
    }

    // Support's members, reordered by dragging their rows (the order goes to the service once
    // the row is let go) and shown with their status ring, call time and line; the queues list
    // reordered by dragging a queue over another; the preferences' eyes; the history's tips.
    void queueRowsDragAndShowTheirState()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        QTRY_VERIFY(support->members()->count() >= 2);

        // The member's line: the time in the call only while in one, the number only while on
        // the line; the avatar is the contact's, ringed by its status.
        const auto member = support->members()->at(0).objectCast<zov::queueMember>();
        QVERIFY(member && member->contact());
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = find(QStringLiteral("member_0"), shown())));
        QCOMPARE(find(QStringLiteral("memberAvatar"), row)->property("contact").value<QObject *>(),
                 member->contact().data());
        const auto figures = [this, &row] {
            return find(QStringLiteral("memberFigures"), row)->property("text").toString();
        };
        const zov::ContactStatus::Enum status = member->contact()->status();
        const auto restoreStatus = qScopeGuard([&] { member->contact()->setStatus(status); });
        member->setRemoteNumber(QStringLiteral("+46701119999"));
        member->setLastCall(65);
        member->setDurBridged(5);
        member->contact()->setStatus(zov::ContactStatus::Idle);
        QTRY_VERIFY(!figures().contains(u"+46701119999"_qs));
        QVERIFY(figures().contains(zov::utility::formatSecs(65)));
        member->contact()->setStatus(zov::ContactStatus::InUse);
        QTRY_VERIFY(figures().contains(u"+46701119999"_qs));
        QVERIFY(figures().contains(zov::utility::formatSecs(5)));
        member->contact()->setStatus(zov::ContactStatus::Busy);
        QTRY_VERIFY(figures().contains(zov::utility::formatSecs(65)));
        QVERIFY(figures().contains(u"+46701119999"_qs));
        member->contact()->setStatus(zov::ContactStatus::ExtensionRemoved);
        QTRY_VERIFY(!figures().contains(u"+46701119999"_qs));
        member->contact()->setStatus(status);

        // Reordered by dragging: the first member goes below the second.
        support->setSortMembersBy(zov::queue::Priority);
        shown()->setProperty("reordering", true);
        QTRY_VERIFY(isShown(find(QStringLiteral("dragHandle"), row)));
        const QString first = support->members()->at(0)->id();
        const QString second = support->members()->at(1)->id();
        const auto orders = [this] {
            qsizetype sent = 0;
            for (const auto &request : m_exchange.requests())
                if (request.path == QStringLiteral("/queue/7/member/order"))
                    ++sent;
            return sent;
        };
        const qsizetype ordersBefore = orders();
        drag(find(QStringLiteral("movableAgentDelegate"), find(QStringLiteral("member_0"), shown())),
             find(QStringLiteral("member_1"), shown()));
        QTRY_COMPARE(support->members()->at(1)->id(), first);
        QCOMPARE(support->members()->at(0)->id(), second);
        QTRY_COMPARE(orders(), ordersBefore + 1);
        QTest::mouseMove(m_window, find(QStringLiteral("dragHandle"), find(QStringLiteral("member_0"), shown()))
                                       ->mapToScene({9, 9}).toPoint());
        QTest::qWait(800);
        shootBoth(QStringLiteral("queue-members-reorder"));
        // And back with the keys the tip names.
        QQuickItem *membersList = find(QStringLiteral("membersListView"), shown());
        membersList->forceActiveFocus();
        membersList->setProperty("currentIndex", 1);
        QTest::keyClick(m_window, Qt::Key_Up, Qt::ControlModifier);
        QTRY_COMPARE(support->members()->at(0)->id(), first);
        QTRY_COMPARE(orders(), ordersBefore + 2);
        shown()->setProperty("reordering", false);

        // The history's call times say what they are.
        click(find(QStringLiteral("historyTab"), shown()));
        QQuickItem *historyRow = nullptr;
        QTRY_VERIFY(isShown(historyRow = find(QStringLiteral("historyRow_0"), shown())));
        const bool answered = historyRow->property("isAnswered").toBool();
        QCOMPARE(find(QStringLiteral("callTimeText"), historyRow)->property("tip").toString(),
                 answered ? QStringLiteral("Answered time") : QStringLiteral("Missed time"));
        click(find(QStringLiteral("membersTab"), shown()));

        // Queues dragged in the list: Support goes below the next queue, and back.
        QVERIFY(queues->count() >= 2);
        const QString top = queues->at(0)->id();
        const QString next = queues->at(1)->id();
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + top, list)),
             find(QStringLiteral("queue_") + next, list));
        QTRY_COMPARE(queues->at(1)->id(), top);
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + top, list)),
             find(QStringLiteral("queue_") + next, list));
        QTRY_COMPARE(queues->at(0)->id(), top);

        // The preferences: a queue hidden closes the all-queues eye, shown again opens it.
        click(find(QStringLiteral("queueSettingsButton"), list));
        QQuickItem *preferences = find(QStringLiteral("queuesPreferences"), list);
        QTRY_VERIFY(isShown(preferences));
        QVERIFY(preferences->property("allShown").toBool());
        QQuickItem *order0 = find(QStringLiteral("queueOrder_0"), preferences);
        click(find(QStringLiteral("queueEyeButton"), order0));
        QTRY_VERIFY(queues->at(0).objectCast<zov::queue>()->isHidden());
        QVERIFY(!preferences->property("allShown").toBool());
        shootBoth(QStringLiteral("queue-preferences"));
        click(find(QStringLiteral("queueEyeButton"), order0));
        QTRY_VERIFY(!queues->at(0).objectCast<zov::queue>()->isHidden());
        QVERIFY(preferences->property("allShown").toBool());
        // Dragged by its handle there too.
        drag(find(QStringLiteral("movableQueueDelegate"), order0),
             find(QStringLiteral("queueOrder_1"), preferences));
        QTRY_COMPARE(queues->at(1)->id(), top);
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queueOrder_1"), preferences)),
             find(QStringLiteral("queueOrder_0"), preferences));
        QTRY_COMPARE(queues->at(0)->id(), top);
        click(find(QStringLiteral("queuesPreferencesBackButton"), preferences));
        QTRY_VERIFY(!isShown(preferences));
    }

    // A queue row dragged over several rows and let go lands on the row it was let go over,
    // and so does a member row: the queues' order is stored so, and the members' order goes to
    // the service once, as it stood when the row was let go. The queues list shows a filtering
    // view of the queues, which makes its rows anew whenever their order changes below it.
    void queueAndMemberRowsDragOverSeveralRows()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        const auto order = [](zov::list *list) {
            QStringList ids;
            for (const auto &item : list->items())
                ids << item->id();
            return ids;
        };
        // Five queues: three more beside Support and Sales, loaded anew in the default order.
        const QJsonArray companyQueues = m_queues->queues();
        QJsonArray five = companyQueues;
        for (const auto &[id, name] : {std::pair{u"91"_qs, u"Billing"_qs},
                                       std::pair{u"92"_qs, u"Onboarding"_qs},
                                       std::pair{u"93"_qs, u"Returns"_qs}})
            five.append(QJsonObject{{"id", id}, {"name", name}, {"pbx_queue_number", u"8"_qs + id},
                                    {"members", QJsonArray{}}, {"callers", QJsonArray{}}});
        m_queues->setQueues(five);
        m_app.modules()->queues()->resetQueuesOrdering();
        QTRY_COMPARE(queues->count(), 5);
        const QStringList loaded = order(queues);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(isShown(find(QStringLiteral("queue_") + loaded.at(4), list)));

        // The first queue let go over the fourth: the three between move up.
        QQuickItem *first = find(QStringLiteral("queue_") + loaded.at(0), list);
        QQuickItem *fourth = find(QStringLiteral("queue_") + loaded.at(3), list);
        const QPoint from = first->mapToScene({first->width() / 2, first->height() / 2}).toPoint();
        const QPoint to = fourth->mapToScene({fourth->width() / 2, fourth->height() / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 12);
            QTest::qWait(20);
        }
        // Meanwhile a line marks where the queue goes.
        QTRY_VERIFY(isShown(find(QStringLiteral("rowMoverMarker"), list)));
        shootBoth(QStringLiteral("queues-drag"));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        const QStringList moved = {loaded.at(1), loaded.at(2), loaded.at(3), loaded.at(0), loaded.at(4)};
        QTRY_COMPARE(order(queues), moved);
        QStringList stored;
        for (const QJsonValue &entry : m_app.settings()->qmlSelectedUserShared()->queuesOrder())
            stored << entry.toObject().value(u"id").toString();
        QCOMPARE(stored, moved);
        // And up again, over three rows: the order it had.
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + loaded.at(0), list)),
             find(QStringLiteral("queue_") + loaded.at(1), list));
        QTRY_COMPARE(order(queues), loaded);

        // Support's four members: the first let go over the third.
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        m_queues->memberJoins(QStringLiteral("7"), QStringLiteral("103"), QStringLiteral("Maja Holm"));
        m_queues->memberJoins(QStringLiteral("7"), QStringLiteral("104"), QStringLiteral("Erik Dahl"));
        QTRY_COMPARE(support->members()->count(), 4);
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        support->setSortMembersBy(zov::queue::Priority);
        shown()->setProperty("reordering", true);
        QTRY_VERIFY(isShown(find(QStringLiteral("member_3"), shown())));
        const QStringList members = order(support->members());
        const auto orders = [this] {
            QList<zov::test::recordedRequest> sent;
            for (const auto &request : m_exchange.requests())
                if (request.path == QStringLiteral("/queue/7/member/order"))
                    sent << request;
            return sent;
        };
        const auto ordersBefore = orders().size();
        drag(find(QStringLiteral("movableAgentDelegate"), find(QStringLiteral("member_0"), shown())),
             find(QStringLiteral("member_2"), shown()));
        const QStringList reordered = {members.at(1), members.at(2), members.at(0), members.at(3)};
        QTRY_COMPARE(order(support->members()), reordered);
        QTRY_COMPARE(orders().size(), ordersBefore + 1);
        QByteArray body;
        for (int row = 0; row < reordered.size(); ++row)
            body += (row ? "&order[" : "order[") + QByteArray::number(row) + "]=" + reordered.at(row).toUtf8();
        QCOMPARE(orders().constLast().body, body);
        shown()->setProperty("reordering", false);

        // The company as it was.
        for (const QString &user : {u"103"_qs, u"104"_qs})
            m_queues->memberLeaves(QStringLiteral("7"), support->findMemberWithUserId(user)->id());
        QTRY_COMPARE(support->members()->count(), 2);
        m_queues->setQueues(companyQueues);
        m_app.modules()->queues()->resetQueuesOrdering();
        QTRY_COMPARE(queues->count(), 2);
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_queues>(argc, argv);
}

#include "tst_mainwindow_queues.moc"
