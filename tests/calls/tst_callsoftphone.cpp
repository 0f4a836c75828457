#include "softphonerig.h"

#include "channel.h"
#include "contact.h"
#include "notifications.h"
#include "phonedevice.h"
#include "serverrequest.h"
#include "user.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;
using zov::ChannelStatus;
using zov::test::cannedReply;
using zov::test::softphoneRig;
using zov::test::standInCalls;

namespace {

QJsonObject leg(const QString &id, const QString &device, int state, int sipCallId = -1,
                int answer = 0)
{
    QJsonObject one{{"id", id}, {"state", state}, {"pbx_account_id", device}, {"answer", answer}};
    if (sipCallId != -1)
        one.insert(u"pjsip_callid", sipCallId);
    return one;
}

QJsonObject reported(const QJsonArray &legs, const QString &direction = u"IN"_s)
{
    return {{"direction", direction},
            {"local", legs},
            {"remote", QJsonArray{standInCalls::party(u"Hanna"_s, u"0701"_s)}}};
}

const QJsonObject provisioning{{"pbx_account_id", "601"}, {"hostname", "sip.example"},
                               {"srtp", "disabled"},       {"transport", "udp"},
                               {"port", 5060},             {"username", "u601"},
                               {"password", "pw"},         {"token", QJsonObject{{"32", 1},
                                                                                  {"41", "m-2"}}}};

} // namespace

// The calls manager's softphone side against the stand-in exchange and the softphone's recording
// engine: provisioning, the softphone's calls joined to the service's reports, who keeps the
// audio, placing calls and the answer and hang-up shortcuts and notification buttons.
class tst_callsoftphone : public QObject
{
    Q_OBJECT

    softphoneRig m_rig;
    int m_heldTokens = 0;
    QStringList m_models;

    zov::list *liveCalls() { return m_rig.registry.calls(); }

    // Reports these calls and waits until the list has `count` calls.
    bool report(const QJsonObject &byGuid, int count)
    {
        m_rig.script.setCalls(byGuid);
        m_rig.script.push();
        return QTest::qWaitFor([&] { return liveCalls()->count() == count; }, 5000);
    }

    QStringList restRequests(int atLeast = 0) { return m_rig.restRequests(atLeast); }

    // The softphone with its account and the user's devices listed, as after a start, for a
    // case that places calls whether or not an earlier case provisioned it.
    bool provisioned()
    {
        const QString softphone = QString::fromLatin1(softphoneRig::softphoneId);
        const auto ready = [&] {
            return m_rig.manager.provisioned() && m_rig.registry.phoneDevices()->find(softphone);
        };
        if (ready())
            return true;
        m_rig.rig.exchange.setReply("GET", u"/user/provisioning"_s, cannedReply::json(provisioning));
        m_rig.manager.init();
        if (!QTest::qWaitFor(ready, 5000))
            return false;
        // The account made on the engine is not what the case looks at.
        m_rig.engineRequests();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.rig.started);
        QVERIFY(m_rig.start());
        m_rig.manager.setAssistant({[this] { ++m_heldTokens; },
                                    [this](const QString &model) { m_models << model; }});
        m_rig.store.selectedUserShared()->notifications()->setIncomingCall(true);
    }

    void cleanupTestCase() { m_rig.stop(); }

    void cleanup()
    {
        // The softphone's calls end at the softphone, the others with the report.
        for (int id : {105, 106, 107, 108})
            emit m_rig.softphone.callHangup(id, false, false);
        QVERIFY(m_rig.clearCalls());
        m_rig.registry.setSelectedCall(nullptr);
        m_rig.script.serveControl();
        m_rig.desktop.notifications.clear();
        restRequests();
        m_rig.engineRequests();
    }

    // An incomplete reply is logged and asked for again at the next start; a complete one makes
    // the account once, names the softphone's device and hands on the assistant's settings.
    void provisioningUntilComplete()
    {
        const QString path = u"/user/provisioning"_s;
        QJsonObject noPort = provisioning;
        noPort.remove(u"port");
        m_rig.rig.exchange.setReply("GET", path, cannedReply::json(noPort));
        const int errors = softphoneRig::logged(u"provisioning error"_s);
        m_rig.manager.init();
        QTRY_COMPARE(softphoneRig::logged(u"provisioning error"_s), errors + 1);
        QVERIFY(!m_rig.manager.provisioned());
        QCOMPARE(m_rig.engineRequests(), QStringList());

        m_rig.rig.exchange.setReply("GET", path, cannedReply::json(provisioning));
        m_rig.manager.init();
        QTRY_VERIFY(m_rig.manager.provisioned());
        QCOMPARE(m_rig.engineRequests(),
                 QStringList{u"createAccount sip.example u601 pw disabled udp 5060"_s});
        QCOMPARE(m_rig.manager.softphoneAccountId(), u"601"_s);
        QCOMPARE(m_heldTokens, 2);
        QCOMPARE(m_models, (QStringList{u"m-2"_s, u"m-2"_s}));

        const int asked = m_rig.rig.requestCount("GET", path);
        const int lists = m_rig.rig.requestCount("GET", u"/user/cid"_s);
        m_rig.manager.init();
        QTRY_COMPARE(m_rig.rig.requestCount("GET", u"/user/cid"_s), lists + 1);
        zov::serverRequest::get(m_rig.rig.rest, this, u"/barrier"_s);
        QTRY_COMPARE(m_rig.rig.requestCount("GET", u"/barrier"_s), 1);
        QCOMPARE(m_rig.rig.requestCount("GET", path), asked);
        QCOMPARE(m_rig.engineRequests(), QStringList());
    }

    // The softphone's INVITE and the service's report of one call become one listed call, in
    // either order, with one notice; the softphone's leg keeps its SIP call id.
    void incomingJoinsTheReport_data()
    {
        QTest::addColumn<bool>("serviceFirst");
        QTest::addColumn<QJsonObject>("serviceLeg");
        QTest::addColumn<int>("legs");
        QTest::newRow("softphone first") << false << leg(u"ch-1"_s, u"601"_s, 5) << 1;
        QTest::newRow("service first, leg by channel id")
            << true << leg(u"ch-1"_s, u"601"_s, 5, -1, 1) << 1;
        QTest::newRow("service first, other leg rings too")
            << true << leg(u"desk-1"_s, u"501"_s, 5, -1, 1) << 2;
    }
    void incomingJoinsTheReport()
    {
        QFETCH(bool, serviceFirst);
        QFETCH(QJsonObject, serviceLeg);
        QFETCH(int, legs);
        QSignalSpy incoming(&m_rig.manager, &zov::calls::newIncomingCall);
        const auto sipInvite = [this] {
            emit m_rig.softphone.callIncoming(105, 0, u"guid-1"_s, u"ch-1"_s, u"Hanna"_s,
                                              u"0701"_s);
        };
        if (serviceFirst)
            QVERIFY(report({{"guid-1", reported({serviceLeg})}}, 1));
        else
            sipInvite();
        QTRY_COMPARE(liveCalls()->count(), 1);
        const auto kept = liveCalls()->at(0).objectCast<zov::call>();
        if (serviceFirst)
            sipInvite();
        else
            QVERIFY(report({{"guid-1", reported({serviceLeg})}}, 1));
        QTRY_COMPARE(kept->channels()->count(), legs);
        QCOMPARE(liveCalls()->count(), 1);
        QCOMPARE(liveCalls()->at(0), kept);
        QCOMPARE(kept->callGuid(), u"guid-1"_s);
        QTRY_COMPARE(kept->sipCallId(), 105);
        const auto soft = kept->findChannel(u"ch-1"_s, -1);
        QVERIFY(soft);
        QCOMPARE(soft->sipCallId(), 105);
        QCOMPARE(soft->phoneDevice()->id(), u"601"_s);
        QVERIFY(kept->containsRingChannel());
        QCOMPARE(incoming.size(), 1);
        QCOMPARE(m_rig.desktop.notifications.size(), 1);

        // Confirmed: the leg is up and the call's active leg.
        QSignalSpy answered(kept.data(), &zov::call::answered);
        emit m_rig.softphone.callAnswered(105, false);
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(kept->activeChannel(), soft);
        QCOMPARE(soft->status(), ChannelStatus::Up);
    }

    // The softphone's hang-up takes the call out unless it goes on at another of the user's legs.
    void softphoneHangup()
    {
        QVERIFY(report({{"g-1", reported({leg(u"s-1"_s, u"601"_s, 6, 105)})},
                        {"g-2", reported({leg(u"s-2"_s, u"601"_s, 5, 106),
                                          leg(u"d-2"_s, u"501"_s, 5, -1, 1)})}},
                       2));
        const auto second = m_rig.listed(u"g-2"_s);
        emit m_rig.softphone.callHangup(105, false, false);
        emit m_rig.softphone.callHangup(106, false, true);
        QTRY_COMPARE(liveCalls()->count(), 1);
        QCOMPARE(liveCalls()->at(0), second);
        QCOMPARE(second->channels()->count(), 1);
        QCOMPARE(second->sipCallId(), -1);
        // An id no call carries changes nothing.
        emit m_rig.softphone.callHangup(999, false, false);
        emit m_rig.softphone.callAnswered(999, false);
        QTest::qWait(20);
        QCOMPARE(liveCalls()->count(), 1);
    }

    // A call placed on the softphone is listed at once and joined to the service's report that
    // echoes its SIP call id under a new GUID.
    void outgoingJoinsTheReport()
    {
        emit m_rig.softphone.callInitialized(107, 0, u"0702"_s);
        QTRY_COMPARE(liveCalls()->count(), 1);
        const auto placed = liveCalls()->at(0).objectCast<zov::call>();
        QCOMPARE(placed->direction(), u"OUT"_s);
        QCOMPARE(placed->contactNumber(), u"0702"_s);
        QCOMPARE(placed->findChannel(QString(), 107)->status(), ChannelStatus::Ringing);
        QVERIFY(report({{"g-7", reported({leg(u"s-7"_s, u"601"_s, 4, 107)}, u"OUT"_s)}}, 1));
        QCOMPARE(liveCalls()->at(0), placed);
        QTRY_COMPARE(placed->callGuid(), u"g-7"_s);
        // The service reporting it first: the softphone's start adds nothing.
        emit m_rig.softphone.callInitialized(107, 0, u"0702"_s);
        QTest::qWait(20);
        QCOMPARE(liveCalls()->count(), 1);
    }

    // Per device only one answered call keeps its audio: the selected one, else the first; calls
    // on other devices are left alone, and the softphone hears only the selected call.
    void oneActiveCallPerDevice()
    {
        QVERIFY(report({{"a", reported({leg(u"a-1"_s, u"501"_s, 6)})},
                        {"b", reported({leg(u"b-1"_s, u"501"_s, 6)})},
                        {"c", reported({leg(u"c-1"_s, u"601"_s, 6, 105)})}},
                       3));
        QTRY_VERIFY(m_rig.listed(u"b"_s)->hold());
        QVERIFY(!m_rig.listed(u"a"_s)->hold());
        QVERIFY(!m_rig.listed(u"c"_s)->hold());
        QCOMPARE(restRequests(1), QStringList{u"POST /channel/b-1/hold"_s});

        // The softphone hears the selected call; selecting a call without a softphone leg
        // silences every softphone call.
        const auto heardAfterSelecting = [this](const QString &guid) {
            m_rig.engineRequests(true);
            m_rig.registry.setSelectedCall(m_rig.listed(guid));
            QStringList heard;
            // Nothing heard in time leaves the list empty, which no comparison below expects.
            if (!QTest::qWaitFor([&] { return !(heard += m_rig.engineRequests(true)).isEmpty(); },
                                 5000))
                return QStringList();
            heard.removeDuplicates();
            return heard;
        };
        QCOMPARE(heardAfterSelecting(u"c"_s), QStringList{u"activateCall 105"_s});
        QCOMPARE(heardAfterSelecting(u"a"_s), QStringList{u"activateCall -1"_s});
        QCOMPARE(heardAfterSelecting(u"c"_s), QStringList{u"activateCall 105"_s});
        // Only calls with a device, other than the selected one and with one party, are offered
        // for merging.
        QCOMPARE(m_rig.manager.inactiveCalls()->count(), 2);
        QVERIFY(!m_rig.manager.inactiveCalls()->contains(m_rig.listed(u"c"_s)));
    }

    // The number is cleaned; the softphone places it when the device is the softphone, the
    // service rings any other device first; a number that is none calls nothing.
    void placingCalls_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<QStringList>("engine");
        QTest::newRow("softphone given")
            << u"+46 70-123 45"_s << u"601"_s << u"501"_s << QStringList{}
            << QStringList{u"makeCall 00467012345"_s};
        QTest::newRow("softphone selected")
            << u"200*1"_s << QString() << u"601"_s << QStringList{}
            << QStringList{u"makeCall 200*1"_s};
        QTest::newRow("desk given")
            << u"+46 70-123 45"_s << u"501"_s << u"601"_s
            << QStringList{u"POST /account/501/call exten=00467012345"_s} << QStringList{};
        QTest::newRow("desk selected, form field in the number")
            << u"112&account_id=7"_s << QString() << u"501"_s
            << QStringList{u"POST /account/501/call exten=1127"_s} << QStringList{};
        QTest::newRow("letters") << u"call me"_s << QString() << u"601"_s << QStringList{}
                                 << QStringList{};
    }
    void placingCalls()
    {
        QFETCH(QString, number);
        QFETCH(QString, device);
        QFETCH(QString, selected);
        QFETCH(QStringList, rest);
        QFETCH(QStringList, engine);
        QVERIFY(provisioned());
        zov::list *devices = m_rig.registry.phoneDevices();
        m_rig.registry.setSelectedPhoneDevice(devices->find(selected).objectCast<zov::phoneDevice>());
        m_rig.manager.call(number, device.isEmpty()
                                       ? QVariant::fromValue(nullptr)
                                       : QVariant::fromValue<QObject *>(
                                             devices->find(device).data()));
        QCOMPARE(restRequests(int(rest.size())), rest);
        QCOMPARE(m_rig.engineRequests(), engine);
    }

    // A call placed on the softphone that the far end or the exchange refuses leaves the strip
    // with a word to the user saying why, as a desk phone shows it; so does a call the softphone
    // could not place at all. The far end's own words are kept for a status without a word here.
    void refusedCallsAreTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("told");
        QTest::newRow("busy") << 486 << u"Busy Here"_s << u"0702 is busy."_s;
        QTest::newRow("busy everywhere") << 600 << u"Busy"_s << u"0702 is busy."_s;
        QTest::newRow("not found") << 404 << u"Not Found"_s << u"0702 was not found."_s;
        QTest::newRow("incomplete") << 484 << QString() << u"0702 was not found."_s;
        QTest::newRow("forbidden")
            << 403 << u"Forbidden"_s << u"Calls to 0702 are not permitted."_s;
        QTest::newRow("declined") << 603 << u"Decline"_s << u"0702 declined the call."_s;
        QTest::newRow("unavailable")
            << 480 << u"Temporarily Unavailable"_s << u"0702 cannot be reached."_s;
        QTest::newRow("no answer at all") << 0 << QString() << u"0702 cannot be reached."_s;
        QTest::newRow("other, the far end's words")
            << 488 << u"Not <b>Acceptable</b> Here"_s
            << u"The call to 0702 was refused: Not <b>Acceptable</b> Here (488)."_s;
        QTest::newRow("other, no words")
            << 499 << QString() << u"The call to 0702 was refused (499)."_s;
    }
    void refusedCallsAreTold()
    {
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(QString, told);
        QSignalSpy failed(&m_rig.manager, &zov::calls::callFailed);
        emit m_rig.softphone.callInitialized(107, 0, u"0702"_s);
        QTRY_COMPARE(liveCalls()->count(), 1);
        emit m_rig.softphone.callRefused(107, status, reason);
        emit m_rig.softphone.callHangup(107, true, true);
        QTRY_COMPARE(liveCalls()->count(), 0);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), told);
    }

    void softphoneRefusalsBeforeSendingAreTold()
    {
        QSignalSpy failed(&m_rig.manager, &zov::calls::callFailed);
        emit m_rig.softphone.error(SipError::MakeCall, -1, u"makeCall"_s,
                                   u"maximum active calls exceeded"_s, u"0703"_s);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 u"The softphone could not place the call to 0703."_s);
        // The softphone's other failures are not about a call the user placed.
        emit m_rig.softphone.error(SipError::Account, 403, u"Registration failed"_s, u"Forbidden"_s,
                                   QString());
        emit m_rig.softphone.error(SipError::Microphone, -1, u"tester"_s, u"no device"_s,
                                   QString());
        // A call that ends without a refusal (the user hung it up before an answer): no word.
        emit m_rig.softphone.callInitialized(108, 0, u"0704"_s);
        emit m_rig.softphone.callHangup(108, true, true);
        QTRY_COMPARE(liveCalls()->count(), 0);
        QTest::qWait(20);
        QCOMPARE(failed.size(), 1);
    }

    // A test call (the tour's) is placed as any call, but that it was refused, could not be
    // placed or did not ring the device is only logged; the same failure of a call the user
    // placed to that number is still told.
    void testCallFailuresAreNotTold_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("failure");
        QTest::newRow("softphone, refused") << u"601"_s << u"refused"_s;
        QTest::newRow("softphone, not placed") << u"601"_s << u"not placed"_s;
        QTest::newRow("desk phone, not rung") << u"501"_s << u"not rung"_s;
    }
    void testCallFailuresAreNotTold()
    {
        QFETCH(QString, device);
        QFETCH(QString, failure);
        const QString number = u"0046850001234"_s;
        QVERIFY(provisioned());
        m_rig.registry.setSelectedPhoneDevice(
            m_rig.registry.phoneDevices()->find(device).objectCast<zov::phoneDevice>());
        const QString route = u"/account/<arg>/call"_s;
        m_rig.rig.exchange.setReply("POST", route,
                                    cannedReply::json(QJsonObject{{"error", "no"}}, 403));
        const auto served = qScopeGuard([&] {
            m_rig.rig.exchange.setReply("POST", route, cannedReply::json(QJsonObject{}));
        });
        const int notRung = softphoneRig::logged(u"call request failed"_s);
        // The softphone's reports of its call with this id, in their order.
        const auto fail = [&](int callId) {
            if (failure == u"refused") {
                emit m_rig.softphone.callInitialized(callId, 0, number);
                emit m_rig.softphone.callRefused(callId, 486, u"Busy Here"_s);
                emit m_rig.softphone.callHangup(callId, true, true);
            } else if (failure == u"not placed") {
                emit m_rig.softphone.error(SipError::MakeCall, -1, u"makeCall"_s,
                                           u"no free call slot"_s, number);
            }
        };
        QSignalSpy failed(&m_rig.manager, &zov::calls::callFailed);
        m_rig.manager.placeTestCall(u"+46850001234"_s);
        fail(107);
        if (failure == u"not rung")
            QTRY_COMPARE(softphoneRig::logged(u"call request failed"_s), notRung + 1);
        m_rig.manager.call(u"+46850001234"_s);
        fail(108);
        if (failure == u"not rung")
            QTRY_COMPARE(softphoneRig::logged(u"call request failed"_s), notRung + 2);
        QTRY_COMPARE(failed.size(), 1);
        const QString told = failure == u"refused"     ? u"0046850001234 is busy."_s
                             : failure == u"not rung" ? u"The call could not be placed."_s
                                                       : u"The softphone could not place the "
                                                         u"call to 0046850001234."_s;
        QCOMPARE(failed.first().first().toString(), told);
        QTRY_COMPARE(liveCalls()->count(), 0);
        QCOMPARE(failed.size(), 1);
    }

    // The answer shortcut takes the selected call when it rings in, else the first that does; the
    // hang-up shortcut the selected call, else the first; the notification's buttons their call.
    void shortcutsAndNotificationButtons()
    {
        QVERIFY(report({{"a", reported({leg(u"a-1"_s, u"501"_s, 6)})},
                        {"b", reported({leg(u"b-1"_s, u"9"_s, 5, -1, 1)})},
                        {"c", reported({leg(u"c-1"_s, u"601"_s, 5, 106)})}},
                       3));
        restRequests();
        m_rig.manager.qmlAnswerSelectedOrFirstIncomingCall();
        QCOMPARE(restRequests(1), QStringList{u"POST /channel/b-1/answer"_s});
        m_rig.registry.setSelectedCall(m_rig.listed(u"c"_s));
        QTRY_COMPARE(m_rig.registry.selectedCall(), m_rig.listed(u"c"_s));
        m_rig.manager.qmlAnswerSelectedOrFirstIncomingCall();
        QCOMPARE(m_rig.engineRequests(), QStringList{u"answer 106"_s});

        // The answer button of a call that rings no more does nothing; hang-up always ends it.
        m_rig.manager.notificationUiEvent(u"a"_s, u"incomingCall"_s, {{"action", "answer"}});
        m_rig.manager.notificationUiEvent(u"a"_s, u"chat"_s, {{"action", "hangup"}});
        m_rig.manager.notificationUiEvent(u"a"_s, u"incomingCall"_s, {{"action", "dance"}});
        QCOMPARE(restRequests(), QStringList());
        m_rig.manager.notificationUiEvent(u"a"_s, u"incomingCall"_s, {{"action", "hangup"}});
        QCOMPARE(restRequests(1), QStringList{u"DELETE /channel/a-1"_s});

        QTRY_COMPARE(liveCalls()->count(), 2);
        QCOMPARE(m_rig.registry.selectedCall(), m_rig.listed(u"c"_s));
        m_rig.manager.qmlHangupSelectedOrFirstCall();
        QCOMPARE(m_rig.engineRequests(), QStringList{u"hangup 106"_s});
    }
};

QTEST_MAIN(tst_callsoftphone)
#include "tst_callsoftphone.moc"
