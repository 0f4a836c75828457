/*
 * Tests that headsetsManager turns softphone signals into requests to the helper of the enabled
 * link, turns helper button messages into engine requests, derives the headset type and enabled
 * links from the audio switches, tracks whether the chosen headset is connected, announces the
 * selected call, and reduces numbers to dialable form. Each test builds a managerRig with fake
 * helpers, waits for the engine and links, and usually starts a session. It then picks switches
 * with useOnly and drives signals or helper messages. Ordering is checked by sending a final
 * marker with id 999 last: once it is seen, everything sent before it has been seen.
 */
#include "audio.h"
#include "call.h"
#include "channel.h"
#include "headsetrig.h"
#include "headsetsmanager.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using zov::headsetsManager;
using zov::test::fakeHelper;
using zov::test::managerRig;

namespace {

// One softphone signal as the SIP thread reports it, in the form
// "incoming id", "outgoing id", "answered id in|out", "ended id in|out connected|rejected",
// "muted id", "unmuted id".
void emitSoftphoneSignal(zov::sip &softphone, const QString &line)
{
    // Missing words come back from value() as empty strings, so a short line gives id 0 and false
    // flags instead of going out of range. Splitting always yields at least one element, so
    // words[0] exists. For example, "ended 101 in connected" gives id 101, outgoing false and
    // rejected false.
    const QStringList words = line.split(QLatin1Char(' '));
    const int id = words.value(1).toInt();
    const bool outgoing = words.value(2) == QLatin1String("out");
    // Only the first word picks the signal, and an unrecognised first word fails the current row.
    if (words[0] == QLatin1String("incoming"))
        emit softphone.callIncoming(id, 0, "guid", "channel", "Anna", "+4930123");
    else if (words[0] == QLatin1String("outgoing"))
        emit softphone.callInitialized(id, 0, "+4930123");
    else if (words[0] == QLatin1String("answered"))
        emit softphone.callAnswered(id, outgoing);
    else if (words[0] == QLatin1String("ended"))
        emit softphone.callHangup(id, outgoing, words.value(3) == QLatin1String("rejected"));
    else if (words[0] == QLatin1String("muted"))
        emit softphone.microphoneMuted(id);
    else if (words[0] == QLatin1String("unmuted"))
        emit softphone.microphoneUnmuted(id);
    else
        QFAIL(qPrintable("unknown signal " + line));
}

// The call's only channel carries the SIP call id, and the manager uses that id to refer to the
// call. The selectedCallIsActivated test shows a leg without an id is not announced.
QSharedPointer<zov::call> callWithSoftphoneLeg(int sipCallId)
{
    auto leg = QSharedPointer<zov::channel>::create();
    leg->setSipCallId(sipCallId);
    auto item = QSharedPointer<zov::call>::create();
    item->channels()->append(leg);
    return item;
}

// Each switch is set by a substring test on choice, so every switch not named is turned off. An
// empty string turns them all off, and the order of the words does not matter.
void useOnly(zovPref::audio &audio, const QString &choice)
{
    audio.setUseSennheiserHeadset(choice.contains("sennheiser"));
    audio.setUseKelvorHeadset(choice.contains("kelvor"));
    audio.setUseUbrelHeadset(choice.contains("ubrel"));
    audio.setUseSorvinHeadset(choice.contains("sorvin"));
    audio.setUseAutoDetectedHeadset(choice.contains("auto"));
}

} // namespace

class tst_headsetsManager : public QObject
{
    Q_OBJECT

private slots:
    void softphoneEventsToRequests_data();
    void softphoneEventsToRequests();
    void buttonsToSoftphone_data();
    void buttonsToSoftphone();
    void headsetTypeFollowsTheSwitches_data();
    void headsetTypeFollowsTheSwitches();
    void headsetConnected();
    void selectedCallIsActivated();
    void dialableNumber_data();
    void dialableNumber();
};

// Each row gives the softphone events, how many calls are listed in the registry, and the exact
// requests the Jabra helper must receive. The mute rows show that mute and unmute pass only when
// exactly one call is listed, and they carry the signal's id (105), not the listed call's id
// (201).
void tst_headsetsManager::softphoneEventsToRequests_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("listedCalls");
    QTest::addColumn<QStringList>("requests");

    // Answers and hang-ups are named from the local side's point of view. An incoming call
    // answered here becomes callLocalAnswer and its end becomes callRemoteHangup; for an outgoing
    // call, callRemoteAnswer and callLocalHangup.
    QTest::newRow("incoming, answered, ended")
        << QStringList{"incoming 101", "answered 101 in", "ended 101 in connected"} << 1
        << QStringList{"callIncoming 101", "callLocalAnswer 101", "callRemoteHangup 101"};
    QTest::newRow("incoming, not answered")
        << QStringList{"incoming 102", "ended 102 in rejected"} << 1
        << QStringList{"callIncoming 102", "callRemoteReject 102"};
    QTest::newRow("outgoing, answered, ended")
        << QStringList{"outgoing 103", "answered 103 out", "ended 103 out connected"} << 1
        << QStringList{"callOutgoing 103", "callRemoteAnswer 103", "callLocalHangup 103"};
    QTest::newRow("outgoing, never connected")
        << QStringList{"outgoing 104", "ended 104 out rejected"} << 1
        << QStringList{"callOutgoing 104", "callLocalReject 104"};
    QTest::newRow("muted with one call listed")
        << QStringList{"muted 105", "unmuted 105"} << 1
        << QStringList{"callMicrophoneMute 105", "callMicrophoneUnmute 105"};
    QTest::newRow("muted with two calls listed")
        << QStringList{"muted 106", "unmuted 106"} << 2 << QStringList{};
    QTest::newRow("muted with no call listed")
        << QStringList{"muted 107", "unmuted 107"} << 0 << QStringList{};
}

void tst_headsetsManager::softphoneEventsToRequests()
{
    QFETCH(QStringList, events);
    QFETCH(int, listedCalls);
    QFETCH(QStringList, requests);

    // Both helpers report a headset, but with only "kelvor" switched on, the Jabra link is enabled
    // and the Epos link stays disabled. This is the setup the final check on the Epos helper
    // relies on.
    managerRig rig({HeadsetType::Jabra, HeadsetType::Epos});
    QVERIFY(rig.engineStarted());
    QVERIFY(rig.linksConnected());
    rig.startSession();
    useOnly(*rig.audio(), "kelvor");
    for (auto &[type, helper] : rig.helpers)
        helper->send(QJsonObject{{"type", "headsetConnected"}, {"name", "headset"}});
    // Waiting until the Epos device is connected means both headsetConnected messages have been
    // handled before the enabled states are read.
    QTRY_VERIFY(rig.manager->headsetClient()->link(HeadsetType::Epos)->isDeviceConnected());
    QTRY_VERIFY(rig.manager->headsetClient()->link(HeadsetType::Jabra)->isEnabled());
    QVERIFY(!rig.manager->headsetClient()->link(HeadsetType::Epos)->isEnabled());
    // Listed calls get ids 201 and up, so they never collide with the ids in the events.
    for (int i = 0; i < listedCalls; ++i)
        rig.registry.calls()->append(callWithSoftphoneLeg(201 + i));

    for (const QString &event : events)
        emitSoftphoneSignal(*rig.softphone, event);
    // A last request that always passes: everything before it has arrived by then.
    emitSoftphoneSignal(*rig.softphone, "incoming 999");
    requests << "callIncoming 999";
    // The marker is awaited on the Jabra helper because only its link is enabled and can receive
    // requests.
    fakeHelper &jabra = *rig.helpers[HeadsetType::Jabra];
    QTRY_VERIFY(jabra.requests.contains("callIncoming 999"));
    // Listing a call selects it; that is another test's matter.
    QStringList received = jabra.requests;
    received.removeIf([](const QString &line) { return line.startsWith("callActivate"); });
    // The comparison covers order as well as content, so a request that arrives late or is
    // duplicated fails the row.
    QCOMPARE(received, requests);
    // The disabled link heard nothing.
    QCOMPARE(rig.helpers[HeadsetType::Epos]->requests, QStringList());
}

// Each row gives the helper that sends, raw bytes that may hold several JSON objects back to back
// with no separator, and the exact engine requests expected.
void tst_headsetsManager::buttonsToSoftphone_data()
{
    QTest::addColumn<HeadsetType>("from");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("engine");

    const HeadsetType jabra = HeadsetType::Jabra;
    QTest::newRow("answer") << jabra << QByteArray(R"({"callId":101,"type":"callAccepted"})")
                            << QStringList{"answer 101"};
    QTest::newRow("hang up") << jabra << QByteArray(R"({"callId":102,"type":"callDisconnected"})")
                             << QStringList{"hangup 102"};
    // The event says which way; a second mute of the same call is not passed on twice.
    QTest::newRow("mute, unmute")
        << jabra
        << QByteArray(R"({"callId":103,"type":"callMuted"}{"callId":103,"type":"callMuted"})"
                      R"({"callId":103,"type":"callUnmuted"})")
        << QStringList{"muteMicrophone 103", "unmuteMicrophone 103"};
    // An unmute passes only after a mute of the same call has passed, so unmuting a call that was
    // never muted produces nothing.
    QTest::newRow("unmute of a call not muted")
        << jabra << QByteArray(R"({"callId":104,"type":"callUnmuted"})") << QStringList{};
    // The number is first reduced as in dialableNumber: "+49 (30) 1234-5" becomes "+493012345".
    QTest::newRow("call a number")
        << jabra << QByteArray(R"({"number":"+49 (30) 1234-5","type":"callOriginated"})")
        << QStringList{"makeCall +493012345"};
    // Text that does not reduce to a dialable number produces no makeCall at all.
    QTest::newRow("call an address")
        << jabra << QByteArray(R"({"number":"1@evil.example;x=y","type":"callOriginated"})")
        << QStringList{};
    QTest::newRow("reject, hold, unhold: nobody listens")
        << jabra
        << QByteArray(R"({"callId":105,"type":"callRejected"}{"callId":105,"type":"callHold"})"
                      R"({"callId":105,"type":"callUnhold"})")
        << QStringList{};
    // The user chose the Jabra headset: the EPOS one's buttons do nothing.
    QTest::newRow("disabled link")
        << HeadsetType::Epos
        << QByteArray(
               R"({"callId":106,"type":"callAccepted"}{"number":"5","type":"callOriginated"})")
        << QStringList{};
}

void tst_headsetsManager::buttonsToSoftphone()
{
    QFETCH(HeadsetType, from);
    QFETCH(QByteArray, messages);
    QFETCH(QStringList, engine);

    managerRig rig({HeadsetType::Jabra, HeadsetType::Epos});
    QVERIFY(rig.engineStarted());
    QVERIFY(rig.linksConnected());
    rig.startSession();
    useOnly(*rig.audio(), "kelvor");
    QTRY_VERIFY(rig.manager->headsetClient()->link(HeadsetType::Jabra)->isEnabled());

    // The bytes are written in one send, so the manager has to split the stream into separate
    // messages itself.
    rig.helpers[from]->send(messages);
    // A last button that always passes: everything before it has arrived by then.
    rig.helpers[HeadsetType::Jabra]->send(QJsonObject{{"type", "callAccepted"}, {"callId", 999}});
    engine << "answer 999";
    QStringList requests;
    // takeEngineRequests empties the engine's list on each call, so the retries add to requests
    // instead of overwriting it. QTRY evaluates the whole expression again on each try until the
    // marker is present.
    QTRY_VERIFY((requests += managerRig::takeEngineRequests()).contains("answer 999"));
    QCOMPARE(requests, engine);
}

// The rows fix the precedence when several switches are on: "sennheiser" wins over "kelvor" and
// "auto", "kelvor" and "ubrel" each win over "sorvin", and "sorvin" wins over "auto". Only "auto"
// gives AutoDetect, and no switch gives None.
void tst_headsetsManager::headsetTypeFollowsTheSwitches_data()
{
    QTest::addColumn<QString>("switches");
    QTest::addColumn<HeadsetType>("type");
    QTest::newRow("EPOS before Jabra") << "sennheiser kelvor auto" << HeadsetType::Epos;
    QTest::newRow("Jabra") << "kelvor sorvin" << HeadsetType::Jabra;
    QTest::newRow("Yealink before Plantronics") << "ubrel sorvin" << HeadsetType::Yealink;
    QTest::newRow("Plantronics") << "sorvin auto" << HeadsetType::Plantronics;
    QTest::newRow("auto-detect") << "auto" << HeadsetType::AutoDetect;
    QTest::newRow("none") << "" << HeadsetType::None;
}

void tst_headsetsManager::headsetTypeFollowsTheSwitches()
{
    QFETCH(QString, switches);
    QFETCH(HeadsetType, type);

    managerRig rig({});
    zov::headset &client = *rig.manager->headsetClient();
    // The lambda lists the types of the enabled links in the order client.links() returns them, so
    // its result can be compared directly with expected.
    const auto enabledLinks = [&client] {
        QList<HeadsetType> enabled;
        for (sdk *link : client.links())
            if (link->isEnabled())
                enabled.append(link->type());
        return enabled;
    };
    // AutoDetect expects every linked type to be enabled; any other type expects only the link of
    // that same type.
    QList<HeadsetType> expected;
    for (HeadsetType linked : zov::headset::linkedTypes())
        if (type == HeadsetType::AutoDetect || linked == type)
            expected.append(linked);

    // Without a session nothing is wired, and every link stays off whatever the switches say.
    rig.manager->localUserSelected();
    useOnly(*rig.audio(), switches);
    QCOMPARE(rig.manager->currentHeadsetType(), type);
    // Pending queued work runs first, so the empty list reflects handled events and not a check
    // made too early.
    QCoreApplication::processEvents();
    QCOMPARE(enabledLinks(), QList<HeadsetType>{});

    // A new local user with a session: the links follow, and follow later changes.
    rig.connections.setConnected(true);
    rig.store.setSelectedUserLocal(QSharedPointer<zovPref::user>::create());
    useOnly(*rig.audio(), switches);
    QTRY_COMPARE(enabledLinks(), expected);
    useOnly(*rig.audio(), "");
    QTRY_COMPARE(enabledLinks(), QList<HeadsetType>{});
    useOnly(*rig.audio(), switches);
    QTRY_COMPARE(enabledLinks(), expected);
}

void tst_headsetsManager::headsetConnected()
{
    managerRig rig({HeadsetType::Jabra, HeadsetType::Epos});
    QVERIFY(rig.linksConnected());
    zov::headset &client = *rig.manager->headsetClient();
    // The spy starts before useOnly. For changed to reach exactly 1 after the Epos report, the
    // switch change itself must have raised no signal while no headset was connected.
    QSignalSpy changed(rig.manager.get(), &headsetsManager::isHeadsetConnectedChanged);
    useOnly(*rig.audio(), "kelvor");
    QVERIFY(!rig.manager->isHeadsetConnected());

    // Before any wiring a helper's headset enables the links for the switches as they are.
    rig.helpers[HeadsetType::Epos]->send(QJsonObject{{"type", "headsetConnected"}, {"name", "e"}});
    QTRY_COMPARE(changed.size(), 1);
    QVERIFY(client.link(HeadsetType::Jabra)->isEnabled());
    QVERIFY(!client.link(HeadsetType::Epos)->isEnabled());
    QVERIFY(!rig.manager->isHeadsetConnected()); // the EPOS headset is not the chosen one

    rig.helpers[HeadsetType::Jabra]->send(QJsonObject{{"type", "headsetConnected"}, {"name", "j"}});
    QTRY_COMPARE(changed.size(), 2);
    QVERIFY(rig.manager->isHeadsetConnected());
    rig.helpers[HeadsetType::Jabra]->send(QJsonObject{{"type", "headsetRemoved"}, {"name", "j"}});
    QTRY_COMPARE(changed.size(), 3);
    QVERIFY(!rig.manager->isHeadsetConnected());

    // Auto-detection counts any headset; no choice counts none.
    useOnly(*rig.audio(), "auto");
    // The Jabra headset has been removed but the Epos one is still connected, so auto-detection
    // counts it. The answer changes with the switches straight away, without waiting.
    QVERIFY(rig.manager->isHeadsetConnected());
    useOnly(*rig.audio(), "");
    QVERIFY(!rig.manager->isHeadsetConnected());
}

// Selecting a call sends callActivate with the SIP call id of its leg, and each selection sends it
// again, even for a call selected before.
void tst_headsetsManager::selectedCallIsActivated()
{
    managerRig rig({HeadsetType::Jabra});
    QVERIFY(rig.linksConnected());
    rig.startSession();
    rig.helpers[HeadsetType::Jabra]->send(QJsonObject{{"type", "headsetConnected"}, {"name", "j"}});
    QTRY_VERIFY(rig.manager->headsetClient()->link(HeadsetType::Jabra)->isDeviceConnected());
    fakeHelper &jabra = *rig.helpers[HeadsetType::Jabra];

    const auto softphoneCall = callWithSoftphoneLeg(105);
    const auto otherCall = callWithSoftphoneLeg(106);
    rig.registry.calls()->append(softphoneCall);
    rig.registry.calls()->append(otherCall);
    rig.registry.setSelectedCall(softphoneCall);
    QTRY_COMPARE(jabra.requests, QStringList{"callActivate 105"});
    // The manager reads the selection when its queued slot runs.
    rig.registry.setSelectedCall(otherCall);
    // Waiting here stops the next selection from replacing this one before the queued slot reads
    // it, which would lose the request for 106.
    QTRY_COMPARE(jabra.requests.size(), 2);
    rig.registry.setSelectedCall(softphoneCall);
    QTRY_COMPARE(jabra.requests,
                 (QStringList{"callActivate 105", "callActivate 106", "callActivate 105"}));

    // A call without a softphone leg is announced once it has one.
    auto leg = QSharedPointer<zov::channel>::create();
    auto serviceCall = QSharedPointer<zov::call>::create();
    serviceCall->channels()->append(leg);
    rig.registry.calls()->append(serviceCall);
    rig.registry.setSelectedCall(serviceCall);
    // The dataChanged before the id is set sends nothing, and the two after it yield a single
    // callActivate 107, so the call is announced only once.
    QCoreApplication::processEvents();
    emit serviceCall->dataChanged();
    leg->setSipCallId(107);
    emit serviceCall->dataChanged();
    emit serviceCall->dataChanged();
    // The marker goes straight through the headset client, and once it arrives no late
    // callActivate can still be on its way.
    rig.manager->headsetClient()->setCallIncoming(999);
    QTRY_VERIFY(jabra.requests.contains("callIncoming 999"));
    QCOMPARE(jabra.requests,
             (QStringList{"callActivate 105", "callActivate 106", "callActivate 105",
                          "callActivate 107", "callIncoming 999"}));
}

// The rows fix these rules: spaces, parentheses, dots, dashes and slashes are dropped; digits, "*"
// and "#" are kept; a "+" is kept only at the start. Letters, "@", ":", line breaks or a "+"
// anywhere else make the result empty, as do an empty input and a lone "+".
void tst_headsetsManager::dialableNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("dialable");
    QTest::newRow("plain") << "4930123"
                           << "4930123";
    QTest::newRow("written out") << " +49 (30) 12.34-5/6 "
                                 << "+493012345"
                                    "6";
    QTest::newRow("codes") << "*31#0301"
                           << "*31#0301";
    QTest::newRow("plus inside") << "49+30"
                                 << "";
    QTest::newRow("address") << "sip:100@example.com"
                             << "";
    QTest::newRow("letters") << "0800 FLOWERS"
                             << "";
    QTest::newRow("header") << "100\r\nVia: x"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only a plus") << "+"
                                 << "";
}

void tst_headsetsManager::dialableNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, dialable);
    QCOMPARE(headsetsManager::dialableNumber(number), dialable);
}

// The tests need an event loop for QTRY and queued slots but no GUI. The moc include is needed
// because the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_headsetsManager)
#include "tst_headsetsmanager.moc"
