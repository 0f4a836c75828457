/*
 * Drives the application's main window through the company's call-routing screens and checks each
 * step against the app's models, the service's stored data in m_routing, and the requests recorded
 * by m_exchange. Each slot finds the screen on display through the dashboard's moduleArea and its
 * "item" property, and compares that item's objectName to move from screen to screen. The slots
 * run in declaration order, and exceptionEditorFitsTheSmallestWindow starts on the scheduler that
 * companyRoutingScreens leaves open. The two refusal slots set canned HTTP 500 replies on
 * m_exchange and call m_routing.serve() once their checks are done.
 */
#include "support/mainwindowrig.h"

// The company's call routing: its cards, controls, sounds and opening hours, the exception
// editor at the smallest window, and refused recording uploads and call flow control changes.
class tst_mainwindow_routing : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private slots:
    // The company's call routing against the stand-in: the cards, a control switched on (the
    // service's update comes back on the feed), another sound chosen for a control, the sound
    // files and the opening hours; each screen in both themes.
    void companyRoutingScreens()
    {
        // The dashboard and its module area are looked up once. The screen inside the area is read
        // again on each call, because every navigation replaces it.
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        // shownItem reads the area's "item" property at call time. A pointer taken before a click
        // can point at a screen that is no longer shown.
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        // An empty name stands for no screen, so QTRY_COMPARE keeps polling during a change of
        // screen instead of dereferencing null.
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        // The models must be filled before any click. These counts are the baseline for later
        // checks: 5 sound files plus the recorded and spoken uploads gives the 7 expected after
        // the text-to-speech save.
        zov::list *controls = m_app.models()->cfc();
        QTRY_COMPARE(controls->count(), 3);
        QTRY_COMPARE(m_app.models()->timeBasedRoutings()->count(), 3);
        QTRY_COMPARE(m_app.models()->soundFiles()->count(), 5);

        // The company button is searched for only inside the side menu.
        click(find(QStringLiteral("companyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("company"));
        shootBoth(QStringLiteral("company"));

        click(find(QStringLiteral("cfcCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControl"));
        // Both ids must be in the controls list, because the lines below use night and support
        // directly.
        const auto night = controls->find(QStringLiteral("11")).objectCast<zov::cfc>();
        const auto support = controls->find(QStringLiteral("12")).objectCast<zov::cfc>();
        // Both sound selections must have arrived before the switch is touched. Support is
        // expected to start switched off.
        QTRY_VERIFY(night->selectedSoundActive() && support->selectedSoundInactive());
        QVERIFY(support->isOff());
        // Support's row, once the control's rights let its switch take clicks. A click while the
        // list lays its rows out anew can miss them: it is tried again until the service has it.
        const auto supportSwitch = [&]() -> QQuickItem * {
            // Rows are named cfc_0 to cfc_{count-1}. The row is matched by its listItem rather
            // than its index, so the lookup works wherever support sits in the list.
            for (int i = 0; i < controls->count(); ++i) {
                QQuickItem *row = find(QStringLiteral("cfc_%1").arg(i), shownItem());
                if (row && row->property("listItem").value<QObject *>() == support.data())
                    return find(QStringLiteral("cfcSwitch"), row);
            }
            return nullptr;
        };
        // Reads the service's own record for the second control. The loop and the check below
        // treat state 1 as switched on, and the model's isOn follows it.
        const auto supportState = [this] {
            return m_routing.controls().at(1).toObject().value(u"state").toInt();
        };
        // At most three clicks, each followed by a wait of up to 3000 ms. The loop stops as soon
        // as the service records state 1, so a click that lands the first time runs the body once.
        for (int attempt = 0; attempt < 3 && supportState() != 1; ++attempt) {
            QTRY_VERIFY(supportSwitch() && supportSwitch()->isEnabled());
            click(supportSwitch());
            (void)QTest::qWaitFor([&] { return supportState() == 1; }, 3000);
        }
        // The wait's result is ignored inside the loop. This compare decides whether the switch
        // ever reached the service.
        QCOMPARE(supportState(), 1);
        QTRY_VERIFY(support->isOn());
        // Switched on, it may not be switched off again by this user.
        QTRY_VERIFY(!find(QStringLiteral("cfcSwitch"), find(QStringLiteral("cfc_1"), shownItem()))
                         ->isEnabled());
        shootBoth(QStringLiteral("call-flow-control"));

        // Row 0 is night's row: the sound choice below shows up in control 0 of the service's data
        // and in night's active sound.
        click(find(QStringLiteral("cfcEditButton"), find(QStringLiteral("cfc_0"), shownItem())));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControlDetails"));
        // The sounds load after the details screen opens, so the third row must exist before it is
        // clicked.
        QTRY_VERIFY(find(QStringLiteral("cfcSound_2"), shownItem()));
        click(find(QStringLiteral("cfcSound_2"), shownItem()));
        // The choice must first reach the service's record and then come back into night through
        // the feed. Both sides are checked, in that order.
        QTRY_COMPARE(m_routing.controls().at(0).toObject().value(u"pbx_soundfile_id_on").toString(),
                     QStringLiteral("504"));
        QTRY_COMPARE(night->selectedSoundActive()->id(), QStringLiteral("504"));
        // A sound's play button fetches its WAV file into the player bar.
        // The sounds are read again once the service has the choice, which makes the rows anew:
        // the play button clicked is the one of the row on screen.
        QVERIFY(QTest::qWaitFor([&] {
            // The row is looked up on every poll, because rebuilt rows replace the old ones. The
            // wait ends only when clickIfKept returns true for the current row's play button.
            QQuickItem *row = find(QStringLiteral("cfcSound_2"), shownItem());
            return row && clickIfKept(find(QStringLiteral("playButton"), row));
        }));
        QQuickItem *bar = find(QStringLiteral("soundFileBar"), shownItem());
        QTRY_VERIFY(isShown(bar));
        // The bar must name a file that holds more than a header's worth of bytes, not just an
        // empty file.
        QVERIFY(QFile(bar->property("fileName").toString()).size() > 44);
        shootBoth(QStringLiteral("call-flow-control-details"));
        // Stopping hides the bar. Each screen's bar is looked up again rather than reused.
        click(find(QStringLiteral("playerStop"), bar));
        QTRY_VERIFY(!bar->isVisible());
        // Record shows the recording panel in place of the screen; its Back brings it back.
        click(find(QStringLiteral("recordButton"), shownItem()));
        QTRY_VERIFY(isShown(find(QStringLiteral("soundRecordingPanel"), shownItem())));
        // While the recording panel is shown, the screen's own Back is hidden, so
        // recordingBackButton is the only way out. The panel must be gone before backButton is
        // clicked.
        QVERIFY(!find(QStringLiteral("backButton"), shownItem())->isVisible());
        shootBoth(QStringLiteral("call-flow-control-recording"));
        click(find(QStringLiteral("recordingBackButton"), shownItem()));
        QTRY_VERIFY(!find(QStringLiteral("soundRecordingPanel"), shownItem()));
        // Two Backs are needed: one from the details to the control list, and one from the list to
        // the company screen.
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControl"));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("company"));

        click(find(QStringLiteral("soundFilesCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        // With five sound files the rows run from soundFile_0 to soundFile_4, so the last row's
        // presence means the list is complete.
        QTRY_VERIFY(find(QStringLiteral("soundFile_4"), shownItem()));
        // The screen reads the sound files again as it opens: click the row on screen.
        QVERIFY(QTest::qWaitFor([&] {
            QQuickItem *row = find(QStringLiteral("soundFile_1"), shownItem());
            return row && clickIfKept(find(QStringLiteral("playButton"), row));
        }));
        bar = find(QStringLiteral("soundFileBar"), shownItem());
        QTRY_VERIFY(isShown(bar));
        // The second row plays its own file, which the path's ending identifies.
        QVERIFY(bar->property("fileName").toString().endsWith(u"/sound502.wav"));
        shootBoth(QStringLiteral("sound-files"));
        click(find(QStringLiteral("playerStop"), bar));
        QTRY_VERIFY(!bar->isVisible());

        // The creator: its cards, the recording panel, and a sound file made by text-to-speech.
        const auto openCreator = [&] {
            click(find(QStringLiteral("createSoundFileButton"), shownItem()));
            QTRY_COMPARE(shown(), QStringLiteral("soundFilesCreator"));
        };
        openCreator();
        shootBoth(QStringLiteral("sound-file-creator"));
        click(find(QStringLiteral("recordingCard"), shownItem()));
        QQuickItem *recording = nullptr;
        // The assignment inside QTRY_VERIFY keeps the panel found on the passing try.
        QTRY_VERIFY(isShown(recording = find(QStringLiteral("soundRecordingPanel"), shownItem())));
        QQuickItem *recorderBar = find(QStringLiteral("recorderBar"), recording);
        // The recorder's target path is known before anything is recorded. The test writes its own
        // WAV data to it.
        const QString recorded = recorderBar->property("fileName").toString();
        QVERIFY(recorded.endsWith(u"/record.wav"));
        shootBoth(QStringLiteral("sound-file-recording"));
        // This machine has no microphone: the file is what a recording leaves, and the bar says
        // that the recording has stopped.
        QFile file(recorded);
        // The file is written and closed before recordingStopped is invoked, so the save reads a
        // complete file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zov::test::standInRouting::wav(600, 440));
        file.close();
        type(QStringLiteral("recordingNameField"), QStringLiteral("Recorded greeting"), recording);
        // A name alone does not enable Save. It stays disabled until the recorder reports that it
        // has stopped.
        QVERIFY(!find(QStringLiteral("recordingSaveButton"), recording)->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(recorderBar, "recordingStopped"));
        click(find(QStringLiteral("recordingSaveButton"), recording));
        // Back on the sound files with the uploaded one first and chosen.
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        // The service puts the newest upload first. The list's currentIndex of 0 shows that the
        // upload is also chosen.
        QCOMPARE(m_routing.soundFiles().first().toObject().value(u"name").toString(),
                 QStringLiteral("Recorded greeting"));
        QTRY_COMPARE(find(QStringLiteral("soundFilesList"), shownItem())
                         ->property("currentIndex").toInt(), 0);

        openCreator();
        click(find(QStringLiteral("textToSpeechCard"), shownItem()));
        QQuickItem *tts = nullptr;
        QTRY_VERIFY(isShown(tts = find(QStringLiteral("textToSpeechPanel"), shownItem())));
        // The voice the service names its default ("25") is chosen first.
        QTRY_COMPARE(find(QStringLiteral("ttsVoiceDropdown"), tts)->property("displayText"),
                     QVariant(QStringLiteral("Swedish - Woman")));
        // A lock of three short ticks instead of a minute.
        tts->setProperty("lockSeconds", 3);
        // Both properties are set before Generate, so the lock that the generation starts uses the
        // shortened values.
        tts->setProperty("tickInterval", 200);
        type(QStringLiteral("ttsTextField"), QStringLiteral("Välkommen till Brasmoor"), tts);
        click(find(QStringLiteral("ttsGenerateButton"), tts));
        // Exactly one generate request is recorded. Its body carries the text as UTF-8,
        // percent-encoded: "ä" (U+00E4) becomes %C3%A4 and each space becomes %20.
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/sound/tts/generate")).size(), 1);
        QVERIFY(m_exchange.requests("POST", QStringLiteral("/sound/tts/generate"))
                    .first()
                    .body.contains("&tts=V%C3%A4lkommen%20till%20Brasmoor&tts_voice=25"));
        // The player bar is made when the generated sound has arrived.
        QQuickItem *ttsBar = nullptr;
        // The bar is looked up on every poll, because it is created only once the generated file
        // has arrived.
        QTRY_VERIFY(isShown(ttsBar = find(QStringLiteral("ttsPlayerBar"), tts)) &&
                    ttsBar->property("fileName").toString().endsWith(u"/ttsFile.mp3"));
        // While the lock runs, its text is shown and Generate is disabled. When the countdown
        // reads 0 seconds, Generate is enabled again and the text is hidden.
        QQuickItem *lock = find(QStringLiteral("ttsLockText"), tts);
        QVERIFY(lock->isVisible());
        QVERIFY(!find(QStringLiteral("ttsGenerateButton"), tts)->isEnabled());
        QTRY_COMPARE(lock->property("text").toString(),
                     QStringLiteral("Wait 0 seconds before you can create a new one"));
        QTRY_VERIFY(find(QStringLiteral("ttsGenerateButton"), tts)->isEnabled());
        QVERIFY(!lock->isVisible());
        type(QStringLiteral("ttsNameField"), QStringLiteral("Spoken welcome"), tts);
        // Generate weighs less than the page's Save.
        QCOMPARE(filledButtons(tts), QStringList{QStringLiteral("Save")});
        shootBoth(QStringLiteral("text-to-speech"));
        click(find(QStringLiteral("ttsSaveButton"), tts));
        // Back on the sound files with the new one first and chosen.
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        QCOMPARE(m_routing.soundFiles().first().toObject().value(u"name").toString(),
                 QStringLiteral("Spoken welcome"));
        // 5 starting files, plus "Recorded greeting", plus "Spoken welcome", gives 7.
        QCOMPARE(m_app.models()->soundFiles()->count(), 7);
        QTRY_COMPARE(find(QStringLiteral("soundFilesList"), shownItem())
                         ->property("currentIndex").toInt(), 0);
        QTRY_VERIFY(find(QStringLiteral("soundFile_0"), shownItem()));
        // Row 0 must show the new sound, not just the list index pointing at it.
        QCOMPARE(find(QStringLiteral("soundFile_0"), shownItem())->property("listItem")
                     .value<QObject *>()->property("name").toString(),
                 QStringLiteral("Spoken welcome"));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("company"));

        click(find(QStringLiteral("openingHoursCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("openingHours"));
        QVERIFY(m_app.modules()->openingHours()->isModuleVisible());
        // routing_2 is the third of the three routings counted at the start.
        QTRY_VERIFY(find(QStringLiteral("routing_2"), shownItem()));
        shootBoth(QStringLiteral("opening-hours"));
        // A routing opens its exceptions in the week view.
        click(find(QStringLiteral("routing_2"), shownItem()));
        // Opening routing_2 selects the routing with id 31. Its week starts with 2 entries, which
        // become 3 after the create and 2 again after the remove.
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QCOMPARE(m_app.models()->qmlSelectedTimeBasedRouting()->id(), QStringLiteral("31"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 2);

        // An exception sending today's late morning to the reception: created, moved and
        // removed, each step reaching the service and coming back on the feed into the week.
        const QDate today = QDate::currentDate();
        // at builds local times on today's date. inUtc turns them into the UTC text the service
        // stores; in a UTC+2 zone, at(9, 0) becomes "...T07:00:00Z".
        const auto at = [today](int hour, int minute) {
            return QDateTime(today, QTime(hour, minute));
        };
        // setMoment is invoked on the "from" or "to" field with the QDateTime wrapped in a
        // QVariant.
        const auto setMoment = [&](const QString &field, const QDateTime &moment) {
            QVERIFY(QMetaObject::invokeMethod(find(field, shownItem()), "setMoment",
                                              Q_ARG(QVariant, moment)));
        };
        const auto inUtc = [](const QDateTime &moment) {
            return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        };
        // The week view's entry of an exception.
        const auto entryOf = [&](const QString &id) -> QQuickItem * {
            // Scans every object in the window's scene for a visible weekSchedule_ item whose
            // schedule has the id. Hidden items with the same schedule are skipped, and the first
            // visible match is returned.
            for (QObject *object : sceneObjects(m_window)) {
                auto *item = qobject_cast<QQuickItem *>(object);
                const auto *schedule = item && item->objectName().startsWith(u"weekSchedule_")
                                           ? item->property("schedule").value<QObject *>()
                                           : nullptr;
                if (schedule && schedule->property("id").toString() == id && item->isVisible())
                    return item;
            }
            return nullptr;
        };
        // A new exception lists its destinations and does not show the empty notice. Save stays
        // disabled until a destination and both times are set.
        click(find(QStringLiteral("createButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(find(QStringLiteral("choice_1"), shownItem()));
        QVERIFY(!isShown(find(QStringLiteral("exceptionChoicesEmpty"), shownItem())));
        QVERIFY(!find(QStringLiteral("saveButton"), shownItem())->isEnabled());
        // choice_1 is the destination sent below as name=Reception with pbx_destination_id=902.
        click(find(QStringLiteral("choice_1"), shownItem()));
        // The chosen destination carries a check, the others none.
        QTRY_VERIFY(isShown(find(QStringLiteral("choiceMark"), find(QStringLiteral("choice_1"), shownItem()))));
        QVERIFY(!isShown(find(QStringLiteral("choiceMark"), find(QStringLiteral("choice_0"), shownItem()))));
        setMoment(QStringLiteral("from"), at(9, 0));
        setMoment(QStringLiteral("to"), at(11, 0));
        QTRY_VERIFY(find(QStringLiteral("saveButton"), shownItem())->isEnabled());
        // Create new weighs less than Save.
        QCOMPARE(filledButtons(shownItem()), QStringList{QStringLiteral("Save")});
        shootBoth(QStringLiteral("exception-details"));
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31")).size(), 3);
        // The service appends new exceptions, so the last one of routing 31 is the one just
        // created.
        const QJsonObject created = m_routing.exceptions(QStringLiteral("31")).last().toObject();
        const QString createdId = created.value(u"id").toString();
        QCOMPARE(created.value(u"schedule").toObject().value(u"name").toString(),
                 QStringLiteral("Reception"));
        // The body is form-encoded. Start and end are percent-encoded UTC text, so 07:00:00
        // becomes 07%3A00%3A00.
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/user/tbr/31/exception")).last().body,
                 QStringLiteral("name=Reception&start=%1&end=%2&pbx_destination_id=902")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(inUtc(at(9, 0)))),
                          QString::fromLatin1(QUrl::toPercentEncoding(inUtc(at(11, 0)))))
                     .toUtf8());
        // The model reaches 3 entries only after the new exception comes back on the feed.
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 3);
        QTRY_VERIFY(entryOf(createdId));
        // Its box stands from nine to eleven in today's column.
        const int rowHeight =
            find(QStringLiteral("weekView"), shownItem())->property("rowHeight").toInt();
        // The boxes are placed by hours from midnight. With a rowHeight of 40, a box from nine to
        // eleven sits at y 360 with height 80.
        QCOMPARE(entryOf(createdId)->y(), 9.0 * rowHeight);
        QCOMPARE(entryOf(createdId)->height(), 2.0 * rowHeight);
        shootBoth(QStringLiteral("opening-hours-exception"));

        // Opened from the week, the exception is moved to end at half past twelve.
        click(entryOf(createdId));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        // An opened exception shows Remove and hides the destination picker.
        QVERIFY(isShown(find(QStringLiteral("removeButton"), shownItem())));
        QVERIFY(!find(QStringLiteral("exceptionPicker"), shownItem())->isVisible());
        // Only the end moves. The start stays at nine.
        setMoment(QStringLiteral("to"), at(12, 30));
        shootBoth(QStringLiteral("exception-editing"));
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31"))
                         .last().toObject().value(u"schedule").toObject().value(u"end").toString(),
                     inUtc(at(12, 30)));
        // The week is fetched anew after the save and stands empty until the answer comes.
        const auto endOfCreated = [this, &createdId] {
            // An invalid QDateTime stands for "not in the list yet", so the compare keeps polling
            // while the refetched week is empty.
            const auto entry = m_app.models()->tbrScheduleList()->find(createdId);
            return entry ? entry->property("end").toDateTime() : QDateTime();
        };
        QTRY_COMPARE(endOfCreated(), at(12, 30));

        // Removed after the question.
        QTRY_VERIFY(entryOf(createdId));
        click(entryOf(createdId));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        click(find(QStringLiteral("removeButton"), shownItem()));
        // The remove asks a question first. Return accepts it, and the exception then leaves both
        // the service and the model.
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31")).size(), 2);
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 2);
        QVERIFY(!m_app.models()->tbrScheduleList()->find(createdId));
    }

    // The exception editor at the smallest size the window takes: its date, hour and minute
    // fields keep widths their texts fit in, and they and the buttons lie inside the pane, while
    // a new exception is chosen and while it is edited after saving; it is removed at the end.
    void exceptionEditorFitsTheSmallestWindow()
    {
        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        // The slot starts on the scheduler that companyRoutingScreens leaves open.
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        const QSize before = m_window->size();
        // The guard restores the earlier size on every exit, including an early return from a
        // failed QVERIFY.
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());

        // The named controls that are hidden or reach beyond the pane.
        const auto fits = [&](const QStringList &names) {
            // Problems are collected as text, so a failed compare against an empty list names each
            // control and its position.
            QStringList outside;
            QQuickItem *pane = shownItem();
            for (const QString &name : names) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    outside << name + QStringLiteral(" (not shown)");
                    continue;
                }
                // Bounds are mapped into the pane's coordinates. Right and bottom allow half a
                // pixel, so a right edge of 400.4 in a 400-wide pane passes and 400.6 fails. Left
                // and top allow nothing below 0.
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < 0 || at.right() > pane->width() + 0.5 || at.top() < 0 ||
                    at.bottom() > pane->height() + 0.5)
                    outside << QStringLiteral("%1 at %2..%3 of %4").arg(name).arg(at.left())
                                   .arg(at.right()).arg(pane->width());
            }
            return outside;
        };
        const QStringList fields = {QStringLiteral("fromDate"), QStringLiteral("fromHour"),
                                    QStringLiteral("fromMinute"), QStringLiteral("toDate"),
                                    QStringLiteral("toHour"), QStringLiteral("toMinute")};
        // A date field shows "yyyy-MM-dd" whole beside its calendar button.
        const auto datesReadable = [&] {
            for (const QString &name : {QStringLiteral("fromDate"), QStringLiteral("toDate")}) {
                // Each date field must be at least 130 wide.
                if (find(name, shownItem())->width() < 130)
                    return false;
            }
            return true;
        };

        click(find(QStringLiteral("createButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(find(QStringLiteral("choice_1"), shownItem()));
        click(find(QStringLiteral("choice_1"), shownItem()));
        // The time fields appear once a destination is chosen, so the layout is checked only after
        // the last field shows.
        QTRY_VERIFY(isShown(find(QStringLiteral("toMinute"), shownItem())));
        QTRY_COMPARE(fits(fields + QStringList{QStringLiteral("backButton"),
                                               QStringLiteral("saveButton"),
                                               QStringLiteral("exceptionChoices")}),
                     QStringList());
        QVERIFY(datesReadable());
        shootBoth(QStringLiteral("exception-new-smallest-window"));
        // Saved for the late morning, then opened again from the week and edited.
        const QDate today = QDate::currentDate();
        // Sets "from" to 9:00 and "to" to 11:00 today, the same late morning as the first slot.
        for (const auto &[field, hour] : {std::pair{u"from"_qs, 9}, std::pair{u"to"_qs, 11}}) {
            QVERIFY(QMetaObject::invokeMethod(find(field, shownItem()), "setMoment",
                                              Q_ARG(QVariant, QDateTime(today, QTime(hour, 0)))));
        }
        // The count before the save. The remove at the end must bring the model back to it.
        const int entries = m_app.models()->tbrScheduleList()->count();
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), entries + 1);
        QQuickItem *entry = nullptr;
        // The entry is found by being editable and starting at 9:00 today, not by id. The first
        // slot removed its own nine o'clock exception, so only this one should match. The scan
        // runs again on each poll.
        QTRY_VERIFY(entry = [&]() -> QQuickItem * {
            for (QObject *object : sceneObjects(m_window)) {
                auto *item = qobject_cast<QQuickItem *>(object);
                const QObject *schedule = item && item->objectName().startsWith(u"weekSchedule_")
                                              ? item->property("schedule").value<QObject *>()
                                              : nullptr;
                if (schedule && schedule->property("editable").toBool() &&
                    schedule->property("start").toDateTime() == QDateTime(today, QTime(9, 0)) &&
                    item->isVisible())
                    return item;
            }
            return nullptr;
        }());
        click(entry);
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(isShown(find(QStringLiteral("removeButton"), shownItem())));
        QTRY_COMPARE(fits(fields + QStringList{QStringLiteral("backButton"),
                                               QStringLiteral("removeButton"),
                                               QStringLiteral("saveButton")}),
                     QStringList());
        QVERIFY(datesReadable());
        shootBoth(QStringLiteral("exception-editing-smallest-window"));
        // Removed again, for the screens after this one.
        click(find(QStringLiteral("removeButton"), shownItem()));
        QTRY_VERIFY(find<QObject>(QStringLiteral("messageBox"))->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), entries);
    }

    // A recording the service refuses (an HTTP error answer): the sound-file creator leaves
    // "saving" and stays open with the recording, and a call flow control's screen says it too,
    // each in the error notice.
    void refusedRecordingUploadsAreTold()
    {
        using zov::test::cannedReply;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const QString notSaved = QStringLiteral("The sound file could not be saved. Please try again.");
        // Checks the notice's header and text, then dismisses it with Return and waits until it is
        // hidden.
        const auto answerNotice = [&] {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), notSaved);
            press({QStringLiteral("Return")});
            QTRY_VERIFY(!box->property("visible").toBool());
        };
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        // The count before the refused upload, which must be unchanged afterwards.
        const int soundFiles = m_app.models()->soundFiles()->count();

        // Opens the creator through globalSignals' soundFileCreatorRequest, with "soundFiles" and
        // an empty QVariant, rather than through the screens.
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "soundFileCreatorRequest",
                                          Q_ARG(QString, QStringLiteral("soundFiles")),
                                          Q_ARG(QVariant, QVariant())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        QQuickItem *creator = shown();
        click(find(QStringLiteral("recordingCard"), creator));
        QQuickItem *recording = nullptr;
        QTRY_VERIFY(isShown(recording = find(QStringLiteral("soundRecordingPanel"), creator)));
        QQuickItem *recorderBar = find(QStringLiteral("recorderBar"), recording);
        QFile file(recorderBar->property("fileName").toString());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zov::test::standInRouting::wav(300, 440));
        file.close();
        type(QStringLiteral("recordingNameField"), QStringLiteral("Refused greeting"), recording);
        QVERIFY(QMetaObject::invokeMethod(recorderBar, "recordingStopped"));
        // The refusal is set only after the file, the name and the stopped recording are ready, so
        // the save is the first POST to meet it.
        m_exchange.setReply("POST", QStringLiteral("/sound"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        click(find(QStringLiteral("recordingSaveButton"), recording));
        answerNotice();
        // After the refusal the same creator object stays on screen, no longer saving and still
        // showing the recording panel.
        QCOMPARE(shown(), creator);
        QVERIFY(!creator->property("saving").toBool());
        QVERIFY(isShown(find(QStringLiteral("soundRecordingPanel"), creator)));
        QCOMPARE(m_app.models()->soundFiles()->count(), soundFiles);
        m_routing.serve();
        click(find(QStringLiteral("recordingBackButton"), creator));
        // Back from the panel must leave the creator before the control part begins.
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("soundFilesCreator"));

        const auto night =
            m_app.models()->cfc()->find(QStringLiteral("11")).objectCast<zov::cfc>();
        QVERIFY(night);
        // night is selected in the models before the dashboard is switched, and the next check
        // expects callFlowControlDetails at index 13.
        m_app.models()->qmlSetSelectedCfc(night.data());
        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 13),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControlDetails"));
        const int sounds = night->sounds()->count();
        m_exchange.setReply("POST", QStringLiteral("/cfc/<arg>/sound"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        // The upload is started on the model directly, reusing the closed file written above, with
        // an empty second argument.
        night->uploadRecording(QStringLiteral("Refused greeting"), {}, file.fileName());
        QTRY_VERIFY(box->property("opened").toBool());
        // The screenshot is taken while the notice is still open, before answerNotice dismisses
        // it.
        shootBoth(QStringLiteral("error-call-flow-control-recording"));
        answerNotice();
        QCOMPARE(night->sounds()->count(), sounds);
        m_routing.serve();
    }

    // A call flow control's switch and sound choice that the service refuses: the error notice
    // says so, and the switch and the choice show again what the exchange routes by.
    void refusedCallFlowControlChangesAreTold()
    {
        using zov::test::cannedReply;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        // The check is kept apart from dismiss, so each screenshot is taken while the notice is
        // open.
        const auto answerNotice = [&](const QString &text) {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), text);
        };
        const auto dismiss = [&] {
            press({QStringLiteral("Return")});
            QTRY_VERIFY(!box->property("visible").toBool());
        };
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto night =
            m_app.models()->cfc()->find(QStringLiteral("11")).objectCast<zov::cfc>();
        QVERIFY(night);
        QTRY_VERIFY(night->selectedSoundActive());
        // The state before any click. After each refusal, both the model and the screen must show
        // it again.
        const bool wasOn = night->isOn();
        const QString activeId = night->selectedSoundActive()->id();
        m_exchange.setReply("PATCH", QStringLiteral("/cfc/<arg>"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        // The guard calls m_routing.serve() on every exit from this slot, whether the checks pass
        // or fail.
        const auto served = qScopeGuard([this] { m_routing.serve(); });

        // The next check expects the control list at index 19.
        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 19),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControl"));
        const auto nightSwitch = [&]() -> QQuickItem * {
            for (int i = 0; i < m_app.models()->cfc()->count(); ++i) {
                QQuickItem *row = find(QStringLiteral("cfc_%1").arg(i), shown());
                if (row && row->property("listItem").value<QObject *>() == night.data())
                    return find(QStringLiteral("cfcSwitch"), row);
            }
            return nullptr;
        };
        QTRY_VERIFY(nightSwitch() && nightSwitch()->isEnabled());
        // The switch starts by showing the model's state. After the refused PATCH, checked must
        // settle back to wasOn.
        QCOMPARE(nightSwitch()->property("checked").toBool(), wasOn);
        click(nightSwitch());
        answerNotice(QStringLiteral("The call flow control could not be switched."));
        QCOMPARE(night->isOn(), wasOn);
        QTRY_COMPARE(nightSwitch()->property("checked").toBool(), wasOn);
        shootBoth(QStringLiteral("error-call-flow-control-switch"));
        dismiss();

        m_app.models()->qmlSetSelectedCfc(night.data());
        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 13),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControlDetails"));
        const int sounds = night->sounds()->count();
        // Waits for the last row. With 4 sounds, that row is cfcSound_3.
        QTRY_VERIFY(find(QStringLiteral("cfcSound_%1").arg(sounds - 1), shown()));
        const auto soundRow = [&](int i) {
            return find(QStringLiteral("cfcSound_%1").arg(i), shown());
        };
        const auto soundId = [&](int i) {
            // The row's listItem is cast to zov::listItem to read its id.
            return qobject_cast<zov::listItem *>(
                       soundRow(i)->property("listItem").value<QObject *>())
                ->id();
        };
        // Picks the first row whose id differs from the active one: if row 0 is active, other
        // becomes 1. If every row were active, other would equal sounds and the QVERIFY below
        // would fail.
        int other = 0;
        while (other < sounds && soundId(other) == activeId)
            ++other;
        QVERIFY(other < sounds);
        click(soundRow(other));
        answerNotice(QStringLiteral("The sound of the call flow control could not be changed."));
        QCOMPARE(night->selectedSoundActive()->id(), activeId);
        // Each row's choice must be checked exactly when its id is the active one, so only the row
        // that was active before the refusal stays checked.
        for (int i = 0; i < sounds; ++i)
            QTRY_COMPARE(find(QStringLiteral("cfcSoundChoice"), soundRow(i))
                             ->property("checked").toBool(),
                         soundId(i) == activeId);
        shootBoth(QStringLiteral("error-call-flow-control-sound"));
        dismiss();
        click(find(QStringLiteral("backButton"), shown()));
        // Back must leave the details screen so the window is not left there after this slot.
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("callFlowControlDetails"));
    }
};

int main(int argc, char *argv[])
{
    // main hands argc, argv and this test class to the rig's exec template.
    return mainWindowRig::exec<tst_mainwindow_routing>(argc, argv);
}

#include "tst_mainwindow_routing.moc"
