#include "support/mainwindowrig.h"

// The softphone and the calls around it: the call history, confirmations answered by key, calls
// to a marked number, the softphone against real peers, and refused requests.
class tst_mainwindow_softphone : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private slots:
    // The stand-in's call history: the demo days in sections, a call's path through the menu and
    // the queue, its AI summary and transcript, a finished call from the feed, the missed calls
    // and a search.
    void historyFromTheStandIn()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        click(find(QStringLiteral("historyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        zov::list *rows = m_app.models()->callHistory();
        QTRY_COMPARE(rows->count(), 12);
        QQuickItem *module = shown();
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), module));
        QQuickItem *first = find(QStringLiteral("historyRow_0"), module);
        QCOMPARE(find(QStringLiteral("firstLine"), first)->property("text").toString(),
                 QStringLiteral("Ola Holm"));
        shoot(QStringLiteral("history-light"));
        setStyle(1);
        shoot(QStringLiteral("history-dark"));
        setStyle(0);

        // The path of the newest call: inbound number, menu and key, queue (waited past its
        // service level), and the user who answered.
        const auto newest = rows->at(0).objectCast<zov::callHistory>();
        click(find(QStringLiteral("callTravelButton"), first));
        QTRY_COMPARE(newest->callTravel()->count(), 5);
        QTRY_VERIFY(newest->expanded());
        QStringList names;
        for (const auto &item : newest->callTravel()->items())
            names << item.objectCast<zov::callTravel>()->displayName();
        QCOMPARE(names, (QStringList{u"+46812340000"_qs, u"Main menu"_qs, u"Press 1"_qs,
                                     u"Support"_qs, u"Anna Berg"_qs}));
        const auto queueStep = newest->callTravel()->at(3).objectCast<zov::callTravel>();
        QCOMPARE(queueStep->warningLevel(), zov::WarningLevel::Notice);
        QTRY_VERIFY(find(QStringLiteral("callTravelStep_4"), first));
        const auto atEnd = [this](QQuickItem *row) {
            QQuickItem *steps = find(QStringLiteral("callTravelSteps"), row);
            return steps->property("contentWidth").toReal() > steps->width()
                   && steps->property("atXEnd").toBool();
        };
        QTRY_VERIFY(atEnd(first));
        shootBoth(QStringLiteral("history-call-travel"));
        checkPathEnds(find(QStringLiteral("callTravel"), first));
        if (QTest::currentTestFailed())
            return;
        // A long path (a caller who wandered the menus), far wider than its row, the same at
        // both ends.
        const auto maja = rows->at(3).objectCast<zov::callHistory>();
        const QDateTime wandered = maja->callDate().toUTC();
        QJsonArray steps{QJsonObject{{"app", "dremox_did"}, {"dst", "+46812340000"},
                                     {"timestamp", wandered.toString(Qt::ISODate)}}};
        for (int menu = 0; menu < 10; ++menu)
            steps.append(QJsonObject{{"app", "PbxAppIvr"},
                                     {"app_name", QStringLiteral("Menu %1").arg(menu + 1)},
                                     {"timestamp", wandered.addSecs(5 + 7 * menu).toString(Qt::ISODate)}});
        steps.append(QJsonObject{{"app", "PbxAppUser"}, {"app_id", "101"},
                                 {"timestamp", wandered.addSecs(100).toString(Qt::ISODate)}});
        steps.append(QJsonObject{{"app", "disconnected"},
                                 {"timestamp", wandered.addSecs(148).toString(Qt::ISODate)}});
        m_history.setCallTravel(maja->callGuid(), steps);
        QQuickItem *wanderer = find(QStringLiteral("historyRow_3"), module);
        click(find(QStringLiteral("callTravelButton"), wanderer));
        QTRY_COMPARE(maja->callTravel()->count(), 12);
        QTRY_VERIFY(find(QStringLiteral("callTravelStep_11"), wanderer));
        QTRY_VERIFY(atEnd(wanderer));
        shootBoth(QStringLiteral("history-call-travel-long"));
        checkPathEnds(find(QStringLiteral("callTravel"), wanderer),
                      QStringLiteral("history-call-travel-long-start"));
        if (QTest::currentTestFailed())
            return;
        click(find(QStringLiteral("callTravelButton"), wanderer));
        QTRY_VERIFY(!maja->expanded());

        // Its AI summary, then the whole transcript.
        click(find(QStringLiteral("summaryButton"), first));
        auto *popup = find<QObject>(QStringLiteral("historySummaryPopup"), module);
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(m_app.models()->selectedTranscription());
        QQuickItem *popupItem = popup->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(find(QStringLiteral("summaryText"), popupItem)
                        ->property("text").toString().startsWith(u"Ola Holm's desk phones"_qs));
        shoot(QStringLiteral("history-summary"));
        click(find(QStringLiteral("showMoreButton"), popupItem));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("transcriptionSummary"));
        QCOMPARE(shown()->property("remoteName").toString(), QStringLiteral("Ola Holm"));
        click(find(QStringLiteral("fullTranscriptTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("transcriptionMessagesView"), shown()));
        QTRY_COMPARE(find(QStringLiteral("transcriptionMessagesView"), shown())
                         ->property("count").toInt(), 4);
        shoot(QStringLiteral("transcript"));
        click(find(QStringLiteral("transcriptBackButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        module = shown();

        // A call that has just been missed joins the top, and the counter counts it.
        const int unread = m_app.models()->unreadMissedCallsCount();
        m_history.addRecord(zov::test::standInHistory::record(
            u"live-missed"_qs, u"IN"_qs, u"CANCEL"_qs, u"+46709876543"_qs, u"201"_qs,
            QDateTime::currentDateTime()));
        QTRY_COMPARE(rows->count(), 13);
        QCOMPARE(rows->at(0)->id(), QStringLiteral("live-missed"));
        QTRY_COMPARE(m_app.models()->unreadMissedCallsCount(), unread + 1);

        // The missed calls, then a search.
        click(find(QStringLiteral("historyMissedTab"), module));
        QTRY_COMPARE(m_app.modules()->history()->showType(), QStringLiteral("missed"));
        QTRY_COMPARE(rows->count(), 3);
        shoot(QStringLiteral("history-missed"));
        click(find(QStringLiteral("historyAllTab"), module));
        QTRY_COMPARE(rows->count(), 13);
        find(QStringLiteral("historySearch"), module)->setProperty("text", u"+4670555"_qs);
        QTRY_COMPARE(m_app.modules()->history()->searchText(), QStringLiteral("+4670555"));
        QTRY_COMPARE(rows->count(), 2);
        find(QStringLiteral("historySearch"), module)->setProperty("text", QString());
        QTRY_COMPARE(rows->count(), 13);
    }

    // Calls from links wait for the user's word: Return confirms one, Escape drops the next.
    void callConfirmationsAnswerByKey()
    {
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const auto calls = [this] {
            const QList<zov::test::recordedRequest> requests = m_exchange.requests();
            return std::count_if(requests.cbegin(), requests.cend(), [](const auto &request) {
                return request.method == "POST" && request.path.endsWith(u"/call");
            });
        };
        QTRY_VERIFY(m_app.models()->selectedPhoneDevice());
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        const auto before = calls();
        // The program takes tel: links as its main() does.
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), &m_app, "calltoProtocolHandler");
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0701"_qs)));
        QTRY_VERIFY(box->property("opened").toBool());
        const QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QStringList heard;
        for (const QJsonObject &object : focused)
            heard << spoken(object);
        QVERIFY2(heard == QStringList{QStringLiteral("push button: Cancel")},
                 qPrintable(heard.join(u", ")));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(calls(), before + 1);
        QTRY_VERIFY(!box->property("visible").toBool());
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0702"_qs)));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QTest::qWait(200);
        QCOMPARE(calls(), before + 1);
        QCOMPARE(m_app.models()->pendingCmdlActions()->count(), 0);
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
    }

    // Mark-to-dial: with a number marked in a window, the system-wide hot key (pressed as the
    // desktop delivers it, whichever window has the keyboard) calls the cleaned number from the
    // selected phone device; the user's clipboard stays as it was.
    void markToDialCallsTheMarkedNumber()
    {
        QVERIFY(m_app.modules()->calls()->markToDial()->available());
        QTRY_VERIFY(m_app.models()->selectedPhoneDevice());
        const QString path = u"/account/"_qs + m_app.models()->selectedPhoneDevice()->id() +
                             u"/call"_qs;
        const auto before = m_exchange.requests("POST", path).size();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"keep me"_qs, QClipboard::Clipboard);
        clipboard->setText(u"tel:+46 (0)70-555 01 01"_qs, QClipboard::Selection);
        press({QStringLiteral("ctrl+period")});
        QTRY_COMPARE(m_exchange.requests("POST", path).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", path).last().body,
                 QByteArray("exten=00460705550101"));
        QCOMPARE(clipboard->text(QClipboard::Clipboard), u"keep me"_qs);
    }

    // The softphone with real peers: the service provisions it at a kamailio registrar and lists
    // it as a device; baresip calls it, the call rings in the strip and is answered, held,
    // resumed and hung up with the call keys, takes a digit from the dial pad, each step seen at
    // the peer too; then the search bar calls the peer from the softphone and the peer answers,
    // and calls it again and the peer rejects the call, which the user is told.
    void softphoneCallsByKeyboard()
    {
        if (!bareSipPeer::available())
            QSKIP("baresip is not installed: the independent phone is missing");
        if (QStandardPaths::findExecutable(QStringLiteral("kamailio")).isEmpty())
            QSKIP("kamailio is not installed: the registrar is missing");
        using zov::test::standInCalls;
        constexpr int peerWaitMs = 20000;
        const QString softphoneId = QStringLiteral("601");
        const QString peerUser = QStringLiteral("602");
        registrar server;
        const QString serverFailure = server.start();
        QVERIFY2(serverFailure.isEmpty(), qPrintable(serverFailure));

        // The company's devices and the softphone; the provisioning the company file left empty.
        QFile company(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json"));
        QVERIFY(company.open(QIODevice::ReadOnly));
        QJsonArray companyDevices;
        for (const QJsonValue &route :
             QJsonDocument::fromJson(company.readAll()).object().value(u"routes").toArray())
            if (route.toObject().value(u"path").toString() == QLatin1String("/user/accounts"))
                companyDevices = route.toObject().value(u"body").toArray();
        QJsonArray devices = companyDevices;
        devices.append(QJsonObject{
            {"id", softphoneId}, {"label", "Softphone"}, {"device_type", "SIP"}, {"status", "idle"}});
        m_exchange.setReply("GET", QStringLiteral("/user/accounts"),
                            zov::test::cannedReply::json(devices));
        m_exchange.setReply("GET", QStringLiteral("/user/provisioning"),
                            zov::test::cannedReply::json(QJsonObject{
                                {"pbx_account_id", softphoneId},
                                {"hostname", "127.0.0.1"},
                                {"srtp", "disabled"},
                                {"transport", "udp"},
                                {"port", server.port()},
                                {"username", softphoneId},
                                {"password", registrar::password}}));
        zov::calls *manager = m_app.modules()->calls();
        manager->init();
        QTRY_VERIFY_WITH_TIMEOUT(manager->provisioned(), peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!server.contacts(softphoneId).isEmpty(), peerWaitMs);
        QTRY_VERIFY(m_app.models()->phoneDevices()->find(softphoneId));

        // The service plays a digit into the call at its leg; the call's sound runs between the
        // softphone and the peer, so the digit goes out on the softphone.
        zov::list *calls = m_app.models()->calls();
        const auto relay = connect(
            &m_calls, &standInCalls::dtmfPlayed, this,
            [this, calls](const QString &legId, const QString &digit) {
                for (const auto &item : calls->items()) {
                    const auto one = item.objectCast<zov::call>();
                    const auto leg = one ? one->findChannel(legId, -1) : nullptr;
                    if (leg && leg->isSipChannel())
                        m_app.sip()->dtmf(leg->sipCallId(), digit);
                }
            });
        QTemporaryDir files;
        const QString sound = files.filePath(QStringLiteral("peer.wav"));
        testSound::writeTone(sound, 440, 120, 8000);
        bareSipPeer peer;
        const QString peerFailure = peer.start(peerUser, server.port(), registrar::password, sound);
        QVERIFY2(peerFailure.isEmpty(), qPrintable(peerFailure));
        QTRY_VERIFY_WITH_TIMEOUT(!server.contacts(peerUser).isEmpty(), peerWaitMs);
        // What the peer saw and said, SIP messages included, beside the screenshots.
        const auto keepPeerLog = qScopeGuard([this, &peer] {
            QFile log(m_shots.filePath(QStringLiteral("softphone-peer.log")));
            if (log.open(QIODevice::WriteOnly))
                log.write(peer.output().toUtf8());
        });

        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());

        // The peer calls; the proxy names the call as the exchange does, and the service reports
        // it ringing at the softphone.
        peer.command(QStringLiteral("dial"),
                     QStringLiteral("sip:%1@127.0.0.1:%2;xguid=kbd-in;xchan=kbd-in-1")
                         .arg(softphoneId)
                         .arg(server.port()));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_RINGING")), 1, peerWaitMs);
        m_calls.ring(QStringLiteral("kbd-in"),
                     standInCalls::party(QStringLiteral("Bare Sip"), peerUser), QStringLiteral("IN"),
                     softphoneId);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 1, peerWaitMs);
        const auto incoming = calls->find(QStringLiteral("kbd-in")).objectCast<zov::call>();
        QVERIFY(incoming);
        QTRY_VERIFY_WITH_TIMEOUT(incoming->sipCallId() != -1 && !incoming->did().isEmpty(),
                                 peerWaitMs);
        QCOMPARE(incoming->channels()->count(), 1);
        QTRY_VERIFY(isShown(find(QStringLiteral("answerButton"), strip)));
        shootBoth(QStringLiteral("softphone-ringing"));

        const auto softphoneUp = [](const QSharedPointer<zov::call> &item) {
            const auto leg = item->findChannel(QString(), item->sipCallId());
            return leg && leg->status() == zov::ChannelStatus::Up && item->activeChannel() == leg;
        };
        press({QStringLiteral("alt+Return")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_ESTABLISHED")), 1, peerWaitMs);
        m_calls.answer(QStringLiteral("kbd-in"));
        QTRY_VERIFY_WITH_TIMEOUT(softphoneUp(incoming), peerWaitMs);
        QTRY_VERIFY(isShown(find(QStringLiteral("holdButton"), strip)));
        QVERIFY(!isShown(find(QStringLiteral("answerButton"), strip)));
        shootBoth(QStringLiteral("softphone-answered"));

        // Hold and resume act on the selected call.
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), incoming);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        // The peer's newest offer says whether it is held.
        const auto offers = [&peer] { return peer.received(QStringLiteral("INVITE")); };
        const auto sent = offers().size();
        // The library may send another offer first (a device or session refresh): the held
        // offer is the newest one once the hold is through.
        press({QStringLiteral("alt+h")});
        QTRY_VERIFY_WITH_TIMEOUT(offers().size() > sent
                                     && offers().last().contains(QStringLiteral("a=sendonly")),
                                 peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(incoming->hold() && !incoming->holdBlocked(), peerWaitMs);
        shootBoth(QStringLiteral("softphone-held"));
        const auto held = offers().size();
        press({QStringLiteral("alt+h")});
        QTRY_VERIFY_WITH_TIMEOUT(offers().size() > held
                                     && !offers().last().contains(QStringLiteral("a=sendonly")),
                                 peerWaitMs);
        QTRY_VERIFY(!incoming->hold());
        shootBoth(QStringLiteral("softphone-resumed"));

        // A key of the dial pad reaches the peer as a tone.
        click(find(QStringLiteral("dialPadButton"), strip));
        auto *pad = find<QObject>(QStringLiteral("dialPad"), strip);
        QTRY_VERIFY(pad && pad->property("opened").toBool());
        typeText(QStringLiteral("5"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_DTMF_START"), QStringLiteral("5")),
                                  1, peerWaitMs);
        shootBoth(QStringLiteral("softphone-dial-pad"));
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!pad->property("opened").toBool());

        press({QStringLiteral("alt+BackSpace")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_CLOSED")), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 0, peerWaitMs);
        m_calls.end(QStringLiteral("kbd-in"));
        QTRY_COMPARE(strip->height(), 0.0);

        // The search bar calls the peer from the softphone; the service reports the call under
        // its own GUID with the softphone's call id, and the peer answers.
        const auto desk = m_app.models()->selectedPhoneDevice();
        m_app.models()->setSelectedPhoneDevice(
            m_app.models()->phoneDevices()->find(softphoneId).objectCast<zov::phoneDevice>());
        press({QStringLiteral("ctrl+f")});
        typeText(peerUser);
        shootBoth(QStringLiteral("softphone-search-number"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_INCOMING")), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 1, peerWaitMs);
        const auto placed = calls->at(0).objectCast<zov::call>();
        QCOMPARE(placed->direction(), QStringLiteral("OUT"));
        const auto header = QRegularExpression(QStringLiteral("\nX-PJSIP-CallId: *(\\d+)\r?\n"))
                                .match(peer.output());
        QVERIFY(header.hasMatch());
        QCOMPARE(header.captured(1).toInt(), placed->sipCallId());
        m_calls.setCalls(
            {{"kbd-out",
              QJsonObject{{"direction", "OUT"},
                          {"local", QJsonArray{QJsonObject{{"id", "kbd-out-1"},
                                                           {"state", 4},
                                                           {"pbx_account_id", softphoneId},
                                                           {"pjsip_callid", placed->sipCallId()}}}},
                          {"remote", QJsonArray{standInCalls::party(QStringLiteral("Bare Sip"),
                                                                    peerUser)}}}}});
        m_calls.push();
        QTRY_COMPARE_WITH_TIMEOUT(placed->callGuid(), QStringLiteral("kbd-out"), peerWaitMs);
        QCOMPARE(calls->count(), 1);
        shootBoth(QStringLiteral("softphone-calling"));
        peer.command(QStringLiteral("accept"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_ESTABLISHED")), 2, peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(softphoneUp(placed), peerWaitMs);
        shootBoth(QStringLiteral("softphone-peer-answered"));
        peer.command(QStringLiteral("hangup"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_CLOSED")), 2, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 0, peerWaitMs);
        m_calls.end(QStringLiteral("kbd-out"));

        // The peer rejects the next call: the call leaves the strip and the error notice says
        // why, as a desk phone shows it.
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        press({QStringLiteral("ctrl+f")});
        typeText(peerUser);
        press({QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_INCOMING")), 2, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 1, peerWaitMs);
        peer.command(QStringLiteral("hangup"));
        QTRY_VERIFY_WITH_TIMEOUT(box->property("opened").toBool(), peerWaitMs);
        QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
        QCOMPARE(box->property("text").toString(), peerUser + QStringLiteral(" is busy."));
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 0, peerWaitMs);
        QTRY_COMPARE(strip->height(), 0.0);
        shootBoth(QStringLiteral("softphone-refused"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());

        // The company's devices again, the desk phone selected, for the cases that follow.
        disconnect(relay);
        m_app.models()->setSelectedPhoneDevice(desk);
        m_exchange.setReply("GET", QStringLiteral("/user/accounts"),
                            zov::test::cannedReply::json(companyDevices));
        manager->init();
        QTRY_VERIFY(!m_app.models()->phoneDevices()->find(softphoneId));
        QTRY_COMPARE(strip->height(), 0.0);
    }

    // Refused requests are told in the window's error notice, in both styles: a call-control
    // request (the call takes its change back) and the save of a sound file (the creator stays
    // open with what was made).
    void refusedRequestsAreTold()
    {
        using zov::test::cannedReply;
        using zov::test::standInCalls;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const auto answerNotice = [&](const QString &text) {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), text);
        };
        zov::list *calls = m_app.models()->calls();
        m_calls.ring(QStringLiteral("e2e-refused"),
                     standInCalls::party(QStringLiteral("Hanna Berg"), QStringLiteral("+46701230001")));
        QTRY_VERIFY(calls->find(QStringLiteral("e2e-refused")));
        m_calls.answer(QStringLiteral("e2e-refused"));
        const auto call = calls->find(QStringLiteral("e2e-refused")).objectCast<zov::call>();
        QTRY_VERIFY(call->activeChannel());
        m_exchange.setReply("POST", QStringLiteral("/channel/<arg>/hold"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        call->setHold(true);
        answerNotice(QStringLiteral("The call could not be put on hold."));
        QTRY_VERIFY(!call->hold());
        shootBoth(QStringLiteral("error-call-control"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        m_calls.serveControl();
        m_calls.end(QStringLiteral("e2e-refused"));
        QTRY_VERIFY(!calls->find(QStringLiteral("e2e-refused")));

        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QVERIFY(area);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "soundFileCreatorRequest",
                                          Q_ARG(QString, QStringLiteral("soundFiles")),
                                          Q_ARG(QVariant, QVariant())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        click(find(QStringLiteral("textToSpeechCard"), shown()));
        QTRY_VERIFY(isShown(find(QStringLiteral("textToSpeechPanel"), shown())));
        m_exchange.setReply("POST", QStringLiteral("/sound/tts/<arg>/save"),
                            cannedReply::json(QJsonObject{}));
        m_app.modules()->soundFiles()->saveTTSSound(QStringLiteral("Spoken welcome"), {},
                                                    QStringLiteral("tts-unsaved"));
        answerNotice(QStringLiteral("The sound file could not be saved. Please try again."));
        shootBoth(QStringLiteral("error-sound-file"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QCOMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        m_routing.serve();
        click(find(QStringLiteral("ttsBackButton"), shown()));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("soundFilesCreator"));
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_softphone>(argc, argv);
}

#include "tst_mainwindow_softphone.moc"
