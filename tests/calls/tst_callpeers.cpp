#include "softphonerig.h"

#include "baresippeer.h"
#include "channel.h"
#include "phonedevice.h"
#include "pulseserver.h"
#include "registrar.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using zov::ChannelStatus;
using zov::test::cannedReply;
using zov::test::softphoneRig;
using zov::test::standInCalls;

namespace {

// SIP over loopback is quick, but the machine may be busy: every wait on a peer is generous.
constexpr int peerWaitMs = 20000;
constexpr const char *peerUser = "602";

} // namespace

// The calls manager with the real softphone, provisioned by the stand-in exchange and registered
// at kamailio, against baresip as the other party: the calls that the softphone makes and takes
// are joined to the service's reports of them, and each operation on them is seen at the peer
// and at the service alike.
class tst_callpeers : public QObject
{
    Q_OBJECT

    pulseServer m_sound;
    registrar m_registrar;
    QTemporaryDir m_files;
    softphoneRig m_rig;
    bareSipPeer m_peer;
    qsizetype m_trafficBefore = 0;
    qsizetype m_peerOutputBefore = 0;

    QSharedPointer<zov::call> listed(const QString &guid) { return m_rig.listed(guid); }

    // The peer calls the softphone through the registrar; the proxy names the call with `guid`
    // and the leg `guid`-1, as the exchange does, and the service reports the same call ringing.
    QSharedPointer<zov::call> ringFromPeer(const QString &guid)
    {
        const int ringing = m_peer.count(u"CALL_RINGING"_s);
        m_peer.command(u"dial"_s, u"sip:%1@127.0.0.1:%2;xguid=%3;xchan=%3-1"_s.arg(
                                      softphoneRig::softphoneId)
                                      .arg(m_registrar.port())
                                      .arg(guid));
        if (!QTest::qWaitFor([&] { return m_peer.count(u"CALL_RINGING"_s) > ringing; },
                             peerWaitMs))
            return {};
        m_rig.script.ring(guid, standInCalls::party(u"Bare Sip"_s, QLatin1String(peerUser)),
                          u"IN"_s, QLatin1String(softphoneRig::softphoneId));
        QSharedPointer<zov::call> found;
        if (!QTest::qWaitFor(
                [&] {
                    // The softphone's leg, and the service's report (the number dialled).
                    found = listed(guid);
                    return found && found->channels()->count() == 1 && found->sipCallId() != -1 &&
                           !found->did().isEmpty();
                },
                peerWaitMs))
            return {};
        return found;
    }

    // A call that the service reports up at the desk phone; the softphone has no part in it.
    QSharedPointer<zov::call> upAtTheDesk(const QString &guid)
    {
        m_rig.script.ring(guid, standInCalls::party(u"Hanna"_s, u"0701"_s), u"IN"_s,
                          QLatin1String(softphoneRig::deskId));
        m_rig.script.answer(guid);
        QSharedPointer<zov::call> found;
        if (!QTest::qWaitFor(
                [&] {
                    found = listed(guid);
                    return found && found->activeChannel() &&
                           found->activeChannel()->status() == ChannelStatus::Up;
                },
                peerWaitMs))
            return {};
        return found;
    }

    // The offers the peer has been sent since its call began, and whether the newest holds it.
    int offers() { return int(m_peer.received(u"INVITE"_s).size()); }
    bool holdOffered()
    {
        const QStringList all = m_peer.received(u"INVITE"_s);
        return !all.isEmpty() && all.last().contains(u"a=sendonly"_s);
    }

    // Whether the ringing call has become the selected call, and the manager's queued choice of
    // who keeps the audio has been sent to the softphone. A user's answer always comes after that;
    // an answer before it makes the call the active one only once its media runs, and the
    // softphone then re-INVITEs to move the media onto its devices, which holds back a hold asked
    // meanwhile.
    bool selectedAtTheSoftphone(const QSharedPointer<zov::call> &item)
    {
        if (!QTest::qWaitFor([&] { return m_rig.registry.selectedCall() == item; }, peerWaitMs))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

    // The leg's status and the call's active leg once the softphone has confirmed the call.
    static bool upAtTheSoftphone(const QSharedPointer<zov::call> &item)
    {
        const auto leg = item->findChannel(QString(), item->sipCallId());
        return leg && leg->status() == ChannelStatus::Up && item->activeChannel() == leg;
    }

private slots:
    void initTestCase()
    {
        if (!bareSipPeer::available())
            QSKIP("baresip is not installed: the independent phone is missing");
        if (QStandardPaths::findExecutable(u"kamailio"_s).isEmpty())
            QSKIP("kamailio is not installed: the registrar is missing");
        const QString soundFailure = m_sound.start();
        QVERIFY2(soundFailure.isEmpty(), qPrintable(soundFailure));
        const QString registrarFailure = m_registrar.start();
        QVERIFY2(registrarFailure.isEmpty(), qPrintable(registrarFailure));
        QVERIFY(m_rig.rig.started);
        QVERIFY(m_rig.start());

        // The service provisions the softphone as device 601 at the registrar.
        m_rig.rig.exchange.setReply(
            "GET", u"/user/provisioning"_s,
            cannedReply::json(QJsonObject{{"pbx_account_id", softphoneRig::softphoneId},
                                          {"hostname", "127.0.0.1"},
                                          {"srtp", "disabled"},
                                          {"transport", "udp"},
                                          {"port", m_registrar.port()},
                                          {"username", softphoneRig::softphoneId},
                                          {"password", registrar::password}}));
        m_rig.manager.init();
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.manager.provisioned(), peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_registrar.contacts(QLatin1String(softphoneRig::softphoneId)).isEmpty(),
            peerWaitMs);

        // The service plays a digit into the call at the leg it is asked for; here the call's
        // sound runs between the softphone and the peer, so the digit goes out on the softphone.
        connect(&m_rig.script, &standInCalls::dtmfPlayed, this,
                [this](const QString &legId, const QString &digit) {
                    for (const auto &item : m_rig.registry.calls()->items()) {
                        const auto one = item.objectCast<zov::call>();
                        const auto leg = one ? one->findChannel(legId, -1) : nullptr;
                        if (leg && leg->isSipChannel())
                            m_rig.softphone.dtmf(leg->sipCallId(), digit);
                    }
                });

        const QString sound = m_files.filePath(u"peer.wav"_s);
        testSound::writeTone(sound, 440, 120, 8000);
        const QString peerFailure =
            m_peer.start(QLatin1String(peerUser), m_registrar.port(), registrar::password, sound);
        QVERIFY2(peerFailure.isEmpty(), qPrintable(peerFailure));
        QTRY_VERIFY_WITH_TIMEOUT(!m_registrar.contacts(QLatin1String(peerUser)).isEmpty(),
                                 peerWaitMs);
    }

    void cleanupTestCase() { m_rig.stop(); }

    void init()
    {
        m_trafficBefore = m_registrar.traffic().size();
        m_peerOutputBefore = m_peer.output().size();
    }

    void cleanup()
    {
        // What passed the registrar and what the peer saw explain most failures of a case.
        const auto explain = qScopeGuard([this] {
            if (!QTest::currentTestFailed())
                return;
            qWarning().noquote() << "registrar traffic:\n" +
                                        m_registrar.traffic().mid(m_trafficBefore);
            qWarning().noquote() << "peer output:\n" + m_peer.output().mid(m_peerOutputBefore);
        });
        // A call still up at the peer ends there; the service forgets its calls.
        if (m_peer.openCalls() > 0) {
            m_peer.command(u"hangup"_s);
            QTRY_COMPARE_WITH_TIMEOUT(m_peer.openCalls(), 0, peerWaitMs);
        }
        QVERIFY(m_rig.clearCalls());
        m_rig.script.serveControl();
        m_rig.registry.setSelectedCall(nullptr);
        m_rig.restRequests();
    }

    // The peer's call rings at the softphone and is one listed call with the service's report;
    // it is answered with the answer shortcut, held and resumed, takes a digit and is hung up
    // with the hang-up shortcut. Then the softphone calls the peer, which answers and hangs up.
    void callWithThePeer()
    {
        const auto item = ringFromPeer(u"peer-in"_s);
        QVERIFY(item);
        QCOMPARE(m_rig.registry.calls()->count(), 1);
        QCOMPARE(item->direction(), u"IN"_s);
        const auto leg = item->findChannel(QString(), item->sipCallId());
        QVERIFY(leg);
        QCOMPARE(leg->id(), u"peer-in-1"_s);
        QCOMPARE(leg->phoneDevice()->id(), QLatin1String(softphoneRig::softphoneId));
        QVERIFY(item->containsRingChannel());
        QCOMPARE(m_peer.count(u"CALL_ESTABLISHED"_s), 0);

        QVERIFY(selectedAtTheSoftphone(item));
        m_rig.manager.qmlAnswerSelectedOrFirstIncomingCall();
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_ESTABLISHED"_s), 1, peerWaitMs);
        // The softphone answers by itself: the service is not asked to, it only sees the call up.
        QCOMPARE(m_rig.restRequests(), QStringList());
        m_rig.script.answer(u"peer-in"_s);
        QTRY_VERIFY_WITH_TIMEOUT(upAtTheSoftphone(item), peerWaitMs);

        const int sent = offers();
        item->setHold(true);
        QTRY_VERIFY_WITH_TIMEOUT(offers() > sent, peerWaitMs);
        QVERIFY(holdOffered());
        QCOMPARE(m_rig.restRequests(1), QStringList{u"POST /channel/peer-in-1/hold"_s});
        QTRY_VERIFY_WITH_TIMEOUT(item->hold() && !item->holdBlocked(), peerWaitMs);

        item->setHold(false);
        QTRY_VERIFY_WITH_TIMEOUT(offers() > sent + 1, peerWaitMs);
        QVERIFY(!holdOffered());
        QCOMPARE(m_rig.restRequests(1), QStringList{u"DELETE /channel/peer-in-1/hold"_s});
        QVERIFY(!item->hold());

        item->playDtmf(u"5"_s);
        QCOMPARE(m_rig.restRequests(1), QStringList{u"POST /channel/peer-in-1/dtmf digit=5"_s});
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_DTMF_START"_s, u"5"_s), 1, peerWaitMs);

        m_rig.manager.qmlHangupSelectedOrFirstCall();
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_CLOSED"_s), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 0, peerWaitMs);
        QCOMPARE(m_rig.restRequests(), QStringList());
        m_rig.script.end(u"peer-in"_s);

        // The softphone places the call; the service reports it under its own GUID, echoing the
        // SIP call id that the softphone sent along.
        const auto softphone = m_rig.registry.phoneDevices()->find(
            QLatin1String(softphoneRig::softphoneId));
        QVERIFY(softphone);
        m_rig.manager.call(QLatin1String(peerUser), QVariant::fromValue<QObject *>(softphone.data()));
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_INCOMING"_s), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 1, peerWaitMs);
        const auto placed = m_rig.registry.calls()->at(0).objectCast<zov::call>();
        QCOMPARE(placed->direction(), u"OUT"_s);
        QCOMPARE(placed->contactNumber(), QLatin1String(peerUser));
        const QRegularExpression callIdHeader(u"\nX-PJSIP-CallId: *(\\d+)\r?\n"_s);
        const auto header = callIdHeader.match(m_peer.output());
        QVERIFY2(header.hasMatch(), "the peer's INVITE carries the softphone's call id");
        QCOMPARE(header.captured(1).toInt(), placed->sipCallId());
        m_rig.script.setCalls(
            {{"peer-out",
              QJsonObject{{"direction", "OUT"},
                          {"local", QJsonArray{QJsonObject{{"id", "peer-out-1"},
                                                           {"state", 4},
                                                           {"pbx_account_id",
                                                            softphoneRig::softphoneId},
                                                           {"pjsip_callid",
                                                            placed->sipCallId()}}}},
                          {"remote", QJsonArray{standInCalls::party(
                                         u"Bare Sip"_s, QLatin1String(peerUser))}}}}});
        m_rig.script.push();
        QTRY_COMPARE_WITH_TIMEOUT(placed->callGuid(), u"peer-out"_s, peerWaitMs);
        QCOMPARE(m_rig.registry.calls()->count(), 1);

        m_peer.command(u"accept"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_ESTABLISHED"_s), 2, peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(upAtTheSoftphone(placed), peerWaitMs);

        // The peer hangs up: the softphone's call leaves the list.
        m_peer.command(u"hangup"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_CLOSED"_s), 2, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 0, peerWaitMs);
    }

    // A service code dialled from the program goes out through the softphone as digits and
    // stars: its '#' is cleaned off with everything else that is no digit, as for a number
    // rung at another device. The registrar knows no such user and refuses the call.
    void serviceCodeDialledWithoutItsHash()
    {
        const auto softphone = m_rig.registry.phoneDevices()->find(
            QLatin1String(softphoneRig::softphoneId));
        QVERIFY(softphone);
        m_rig.manager.call(u"*21*0701234567#"_s, QVariant::fromValue<QObject *>(softphone.data()));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_registrar.traffic().mid(m_trafficBefore).contains(u"INVITE sip:*21*0701234567@"_s),
            peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 0, peerWaitMs);
        QVERIFY(!m_registrar.traffic().mid(m_trafficBefore).contains(u"%23"_s));
        QCOMPARE(m_rig.restRequests(), QStringList());
    }

    // A call placed on the softphone that the registrar or the far end refuses leaves the list
    // with a word to the user saying why, as a desk phone shows it; a call the user gives up
    // while it rings ends without one.
    void refusedCallsAreTold_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("peerRejects");
        QTest::addColumn<QString>("told");
        QTest::newRow("nobody has the number") << u"0799"_s << false << u"0799 was not found."_s;
        QTest::newRow("the peer rejects it") << u"602"_s << true << u"602 is busy."_s;
        QTest::newRow("given up while it rings") << u"602"_s << false << QString();
    }
    void refusedCallsAreTold()
    {
        QFETCH(QString, number);
        QFETCH(bool, peerRejects);
        QFETCH(QString, told);
        const auto softphone =
            m_rig.registry.phoneDevices()->find(QLatin1String(softphoneRig::softphoneId));
        QVERIFY(softphone);
        QSignalSpy failed(&m_rig.manager, &zov::calls::callFailed);
        const int incoming = m_peer.count(u"CALL_INCOMING"_s);
        m_rig.manager.call(number, QVariant::fromValue<QObject *>(softphone.data()));
        if (number == QLatin1String(peerUser)) {
            QTRY_VERIFY_WITH_TIMEOUT(m_peer.count(u"CALL_INCOMING"_s) > incoming, peerWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 1, peerWaitMs);
            if (peerRejects)
                m_peer.command(u"hangup"_s);
            else
                m_rig.manager.qmlHangupSelectedOrFirstCall();
        }
        // The registrar may refuse before the call is seen in the list: what is told comes
        // first, the end after it.
        if (!told.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, peerWaitMs);
            QCOMPARE(failed.first().first().toString(), told);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.registry.calls()->count(), 0, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.openCalls(), 0, peerWaitMs);
        // A refusal comes before the end, so by now it would have been told.
        QCOMPARE(failed.size(), told.isEmpty() ? 0 : 1);
    }

    // Hold, a key and hang-up on a call at the softphone and at the desk phone, served and
    // refused by the service: what the service is asked, what reaches the peer, and the call
    // after it. A refused request leaves the call as it was, at the peer too, with a message.
    void controlOnEachDevice_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("softphone");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("heldAfter");
        QTest::addColumn<bool>("listedAfter");

        const QString hold = u"POST /channel/c-1/hold"_s;
        const QString key = u"POST /channel/c-1/dtmf digit=7"_s;
        QTest::newRow("hold, softphone") << u"hold"_s << true << 0 << hold << true << true;
        QTest::newRow("hold, softphone, refused")
            << u"hold"_s << true << 500 << hold << false << true;
        QTest::newRow("hold, desk") << u"hold"_s << false << 0 << hold << true << true;
        QTest::newRow("hold, desk, refused") << u"hold"_s << false << 403 << hold << false << true;
        QTest::newRow("key, softphone") << u"key"_s << true << 0 << key << false << true;
        QTest::newRow("key, softphone, refused") << u"key"_s << true << 500 << key << false << true;
        QTest::newRow("hang-up, softphone") << u"hang-up"_s << true << 0 << QString() << false
                                            << false;
        QTest::newRow("hang-up, desk")
            << u"hang-up"_s << false << 0 << u"DELETE /channel/c-1"_s << false << false;
        QTest::newRow("hang-up, desk, refused")
            << u"hang-up"_s << false << 404 << u"DELETE /channel/c-1"_s << false << true;
    }
    void controlOnEachDevice()
    {
        QFETCH(QString, operation);
        QFETCH(bool, softphone);
        QFETCH(int, refusal);
        QFETCH(QString, request);
        QFETCH(bool, heldAfter);
        QFETCH(bool, listedAfter);

        QSharedPointer<zov::call> item;
        if (softphone) {
            item = ringFromPeer(u"c"_s);
            QVERIFY(item);
            const int established = m_peer.count(u"CALL_ESTABLISHED"_s);
            QVERIFY(selectedAtTheSoftphone(item));
            item->answer();
            QTRY_VERIFY_WITH_TIMEOUT(m_peer.count(u"CALL_ESTABLISHED"_s) > established,
                                     peerWaitMs);
            m_rig.script.answer(u"c"_s);
            QTRY_VERIFY_WITH_TIMEOUT(upAtTheSoftphone(item), peerWaitMs);
        } else {
            item = upAtTheDesk(u"c"_s);
            QVERIFY(item);
        }
        m_rig.restRequests();
        if (refusal) {
            const QStringList words = request.split(u' ');
            m_rig.rig.exchange.setReply(words.at(0).toLatin1(),
                                        QString(words.at(1)).replace(u"c-1"_s, u"<arg>"_s),
                                        cannedReply::json(QJsonObject{{"error", "no"}}, refusal));
        }
        QSignalSpy failed(item.data(), &zov::call::operationFailed);
        const int sent = offers();
        const int closed = m_peer.count(u"CALL_CLOSED"_s);
        const int keys = m_peer.count(u"CALL_DTMF_START"_s, u"7"_s);

        if (operation == u"hold")
            item->setHold(true);
        else if (operation == u"key")
            item->playDtmf(u"7"_s);
        else
            item->hangup();

        QCOMPARE(m_rig.restRequests(request.isEmpty() ? 0 : 1),
                 request.isEmpty() ? QStringList() : QStringList{request});
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), refusal ? 1 : 0, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(bool(listed(u"c"_s)), listedAfter, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(item->hold(), heldAfter, peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!item->holdBlocked(), peerWaitMs);
        if (!softphone)
            return;
        if (operation == u"hold") {
            // The softphone holds at once; a refusal takes the hold back there as well.
            QTRY_VERIFY_WITH_TIMEOUT(offers() >= sent + (refusal ? 2 : 1), peerWaitMs);
            QCOMPARE(holdOffered(), !refusal);
        } else if (operation == u"key") {
            QTRY_COMPARE_WITH_TIMEOUT(m_peer.count(u"CALL_DTMF_START"_s, u"7"_s),
                                      keys + (refusal ? 0 : 1), peerWaitMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_peer.count(u"CALL_CLOSED"_s) > closed, peerWaitMs);
        }
    }
};

QTEST_MAIN(tst_callpeers)
#include "tst_callpeers.moc"
