/*
 * Tests the sorvin sdkProcess helper, which talks over HTTP to a hub and relays headset events to
 * the main program over a socket. Each test builds a rig: a standInHub on a port, a helper aimed
 * at that hub's /Spokes base with short poll, restart and stop intervals, and a helperClient.
 * rig::start makes the helper listen, connects the client, and waits for headsetConnected, which
 * follows attach and session registration. The hub records every request's path and query, and its
 * callRequests list is what the call tests compare. Headset button events are queued on the hub
 * and picked up by the helper's polling, while failing or replacing the hub exercises how the
 * session is lost and rebuilt.
 */
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "helperclient.h"
#include "sdkprocess.h"
#include "standinhub.h"

using namespace std::chrono_literals;
using zov::sorvin::sdkProcess;

namespace {

// sorvin with short intervals, a stand-in hub and the main program's end of the connection.
struct rig
{
    // With hubPort 0 the hub picks its port. listenOn returns the port in use, which is kept so
    // that a second hub can listen on the same one.
    explicit rig(quint16 hubPort = 0)
    {
        this->hubPort = hub->listenOn(hubPort);
        // Polling every 50 ms and restarting after 300 ms keep the waits below well within their
        // 5000 ms limits.
        helper->setPollInterval(50ms);
        helper->setRestartInterval(300ms);
        helper->setStopTimeout(1000ms);
        // The member, not the parameter, is used here, since the parameter may be 0.
        helper->setHubBase(QUrl(QStringLiteral("http://127.0.0.1:%1/Spokes").arg(this->hubPort)));
    }

    // Fails if listen or connect fails, or if no headsetConnected arrives within 5000 ms.
    bool start()
    {
        return helper->listen() && client.connectTo(helper->serverPort()) &&
               QTest::qWaitFor([this] { return !client.ofType("headsetConnected").isEmpty(); },
                               5000);
    }

    void send(const QString &type, int callId)
    {
        client.send(QJsonObject{{"type", type}, {"callId", callId}});
    }

    // Sends the requests "type id", then one more incoming call whose hub request marks the end.
    QStringList callRequestsAfter(const QStringList &requests)
    {
        // Only hub requests made after this count are returned, so earlier calls in the same rig
        // do not show.
        const qsizetype before = hub->callRequests().size();
        for (const QString &request : requests)
            send(request.section(' ', 0, 0), request.section(' ', 1).toInt());
        // Call 999 is a marker: requests are handled in order, so once its IncomingCall reaches
        // the hub, the earlier requests have been processed.
        send("callIncoming", 999);
        if (!QTest::qWaitFor([&] { return hub->callRequests().contains("IncomingCall 999"); },
                             5000))
            return {"timed out"};
        // The 100 ms pause catches requests still on their way after the marker.
        QTest::qWait(100);
        QStringList made = hub->callRequests().mid(before);
        made.removeAll("IncomingCall 999");
        // Sorting makes the result independent of request order, which is why the data rows list
        // hub requests alphabetically; a repeated request still appears twice.
        made.sort();
        return made;
    }

    // Members are built in this order before the constructor body configures them, and destroyed
    // in reverse, so the helper goes before the hub.
    std::unique_ptr<standInHub> hub = std::make_unique<standInHub>();
    quint16 hubPort = 0;
    std::unique_ptr<sdkProcess> helper = std::make_unique<sdkProcess>(0, nullptr, 0);
    helperClient client;
};

// Converts through QVariant so numeric values such as callId come out as text rather than empty
// strings.
QStringList texts(const QList<QJsonObject> &messages, const char *key)
{
    QStringList found;
    for (const QJsonObject &message : messages)
        found << message.value(QLatin1String(key)).toVariant().toString();
    return found;
}

} // namespace

class tst_sorvin : public QObject
{
    Q_OBJECT

private slots:
    void jsonUri();
    void attachRegisterAndPoll();
    void callRequests_data();
    void callRequests();
    void headsetButtons();
    void failedRegistrationConnectsNothing();
    void hubRestartRegistersAgain();
    void endReleasesTheSession();
};

void tst_sorvin::jsonUri()
{
    // The value is always written as a JSON string, numbers included, so 105 becomes "105", and
    // the whole object is percent-encoded.
    QCOMPARE(sdkProcess::jsonUri("Id", 105), QByteArray("%7B%22Id%22%3A%22105%22%7D"));
    QCOMPARE(sdkProcess::jsonUri("Id", -3), QByteArray("%7B%22Id%22%3A%22-3%22%7D"));
    QCOMPARE(sdkProcess::jsonUri("Name", "contact_name"),
             QByteArray("%7B%22Name%22%3A%22contact_name%22%7D"));
}

void tst_sorvin::attachRegisterAndPoll()
{
    rig r;
    QVERIFY(r.start());
    // The first request the hub sees is the attach, carrying this uid.
    QCOMPARE(r.hub->requests.at(0).path, QStringLiteral("/DeviceServices/Attach"));
    QCOMPARE(r.hub->requests.at(0).query.queryItemValue("uid"), QStringLiteral("0123456789"));
    const auto registers = r.hub->requestsUnder("/SessionManager/Register");
    QCOMPARE(registers.size(), 1);
    QCOMPARE(registers[0].query.queryItemValue("name"), QStringLiteral("plt_client"));
    // The session hash is the one the hub returned; a hub built without an argument gives hash-1.
    QCOMPARE(r.helper->sessionHash(), QStringLiteral("hash-1"));

    // Every queue is polled with the session.
    QTRY_VERIFY(!r.hub->requestsUnder("/DeviceServices/Events").isEmpty());
    const auto events = r.hub->requestsUnder("/DeviceServices/Events");
    // Polling uses queue 0 and the session hash from registration.
    QCOMPARE(events.last().query.queryItemValue("sess"), QStringLiteral("hash-1"));
    QCOMPARE(events.last().query.queryItemValue("queue"), QStringLiteral("0"));
    QCOMPARE(
        r.hub->requestsUnder("/DeviceServices/HeadsetEvents").last().query.queryItemValue("sess"),
        QStringLiteral("hash-1"));
    QVERIFY(!r.hub->requestsUnder("/DeviceServices/BaseEvents").isEmpty());

    // A second connection of the main program attaches nothing again.
    helperClient second;
    QVERIFY(second.connectTo(r.helper->serverPort()));
    QTest::qWait(200);
    // A second client connection does not attach again.
    QCOMPARE(r.hub->requestsUnder("/DeviceServices/Attach").size(), 1);

    // The incoming call request carries the call, the placeholder contact and the route.
    r.send("callIncoming", 105);
    QTRY_COMPARE(r.hub->callRequests(), QStringList{"IncomingCall 105"});
    const auto incoming = r.hub->requestsUnder("/CallServices/IncomingCall").at(0).query;
    QCOMPARE(incoming.queryItemValue("name"), QStringLiteral("plt_client"));
    // The contact is a percent-encoded JSON object, so it is decoded before the comparison.
    QCOMPARE(incoming.queryItemValue("contact", QUrl::FullyDecoded),
             QStringLiteral(R"({"Name":"contact_name"})"));
    QCOMPARE(incoming.queryItemValue("tones"), QStringLiteral("Unknown"));
    QCOMPARE(incoming.queryItemValue("route"), QStringLiteral("ToHeadset"));
    // Two messages are waited for, but only the log texts are compared.
    QVERIFY(r.client.waitFor(2));
    QCOMPARE(texts(r.client.ofType("log"), "text"), QStringList{"Set call incoming: 105"});
}

void tst_sorvin::callRequests_data()
{
    // Each row lists client requests in send order, and the hub requests expected sorted as
    // callRequestsAfter returns them, without the marker.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("hubRequests");

    QTest::newRow("incoming, answered, held, resumed")
        << QStringList{"callIncoming 1", "callLocalAnswer 1", "callHold 1", "callUnhold 1"}
        << QStringList{"AnswerCall 1", "HoldCall 1", "IncomingCall 1", "ResumeCall 1"};
    // A second remote answer for an already answered call sends nothing.
    QTest::newRow("outgoing answered far away")
        << QStringList{"callOutgoing 2", "callRemoteAnswer 2", "callRemoteAnswer 2"}
        << QStringList{"AnswerCall 2", "OutgoingCall 2"};
    // Hold is sent only for an active call and unhold only for a held one, so neither goes out
    // here.
    QTest::newRow("hold of a ringing call, unhold of an active one: nothing")
        << QStringList{"callIncoming 3", "callHold 3", "callLocalAnswer 3", "callUnhold 3"}
        << QStringList{"AnswerCall 3", "IncomingCall 3"};
    // The first activate, on a ringing call, sends nothing; after the answer, the second becomes
    // ResumeCall.
    QTest::newRow("activate resumes an active call, not a ringing one")
        << QStringList{"callIncoming 4", "callActivate 4", "callLocalAnswer 4", "callActivate 4"}
        << QStringList{"AnswerCall 4", "IncomingCall 4", "ResumeCall 4"};
    // Each mute state is requested once despite the repeats.
    QTest::newRow("mute twice, unmute twice: one request each")
        << QStringList{"callIncoming 5", "callMicrophoneMute 5", "callMicrophoneMute 5",
                       "callMicrophoneUnmute 5", "callMicrophoneUnmute 5"}
        << QStringList{"IncomingCall 5", "MuteCall false", "MuteCall true"};
    // Requests for a call that was never announced send nothing.
    QTest::newRow("unknown calls: nothing")
        << QStringList{"callHold 6", "callMicrophoneMute 6", "callLocalHangup 6",
                       "callRemoteReject 6", "callLocalAnswer 6"}
        << QStringList{};
    // Every kind of ending sends TerminateCall once; the repeated hang-ups for 7 and 9 find no
    // call.
    QTest::newRow("each hang-up and reject ends its call once")
        << QStringList{"callIncoming 7",     "callOutgoing 8",      "callIncoming 9",
                       "callIncoming 10",    "callLocalHangup 7",   "callLocalReject 8",
                       "callRemoteHangup 9", "callRemoteReject 10", "callLocalHangup 7",
                       "callRemoteHangup 9"}
        << QStringList{"IncomingCall 10",  "IncomingCall 7",  "IncomingCall 9",  "OutgoingCall 8",
                       "TerminateCall 10", "TerminateCall 7", "TerminateCall 8", "TerminateCall 9"};
    // Hanging up another call keeps the active call's record: it can still be held.
    QTest::newRow("hang-up of a call that is not the active one")
        << QStringList{"callIncoming 11", "callLocalAnswer 11",  "callActivate 11",
                       "callIncoming 12", "callRemoteHangup 12", "callHold 11"}
        << QStringList{"AnswerCall 11",   "HoldCall 11",   "IncomingCall 11",
                       "IncomingCall 12", "ResumeCall 11", "TerminateCall 12"};
}

void tst_sorvin::callRequests()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, hubRequests);
    rig r;
    QVERIFY(r.start());
    // Each row runs on a fresh rig, so calls and hub records do not carry over between rows.
    QCOMPARE(r.callRequestsAfter(requests), hubRequests);
}

void tst_sorvin::headsetButtons()
{
    rig r;
    QVERIFY(r.start());
    // Without an active call a button does nothing.
    r.hub->queueHeadsetEvents({"Talk"});
    // 200 ms is four poll intervals, enough for the event to be fetched.
    QTest::qWait(200);
    QVERIFY(r.client.ofType("callAccepted").isEmpty());

    // callActivate on a ringing call adds no hub request.
    QCOMPARE(r.callRequestsAfter({"callIncoming 105", "callActivate 105"}),
             QStringList{"IncomingCall 105"});
    // Clearing received makes the next two messages indexes 0 and 1.
    r.client.received.clear();

    // Talk on the ringing incoming call answers it.
    r.hub->queueHeadsetEvents({"Talk"});
    // Talk on the ringing call sends one AnswerCall, and the client gets callAccepted and then a
    // log line.
    QTRY_COMPARE(r.hub->callRequests().count("AnswerCall 105"), 1);
    QVERIFY(r.client.waitFor(2));
    QCOMPARE(r.client.received[0].value("type").toString(), QStringLiteral("callAccepted"));
    QCOMPARE(r.client.received[0].value("callId").toInt(), 105);
    QCOMPARE(r.client.received[1].value("text").toString(),
             QStringLiteral("Set call remote answer: 105"));

    // Mute on twice: two messages, one request; then off.
    r.hub->queueHeadsetEvents({"MuteOn", "MuteOn"});
    QTRY_COMPARE(r.client.ofType("callMuted").size(), 2);
    r.hub->queueHeadsetEvents({"MuteOff"});
    QTRY_COMPARE(r.client.ofType("callUnmuted").size(), 1);
    // By now each MuteCall value has been requested exactly once.
    QTRY_COMPARE(r.hub->callRequests().count("MuteCall false"), 1);
    QCOMPARE(r.hub->callRequests().count("MuteCall true"), 1);

    // Talk on the active call ends it and forgets it; a later Talk finds no call.
    r.hub->queueHeadsetEvents({"Talk", "Talk"});
    // The first Talk terminates call 105; the second finds no call, so TerminateCall stays at one.
    QTRY_COMPARE(r.hub->callRequests().count("TerminateCall 105"), 1);
    QTRY_COMPARE(r.client.ofType("callDisconnected").size(), 1);
    QCOMPARE(r.client.ofType("callDisconnected")[0].value("callId").toInt(), 105);
    // The active id is reset to -1 and the call is dropped from calls.
    QCOMPARE(r.helper->activeCallId(), -1);
    QVERIFY(!r.helper->calls().contains(105));

    // Talk on an outgoing call that still rings ends it; on a held incoming call does nothing.
    QCOMPARE(r.callRequestsAfter({"callOutgoing 7", "callActivate 7"}),
             QStringList{"OutgoingCall 7"});
    r.hub->queueHeadsetEvents({"Talk"});
    QTRY_COMPARE(r.hub->callRequests().count("TerminateCall 7"), 1);
    // Call 8 is answered, held, activated (which resumes it) and held again, so the Talk below
    // finds it held.
    QCOMPARE(r.callRequestsAfter({"callIncoming 8", "callLocalAnswer 8", "callHold 8",
                                  "callActivate 8", "callHold 8"}),
             (QStringList{"AnswerCall 8", "HoldCall 8", "HoldCall 8", "IncomingCall 8",
                          "ResumeCall 8"}));
    const qsizetype accepted = r.client.ofType("callAccepted").size();
    r.hub->queueHeadsetEvents({"Talk", "Unknown"});
    QTest::qWait(300);
    // Neither Talk on the held call nor an unknown event name accepts or ends anything.
    QCOMPARE(r.client.ofType("callAccepted").size(), accepted);
    QCOMPARE(r.hub->callRequests().count("TerminateCall 8"), 0);
}

void tst_sorvin::failedRegistrationConnectsNothing()
{
    rig r;
    // The hub refuses every request to this path while it is listed.
    r.hub->failingPaths << "/SessionManager/Register";
    QVERIFY(r.helper->listen());
    QVERIFY(r.client.connectTo(r.helper->serverPort()));
    // The refusal restarts the session: attach again after the restart interval.
    QTRY_VERIFY(r.hub->requestsUnder("/SessionManager/Register").size() >= 2);
    QVERIFY(r.hub->requestsUnder("/DeviceServices/Attach").size() >= 2);
    QVERIFY(r.client.ofType("headsetConnected").isEmpty());
    // No session counts as registered while the refusals go on.
    QVERIFY(!r.helper->sessionRegistered());
    // Once the hub accepts, the headset is reported.
    r.hub->failingPaths.clear();
    // Once the path no longer fails, a later retry registers and the headset is reported.
    QTRY_COMPARE(r.client.ofType("headsetConnected").size(), 1);
}

void tst_sorvin::hubRestartRegistersAgain()
{
    rig r;
    QVERIFY(r.start());
    QCOMPARE(r.callRequestsAfter({"callIncoming 3", "callLocalAnswer 3"}),
             (QStringList{"AnswerCall 3", "IncomingCall 3"}));

    // The hub goes away: the helper forgets its calls and stops polling until it attaches again.
    r.hub.reset();
    // Both are cleared asynchronously, so they are polled with QTRY.
    QTRY_VERIFY(r.helper->calls().isEmpty());
    QTRY_VERIFY(r.helper->sessionHash().isEmpty());

    // The new hub answers hash-2, which shows which hub the session came from.
    auto restarted = std::make_unique<standInHub>(QStringLiteral("hash-2"));
    // The spy is connected before the hub listens, so the very first request is captured.
    QSignalSpy polls(restarted.get(), &standInHub::requestReceived);
    QCOMPARE(restarted->listenOn(r.hubPort), r.hubPort);
    r.hub = std::move(restarted);
    QTRY_COMPARE(r.helper->sessionHash(), QStringLiteral("hash-2"));
    QVERIFY(polls.size() >= 1);
    // Reconnecting starts with attach, as on a first start.
    QCOMPARE(polls.first().first().toString(), QStringLiteral("/DeviceServices/Attach"));
    // The new hub has never heard of the session: it is registered again.
    QTRY_COMPARE(r.hub->requestsUnder("/SessionManager/Register").size(), 1);
    QTRY_VERIFY(r.helper->sessionRegistered());
    QTRY_VERIFY(!r.hub->requestsUnder("/DeviceServices/Events").isEmpty());
    QCOMPARE(r.hub->requestsUnder("/DeviceServices/Events").last().query.queryItemValue("sess"),
             QStringLiteral("hash-2"));
    // Calls from before the restart are gone: their requests reach nothing.
    QCOMPARE(r.callRequestsAfter({"callHold 3", "callLocalHangup 3"}), QStringList{});
}

void tst_sorvin::endReleasesTheSession()
{
    rig r;
    QVERIFY(r.start());
    // The hub's records are read right after this without waiting, so destroying the helper sends
    // Release with the session hash and UnRegister before it returns.
    r.helper.reset();
    const auto releases = r.hub->requestsUnder("/DeviceServices/Release");
    QCOMPARE(releases.size(), 1);
    QCOMPARE(releases[0].query.queryItemValue("sess"), QStringLiteral("hash-1"));
    QCOMPARE(r.hub->requestsUnder("/SessionManager/UnRegister").size(), 1);
    QVERIFY(r.client.waitFor(2));
    // The client also gets headsetRemoved when the helper ends.
    QCOMPARE(r.client.ofType("headsetRemoved").size(), 1);
}

QTEST_GUILESS_MAIN(tst_sorvin)
#include "tst_sorvin.moc"
