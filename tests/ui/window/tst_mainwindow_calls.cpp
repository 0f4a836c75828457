#include "support/mainwindowrig.h"

// The call screens: the stand-in's calls in the strip, the calls list and the details, the leg
// that an answer picks, a colleague's picture and a caller's picture from the service, and the
// walk through holds, merges and transfers.
class tst_mainwindow_calls : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private slots:
    // The stand-in's calls reach the call screens: a ringing call in the strip with its answer
    // button, answered with the call's buttons, selected into the calls list and the call
    // details, on hold, a second call beside it, the slim window, the transfer dialog for a typed
    // number, and the end of both.
    void liveCallsFromTheStandIn()
    {
        using zov::test::standInCalls;
        QQuickItem *switcher = find(QStringLiteral("listSwitcher"));
        QVERIFY(switcher);
        const auto callsTabShown = [switcher] { return switcher->property("hasCalls").toBool(); };
        zov::list *calls = m_app.models()->calls();
        QCOMPARE(calls->count(), 0);
        QVERIFY(!callsTabShown());
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        QCOMPARE(strip->height(), 0.0);

        m_calls.ring(QStringLiteral("e2e-1"), standInCalls::party(QStringLiteral("Hanna Berg"),
                                                                  QStringLiteral("+46701230001")));
        QTRY_COMPARE(calls->count(), 1);
        QTRY_VERIFY(callsTabShown());
        QTRY_VERIFY(isShown(find(QStringLiteral("answerButton"), strip)));
        QTRY_COMPARE(strip->height(), 54.0);
        QVERIFY(!isShown(find(QStringLiteral("dragHandle"), strip)));
        QCOMPARE(find(QStringLiteral("callFirstLine"), strip)->property("text").toString(),
                 QStringLiteral("Hanna Berg"));
        shootBoth(QStringLiteral("calls-ringing"));

        m_calls.answer(QStringLiteral("e2e-1"));
        const auto first = calls->find(QStringLiteral("e2e-1")).objectCast<zov::call>();
        QTRY_VERIFY(first->activeChannel());
        QTRY_VERIFY(isShown(find(QStringLiteral("dragHandle"), strip)));
        QVERIFY(isShown(find(QStringLiteral("holdButton"), strip)));
        QVERIFY(!isShown(find(QStringLiteral("answerButton"), strip)));
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), first);
        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callDetails"));
        QTRY_VERIFY(find(QStringLiteral("callRow_0")));
        QCOMPARE(find(QStringLiteral("callState"), find(QStringLiteral("callRow_0")))
                     ->property("text").toString(),
                 QStringLiteral("Talking"));
        shootBoth(QStringLiteral("calls-answered"));

        // The talk time counts on through a hold: each report carries the time since the
        // answer, and the counter takes it without starting again (the service counts whole
        // seconds, so it may trail this program's count by one).
        QTRY_VERIFY(first->talktime() >= 2);
        const int talked = first->talktime();
        m_calls.hold(QStringLiteral("e2e-1"));
        m_calls.ring(QStringLiteral("e2e-2"),
                     standInCalls::party(QStringLiteral("Jonas Lind"), QStringLiteral("202")),
                     QStringLiteral("OUT"));
        QTRY_COMPARE(calls->count(), 2);
        // The report that brought the second call holds the first one's time.
        QVERIFY(first->talktime() >= talked - 1);
        QTRY_VERIFY(find(QStringLiteral("callRow_1")));
        QTRY_COMPARE(find(QStringLiteral("callState"), find(QStringLiteral("callRow_1")))
                     ->property("text").toString(),
                 QStringLiteral("Calling"));
        QTRY_COMPARE(strip->height(), 103.0);
        shootBoth(QStringLiteral("calls-two"));

        // The slim window puts each call's buttons on a second line.
        m_app.settings()->selectedUserLocal()->setWindowSlim(true);
        QTRY_COMPARE(m_window->width(), 416);
        QTRY_COMPARE(strip->height(), 191.0);
        shootBoth(QStringLiteral("calls-slim"));
        m_app.settings()->selectedUserLocal()->setWindowSlim(false);
        QTRY_COMPARE(m_window->width(), 944);
        QTRY_COMPARE(strip->height(), 103.0);

        // A transfer asked for a typed number (as the search bar asks): the dialog asks how.
        m_calls.hold(QStringLiteral("e2e-1"), false);
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "transferRequest", Q_ARG(QString, u"0701234567"_qs),
                                          Q_ARG(bool, false)));
        QQuickItem *dialog = find(QStringLiteral("transfer"));
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(isShown(find(QStringLiteral("blindTransferButton"), dialog)));
        QVERIFY(!isShown(find(QStringLiteral("waitOnUserButton"), dialog)));
        shootBoth(QStringLiteral("transfer-options"));
        click(find(QStringLiteral("blindTransferButton"), dialog));
        QTRY_COMPARE(dialog->property("panel").toString(), QStringLiteral("number"));
        QCOMPARE(find(QStringLiteral("transferNumber_0"), dialog)->property("text").toString(),
                 QStringLiteral("0701234567"));
        shootBoth(QStringLiteral("transfer-number"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "hide"));
        QTRY_VERIFY(!dialog->isVisible());

        m_calls.end(QStringLiteral("e2e-1"));
        m_calls.end(QStringLiteral("e2e-2"));
        QTRY_COMPARE(calls->count(), 0);
        QTRY_VERIFY(!callsTabShown());
        QTRY_COMPARE(strip->height(), 0.0);
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("callDetails"));
    }

    // A call with a colleague shows the colleague's picture on the strip's row, in the calls list
    // and in the call details, also when the picture reaches the cache after the call came in.
    void callPartyPicture()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        const QSharedPointer<zov::avatar> before = maja->selectedAvatar();
        maja->setSelectedAvatar(nullptr);
        QJsonObject party = zov::test::standInCalls::party(maja->fullName(), u"203"_qs);
        party.insert(u"pbx_user_id", 103);
        m_calls.ring(u"picture-1"_qs, party);
        QTRY_COMPARE(calls->count(), 1);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QTRY_VERIFY(isShown(find(u"callAvatar"_qs, strip)));
        QCOMPARE(find(u"callAvatar"_qs, strip)->property("source").toString(), QString());

        QTemporaryDir cache;
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0x8A, 0x2C));
        const QString file = cache.filePath(u"avatar_m1.png"_qs);
        QVERIFY(image.save(file));
        auto picture = QSharedPointer<zov::avatar>::create();
        picture->setId(u"m1"_qs);
        picture->setCacheUrl(QUrl::fromLocalFile(file).toString());
        maja->setSelectedAvatar(picture);
        const auto showsPicture = [&](QQuickItem *avatar) {
            QQuickItem *shown = avatar ? find(u"avatarPicture"_qs, avatar) : nullptr;
            return shown && avatar->property("source").toString() == picture->cacheUrl() &&
                   shown->property("status").toInt() == 1 /* Image.Ready */;
        };
        QTRY_VERIFY(showsPicture(find(u"callAvatar"_qs, strip)));

        click(find(u"callAvatar"_qs, strip));
        QQuickItem *area = find(u"moduleArea"_qs, find(u"dashboard"_qs));
        QTRY_COMPARE(nameOf(area->property("item").value<QQuickItem *>()), u"callDetails"_qs);
        QTRY_VERIFY(showsPicture(find(u"callDetailsAvatar"_qs)));
        QTRY_VERIFY(showsPicture(find(u"callRowAvatar"_qs, find(u"callRow_0"_qs))));
        shootBoth(u"call-party-picture"_qs);

        maja->setSelectedAvatar(before);
        m_calls.end(u"picture-1"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // The answer button's menu answers the ringing leg chosen there, also a softphone leg that
    // the service has not given an id yet; the leg that the button itself answers keeps ringing
    // until it is chosen.
    void callDetailsAnswersTheChosenLeg()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        m_calls.ring(u"legs-1"_qs, zov::test::standInCalls::party(u"Hanna Berg"_qs, u"+46701230001"_qs));
        QJsonObject all = m_calls.calls();
        QJsonObject ringing = all.value(u"legs-1").toObject();
        QJsonArray legs = ringing.value(u"local").toArray();
        legs.append(QJsonObject{{"pbx_account_id", "601"}, {"pjsip_callid", 105}, {"state", 5},
                                {"state_text", "Ringing"}, {"answer", 1}});
        ringing.insert(u"local", legs);
        all.insert(u"legs-1", ringing);
        m_calls.setCalls(all);
        m_calls.push();
        QSharedPointer<zov::call> call;
        QTRY_VERIFY((call = calls->find(u"legs-1"_qs).objectCast<zov::call>()) &&
                    call->ringChannels()->count() == 2);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QTRY_VERIFY(isShown(find(u"callAvatar"_qs, strip)));
        click(find(u"callAvatar"_qs, strip));
        QQuickItem *area = find(u"moduleArea"_qs, find(u"dashboard"_qs));
        QTRY_COMPARE(nameOf(area->property("item").value<QQuickItem *>()), u"callDetails"_qs);
        QQuickItem *arrow = find(u"callDetailsAnswerMenu"_qs);
        QTRY_VERIFY(isShown(arrow));
        auto *menu = find<QObject>(u"callDetailsAnswerLegs"_qs);
        QVERIFY(menu);
        const auto choose = [&](const QString &name) {
            click(arrow);
            QTRY_VERIFY(menu->property("opened").toBool());
            QQuickItem *entry = nullptr;
            for (int row = 0; row < menu->property("count").toInt() && !entry; ++row) {
                QQuickItem *item = nullptr;
                QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                                  Q_ARG(int, row)));
                if (item && item->property("text").toString() == name)
                    entry = item;
            }
            QVERIFY2(entry, qPrintable(name));
            click(entry);
            QTRY_VERIFY(!menu->property("opened").toBool());
        };
        const auto answers = [this] {
            return m_exchange.requests("POST", u"/channel/legs-1-1/answer"_qs).size();
        };
        click(arrow);
        QTRY_VERIFY(menu->property("opened").toBool());
        // Each leg shows its whole name, in a menu that lies within the window, clear of its
        // edges, and under the row of call buttons instead of over their lower edge.
        const auto sceneRect = [](const QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        auto *body = menu->property("background").value<QQuickItem *>();
        QVERIFY(body);
        QTRY_VERIFY(body->width() > 0);
        const QRectF menuRect = sceneRect(body);
        QVERIFY2(QRectF(4, 4, m_window->width() - 8, m_window->height() - 8).contains(menuRect),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(menuRect.x()).arg(menuRect.y())
                                .arg(menuRect.width()).arg(menuRect.height())));
        for (int row = 0; row < menu->property("count").toInt(); ++row) {
            QQuickItem *entry = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry),
                                              Q_ARG(int, row)));
            auto *label = entry ? entry->property("contentItem").value<QQuickItem *>() : nullptr;
            QVERIFY(label);
            QVERIFY2(!label->property("truncated").toBool(), qPrintable(label->property("text").toString()));
        }
        for (const QString &name : {u"callDetailsAnswerMain"_qs, u"callDetailsAnswerMenu"_qs,
                                    u"callDetailsHold"_qs, u"callDetailsHangupMain"_qs,
                                    u"callDetailsHangupMenu"_qs}) {
            QQuickItem *button = find(name);
            QVERIFY2(!isShown(button) || !sceneRect(button).intersects(menuRect), qPrintable(name));
        }
        shootBoth(u"call-details-answer-legs"_qs);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());

        // The softphone's leg goes to the softphone: the service is not asked to answer.
        choose(u"Softphone"_qs);
        QTest::qWait(300);
        QCOMPARE(answers(), 0);
        // The desk phone's leg is answered at the service.
        choose(u"Desk phone 201"_qs);
        QTRY_COMPARE(answers(), 1);

        m_calls.end(u"legs-1"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // A caller's picture that is not in the cache yet comes from the service, asked for with the
    // user's token like the program's other pictures of the service, and shows once loaded.
    void callPartyPictureFromService()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        const QSharedPointer<zov::avatar> before = maja->selectedAvatar();
        const QString beforeId = maja->avatarId();
        maja->setSelectedAvatar(nullptr);
        maja->setAvatarId(u"m9"_qs);
        const QString path = u"/user/103/avatar/m9/image"_qs;
        m_exchange.setReply("GET", path, pictureReply({64, 64}));

        QJsonObject party = zov::test::standInCalls::party(maja->fullName(), u"203"_qs);
        party.insert(u"pbx_user_id", 103);
        m_calls.ring(u"picture-2"_qs, party);
        QTRY_COMPARE(calls->count(), 1);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QQuickItem *avatar = nullptr;
        QTRY_VERIFY((avatar = find(u"callAvatar"_qs, strip)) && isShown(avatar));
        QCOMPARE(avatar->property("source").toString(), m_exchange.apiUrl().toString() + path);
        QTRY_COMPARE(find(u"avatarPicture"_qs, avatar)->property("status").toInt(),
                     1 /* Image.Ready */);
        const auto asked = m_exchange.requests("GET", path);
        QVERIFY(!asked.isEmpty());
        QVERIFY(std::all_of(asked.cbegin(), asked.cend(), [](const zov::test::recordedRequest &r) {
            return r.hasHeader("Authorization");
        }));
        shootBoth(u"call-party-picture-from-service"_qs);

        maja->setAvatarId(beforeId);
        maja->setSelectedAvatar(before);
        m_calls.end(u"picture-2"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // A run of calls through the call screens, each request going to the stand-in's calls as
    // the service gets it: an incoming call answered from the strip and put on hold, an
    // outgoing call, a merge and a conference through the pickers, a call dragged onto a
    // colleague and transferred blind, and a transfer to a colleague's voicemail from the
    // operator view. Every state is shot in both styles.
    void callScreensWalk()
    {
        using zov::test::standInCalls;
        zov::list *calls = m_app.models()->calls();
        QCOMPARE(calls->count(), 0);
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        const auto row = [this, strip](int index) {
            return find(QStringLiteral("movableCall_%1").arg(index), strip);
        };
        const auto inRow = [this, &row](int index, const QString &name) -> QQuickItem * {
            QQuickItem *found = row(index);
            return found ? find(name, found) : nullptr;
        };
        const auto callOf = [calls](const QString &guid) {
            return calls->find(guid).objectCast<zov::call>();
        };
        const auto sent = [this](const QByteArray &method, const QString &path) {
            return m_exchange.requests(method, path);
        };
        // Whether a drawing stands out from what it lies on, in the light and in the dark style.
        const auto readsInBothStyles = [this](QQuickItem *drawn, QQuickItem *under) {
            for (int style : {1, 0}) {
                setStyle(style);
                const qreal apart = qAbs(drawn->property("color").value<QColor>().lightnessF() -
                                         under->property("color").value<QColor>().lightnessF());
                if (apart < 0.3)
                    return false;
            }
            return true;
        };
        const auto exten = [](const zov::test::recordedRequest &request) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(request.body))
                .section(u'=', 1);
        };
        const auto text = [](QQuickItem *item) { return item->property("text").toString(); };
        const auto icon = [](QQuickItem *item) { return item->property("iconSource").toString(); };
        zov::models *models = m_app.models();
        // The pointer rests where nothing shows its hover in the shots (a click leaves it on
        // what it clicked, which the next screen may put a button under).
        const auto restPointer = [this] {
            QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        };
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());

        // Incoming: it rings with its answer button and is answered from the strip.
        m_calls.ring(u"walk-in"_qs, standInCalls::party(u"Hanna Berg"_qs, u"+46701230001"_qs));
        QTRY_VERIFY(isShown(inRow(0, u"answerButton"_qs)));
        QVERIFY(!isShown(inRow(0, u"dragHandle"_qs)));
        shootBoth(u"walk-incoming"_qs);
        click(inRow(0, u"answerButton"_qs));
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/answer"_qs).size(), 1);
        const auto incoming = callOf(u"walk-in"_qs);
        QTRY_VERIFY(isShown(inRow(0, u"holdButton"_qs)));
        QCOMPARE(models->selectedCall(), incoming);
        QVERIFY(!isShown(inRow(0, u"answerButton"_qs)));
        QVERIFY(isShown(inRow(0, u"dragHandle"_qs)));
        shootBoth(u"walk-answered"_qs);

        // Hold and back from the row's button.
        click(inRow(0, u"holdButton"_qs));
        QTRY_VERIFY(incoming->hold());
        QTRY_VERIFY(icon(inRow(0, u"holdButton"_qs)).endsWith(u"play.svg"));
        shootBoth(u"walk-hold"_qs);
        click(inRow(0, u"holdButton"_qs));
        QTRY_VERIFY(!incoming->hold());
        QTRY_VERIFY(icon(inRow(0, u"holdButton"_qs)).endsWith(u"pause.svg"));

        // The dial pad: a key typed on it goes to the call as a tone, and Escape closes it.
        click(inRow(0, u"dialPadButton"_qs));
        auto *pad = find<QObject>(u"dialPad"_qs, row(0));
        QVERIFY(pad);
        QTRY_VERIFY(pad->property("opened").toBool());
        typeText(u"5"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/dtmf"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-in-1/dtmf"_qs).last()), u"5"_qs);
        QCOMPARE(text(find(u"dialPadDisplay"_qs)), u"5"_qs);
        restPointer();
        shootBoth(u"walk-dialpad"_qs);
        press({u"Escape"_qs});
        QTRY_VERIFY(!pad->property("opened").toBool());

        // Outgoing from the desk phone: the service places it and reports it ringing out, then
        // answered.
        QTRY_VERIFY(models->selectedPhoneDevice());
        const QString device = models->selectedPhoneDevice()->id();
        const QString placePath = u"/account/"_qs + device + u"/call"_qs;
        const auto placed = sent("POST", placePath).size();
        m_app.modules()->calls()->call(u"202"_qs);
        QTRY_COMPARE(sent("POST", placePath).size(), placed + 1);
        QCOMPARE(exten(sent("POST", placePath).last()), u"202"_qs);
        m_calls.ring(u"walk-out"_qs, standInCalls::party(u"Jonas Lind"_qs, u"202"_qs),
                     u"OUT"_qs, device);
        QTRY_VERIFY(row(1));
        QTRY_COMPARE(text(inRow(1, u"callFirstLine"_qs)), u"Jonas Lind"_qs);
        QVERIFY(!isShown(inRow(1, u"answerButton"_qs)));
        shootBoth(u"walk-outgoing"_qs);
        m_calls.answer(u"walk-out"_qs);
        const auto outgoing = callOf(u"walk-out"_qs);
        QTRY_VERIFY(outgoing->activeChannel() && isShown(inRow(1, u"holdButton"_qs)));

        // Merge: the selected call's menu opens the picker of the other calls.
        click(inRow(1, u"callAvatar"_qs));
        QTRY_COMPARE(models->selectedCall(), outgoing);
        const auto pick = [&](int action, const QString &pickerName) {
            click(inRow(1, u"mergeButton"_qs));
            auto *menu = find<QObject>(u"mergeMenu"_qs, row(1));
            QVERIFY(menu);
            QTRY_VERIFY(menu->property("opened").toBool());
            QQuickItem *entry = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry),
                                              Q_ARG(int, action)));
            click(entry);
            QQuickItem *picker = find(pickerName);
            QTRY_VERIFY(isShown(picker));
            QTRY_VERIFY(isShown(find(u"pickedCall_0"_qs, picker)));
            QCOMPARE(text(find(u"pickedCall_0"_qs, picker)), u"Hanna Berg"_qs);
            shootBoth(u"walk-"_qs + pickerName);
            click(find(u"pickedCall_0"_qs, picker));
            QTRY_VERIFY(!isShown(picker));
        };
        pick(0, u"callsMerge"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/merge/walk-out-1"_qs).size(), 1);

        // Conference: the service joins the picked call into the selected one.
        pick(1, u"callsConference"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-out-1/join/walk-in-1"_qs).size(), 1);
        QJsonObject joined = m_calls.calls();
        QJsonObject conference = joined.value(u"walk-out").toObject();
        conference.insert(u"remote", QJsonArray{standInCalls::party(u"Jonas Lind"_qs, u"202"_qs),
                                               standInCalls::party(u"Hanna Berg"_qs,
                                                                   u"+46701230001"_qs)});
        joined.insert(u"walk-out", conference);
        joined.remove(u"walk-in");
        m_calls.setCalls(joined);
        m_calls.push();
        QTRY_COMPARE(calls->count(), 1);
        QTRY_VERIFY(isShown(inRow(0, u"partiesCounter"_qs)));
        QCOMPARE(text(inRow(0, u"partiesCounter"_qs)), u"+1"_qs);
        QVERIFY(!inRow(0, u"callFirstLine"_qs)->property("truncated").toBool());
        shootBoth(u"walk-conference"_qs);
        // The conference's avatar: the group icon, not the party's initials or picture.
        QQuickItem *groupAvatar = inRow(0, u"callAvatar"_qs);
        QQuickItem *groupIcon = find(u"avatarIcon"_qs, groupAvatar);
        QVERIFY(isShown(groupIcon));
        QVERIFY(readsInBothStyles(groupIcon, find(u"avatarFrame"_qs, groupAvatar)));

        // A call dragged onto a colleague in the contacts list: a blind transfer to the
        // colleague's extension.
        // It comes from a colleague's extension under a long name of its own, which the row's
        // second line elides.
        const QString longName =
            u"Erik Dahl at the reception desk of the Gothenburg office, second floor, east "
            u"wing, beside the main entrance and the visitors' lounge"_qs;
        m_calls.ring(u"walk-3"_qs, standInCalls::party(longName, u"204"_qs));
        QTRY_VERIFY(isShown(inRow(1, u"answerButton"_qs)));
        click(inRow(1, u"answerButton"_qs));
        const auto third = [&] { return callOf(u"walk-3"_qs); };
        QTRY_VERIFY(third() && third()->activeChannel() && isShown(inRow(1, u"dragHandle"_qs)));
        QQuickItem *secondLine = inRow(1, u"callSecondLine"_qs);
        QTRY_COMPARE(text(secondLine), longName);
        // Once the row's layout has settled with the answered call's buttons.
        QTRY_VERIFY(secondLine->property("truncated").toBool());
        QQuickItem *holdButton = inRow(1, u"holdButton"_qs);
        QTRY_VERIFY(secondLine->mapToScene({secondLine->width(), 0}).x() <
                    holdButton->mapToScene({0, 0}).x());
        QCOMPARE(text(inRow(1, u"callFirstLine"_qs)), u"Erik Dahl"_qs);
        QTRY_VERIFY(!inRow(1, u"callFirstLine"_qs)->property("truncated").toBool());
        shootBoth(u"walk-long-name"_qs);
        QTRY_COMPARE(models->selectedCall(), third());
        click(find(u"contactsTab"_qs, dashboard));
        QQuickItem *contacts = find(u"contacts"_qs, dashboard);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        QQuickItem *target = nullptr;
        QTRY_VERIFY([&] {
            for (int i = 0; i < 20 && !target; ++i) {
                QQuickItem *found = find(u"contactRow_%1"_qs.arg(i), contacts);
                if (found && found->property("contact").value<QObject *>() == maja.data())
                    target = found;
            }
            return isShown(target);
        }());
        QQuickItem *handle = inRow(1, u"dragHandle"_qs);
        const QPoint from = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
        const QPoint to = target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 10);
            QTest::qWait(20);
        }
        QTRY_COMPARE(models->draggingCall(), third());
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        restPointer();
        QQuickItem *dialog = find(u"transfer"_qs);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(models->contactDragTarget(), maja);
        QVERIFY(isShown(find(u"waitOnUserButton"_qs, dialog)));
        QVERIFY(!isShown(find(u"voicemailTransferButton"_qs, dialog)));
        shootBoth(u"walk-transfer-dropped"_qs);
        click(find(u"blindTransferButton"_qs, dialog));
        restPointer();
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_COMPARE(sent("POST", u"/channel/walk-3-1/transfer"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-3-1/transfer"_qs).last()), u"203"_qs);
        // The service hands the call over and it leaves the user's calls.
        m_calls.end(u"walk-3"_qs);
        QTRY_COMPARE(calls->count(), 1);

        // The operator view: the selected call opens with its path, and its buttons take a line
        // of their own under the party, whose name keeps its room in the half row.
        const QString started = QDateTime::currentDateTimeUtc().addSecs(-90).toString(Qt::ISODate);
        m_history.setCallTravel(
            u"walk-out"_qs,
            QJsonArray{
                QJsonObject{{"app", "dremox_did"}, {"dst", "202"}, {"timestamp", started}},
                QJsonObject{{"app", "PbxAppUser"}, {"app_id", "102"}, {"timestamp", started}}});
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setFullscreenMode(true);
        waitForDashboard(u"operatorDashboard"_qs);
        QQuickItem *operatorStrip = nullptr;
        QTRY_VERIFY(isShown(operatorStrip = find(u"operatorCalls"_qs)));
        models->setSelectedCall(outgoing);
        // The call's next change asks for its path, as the operator view shows every call's.
        m_calls.hold(u"walk-out"_qs);
        m_calls.hold(u"walk-out"_qs, false);
        QTRY_VERIFY(outgoing->callTravel()->count() > 0);
        QQuickItem *opened = find(u"operatorCall_0"_qs, operatorStrip);
        QTRY_COMPARE(opened->height(), 144.0);
        QQuickItem *buttonsLine = find(u"callButtonsLine"_qs, opened);
        QTRY_VERIFY(isShown(buttonsLine));
        QVERIFY(!isShown(find(u"callButtonsBar"_qs, opened)));
        QQuickItem *name = find(u"callFirstLine"_qs, opened);
        QTRY_VERIFY(!name->property("truncated").toBool());
        const auto top = [](QQuickItem *item) { return item->mapToScene({0, 0}).y(); };
        const auto bottom = [](QQuickItem *item) {
            return item->mapToScene({0, item->height()}).y();
        };
        QVERIFY(top(buttonsLine) >= bottom(name));
        // The path under the buttons, whole within the opened row.
        QQuickItem *path = find(u"callTravel"_qs, opened);
        QTRY_VERIFY(isShown(path));
        QVERIFY(top(path) >= bottom(buttonsLine));
        QVERIFY(bottom(path) <= bottom(opened));
        shootBoth(u"walk-operator"_qs);
        QVERIFY(readsInBothStyles(find(u"callTravelLine"_qs, path),
                                  find(u"callRowBody"_qs, opened)));
        // The operator offers a colleague's voicemail: the call goes there blind, to the
        // extension followed by "**1".
        models->setContactDragTarget(zov::contactsModel::findContactById(u"104_user"_qs));
        QVERIFY(models->contactDragTarget());
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(u"globalSignals"_qs), "transferRequest",
                                          Q_ARG(QString, QString()), Q_ARG(bool, false)));
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(isShown(find(u"voicemailTransferButton"_qs, dialog)));
        shootBoth(u"walk-transfer-voicemail"_qs);
        click(find(u"voicemailTransferButton"_qs, dialog));
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_COMPARE(sent("POST", u"/channel/walk-out-1/transfer"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-out-1/transfer"_qs).last()), u"204**1"_qs);
        m_calls.end(u"walk-out"_qs);
        QTRY_COMPARE(calls->count(), 0);
        // The normal dashboard comes back without calls.
        shared->setFullscreenMode(false);
        waitForDashboard(u"dashboard"_qs);
        QTRY_VERIFY(find(u"dashboard"_qs) && find(u"movableCalls"_qs));
        QTRY_COMPARE(find(u"movableCalls"_qs)->height(), 0.0);
    }

};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_calls>(argc, argv);
}

#include "tst_mainwindow_calls.moc"
