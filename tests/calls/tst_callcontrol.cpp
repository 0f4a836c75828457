#include "softphonerig.h"

#include "phonedevice.h"
#include "serverrequest.h"

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;
using zov::test::softphoneRig;
using zov::test::standInCalls;

namespace {

// A leg of the user's on the desk phone or on the softphone (SIP call id 105).
QJsonObject leg(const QString &id, const QString &kind, int state)
{
    // "answer" 1 marks a leg this program may answer; the softphone branch also sets the SIP call
    // id 105 that engine commands such as "answer 105" carry, while a desk leg has none and so
    // only reaches the service.
    QJsonObject one{{"id", id}, {"state", state}, {"answer", 1}};
    if (kind == u"softphone") {
        one.insert(u"pbx_account_id", softphoneRig::softphoneId);
        one.insert(u"pjsip_callid", 105);
    } else {
        one.insert(u"pbx_account_id", softphoneRig::deskId);
    }
    return one;
}

QString stateOf(const zov::call &item)
{
    // All five flags go into one string so a single QTRY_COMPARE can wait for them together and
    // print the whole state when one differs.
    return u"hold=%1 blocked=%2 moved=%3 mic=%4 spk=%5"_s.arg(int(item.hold()))
        .arg(int(item.holdBlocked()))
        .arg(int(item.movedToDevice()))
        .arg(int(item.microphoneMuted()))
        .arg(int(item.speakersMuted()));
}

// No flag set: the state most rows expect, also after most refused or lost requests, which must
// not leave a half-applied change behind.
const QString untouched = u"hold=0 blocked=0 moved=0 mic=0 spk=0"_s;

} // namespace

// The call-control operations of a live call against the stand-in exchange and the softphone's
// recording engine: what reaches the service and the softphone for a leg on the desk phone and
// on the softphone, and what a refused or failed request leaves of the call.
class tst_callcontrol : public QObject
{
    Q_OBJECT

    softphoneRig m_rig;

    // Lists the call `guid` with one leg "<guid>-1" and waits for it.
    QSharedPointer<zov::call> ring(const QString &guid, const QJsonArray &legs,
                                   const QJsonObject &extra = {},
                                   const QString &direction = u"IN"_s)
    {
        // The remote party is always the same; extra keys are copied over the built object
        // afterwards, so a row's "hold" or "recording" object lands in the snapshot and can
        // replace a default key.
        QJsonObject one{{"direction", direction},
                        {"local", legs},
                        {"remote", QJsonArray{standInCalls::party(u"Hanna"_s, u"0701"_s)}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            one.insert(it.key(), it.value());
        // Reads the script's current list and adds to it, so calls rung earlier in the same test,
        // as in the merge test, stay listed.
        QJsonObject calls = m_rig.script.calls();
        calls.insert(guid, one);
        m_rig.script.setCalls(calls);
        m_rig.script.push();
        // Gives up after five seconds with a null pointer, so callers fail on QVERIFY(item)
        // instead of dereferencing nothing.
        if (!QTest::qWaitFor([&] { return !m_rig.listed(guid).isNull(); }, 5000))
            return {};
        return m_rig.listed(guid);
    }

    // Takes the logged REST requests, with atLeast the number the caller expects to have arrived;
    // called without it the result is usually dropped, which is how tests set their starting
    // point.
    QStringList restRequests(int atLeast = 0) { return m_rig.restRequests(atLeast); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.rig.started);
        QVERIFY(m_rig.start());
        m_rig.manager.init();
        // The tests rely on exactly two listed devices, the desk phone and the softphone account
        // that leg() points at; answerPicksTheLeg also looks up device 501 among them.
        QTRY_COMPARE(m_rig.registry.phoneDevices()->count(), 2);
    }

    void cleanupTestCase() { m_rig.stop(); }

    void cleanup()
    {
        // Clears calls, resets the control replies a row may have made fail, drops the selected
        // call and empties both logs, so the next row's ring("g") starts from a fresh call.
        QVERIFY(m_rig.clearCalls());
        m_rig.script.serveControl();
        m_rig.registry.setSelectedCall(nullptr);
        restRequests();
        m_rig.engineRequests();
    }

    // Each operation by the leg's device and the service's answer: the requests to the service
    // and to the softphone, and the call's own state once everything has settled. A refused or
    // lost request is told to the user and leaves the call as it was.
    void operations_data()
    {
        // failRoute is "METHOD route" with <arg> standing for the channel id, empty when nothing
        // fails; rest and engine are the exact requests expected, in order, and state is a
        // stateOf() string.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("legState");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("failRoute");
        QTest::addColumn<int>("failStatus");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<QStringList>("engine");
        QTest::addColumn<QString>("state");

        // Passed as extra: held makes the call start on hold, and recording gives stopRecording()
        // the live recording id "rec 1" to stop.
        const QJsonObject held{{"hold", QJsonObject{{"duration", 3}}}};
        const QJsonObject recording{{"recording", QJsonObject{{"id", "rec 1"}, {"duration", 2}}}};
        const QString none;
        const QStringList nothing;
        // failStatus 0: the route answers; -1: the connection drops without an answer.
        struct row
        {
            const char *name;
            QString operation;
            QString kind;
            int legState;
            QJsonObject extra;
            QString failRoute;
            int failStatus;
            // engine is ordered: a softphone hold whose request fails is followed by "unhold 105",
            // a refused unhold by "hold 105", and muting twice sends only one level command per
            // side.
            QStringList rest;
            QStringList engine;
            QString state;
        };
        // Worked values for the encoded rows: "+46 (70) 123-456 *1#" becomes
        // exten=004670123456%2A1 (plus to 00, spaces, brackets, dashes and # dropped, * kept and
        // encoded); "12 3/x" becomes the path segment 12%203%2Fx; "501&x=1" becomes the form value
        // 501%26x%3D1; "#" becomes digit=%23; " 2" reaches the engine as 2.
        const QList<row> rows = {
            {"answer desk", "answer", "desk", 5, {}, none, 0,
             {"POST /channel/g-1/answer"}, nothing, untouched},
            {"answer softphone", "answer", "softphone", 5, {}, none, 0, nothing,
             {"answer 105"}, untouched},
            {"answer refused", "answer", "desk", 5, {}, "POST /channel/<arg>/answer", 403,
             {"POST /channel/g-1/answer"}, nothing, untouched},
            {"hang up desk", "hangup", "desk", 6, {}, none, 0, {"DELETE /channel/g-1"}, nothing,
             untouched},
            {"hang up softphone", "hangup", "softphone", 6, {}, none, 0, nothing,
             {"hangup 105"}, untouched},
            {"hang up lost", "hangup", "desk", 6, {}, "DELETE /channel/<arg>", -1,
             {"DELETE /channel/g-1"}, nothing, untouched},
            {"hold desk", "hold", "desk", 6, {}, none, 0, {"POST /channel/g-1/hold"}, nothing,
             "hold=1 blocked=0 moved=0 mic=0 spk=0"},
            {"hold softphone", "hold", "softphone", 6, {}, none, 0, {"POST /channel/g-1/hold"},
             {"hold 105"}, "hold=1 blocked=0 moved=0 mic=0 spk=0"},
            {"hold refused", "hold", "desk", 6, {}, "POST /channel/<arg>/hold", 403,
             {"POST /channel/g-1/hold"}, nothing, untouched},
            {"hold softphone fails", "hold", "softphone", 6, {}, "POST /channel/<arg>/hold", 500,
             {"POST /channel/g-1/hold"}, {"hold 105", "unhold 105"}, untouched},
            {"hold lost", "hold", "desk", 6, {}, "POST /channel/<arg>/hold", -1,
             {"POST /channel/g-1/hold"}, nothing, untouched},
            {"unhold desk", "unhold", "desk", 6, held, none, 0, {"DELETE /channel/g-1/hold"},
             nothing, untouched},
            {"unhold softphone", "unhold", "softphone", 6, held, none, 0,
             {"DELETE /channel/g-1/hold"}, {"unhold 105"}, untouched},
            {"unhold refused", "unhold", "softphone", 6, held, "DELETE /channel/<arg>/hold", 404,
             {"DELETE /channel/g-1/hold"}, {"unhold 105", "hold 105"},
             "hold=1 blocked=0 moved=0 mic=0 spk=0"},
            {"toggle hold", "toggleHold", "desk", 6, {}, none, 0, {"POST /channel/g-1/hold"},
             nothing, "hold=1 blocked=0 moved=0 mic=0 spk=0"},
            {"blind transfer", "blind", "softphone", 6, {}, none, 0,
             {"POST /channel/g-1/transfer exten=004670123456%2A1"}, nothing, untouched},
            {"blind transfer of a held call", "blind", "desk", 6, held, none, 0,
             {"DELETE /channel/g-1/hold", "POST /channel/g-1/transfer exten=004670123456%2A1"},
             nothing, untouched},
            {"blind transfer refused", "blind", "desk", 6, {}, "POST /channel/<arg>/transfer",
             500, {"POST /channel/g-1/transfer exten=004670123456%2A1"}, nothing, untouched},
            {"attended transfer", "attended", "desk", 6, {}, none, 0,
             {"POST /channel/g-1/atxfer exten=004670123456%2A1"}, nothing, untouched},
            {"accept transfer", "acceptTransfer", "desk", 6, {}, none, 0,
             {"POST /channel/g-1/atxfer/transfer"}, nothing, untouched},
            {"cancel transfer", "cancelTransfer", "softphone", 6, {}, none, 0,
             {"DELETE /channel/g-1/atxfer"}, nothing, untouched},
            {"wait on user", "waitOnUser", "desk", 6, {}, none, 0,
             {"POST /channel/g-1/waiton/12%203%2Fx"}, nothing, untouched},
            {"start recording", "startRecording", "desk", 6, {}, none, 0,
             {"POST /channel/g-1/record"}, nothing, untouched},
            {"stop recording", "stopRecording", "softphone", 6, recording, none, 0,
             {"POST /recording/live/rec%201/stop"}, nothing, untouched},
            {"stop without recording", "stopRecording", "desk", 6, {}, none, 0, nothing, nothing,
             untouched},
            {"dtmf", "dtmf", "softphone", 6, {}, none, 0, {"POST /channel/g-1/dtmf digit=%23"},
             nothing, untouched},
            {"move", "move", "desk", 6, {}, none, 0,
             {"POST /channel/g-1/move-to/account pbx_account_id=501%26x%3D1"}, nothing,
             "hold=0 blocked=0 moved=1 mic=0 spk=0"},
            {"move refused", "move", "desk", 6, {}, "POST /channel/<arg>/move-to/account", 403,
             {"POST /channel/g-1/move-to/account pbx_account_id=501%26x%3D1"}, nothing,
             untouched},
            {"speakers softphone", "speakers", "softphone", 6, {}, none, 0, nothing,
             {"setSpeaker 105 3"}, untouched},
            {"speakers desk", "speakers", "desk", 6, {}, none, 0, nothing, nothing, untouched},
            {"microphone not a number", "microphoneByName", "softphone", 6, {}, none, 0, nothing,
             nothing, untouched},
            {"microphone softphone", "microphone", "softphone", 6, {}, none, 0, nothing,
             {"setMicrophone 105 2"}, untouched},
            {"mute twice softphone", "muteTwice", "softphone", 6, {}, none, 0, nothing,
             {"setMicrophoneLevel 105 0", "setSpeakerLevel 105 0"},
             "hold=0 blocked=0 moved=0 mic=1 spk=1"},
            {"mute desk", "muteTwice", "desk", 6, {}, none, 0, nothing, nothing,
             "hold=0 blocked=0 moved=0 mic=1 spk=1"},
        };
        // newRow needs a C string name, which is why the struct holds name as const char*.
        for (const row &r : rows)
            QTest::newRow(r.name) << r.operation << r.kind << r.legState << r.extra << r.failRoute
                                  << r.failStatus << r.rest << r.engine << r.state;
    }
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, kind);
        QFETCH(int, legState);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, failRoute);
        QFETCH(int, failStatus);
        QFETCH(QStringList, rest);
        QFETCH(QStringList, engine);
        QFETCH(QString, state);

        // The leg's id "g-1" is what the <arg> of a failing route matches and what appears in
        // every expected request.
        const auto item = ring(u"g"_s, {leg(u"g-1"_s, kind, legState)}, extra);
        QVERIFY(item);
        // The route is split at its single space into method and template; a negative failStatus
        // makes the exchange drop the connection, any other status answers it with an empty JSON
        // body.
        if (!failRoute.isEmpty()) {
            const QStringList route = failRoute.split(u' ');
            m_rig.rig.exchange.setReply(route[0].toLatin1(), route[1],
                                        failStatus < 0
                                            ? cannedReply::of(cannedReply::kind::drop)
                                            : cannedReply::json(QJsonObject{}, failStatus));
        }
        // Drops the requests caused by listing the call, so only the operation's own requests are
        // compared below.
        restRequests();
        m_rig.engineRequests();
        // The spy is made before the operation, since a failure may be signalled as soon as the
        // reply arrives.
        QSignalSpy failed(item.data(), &zov::call::operationFailed);

        if (operation == u"answer")
            item->answer();
        else if (operation == u"hangup")
            item->hangup();
        else if (operation == u"hold")
            item->setHold(true);
        else if (operation == u"unhold")
            item->setHold(false);
        else if (operation == u"toggleHold")
            item->toggleHold();
        else if (operation == u"blind")
            item->startBlindTransfer(u"+46 (70) 123-456 *1#"_s);
        else if (operation == u"attended")
            item->startAttendantTransfer(u"+46 (70) 123-456 *1#"_s);
        else if (operation == u"acceptTransfer")
            item->acceptTransfer();
        else if (operation == u"cancelTransfer")
            item->cancelTransfer();
        else if (operation == u"waitOnUser")
            item->waitOnUser(u"12 3/x"_s);
        else if (operation == u"startRecording")
            item->startRecording();
        else if (operation == u"stopRecording")
            item->stopRecording();
        else if (operation == u"dtmf")
            item->playDtmf(u"#"_s);
        else if (operation == u"move")
            item->moveToDevice(u"501&x=1"_s);
        else if (operation == u"speakers")
            item->setSpeakers(u"3"_s);
        else if (operation == u"microphone")
            item->setMicrophone(u" 2"_s);
        else if (operation == u"microphoneByName")
            item->setMicrophone(u"USB headset"_s);
        else if (operation == u"muteTwice") {
            // Each setter runs twice to show that repeating a value sends nothing more to the
            // engine; the desk leg still gets both flags set without any request.
            item->setMicrophoneMuted(true);
            item->setMicrophoneMuted(true);
            item->setSpeakersMuted(true);
            item->setSpeakersMuted(true);
        } else
            QFAIL("unknown operation");

        // Without a failing route the exact request list is compared as is; with one, the failure
        // path below applies.
        if (failRoute.isEmpty()) {
            QCOMPARE(restRequests(int(rest.size())), rest);
        } else {
            // A failure must reach the user as exactly one operationFailed carrying a non-empty
            // message.
            QTRY_COMPARE(failed.size(), 1);
            QVERIFY(!failed.at(0).at(0).toString().isEmpty());
            // The network layer sends a request once more when its connection drops.
            QStringList sent = restRequests(int(rest.size()));
            // A request repeated after a dropped connection appears twice in the log; removing
            // duplicates keeps the first order, so the comparison still checks sequence.
            sent.removeDuplicates();
            QCOMPARE(sent, rest);
        }
        // Polled, because a rollback of hold after a refused request is applied only once the
        // reply arrives.
        QTRY_COMPARE(stateOf(*item), state);
        const QStringList heard = m_rig.engineRequests();
        // QVERIFY2 prints the commands heard when they differ from the expected list.
        QVERIFY2(heard == engine, qPrintable(heard.join(u", ")));
        if (failRoute.isEmpty())
            QCOMPARE(failed.size(), 0);
    }

    // Without a leg named, the leg on the selected device is answered first, then one the service
    // lets this program answer, then any rung one; an outgoing call only once it was moved.
    void answerPicksTheLeg_data()
    {
        QTest::addColumn<QJsonArray>("legs");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QStringList>("rest");
        // A rung leg is ringing (state 5) on the given device, with the given answer flag.
        auto rung = [](const QString &id, const QString &device, int answer) {
            return QJsonObject{
                {"id", id}, {"state", 5}, {"pbx_account_id", device}, {"answer", answer}};
        };
        // Device 501 is selected in the test: b is on it and wins though only a is answerable.
        QTest::newRow("selected device second")
            << QJsonArray{rung(u"a"_s, u"9"_s, 1), rung(u"b"_s, u"501"_s, 0)} << u"IN"_s << false
            << QStringList{u"POST /channel/b/answer"_s};
        // Neither leg is on 501, so the answerable b wins though a comes first.
        QTest::newRow("answerable before the first")
            << QJsonArray{rung(u"a"_s, u"9"_s, 0), rung(u"b"_s, u"8"_s, 1)} << u"IN"_s << false
            << QStringList{u"POST /channel/b/answer"_s};
        // x is already up and so not rung; a is the only rung leg and is answered though not
        // answerable.
        QTest::newRow("first rung")
            << QJsonArray{QJsonObject{{"id", "x"}, {"state", 6}}, rung(u"a"_s, u"9"_s, 0)}
            << u"IN"_s << false << QStringList{u"POST /channel/a/answer"_s};
        // An outgoing call not moved to a device sends no answer at all.
        QTest::newRow("outgoing") << QJsonArray{rung(u"a"_s, u"501"_s, 1)} << u"OUT"_s << false
                                  << QStringList{};
        QTest::newRow("outgoing moved") << QJsonArray{rung(u"a"_s, u"501"_s, 1)} << u"OUT"_s
                                        << true << QStringList{u"POST /channel/a/answer"_s};
    }
    void answerPicksTheLeg()
    {
        QFETCH(QJsonArray, legs);
        QFETCH(QString, direction);
        QFETCH(bool, moved);
        QFETCH(QStringList, rest);
        // Selecting device 501 is what the "selected device second" row depends on.
        m_rig.registry.setSelectedPhoneDevice(
            m_rig.registry.phoneDevices()->find(u"501"_s).objectCast<zov::phoneDevice>());
        const auto item = ring(u"g"_s, legs, {}, direction);
        QVERIFY(item);
        // Set before answering, since it decides whether an outgoing call has a leg to answer.
        item->setMovedToDevice(moved);
        restRequests();
        item->answer();
        QCOMPARE(restRequests(int(rest.size())), rest);
        // A leg the call does not have is never answered.
        item->answer(u"nope"_s);
        QCOMPARE(restRequests(), QStringList());
    }

    // A leg named by id goes through the softphone when it is the softphone's; any other id,
    // known or not, is deleted at the service; no id ends every leg.
    void hangupByLeg()
    {
        const auto item =
            ring(u"g"_s, {leg(u"g-1"_s, u"softphone"_s, 6), leg(u"g-2"_s, u"desk"_s, 5)});
        QVERIFY(item);
        restRequests();
        // An id the call does not know still goes to the service, percent-encoded as one path
        // segment: "a/b c" becomes a%2Fb%20c.
        item->hangup(u"a/b c"_s);
        QCOMPARE(restRequests(1), QStringList{u"DELETE /channel/a%2Fb%20c"_s});
        QCOMPARE(m_rig.engineRequests(), QStringList());
        // g-1 is the softphone leg, so it goes to the engine by its SIP call id and nothing goes
        // to the service.
        item->hangup(u"g-1"_s);
        QCOMPARE(restRequests(), QStringList());
        QCOMPARE(m_rig.engineRequests(), QStringList{u"hangup 105"_s});
        // With no id both legs end: the desk leg g-2 is deleted at the service and the softphone
        // leg is hung up through the engine again.
        item->hangup();
        QCOMPARE(restRequests(1), QStringList{u"DELETE /channel/g-2"_s});
        QCOMPARE(m_rig.engineRequests(), QStringList{u"hangup 105"_s});
    }

    // A leg menu acts on the leg chosen, also a softphone leg that has no channel id yet (an
    // empty id, which for hangup() means every leg and for answer() the default leg); a leg of
    // another call gets nothing.
    void legMenuActsOnlyOnTheChosenLeg_data()
    {
        QTest::addColumn<bool>("answering");
        QTest::addColumn<QString>("deskRequest");
        QTest::newRow("hang up") << false << u"DELETE /channel/g-1"_s;
        QTest::newRow("answer") << true << u"POST /channel/g-1/answer"_s;
    }

    void legMenuActsOnlyOnTheChosenLeg()
    {
        QFETCH(bool, answering);
        QFETCH(QString, deskRequest);
        // Answering is tried on ringing legs, hanging up on legs that are up.
        const int state = answering ? 5 : 6;
        const auto item =
            ring(u"g"_s, {leg(u"g-1"_s, u"desk"_s, state), leg(QString(), u"softphone"_s, state)});
        QVERIFY(item);
        QSharedPointer<zov::channel> softphoneLeg;
        QSharedPointer<zov::channel> deskLeg;
        // The two legs are told apart by isSipChannel, which only the softphone leg with its SIP
        // call id reports.
        for (const auto &entry : item->channels()->items()) {
            const auto one = entry.objectCast<zov::channel>();
            (one->isSipChannel() ? softphoneLeg : deskLeg) = one;
        }
        QVERIFY(softphoneLeg && deskLeg);
        QVERIFY(softphoneLeg->id().isEmpty());
        const auto act = [&](zov::channel *chosen) {
            answering ? item->answerLeg(chosen) : item->hangupLeg(chosen);
        };
        restRequests();
        act(softphoneLeg.data());
        QCOMPARE(m_rig.engineRequests(),
                 QStringList{answering ? u"answer 105"_s : u"hangup 105"_s});
        QCOMPARE(restRequests(), QStringList());
        act(deskLeg.data());
        QCOMPARE(restRequests(1), QStringList{deskRequest});
        // A leg made here belongs to no call and nullptr names none; neither reaches the service
        // or the engine.
        zov::channel stranger;
        act(&stranger);
        act(nullptr);
        QCOMPARE(restRequests(), QStringList());
        QCOMPARE(m_rig.engineRequests(), QStringList());
    }

    // A transfer needs an answered leg with an id and a number; each missing piece is logged and
    // nothing is sent.
    void transferChecks_data()
    {
        QTest::addColumn<int>("legState");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("logged");
        QTest::newRow("ringing") << 5 << u""_s << u"channel status must be 'Up' to make a transfer"_s;
        QTest::newRow("no number") << 6 << u""_s << u"missing number for transfer"_s;
    }
    void transferChecks()
    {
        QFETCH(int, legState);
        QFETCH(QString, number);
        QFETCH(QString, logged);
        const auto item = ring(u"g"_s, {leg(u"g-1"_s, u"desk"_s, legState)});
        QVERIFY(item);
        // A ringing leg is no active one: the snapshot's answered leg stands in for it.
        if (legState != 6)
            item->setActiveChannel(item->findChannel(u"g-1"_s, -1));
        restRequests();
        // softphoneRig::logged counts log lines containing the text so far; comparing with the
        // count before isolates these two calls.
        const int before = softphoneRig::logged(logged);
        item->startBlindTransfer(number);
        item->startAttendantTransfer(number);
        // Both the blind and the attended transfer log the same check, hence two more lines.
        QCOMPARE(softphoneRig::logged(logged), before + 2);
        QCOMPARE(restRequests(), QStringList());

        // A call with no legs has neither a channel id for a transfer nor an active channel for
        // hold.
        const auto bare = ring(u"h"_s, {});
        const int missing = softphoneRig::logged(u"missing channel id for transfer"_s);
        bare->startBlindTransfer(u"200"_s);
        QCOMPARE(softphoneRig::logged(u"missing channel id for transfer"_s), missing + 1);
        const int noActive = softphoneRig::logged(u"there is no active channel"_s);
        bare->toggleHold();
        QCOMPARE(softphoneRig::logged(u"there is no active channel"_s), noActive + 1);
        QCOMPARE(restRequests(), QStringList());
    }

    // Merge and join pair this call's answered leg with the selected call's; the selected call
    // with itself does nothing.
    void mergeAndJoinWithTheSelectedCall()
    {
        const auto first = ring(u"a"_s, {leg(u"a-1"_s, u"desk"_s, 6)});
        const auto second = ring(u"b"_s, {leg(u"b-1"_s, u"softphone"_s, 6)});
        QVERIFY(first && second);
        // The second call is selected, so the first call's merge and join pair with it.
        m_rig.registry.setSelectedCall(second);
        restRequests();
        first->mergeWithSelectedCall();
        first->joinWithSelectedCall();
        second->mergeWithSelectedCall();
        second->joinWithSelectedCall();
        // Only the first call's two operations send requests, each with this call's leg first and
        // the selected call's second; the selected call with itself adds nothing.
        QCOMPARE(restRequests(2),
                 (QStringList{u"POST /channel/a-1/merge/b-1"_s, u"POST /channel/b-1/join/a-1"_s}));
    }

    // A hold the service has been asked for blocks a resume until a report shows the call held.
    void holdBlocksUntilReported()
    {
        const auto item = ring(u"g"_s, {leg(u"g-1"_s, u"desk"_s, 6)});
        QVERIFY(item);
        // The service takes the hold but has not reported it yet.
        m_rig.rig.exchange.setReply("POST", u"/channel/<arg>/hold"_s, cannedReply::json(QJsonObject{}));
        restRequests();
        QSignalSpy blocked(item.data(), &zov::call::holdBlockedChanged);
        item->setHold(true);
        // The block starts as the request is sent, before any report, and is announced once.
        QVERIFY(item->holdBlocked());
        QCOMPARE(blocked.size(), 1);
        QCOMPARE(restRequests(1), QStringList{u"POST /channel/g-1/hold"_s});
        // While blocked, both the explicit unhold and the toggle are ignored: the call stays held
        // and no request goes out.
        item->setHold(false);
        item->toggleHold();
        QVERIFY(item->hold());
        QCOMPARE(restRequests(), QStringList());
        // A report showing the call held releases the block; only then does an unhold send its
        // request.
        m_rig.script.hold(u"g"_s);
        QTRY_VERIFY(!item->holdBlocked());
        item->setHold(false);
        QVERIFY(!item->hold());
        QCOMPARE(restRequests(1), QStringList{u"DELETE /channel/g-1/hold"_s});
    }
};

// QTEST_MAIN builds the application object the rig's network and timers need and runs every
// private slot in order.
QTEST_MAIN(tst_callcontrol)
#include "tst_callcontrol.moc"
