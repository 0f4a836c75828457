#include "support/mainwindowrig.h"

// The contacts and the schedules: the contact screens, the own calendar, the operator's user
// information and note, a colleague's schedule, and a profile's custom end.
class tst_mainwindow_contacts : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // The operator's information page with its week grid is the heaviest page the operator pane
    // loads: a sanitized build takes longer than the usual wait to make it.
    static constexpr int pageLoadMs = 20000;

    // The operator's page of the operator mode, with the contact it shows (the own user unless
    // another is selected).
    QQuickItem *openOperatorInformation()
    {
        m_window->requestActivate();
        if (!QTest::qWaitFor([this] { return m_window->isActive(); }))
            return nullptr;
        m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(true);
        if (!QTest::qWaitFor([this] { return isShown(find(QStringLiteral("operatorDashboard"))); }))
            return nullptr;
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *pane = nullptr;
        if (!QTest::qWaitFor([&] { return (pane = find(QStringLiteral("modulePane"))); }))
            return nullptr;
        QQuickItem *page = nullptr;
        (void)QTest::qWaitFor([&] {
            page = pane->property("item").value<QQuickItem *>();
            return page && page->objectName() == QStringLiteral("userDetails");
        }, pageLoadMs);
        return page;
    }

    // The name of the profile checked in a profile selector ("" when none).
    static QString checkedProfileName(QQuickItem *selector)
    {
        auto *checked = selector->property("checkedProfile").value<QObject *>();
        return checked ? checked->property("name").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        startProgram();
        if (!QTest::currentTestFailed())
            logIn();
    }

    // The contacts list, the contact editor and the details: a new contact is created with a
    // number, found, renamed and removed again, each step reaching the stand-in's address book;
    // the own user's profile is set from the side menu.
    void contactScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto inBook = [this](const QString &name) {
            for (const QJsonValue &entry : m_directory->addressBook())
                if (entry.toObject().value(u"name").toString() == name)
                    return entry.toObject();
            return QJsonObject();
        };
        zov::models *models = m_app.models();
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("contactsTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("contacts"), dashboard);
        QTRY_VERIFY(isShown(find(QStringLiteral("contactRow_1"), list)));
        // A row opens its options; the colleague busy in a call shows it.
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 1}});
        click(find(QStringLiteral("contactRow_1"), list));
        QTRY_VERIFY(isShown(find(QStringLiteral("showDetailsButton"), list)));
        shootBoth(QStringLiteral("contacts"));
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 0}});

        // A new contact with a number.
        click(find(QStringLiteral("addContactButton"), dashboard));
        QTRY_COMPARE(shown(), QStringLiteral("contactCreator"));
        QQuickItem *creator = shownItem();
        click(find(QStringLiteral("contactNameInput"), creator));
        typeText(QStringLiteral("Nora Vik"));
        click(find(QStringLiteral("numberInput"), creator));
        typeText(QStringLiteral("+46701112233"));
        click(find(QStringLiteral("numberAddButton"), creator));
        QTRY_VERIFY(isShown(find(QStringLiteral("number_0"), creator)));
        shootBoth(QStringLiteral("contact-creator"));
        click(find(QStringLiteral("saveButton"), creator));
        QTRY_VERIFY(!inBook(QStringLiteral("Nora Vik")).isEmpty());
        const QString id = inBook(QStringLiteral("Nora Vik")).value(u"id").toString();
        QCOMPARE(inBook(QStringLiteral("Nora Vik")).value(u"pbx_user_id").toString(),
                 QStringLiteral("101"));
        QCOMPARE(inBook(QStringLiteral("Nora Vik")).value(u"fields").toArray().size(), 1);
        QTRY_VERIFY(zov::contactsModel::findContactById(id + QStringLiteral("_contact")));
        QTRY_VERIFY(shown() != QStringLiteral("contactCreator"));
        const auto nora = zov::contactsModel::findContactById(id + QStringLiteral("_contact"));
        QCOMPARE(nora->firstNumber(), QStringLiteral("+46701112233"));

        // Listed at the end of the contacts, its details open from the options.
        const auto rowOf = [this, list](const zov::contact *who) -> QQuickItem * {
            for (int i = 0; i < 40; ++i) {
                QQuickItem *row = find(QStringLiteral("contactRow_%1").arg(i), list);
                if (row && row->property("contact").value<QObject *>() == who)
                    return row;
            }
            return nullptr;
        };
        // The end of a long list can lie below the window's edge.
        QMetaObject::invokeMethod(find<QObject>(QStringLiteral("contactsListView"), list),
                                  "positionViewAtEnd");
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = rowOf(nora.data())));
        click(row);
        QTRY_VERIFY(isShown(find(QStringLiteral("showDetailsButton"), row)));
        click(find(QStringLiteral("showDetailsButton"), row));
        QTRY_COMPARE(shown(), QStringLiteral("userDetails"));
        QCOMPARE(models->selectedContact(), nora);
        QTRY_VERIFY(isShown(find(QStringLiteral("number_0"), shownItem())));
        // The pointer rests where nothing shows its hover in the shots.
        QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        shootBoth(QStringLiteral("contact-details"));

        // Renamed in the editor.
        click(find(QStringLiteral("editContactButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("contactCreator"));
        creator = shownItem();
        QQuickItem *name = find(QStringLiteral("contactNameInput"), creator);
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("Nora Vik"));
        click(name);
        press({QStringLiteral("End")});
        typeText(QStringLiteral("sten"));
        shootBoth(QStringLiteral("contact-editor"));
        click(find(QStringLiteral("saveButton"), creator));
        QTRY_COMPARE(nora->name(), QStringLiteral("Nora Viksten"));
        QCOMPARE(inBook(QStringLiteral("Nora Viksten")).value(u"fields").toArray().size(), 1);
        QTRY_COMPARE(shown(), QStringLiteral("userDetails"));

        // Removed after the question.
        click(find(QStringLiteral("removeContactButton"), shownItem()));
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!zov::contactsModel::findContactById(id + QStringLiteral("_contact")));
        QVERIFY(inBook(QStringLiteral("Nora Viksten")).isEmpty());

        // The own user takes a break for 15 minutes: a one-off entry of the profile's calendar
        // from now on.
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        m_exchange.setReply("POST", QStringLiteral("/calendar/<arg>/schedule"),
                            zov::test::cannedReply::json(QJsonObject{{"id", "s77"}}));
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_1"), menu)));
        click(find(QStringLiteral("profile_1"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("proposal_1"), menu)));
        shootBoth(QStringLiteral("profile-durations"));
        click(find(QStringLiteral("proposal_1"), menu));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/calendar/k2/schedule")).size(), 1);
        const QUrlQuery entry(QString::fromUtf8(
            m_exchange.requests("POST", QStringLiteral("/calendar/k2/schedule")).at(0).body));
        const QDateTime start =
            QDateTime::fromString(entry.queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded), Qt::ISODate);
        const QDateTime end =
            QDateTime::fromString(entry.queryItemValue(QStringLiteral("end"), QUrl::FullyDecoded), Qt::ISODate);
        QVERIFY2(start.isValid() && end.isValid(), qPrintable(entry.toString()));
        QVERIFY(qAbs(start.secsTo(end) - 15 * 60) <= 1);
        QCOMPARE(entry.queryItemValue(QStringLiteral("repeat")), QStringLiteral("no-repeat"));
        QTRY_VERIFY(!isShown(find(QStringLiteral("proposal_1"), menu)));

        // The own user chooses another profile until further notice.
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_0"), menu)));
        click(find(QStringLiteral("profile_0"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("proposal_0"), menu)));
        const QString profileId = models->ownProfiles()->qmlGetIdByIndex(0);
        const qsizetype before =
            m_exchange.requests("POST", QStringLiteral("/user/101/profile/") + profileId).size();
        click(find(QStringLiteral("proposal_0"), menu));
        QTRY_COMPARE(
            m_exchange.requests("POST", QStringLiteral("/user/101/profile/") + profileId).size(),
            before + 1);
        QTRY_VERIFY(!isShown(find(QStringLiteral("proposal_0"), menu)));
        QTRY_COMPARE(models->ownUser()->selectedProfileType(), zov::ProfileType::Forced);
        QCOMPARE(models->ownUser()->selectedProfile()->id(), profileId);
    }

    // The own user's calendar against the stand-in: the week and the month, an entry made by
    // dragging over today's hours and saved in the editor, changed to repeat weekly, and removed.
    void schedulerScreens()
    {
        m_directory->serveSchedules();
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto stored = [this] { return m_directory->schedules(); };
        zov::scheduler *calendar = m_app.modules()->scheduler();
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_VERIFY(!m_exchange.requests("GET", QStringLiteral("/user/101/profile/schedule")).isEmpty());
        QCOMPARE(calendar->selectedContact(), m_app.models()->ownUser());

        // Today's 09:00 to 11:00, marked by dragging from the 09 row into the 10 row.
        const QDate today = QDate::currentDate();
        const int column = today.dayOfWeek() - 1;
        QQuickItem *week = find(QStringLiteral("weekView"), shownItem());
        QQuickItem *grid = find(QStringLiteral("weekGrid"), week);
        QTRY_VERIFY(shownAndIdle(grid));
        const qreal rowHeight = week->property("rowHeight").toReal();
        const qreal dayX = grid->width() / 7 * (column + 0.5);
        const auto cellPoint = [grid, dayX, rowHeight](qreal row) {
            return grid->mapToScene({dayX, rowHeight * row}).toPoint();
        };
        QTest::qWait(300);
        QTest::mousePress(m_window, Qt::LeftButton, {}, cellPoint(9.5));
        QTest::mouseMove(m_window, cellPoint(10));
        QTest::mouseMove(m_window, cellPoint(10.5));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, cellPoint(10.5));
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        QQuickItem *editor = shownItem();
        QCOMPARE(editor->property("title").toString(), QStringLiteral("Schedule details"));
        // The form keeps within the page: Save at the right is not cut off.
        QQuickItem *save = find(QStringLiteral("saveButton"), editor);
        QTRY_VERIFY(save->mapRectToItem(editor, save->boundingRect()).right() <= editor->width());

        // The lunch profile (the one with its own calendar), checked among Anna's profiles, and
        // a description.
        QQuickItem *profiles = find(QStringLiteral("profileSelector"), editor);
        const int lunch = m_app.models()->ownUser()->profiles()->findIndex(QStringLiteral("p2"));
        QVERIFY(lunch >= 0);
        click(find(QStringLiteral("profile_%1").arg(lunch), profiles));
        QTRY_COMPARE(checkedProfileName(profiles), QStringLiteral("Lunch"));
        shootBoth(QStringLiteral("schedule-profiles"));
        click(find(QStringLiteral("descriptionField"), editor));
        typeText(QStringLiteral("Planning"));
        shootBoth(QStringLiteral("schedule-new"));
        click(find(QStringLiteral("saveButton"), editor));
        QTRY_COMPARE(stored().size(), 1);
        QJsonObject entry = stored().at(0).toObject();
        const auto moment = [&entry](const char *key) {
            return QDateTime::fromString(entry.value(QLatin1String(key)).toString(), Qt::ISODate);
        };
        QCOMPARE(moment("start"), QDateTime(today, QTime(9, 0)));
        QCOMPARE(moment("end"), QDateTime(today, QTime(11, 0)));
        QCOMPARE(entry.value(u"pbx_profile_id").toString(), QStringLiteral("p2"));
        QCOMPARE(entry.value(u"repeat").toString(), QStringLiteral("no-repeat"));
        QCOMPARE(entry.value(u"name").toString(), QStringLiteral("Planning"));

        // Back in the week, the entry stands in today's column from 09:00 to 11:00.
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(column);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        QCOMPARE(box->y(), 9 * rowHeight);
        QCOMPARE(box->height(), 2 * rowHeight);
        shootBoth(QStringLiteral("scheduler-week"));

        // The month shows it on today's day.
        click(find(QStringLiteral("monthTab"), shownItem()));
        QTRY_COMPARE(calendar->viewMode(), zov::scheduler::Monthly);
        const qint64 day = calendar->firstVisibleMonthDay().date().daysTo(today);
        QTRY_VERIFY(isShown(find(QStringLiteral("monthSchedule_%1_0").arg(day), shownItem())));
        shootBoth(QStringLiteral("scheduler-month"));
        // The next month and back: the entries shown go while their icons still stand, and no
        // icon reads an entry that has gone.
        const qsizetype warned = warnings.size();
        QSignalSpy monthBuilt(calendar, &zov::scheduler::monthSchedulesReady);
        click(find(QStringLiteral("nextButton"), shownItem()));
        QTRY_VERIFY(!monthBuilt.isEmpty());
        click(find(QStringLiteral("currentButton"), shownItem()));
        QTRY_VERIFY(isShown(find(QStringLiteral("monthSchedule_%1_0").arg(day), shownItem())));
        QCOMPARE(warnings.mid(warned), QStringList());
        QSignalSpy weekBuilt(calendar, &zov::scheduler::weekSchedulesReady);
        click(find(QStringLiteral("weekTab"), shownItem()));
        QTRY_COMPARE(calendar->viewMode(), zov::scheduler::Weekly);
        QTRY_VERIFY(!weekBuilt.isEmpty());

        // Changed to come back every seven days under a new description.
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        click(box);
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        editor = shownItem();
        QCOMPARE(editor->property("title").toString(), QStringLiteral("Schedule editor"));
        QQuickItem *description = find(QStringLiteral("descriptionField"), editor);
        QTRY_COMPARE(description->property("text").toString(), QStringLiteral("Planning"));
        QCOMPARE(checkedProfileName(find(QStringLiteral("profileSelector"), editor)),
                 QStringLiteral("Lunch"));
        click(find(QStringLiteral("daysButton"), editor));
        QTRY_VERIFY(isShown(find(QStringLiteral("repeatCount"), editor)));
        click(description);
        press({QStringLiteral("End")});
        typeText(QStringLiteral(" weekly"));
        shootBoth(QStringLiteral("schedule-editor"));
        const QString firstId = entry.value(u"id").toString();
        click(find(QStringLiteral("saveButton"), editor));
        QTRY_VERIFY(stored().size() == 1 &&
                    stored().at(0).toObject().value(u"id").toString() != firstId);
        entry = stored().at(0).toObject();
        QCOMPARE(entry.value(u"name").toString(), QStringLiteral("Planning weekly"));
        QCOMPARE(entry.value(u"repeat").toString(), QStringLiteral("daily"));
        QCOMPARE(entry.value(u"repeat_every").toInt(), 7);
        QCOMPARE(moment("start"), QDateTime(today, QTime(9, 0)));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        // Next week holds it too.
        click(find(QStringLiteral("nextButton"), shownItem()));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())) &&
                    box->property("schedule").value<QObject *>()->property("start").toDateTime() ==
                        QDateTime(today.addDays(7), QTime(9, 0)));
        shootBoth(QStringLiteral("scheduler-repeated"));
        click(find(QStringLiteral("currentButton"), shownItem()));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())) &&
                    box->property("schedule").value<QObject *>()->property("start").toDateTime() ==
                        QDateTime(today, QTime(9, 0)));

        // Removed after the question.
        click(box);
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        click(find(QStringLiteral("removeButton"), shownItem()));
        auto *question = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(question->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(stored().isEmpty());
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_VERIFY(!isShown(find(boxName, shownItem())));
        shootBoth(QStringLiteral("scheduler-empty"));
    }

    // The operator's user information with the own calendar: on a pane too narrow for both, the
    // information rows come first and the scheduler below them at the pane's width, the page
    // scrolling as one and following the keyboard; on a wide pane they stand side by side.
    void operatorInformation()
    {
        m_directory->serveSchedules();
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
            return zov::test::cannedReply::json(QJsonObject{
                {"note", "Runbook: https://example.com/runbook?a=1&b=2\nAsk <b>Maja</b>"}});
        });
        zov::scheduler *calendar = m_app.modules()->scheduler();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const QSize size = m_window->size();
        const auto restore = qScopeGuard([&] {
            m_window->resize(size);
            shared->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
        });
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        shared->setFullscreenMode(true);
        QTRY_VERIFY(isShown(find(QStringLiteral("operatorDashboard"))));
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = find(QStringLiteral("modulePane"))));
        const auto pageItem = [pane] { return pane->property("item").value<QQuickItem *>(); };
        QTRY_VERIFY_WITH_TIMEOUT(
            pageItem() && pageItem()->objectName() == QStringLiteral("userDetails"), pageLoadMs);
        QQuickItem *page = pageItem();
        QQuickItem *info = find(QStringLiteral("informationColumn"), page);
        QQuickItem *side = find(QStringLiteral("informationSide"), page);
        QQuickItem *scroller = find(QStringLiteral("informationPage"), page);
        QTRY_VERIFY(isShown(find(QStringLiteral("weekGrid"), side)));
        // Today's entry from 09:00 to 11:00, for the calendar to show.
        const QDate today = QDate::currentDate();
        zov::profile *lunch = nullptr;
        for (int i = 0; i < m_app.models()->ownProfiles()->count() && !lunch; ++i)
            if (m_app.models()->ownProfiles()->qmlGetIdByIndex(i) == QStringLiteral("p2"))
                lunch = qobject_cast<zov::profile *>(m_app.models()->ownProfiles()->qmlGetByIndex(i));
        QVERIFY(lunch);
        calendar->qmlCreateSchedule(lunch, QDateTime(today, QTime(9, 0)),
                                    QDateTime(today, QTime(11, 0)), QDateTime(), QStringLiteral("no-repeat"),
                                    1, QStringLiteral("Planning"));
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(today.dayOfWeek() - 1);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(isShown(box = find(boxName, side)));
        auto removeEntry = qScopeGuard([&] {
            if (QQuickItem *left = find(boxName))
                QMetaObject::invokeMethod(left->property("schedule").value<QObject *>(), "remove");
        });
        // The scheduler's controls lie within the page's width, none cut off at its edge.
        const auto withinWidth = [page, side](const char *name) {
            QQuickItem *item = side->findChild<QQuickItem *>(QLatin1String(name));
            if (!item)
                return false;
            const QRectF area = item->mapRectToItem(page, item->boundingRect());
            return area.left() >= 0 && area.right() <= page->width();
        };
        const char *controls[] = {"previousButton", "nextButton", "schedulerTabs", "monthTab",
                                  "weekGrid"};

        // At this window's size the pane is narrow: one column.
        QTRY_VERIFY(page->property("oneColumn").toBool());
        QCOMPARE(side->x(), 0);
        QCOMPARE(side->width(), page->width());
        QVERIFY(side->y() >= info->height());
        QVERIFY(side->height() >= 460);
        for (const char *name : controls)
            QVERIFY2(withinWidth(name), name);
        QCOMPARE(scroller->property("contentY").toReal(), 0);
        shootBoth(QStringLiteral("operator-information-narrow"));
        // The operator note is the service's text: its link opens only when Anna agrees.
        QQuickItem *note = find(QStringLiteral("operatorNote"), info);
        QTRY_VERIFY(note && note->property("text").toString().contains(u"<a href"));
        linkOpensOnlyWhenAgreed(note, QStringLiteral("https://example.com/runbook?a=1&b=2"));
        // The keyboard reaches the scheduler's arrows: the page scrolls them into sight.
        QQuickItem *next = find(QStringLiteral("nextButton"), side);
        QMetaObject::invokeMethod(next, "forceActiveFocus", Q_ARG(Qt::FocusReason, Qt::TabFocusReason));
        QTRY_VERIFY(next->hasActiveFocus());
        const auto inSight = [scroller](QQuickItem *item) {
            const QRectF area = item->mapRectToItem(scroller, item->boundingRect());
            return area.top() >= 0 && area.bottom() <= scroller->height();
        };
        QTRY_VERIFY(inSight(next));
        QVERIFY(scroller->property("contentY").toReal() > 0);
        // Scrolled down to the scheduler, the calendar spans the page.
        scroller->setProperty("contentY", side->y());
        shootBoth(QStringLiteral("operator-information-narrow-scheduler"));

        // The editor takes the scheduler's place below the rows, and its name field, which
        // takes the focus, scrolls into sight.
        page->setProperty("editing", true);
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = find(QStringLiteral("contactNameInput"), side)) &&
                    name->hasActiveFocus());
        QTRY_VERIFY(inSight(name));
        page->setProperty("editing", false);
        QTRY_VERIFY(isShown(find(QStringLiteral("weekGrid"), side)));

        // A wide window: side by side, the page itself still.
        m_window->resize(1600, size.height());
        QTRY_VERIFY(!page->property("oneColumn").toBool());
        QCOMPARE(scroller->property("contentY").toReal(), 0);
        QCOMPARE(side->y(), 0);
        QCOMPARE(side->x(), info->width() + 1);
        QVERIFY(side->width() >= 380);
        QCOMPARE(info->height(), page->height());
        for (const char *name : controls)
            QVERIFY2(withinWidth(name), name);
        QTRY_VERIFY(isShown(find(boxName, side)));
        shootBoth(QStringLiteral("operator-information-wide"));
        removeEntry.dismiss();
        QTRY_VERIFY(isShown(box = find(boxName, side)));
        QMetaObject::invokeMethod(box->property("schedule").value<QObject *>(), "remove");
        QTRY_VERIFY(m_directory->schedules().isEmpty());
    }

    // The operator note's editor edits the note's plain text and OK sends that text back: a
    // note with a line break and a link reaches the service as it was, and the page shows the
    // text without the markup of its display form.
    void operatorNoteEditsPlainText()
    {
        const QString note = QStringLiteral("Runbook: https://example.com/runbook\nAsk <b>Maja</b>");
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        m_exchange.setHandler("GET", notePath, [note](const zov::test::recordedRequest &) {
            return zov::test::cannedReply::json(QJsonObject{{"note", note}});
        });
        m_exchange.setReply("POST", notePath, zov::test::cannedReply::json(QJsonObject{}));
        const auto restore = qScopeGuard([this, notePath] {
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
        });
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = find(QStringLiteral("operatorNote"), page)));
        const auto seen = [shown] {
            QTextDocument document;
            if (shown->property("textFormat").toInt() == Qt::RichText)
                document.setHtml(shown->property("text").toString());
            else
                document.setPlainText(shown->property("text").toString());
            return document.toPlainText();
        };
        // The page may still show the note of the test before until this one's answer is in.
        QTRY_COMPARE(seen(), note);
        QVERIFY(shown->property("text").toString().contains(u"<a href"));

        // Opened (as a click beside its link or Return does), the note is in the editor as its
        // plain text.
        QVERIFY(QMetaObject::invokeMethod(shown, "editNote"));
        QQuickItem *editor = find(QStringLiteral("textEditor"));
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(find(QStringLiteral("textEditorInput"), editor)->property("text").toString(), note);
        shootBoth(QStringLiteral("operator-note-editor"));
        const QString sentPath = QStringLiteral("/operator/user/101/note");
        const qsizetype before = m_exchange.requests("POST", sentPath).size();
        click(find(QStringLiteral("textEditorOk"), editor));
        QTRY_COMPARE(m_exchange.requests("POST", sentPath).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", sentPath).last().body,
                 QByteArray("note=") + zov::utility::escape(note));
        QTRY_VERIFY(!editor->isVisible());
        QCOMPARE(seen(), note);
    }

    // On a colleague's calendar the schedule editor offers the colleague's profiles, and the
    // entry goes to the calendar of the one checked; the own user's profiles show there how
    // they were chosen only on the own calendar.
    void colleagueScheduleTakesTheirProfile()
    {
        m_directory->serveSchedules();
        const auto profile = [](const char *id, const char *name, const char *calendar) {
            return QJsonObject{
                {"id", id}, {"name", name}, {"pbx_user_id", "102"}, {"priority", 1},
                {"color", "#1565C0"},
                {"pbx_calendar",
                 QJsonArray{QJsonObject{{"pbx_calendar_id", calendar}, {"origin", "api"}}}}};
        };
        m_directory->addProfiles({profile("jp1", "Office", "jk1"),
                                  profile("jp2", "Field work", "jk2")});
        const auto jonas = zov::contactsModel::findContactById(QStringLiteral("102_user"));
        QVERIFY(jonas);
        zov::models *models = m_app.models();
        zov::scheduler *calendar = m_app.modules()->scheduler();
        const auto restore = qScopeGuard([this, models] {
            models->setSelectedContact(nullptr);
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
        });
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        models->setSelectedContact(jonas);
        QTRY_COMPARE(calendar->selectedContact(), jonas);
        QTRY_VERIFY(jonas->profiles()->findIndex(QStringLiteral("jp2")) >= 0);

        // A new entry over today's 09:00 to 10:00, as a drag over the week asks for one.
        const QDate today = QDate::currentDate();
        QVERIFY(QMetaObject::invokeMethod(
            find<QObject>(QStringLiteral("globalSignals")), "createSchedule",
            Q_ARG(QVariant, QDateTime(today, QTime(9, 0))),
            Q_ARG(QVariant, QDateTime(today, QTime(10, 0)))));
        QQuickItem *pane = find(QStringLiteral("modulePane"));
        const auto shownItem = [pane] { return pane->property("item").value<QQuickItem *>(); };
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("scheduleDetails"));
        QQuickItem *editor = shownItem();
        QQuickItem *selector = find(QStringLiteral("profileSelector"), editor);
        QTRY_COMPARE(selector->property("contact").value<QObject *>(), jonas.data());
        // Jonas's profiles only, none marked with how it was chosen (he is not the own user).
        const int fieldWork = jonas->profiles()->findIndex(QStringLiteral("jp2"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = find(QStringLiteral("profile_%1").arg(fieldWork), selector)));
        QCOMPARE(selector->property("ownUser").toBool(), false);
        QQuickItem *save = find(QStringLiteral("saveButton"), editor);
        QVERIFY(!save->isEnabled());
        click(row);
        QTRY_COMPARE(checkedProfileName(selector), QStringLiteral("Field work"));
        QTRY_VERIFY(save->isEnabled());
        QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        shootBoth(QStringLiteral("schedule-colleague"));
        click(save);
        QTRY_COMPARE(m_directory->schedules().size(), 1);
        const QJsonObject entry = m_directory->schedules().at(0).toObject();
        QCOMPARE(entry.value(u"pbx_calendar_id").toString(), QStringLiteral("jk2"));
        QCOMPARE(entry.value(u"pbx_user_id").toVariant().toString(), QStringLiteral("102"));
        QCOMPARE(entry.value(u"pbx_profile_id").toString(), QStringLiteral("jp2"));

        // Opened again from Jonas's week, it keeps his profile and can be saved.
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(today.dayOfWeek() - 1);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("userDetails"));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        // As a click on the box does (it may lie below the narrow page's fold).
        calendar->setProperty("selectedSchedule", box->property("schedule"));
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "scheduleClicked"));
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("scheduleDetails"));
        editor = shownItem();
        QTRY_COMPARE(checkedProfileName(find(QStringLiteral("profileSelector"), editor)),
                     QStringLiteral("Field work"));
        QVERIFY(find(QStringLiteral("saveButton"), editor)->isEnabled());
        click(find(QStringLiteral("removeButton"), editor));
        QTRY_VERIFY(find<QObject>(QStringLiteral("messageBox"))->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(m_directory->schedules().isEmpty());
    }

    // A custom end of a profile is checked against the moment of Accept, not the moment the
    // profile was checked: one that has passed meanwhile is refused and said so; one still
    // ahead makes the one-off schedule from the moment of Accept.
    void profileCustomEndCheckedAtAccept()
    {
        m_directory->serveSchedules();
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_0"), menu)));
        QQuickItem *editor = find(QStringLiteral("profileEditor"), menu);
        const auto setClock = [editor](const QDateTime &at) {
            QVERIFY(editor->setProperty("testNow", at));
        };
        const auto systemClock = qScopeGuard([editor] { editor->setProperty("testNow", QVariant()); });
        const QDateTime checkedAt(QDate(2030, 1, 7), QTime(10, 0));
        setClock(checkedAt);
        const int lunch = m_app.models()->ownUser()->profiles()->findIndex(QStringLiteral("p2"));
        click(find(QStringLiteral("profile_%1").arg(lunch), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("customDuration"), menu)));
        click(find(QStringLiteral("customDuration"), menu));
        QQuickItem *accept = find(QStringLiteral("acceptCustom"), menu);
        QTRY_VERIFY(isShown(accept));
        // The end proposed is an hour on: 11:00 that day.
        QVERIFY(accept->isEnabled());
        const QString path = QStringLiteral("/calendar/k2/schedule");
        const qsizetype before = m_exchange.requests("POST", path).size();

        setClock(checkedAt.addSecs(90 * 60));
        click(accept);
        auto *question = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(question->property("opened").toBool());
        shootBoth(QStringLiteral("profile-custom-passed"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!question->property("opened").toBool());
        QVERIFY(!accept->isEnabled());
        QCOMPARE(m_exchange.requests("POST", path).size(), before);

        // Noon is still ahead at 11:40.
        editor->setProperty("customHour", 12);
        QTRY_VERIFY(accept->isEnabled());
        setClock(checkedAt.addSecs(100 * 60));
        click(accept);
        QTRY_COMPARE(m_exchange.requests("POST", path).size(), before + 1);
        const QMap<QString, QString> form = [&] {
            QMap<QString, QString> pairs;
            for (const QByteArray &pair : m_exchange.requests("POST", path).last().body.split('&'))
                pairs.insert(QString::fromUtf8(pair.left(pair.indexOf('='))),
                             QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1))));
            return pairs;
        }();
        QCOMPARE(QDateTime::fromString(form.value(u"start"_qs), Qt::ISODate), checkedAt.addSecs(100 * 60));
        QCOMPARE(QDateTime::fromString(form.value(u"end"_qs), Qt::ISODate),
                 QDateTime(checkedAt.date(), QTime(12, 0)));
        QTRY_VERIFY(!isShown(accept));
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_contacts>(argc, argv);
}

#include "tst_mainwindow_contacts.moc"
