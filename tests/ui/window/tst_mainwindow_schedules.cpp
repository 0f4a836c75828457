#include "support/mainwindowrig.h"

// The schedules: the own calendar, a colleague's schedule, and a profile's custom end.
class tst_mainwindow_schedules : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // The name of the profile checked in a profile selector ("" when none).
    static QString checkedProfileName(QQuickItem *selector)
    {
        auto *checked = selector->property("checkedProfile").value<QObject *>();
        return checked ? checked->property("name").toString() : QString();
    }

private slots:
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
    return mainWindowRig::exec<tst_mainwindow_schedules>(argc, argv);
}

#include "tst_mainwindow_schedules.moc"
