#include "support/mainwindowrig.h"

#include "contacts.h"

// The contacts: the contact screens and the operator's user information and note.
class tst_mainwindow_contacts : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private slots:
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

    // A contact form left while its save is under way, by Cancel or for another screen: the
    // service's late refusal is told in the error notice as that contact's, on the screen shown
    // by then.
    void aLateRefusalOfALeftFormIsTold_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("another screen") << false;
    }
    void aLateRefusalOfALeftFormIsTold()
    {
        QFETCH(bool, cancel);
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const QString path = QStringLiteral("/contact");
        m_exchange.setReply("POST", path,
                            zov::test::cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        m_exchange.holdReplies("POST", path);
        const auto restore = qScopeGuard([this, path] {
            m_exchange.holdReplies("POST", path, false);
            m_exchange.releaseHeld();
            m_directory->serveAddressBook();
        });
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("addContactButton"), dashboard));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("contactCreator"));
        QQuickItem *creator = shown();
        click(find(QStringLiteral("contactNameInput"), creator));
        typeText(QStringLiteral("Kim Sand"));
        click(find(QStringLiteral("saveButton"), creator));
        QTRY_COMPARE(m_exchange.heldCount(), 1);
        click(cancel ? find(QStringLiteral("cancelButton"), creator)
                     : find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu"))));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("contactCreator"));
        m_exchange.holdReplies("POST", path, false);
        m_exchange.releaseHeld();
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
        QCOMPARE(box->property("text").toString(), QStringLiteral("Kim Sand could not be saved."));
        if (!cancel)
            shootBoth(QStringLiteral("error-contact-left-form"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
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

    // A reconnection loads the contacts again, and the contact shown keeps its object: the
    // page reads again what the load does not bring, the operator note as the service holds it
    // now and the contact's calendar.
    void aReconnectionReadsTheShownContactAgain()
    {
        m_directory->serveSchedules();
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        QString held = QStringLiteral("Mobile first");
        m_exchange.setHandler("GET", notePath, [&held](const zov::test::recordedRequest &) {
            return zov::test::cannedReply::json(QJsonObject{{"note", held}});
        });
        zov::models *models = m_app.models();
        const auto restore = qScopeGuard([this, models, notePath] {
            models->setSelectedContact({});
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
        });
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        const auto jonas = zov::contactsModel::findContactById(QStringLiteral("102_user"));
        QVERIFY(jonas);
        models->setSelectedContact(jonas);
        QTRY_COMPARE(page->property("contact").value<QObject *>(), jonas.data());
        QTRY_COMPARE(jonas->operatorNoteText(), QStringLiteral("Mobile first"));
        const QString calendarPath = QStringLiteral("/user/102/profile/schedule");
        QTRY_VERIFY(!m_exchange.requests("GET", calendarPath).isEmpty());
        const qsizetype calendarReads = m_exchange.requests("GET", calendarPath).size();

        held = QStringLiteral("Desk phone first");
        QSignalSpy loaded(m_app.modules()->contacts(), &zov::contacts::initialized);
        m_exchange.dropFeedConnections();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.size() > 0, 15000);
        QCOMPARE(models->selectedContact(), jonas);
        QCOMPARE(page->property("contact").value<QObject *>(), jonas.data());
        QTRY_COMPARE(jonas->operatorNoteText(), QStringLiteral("Desk phone first"));
        QTRY_VERIFY(m_exchange.requests("GET", calendarPath).size() > calendarReads);
        shootBoth(QStringLiteral("operator-information-reconnected"));
    }

    // A refused operator note stays with its contact: when the refusal comes the page shows
    // another contact (as an incoming call selects its caller). The notice names the note's
    // contact, whose note shows as before the save, and OK on it opens the editor with the
    // typed text, whose OK saves it for that contact again.
    void aRefusedOperatorNoteStaysWithItsContact()
    {
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        const QString annasNote = QStringLiteral("/operator/user/101/note");
        m_exchange.setHandler("GET", notePath, [annasNote](const zov::test::recordedRequest &request) {
            return zov::test::cannedReply::json(
                request.path == annasNote ? QJsonObject{{"note", "Mobile first"}} : QJsonObject{});
        });
        m_exchange.setReply("POST", notePath,
                            zov::test::cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        zov::models *models = m_app.models();
        const auto restore = qScopeGuard([this, models, notePath, annasNote] {
            m_exchange.holdReplies("POST", annasNote, false);
            m_exchange.releaseHeld();
            models->setSelectedContact({});
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
            m_exchange.setReply("POST", notePath, zov::test::cannedReply::json(QJsonObject{}));
        });
        models->setSelectedContact({});
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        const auto anna = models->ownUser();
        QVERIFY(anna);
        QTRY_COMPARE(anna->operatorNoteText(), QStringLiteral("Mobile first"));
        QQuickItem *note = nullptr;
        QTRY_VERIFY((note = find(QStringLiteral("operatorNote"), page)));
        QVERIFY(QMetaObject::invokeMethod(note, "editNote"));
        QQuickItem *editor = find(QStringLiteral("textEditor"));
        QTRY_VERIFY(editor->isVisible());
        QQuickItem *input = find(QStringLiteral("textEditorInput"), editor);
        input->setProperty("text", QStringLiteral("Desk phone first"));
        m_exchange.holdReplies("POST", annasNote);
        click(find(QStringLiteral("textEditorOk"), editor));
        QTRY_COMPARE(m_exchange.heldCount(), 1);
        QCOMPARE(anna->operatorNoteText(), QStringLiteral("Desk phone first"));
        const auto jonas = zov::contactsModel::findContactById(QStringLiteral("102_user"));
        QVERIFY(jonas);
        models->setSelectedContact(jonas);
        QTRY_COMPARE(page->property("contact").value<QObject *>(), jonas.data());

        m_exchange.holdReplies("POST", annasNote, false);
        m_exchange.releaseHeld();
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        QCOMPARE(box->property("text").toString(),
                 QStringLiteral("The operator note of %1 %2 could not be saved.")
                     .arg(anna->name(), anna->surname()));
        QCOMPARE(anna->operatorNoteText(), QStringLiteral("Mobile first"));
        shootBoth(QStringLiteral("error-operator-note-other-contact"));
        const qsizetype annasSaves = m_exchange.requests("POST", annasNote).size();
        m_exchange.setReply("POST", notePath, zov::test::cannedReply::json(QJsonObject{}));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(input->property("text").toString(), QStringLiteral("Desk phone first"));
        click(find(QStringLiteral("textEditorOk"), editor));
        QTRY_COMPARE(m_exchange.requests("POST", annasNote).size(), annasSaves + 1);
        QTRY_COMPARE(anna->operatorNoteText(), QStringLiteral("Desk phone first"));
        QVERIFY(m_exchange.requests("POST", QStringLiteral("/operator/user/102/note")).isEmpty());
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_contacts>(argc, argv);
}

#include "tst_mainwindow_contacts.moc"
