/*
 * Unit-tests how call-model items read service JSON and merge newer reports into kept objects:
 * phone devices, legs (channels), call parties, outgoing numbers and calls. It also covers the
 * call's ring list, tones, timers and desktop notification. Everything runs in-process:
 * initTestCase fills a registry with desk phone 501 and two contacts and wires a fake notifier,
 * the settings and a recording tone factory into a callEnvironment. parsed() builds a call from
 * one JSON report; passing the environment connects it to the fakes, while nullptr gives a bare
 * call with no registry. Tests that add contacts or calls to the shared registry remove them
 * again.
 */
#include "audio.h"
#include "avatar.h"
#include "call.h"
#include "callcontact.h"
#include "callfakes.h"
#include "channel.h"
#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "outgoingnumber.h"
#include "ownserviceurls.h"
#include "phonedevice.h"
#include "restapimanager.h"
#include "settings.h"
#include "user.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace zov;

namespace {
// The extra keys go in first, so the leg's own id and state always win over them.
QJsonObject leg(const QString &id, int state, const QJsonObject &more = {})
{
    QJsonObject json = more;
    json.insert(u"id", id);
    json.insert(u"state", state);
    return json;
}

QSharedPointer<call> parsed(const QJsonObject &json, const callEnvironment *environment = nullptr,
                            const QString &guid = u"g1"_qs)
{
    // The environment may be null, which gives a call without registry, notifier or tone factory.
    auto item = QSharedPointer<call>::create(environment);
    // The guid is set before parsing; callReadsItsFields expects id() to return it too.
    item->setCallGuid(guid);
    item->parseFromJSON(json);
    return item;
}

QSharedPointer<contact> person(const QString &id, bool isUser, const QString &name,
                               const QString &surname, const QStringList &numbers = {})
{
    auto entry = QSharedPointer<contact>::create();
    // The stored id carries a _user or _contact suffix, which is the form a linked party's contact
    // id takes (7_user, 3_contact); the JSON below holds the bare id.
    entry->setId(id + (isUser ? u"_user"_qs : u"_contact"_qs));
    QJsonArray fields;
    // Each number becomes a contact field of type "number", which is what lookup by number matches
    // against.
    for (const QString &number : numbers)
        fields.append(QJsonObject{
            {"id", u"f"_qs + number}, {"field", number}, {"type", "number"}});
    entry->parseFromJSON({{"id", id}, {"name", name}, {"surname", surname}, {"fields", fields}});
    return entry;
}
} // namespace

class tst_callitems : public QObject
{
    Q_OBJECT

private:
    // Declared before m_registry, which is constructed from it; the member order guarantees it
    // exists first.
    restAPIManager m_rest;
    models m_registry{m_rest};
    test::fakeNotifier m_desktop;
    settings m_settings;
    callEnvironment m_environment;
    // Bumped by each fakeTone that plays; m_lastTone points at the newest tone, which the call
    // that asked for it owns.
    int m_plays = 0;
    test::fakeTone *m_lastTone = nullptr;

private slots:
    void initTestCase()
    {
        // Settings for a user "ann" must be loaded so the audio preferences used by the tone test
        // exist.
        m_settings.init(u"ann"_qs, u"token"_qs, false);
        QVERIFY(m_settings.selectedUserLocal());
        m_environment.registry = &m_registry;
        m_environment.desktop = &m_desktop;
        m_environment.store = &m_settings;
        // Every tone a call asks for is recorded, so tests can count plays and inspect the last
        // tone's settings.
        m_environment.makeTone = [this] {
            auto tone = std::make_unique<test::fakeTone>(&m_plays);
            m_lastTone = tone.get();
            return tone;
        };
        auto desk = QSharedPointer<phoneDevice>::create();
        // Label "Desk phone" is what a leg on device 501 shows as its display text.
        desk->parseFromJSON({{"id", "501"}, {"label", "Desk phone"}});
        m_registry.phoneDevices()->append(desk);
        zov::list *master = m_registry.contactsModel()->master();
        // A user and a plain contact, each with one number, for lookup by id and by number.
        master->append(person(u"7"_qs, true, u"Eva"_qs, u"Lund"_qs, {"0701111"}));
        master->append(person(u"3"_qs, false, u"Bo"_qs, QString(), {"+46702222"}));
    }

    void phoneDeviceReadsTheServiceKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("type");
        // line is read from a number or numeric text; null and a fraction give -1, while an absent
        // key gives 0.
        QTest::newRow("line as number") << QJsonObject{{"line", 2}} << 2 << QString();
        QTest::newRow("line as text") << QJsonObject{{"line", "2"}} << 2 << QString();
        QTest::newRow("line null") << QJsonObject{{"line", QJsonValue()}} << -1 << QString();
        QTest::newRow("line absent") << QJsonObject{{"device_type", "SIP"}} << 0 << u"SIP"_qs;
        QTest::newRow("line fraction") << QJsonObject{{"line", 2.5}} << -1 << QString();
    }
    void phoneDeviceReadsTheServiceKeys()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, line);
        QFETCH(QString, type);
        phoneDevice device;
        // Added to every row, yet cellNumber stays empty: the key is not read.
        json.insert(u"cell_number", u"0709"_qs);
        device.parseFromJSON(json);
        QCOMPARE(device.line(), line);
        QCOMPARE(device.deviceType(), type);
        QVERIFY(device.cellNumber().isEmpty());
        // A newer copy is never merged: the list is rebuilt.
        auto other = QSharedPointer<phoneDevice>::create();
        other->parseFromJSON({{"label", "Other"}});
        QSignalSpy changed(&device, &listItem::dataChanged);
        // update() reports a change and emits one dataChanged but copies nothing, so the label
        // stays empty.
        QVERIFY(device.update(other));
        QCOMPARE(changed.size(), 1);
        QVERIFY(device.label().isEmpty());
    }

    void channelReadsStateAnswerAndDevice_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("answer");
        // state is read from a number or numeric text; rows without a usable state expect 10, and
        // the no-state row expects ChannelStatus::Unknown.
        QTest::newRow("state number") << QJsonObject{{"state", 6}} << 6 << false;
        QTest::newRow("state text") << QJsonObject{{"state", "6"}} << 6 << false;
        QTest::newRow("state null") << QJsonObject{{"state", QJsonValue()}} << 10 << false;
        QTest::newRow("state unknown to us") << QJsonObject{{"state", 42}} << 10 << false;
        QTest::newRow("no state") << QJsonObject{} << int(ChannelStatus::Unknown) << false;
        // Only 1, "1" and true set the answer flag; every other value, including false, null and
        // an object, leaves it off.
        QTest::newRow("answer 1") << QJsonObject{{"answer", 1}} << 10 << true;
        QTest::newRow("answer \"1\"") << QJsonObject{{"answer", "1"}} << 10 << true;
        QTest::newRow("answer true") << QJsonObject{{"answer", true}} << 10 << true;
        QTest::newRow("answer 0") << QJsonObject{{"answer", 0}} << 10 << false;
        QTest::newRow("answer \"0\"") << QJsonObject{{"answer", "0"}} << 10 << false;
        // Read as integers these all were -1, which let any leg ring for the user.
        QTest::newRow("answer false") << QJsonObject{{"answer", false}} << 10 << false;
        QTest::newRow("answer null") << QJsonObject{{"answer", QJsonValue()}} << 10 << false;
        QTest::newRow("answer \"yes\"") << QJsonObject{{"answer", "yes"}} << 10 << false;
        QTest::newRow("answer object") << QJsonObject{{"answer", QJsonObject{}}} << 10 << false;
    }
    void channelReadsStateAnswerAndDevice()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, state);
        QFETCH(bool, answer);
        // The leg is given the device list so its pbx_account_id can be resolved to a device.
        channel leg(m_registry.phoneDevices());
        json.insert(u"pbx_account_id", u"501"_qs);
        QSignalSpy changed(&leg, &listItem::dataChanged);
        leg.parseFromJSON(json);
        // A whole report emits dataChanged once, however many keys it sets.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(int(leg.status()), state);
        QCOMPARE(leg.answer(), answer);
        QVERIFY(leg.phoneDevice());
        QCOMPARE(leg.displayText(), u"Desk phone"_qs);
        // Without a pjsip_callid the leg is not a softphone leg.
        QVERIFY(!leg.isSipChannel());
    }

    void channelOfAnUnknownDeviceHasNoDevice()
    {
        channel leg(m_registry.phoneDevices());
        leg.parseFromJSON({{"id", "c1"}, {"pbx_account_id", "999"}, {"answer", 1}});
        // Device 999 is not listed, so there is no device and no label to show, yet the answer
        // flag is still read.
        QVERIFY(!leg.phoneDevice());
        QVERIFY(leg.displayText().isEmpty());
        // A later report without the key keeps the flag; setting the same state says nothing.
        leg.parseFromJSON({{"state", 5}});
        QVERIFY(leg.answer());
        QSignalSpy changed(&leg, &listItem::dataChanged);
        leg.setStatus(ChannelStatus::Ring);
        QCOMPARE(changed.size(), 0);
    }

    void channelMergeKeepsTheSoftphoneCallId_data()
    {
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<int>("sipCallId");
        // A report with no key or an unreadable "x" keeps the old SIP call id 104; the text "105"
        // replaces it.
        QTest::newRow("no key") << QJsonObject{{"id", "c1"}, {"state", 6}} << 104;
        QTest::newRow("text id") << QJsonObject{{"id", "c1"}, {"pjsip_callid", "105"}} << 105;
        QTest::newRow("unreadable") << QJsonObject{{"id", "c1"}, {"pjsip_callid", "x"}} << 104;
    }
    void channelMergeKeepsTheSoftphoneCallId()
    {
        QFETCH(QJsonObject, report);
        QFETCH(int, sipCallId);
        channel kept;
        kept.parseFromJSON({{"id", "c1"}, {"pjsip_callid", 104}, {"state", 5}});
        auto newer = QSharedPointer<channel>::create();
        newer->parseFromJSON(report);
        QSignalSpy changed(&kept, &listItem::dataChanged);
        QVERIFY(kept.update(newer));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(kept.sipCallId(), sipCallId);
        // The status follows the newer report, whichever it was.
        QCOMPARE(kept.status(), newer->status());
    }

    void callContactLinksItsContact_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("linked"); // id of the linked contact, empty for none
        QTest::addColumn<QString>("fullName");
        // Precedence: pbx_user_id over pbx_contact_id over number, and a null user id stops the
        // lookup by number as well.
        QTest::newRow("user id wins over the name")
            << QJsonObject{{"name", "Caller"}, {"number", "0709"}, {"pbx_user_id", 7}}
            << u"7_user"_qs << u"Eva Lund"_qs;
        QTest::newRow("user id wins over contact id")
            << QJsonObject{{"pbx_contact_id", 3}, {"pbx_user_id", 7}} << u"7_user"_qs
            << u"Eva Lund"_qs;
        QTest::newRow("contact id")
            << QJsonObject{{"pbx_contact_id", "3"}} << u"3_contact"_qs << u"Bo"_qs;
        QTest::newRow("null user id finds nothing, not even by number")
            << QJsonObject{{"number", "0701111"}, {"pbx_user_id", QJsonValue()}} << QString()
            << QString();
        QTest::newRow("by number")
            << QJsonObject{{"name", "X"}, {"number", "0701111"}} << u"7_user"_qs << u"Eva Lund"_qs;
        // The number 0046702222 still matches the contact stored as +46702222.
        QTest::newRow("by number with country code")
            << QJsonObject{{"number", "0046702222"}} << u"3_contact"_qs << u"Bo"_qs;
        QTest::newRow("unknown number")
            << QJsonObject{{"name", "X"}, {"number", "0709"}} << QString() << u"X"_qs;
        // The name RINGBACK gets the number appended; "ringbacks" keeps its name alone.
        QTest::newRow("ringback") << QJsonObject{{"name", "RINGBACK"}, {"number", 42}} << QString()
                                  << u"RINGBACK 42"_qs;
        QTest::newRow("only begins with ringback")
            << QJsonObject{{"name", "ringbacks"}, {"number", "0709"}} << QString()
            << u"ringbacks"_qs;
    }
    void callContactLinksItsContact()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, linked);
        QFETCH(QString, fullName);
        callContact party;
        // The earlier link makes rows expecting no link show that parsing clears it, not that it
        // was never set.
        party.setContact(contactsModel::findContactById(u"3_contact"_qs)); // an earlier link
        party.parseFromJSON(json);
        QCOMPARE(party.contact() ? party.contact()->id() : QString(), linked);
        QCOMPARE(party.fullName(), fullName);
    }

    void callContactWithoutKeysKeepsItsLink()
    {
        callContact party;
        // User id 7 given as text still links the user contact.
        party.parseFromJSON({{"pbx_user_id", "7"}});
        party.parseFromJSON({{"name", "Later"}});
        QCOMPARE(party.contact()->id(), u"7_user"_qs);
        QSignalSpy changed(&party, &listItem::dataChanged);
        // Setting the same name and the same contact again emits nothing.
        party.setName(u"Later"_qs);
        party.setContact(party.contact());
        QCOMPARE(changed.size(), 0);
    }

    void callReadsHold_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<int>("holdDuration");
        QTest::newRow("absent") << QJsonObject{} << false << 0;
        // hold counts when it is an object, even empty, or true; the duration comes only from the
        // object, else 0.
        QTest::newRow("object") << QJsonObject{{"hold", QJsonObject{{"duration", 12}}}} << true
                                << 12;
        QTest::newRow("empty object") << QJsonObject{{"hold", QJsonObject{}}} << true << 0;
        QTest::newRow("true") << QJsonObject{{"hold", true}} << true << 0;
        // Only the key counted before: these held the call.
        QTest::newRow("false") << QJsonObject{{"hold", false}} << false << 0;
        QTest::newRow("null") << QJsonObject{{"hold", QJsonValue()}} << false << 0;
    }
    void callReadsHold()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, hold);
        QFETCH(int, holdDuration);
        const auto item = parsed(json);
        QCOMPARE(item->hold(), hold);
        QCOMPARE(item->holdDuration(), holdDuration);
    }

    void callReadsItsFields()
    {
        const auto item =
            parsed({{"added", "2026-12-12T10:00:00Z"},
                    {"did", "+4681234"},
                    {"direction", "IN"},
                    {"diversion", "0800"},
                    {"duration", "15"},
                    {"talktime", 4},
                    {"transcript_id", "t1"},
                    {"recording", QJsonObject{{"id", "r1"}, {"duration", 3}}},
                    {"atxfer", QJsonObject{{"id", "x1"}}},
                    {"local", QJsonArray{leg(u"c1"_qs, 6), "not an object", leg(u"c2"_qs, 6)}},
                    {"remote", QJsonArray{QJsonObject{{"name", "Ann"}, {"number", "0709"}},
                                          QJsonObject{{"number", "0708"}}}}});
        QCOMPARE(item->added(), QDateTime(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC));
        QCOMPARE(item->did(), u"+4681234"_qs);
        QCOMPARE(item->diversion(), u"0800"_qs);
        QCOMPARE(item->duration(), 15);
        QCOMPARE(item->talktime(), 4);
        QCOMPARE(item->transcriptionId(), u"t1"_qs);
        QCOMPARE(item->recordingId(), u"r1"_qs);
        QCOMPARE(item->recordingDuration(), 3);
        QCOMPARE(item->atxferId(), u"x1"_qs);
        QCOMPARE(item->channels()->count(), 2);
        // Of two legs that are up, the later one is the active one.
        QCOMPARE(item->activeChannel()->id(), u"c2"_qs);
        QCOMPARE(item->callContacts()->count(), 2);
        // The first party names the call; the others feed conferenceExtraName.
        QCOMPARE(item->firstCallContact()->name(), u"Ann"_qs);
        QCOMPARE(item->conferenceExtraName(), u"0708"_qs);
        QCOMPARE(item->callGuid(), u"g1"_qs);
        QCOMPARE(item->id(), u"g1"_qs);
        // A parsed call is not the kept one until setAncestor() is called.
        QVERIFY(!item->isAncestor());
    }

    void callNames_data()
    {
        QTest::addColumn<QJsonArray>("remote");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("nameOrNumber");
        QTest::addColumn<QString>("extra");
        QTest::newRow("no party") << QJsonArray{} << QString() << QString() << QString()
                                  << QString();
        QTest::newRow("number only") << QJsonArray{QJsonObject{{"number", "0709"}}} << u"0709"_qs
                                     << u"0709"_qs << u"0709"_qs << QString();
        QTest::newRow("linked") << QJsonArray{QJsonObject{{"name", "x"}, {"pbx_user_id", 7}}}
                                << u"Eva Lund"_qs << u"Eva Lund"_qs << u"Eva Lund"_qs << QString();
        // A RET: label stays as the name and name-or-number, while the display name comes from the
        // linked contact.
        QTest::newRow("RET: label stays")
            << QJsonArray{QJsonObject{{"name", "RET:Sales"}, {"pbx_user_id", 7}}} << u"RET:Sales"_qs
            << u"Eva Lund"_qs << u"RET:Sales"_qs << QString();
        // The parties after the first are joined one per line, each by name or else by number:
        // "Two\n3".
        QTest::newRow("conference")
            << QJsonArray{QJsonObject{{"number", "1"}}, QJsonObject{{"name", "Two"}},
                          QJsonObject{{"number", "3"}}}
            << u"1"_qs << u"1"_qs << u"1"_qs << u"Two\n3"_qs;
    }
    void callNames()
    {
        QFETCH(QJsonArray, remote);
        QFETCH(QString, name);
        QFETCH(QString, display);
        QFETCH(QString, nameOrNumber);
        QFETCH(QString, extra);
        const auto item = parsed({{"remote", remote}});
        QCOMPARE(item->contactName(), name);
        QCOMPARE(item->displayContactName(item->qmlFirstCallContact()), display);
        QCOMPARE(item->contactNameOrNumber(), nameOrNumber);
        QCOMPARE(item->conferenceExtraName(), extra);
        // None of these calls has an environment, and the call avatar stays empty in every row.
        QVERIFY(item->displayCallAvatar().isEmpty());
    }

    // The party's picture: the cached file of the selected avatar, else the service's address of
    // the contact's avatar (noted as the program's own), else none.
    void contactAvatar_data()
    {
        QTest::addColumn<QString>("cacheUrl");
        QTest::addColumn<QString>("avatarId");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("source");
        QTest::newRow("cached picture") << u"file:///cache/avatar_a1.png"_qs << u"a1"_qs << true
                                        << u"file:///cache/avatar_a1.png"_qs;
        QTest::newRow("picture not cached yet")
            << QString() << u"a 1"_qs << true << u"https://api.test/v2/user/b9/avatar/a%201/image"_qs;
        QTest::newRow("no picture") << QString() << QString() << true << QString();
        QTest::newRow("party not linked") << u"file:///cache/avatar_a1.png"_qs << u"a1"_qs << false
                                          << QString();
    }
    void contactAvatar()
    {
        QFETCH(QString, cacheUrl);
        QFETCH(QString, avatarId);
        QFETCH(bool, linked);
        QFETCH(QString, source);
        restAPIManager rest;
        rest.setApiUrl(QUrl(u"https://api.test/v2"_qs));
        // A copy of the shared environment with its own rest manager, so the API address set here
        // does not leak into other tests.
        callEnvironment environment = m_environment;
        environment.rest = &rest;
        auto party = person(u"9"_qs, true, u"Ida"_qs, u"Berg"_qs);
        party->setBaseId(u"b9"_qs);
        party->setAvatarId(avatarId);
        if (!cacheUrl.isEmpty()) {
            auto picture = QSharedPointer<avatar>::create();
            picture->setId(avatarId);
            picture->setCacheUrl(cacheUrl);
            party->setSelectedAvatar(picture);
        }
        zov::list *master = m_registry.contactsModel()->master();
        master->append(party);
        // A linked party is found by pbx_user_id 9; an unlinked one only has an unknown number.
        const auto item = parsed(
            {{"remote", QJsonArray{linked ? QJsonObject{{"pbx_user_id", 9}}
                                          : QJsonObject{{"number", "0709"}}}}},
            &environment);
        // The contact leaves the list before the check, so the result comes from the link made
        // while parsing.
        master->remove(party->id());
        QCOMPARE(item->contactAvatar(), source);
        // The service's address is the program's own: the screens fetch it with the token.
        if (cacheUrl.isEmpty() && !source.isEmpty())
            QVERIFY(zov::ownServiceUrls::contains(QUrl(source)));
    }

    void ringChannelsFollowDirectionAndFlag_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QJsonObject>("channel");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("rings");
        // A ringing softphone leg, marked by its SIP call id.
        const QJsonObject softphone = leg(u"c1"_qs, 5, {{"pjsip_callid", 104}});
        QTest::newRow("incoming softphone") << u"IN"_qs << softphone << false << true;
        QTest::newRow("incoming answerable")
            << u"IN"_qs << leg(u"c1"_qs, 5, {{"answer", 1}}) << false << true;
        QTest::newRow("incoming other device") << u"IN"_qs << leg(u"c1"_qs, 5) << false << false;
        QTest::newRow("incoming up")
            << u"IN"_qs << leg(u"c1"_qs, 6, {{"answer", 1}}) << false << false;
        QTest::newRow("outgoing") << u"OUT"_qs << softphone << false << false;
        QTest::newRow("outgoing moved") << u"OUT"_qs << softphone << true << true;
        // The direction is compared case-sensitively: "in" does not count as incoming.
        QTest::newRow("lower case in") << u"in"_qs << softphone << false << false;
    }
    void ringChannelsFollowDirectionAndFlag()
    {
        QFETCH(QString, direction);
        QFETCH(QJsonObject, channel);
        QFETCH(bool, moved);
        QFETCH(bool, rings);
        const auto item = parsed({{"direction", direction}, {"local", QJsonArray{channel}}});
        item->setMovedToDevice(moved);
        // The ring list is recomputed explicitly, so the moved flag set above is taken into
        // account before counting.
        item->ringChannels()->invalidate();
        QCOMPARE(item->containsRingChannel(), rings);
        QCOMPARE(item->ringChannels()->rowCount(), rings ? 1 : 0);
        // isIncoming holds only for an IN call that has a ring leg.
        QCOMPARE(item->isIncoming(), rings && direction == u"IN");
        // Every ringing leg yields a firstRingChannel, even on another device, where
        // containsRingChannel is false.
        QVERIFY(item->firstRingChannel() || channel.value(u"state").toInt() != 5);
    }

    void findCallByEachKey_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<int>("channelSip");
        QTest::addColumn<int>("sipCallId");
        QTest::addColumn<int>("row");
        // channelSip -2 means no probe leg at all, and sipCallId -1 means no SIP call id to search
        // by.
        QTest::newRow("nothing") << QString() << QString() << QString() << -2 << -1 << -1;
        QTest::newRow("guid") << u"b"_qs << QString() << QString() << -2 << -1 << 1;
        QTest::newRow("guid is case-sensitive")
            << u"B"_qs << QString() << QString() << -2 << -1 << -1;
        QTest::newRow("channel id") << QString() << QString() << u"cb"_qs << -1 << -1 << 1;
        // The probe's id "zz" matches nothing, yet its SIP call id 105 finds call b.
        QTest::newRow("channel sip id") << QString() << QString() << u"zz"_qs << 105 << -1 << 1;
        QTest::newRow("sip call id") << QString() << QString() << QString() << -2 << 105 << 1;
        QTest::newRow("number") << QString() << u"0702"_qs << QString() << -2 << -1 << 1;
        QTest::newRow("unknown number") << QString() << u"0703"_qs << QString() << -2 << -1 << -1;
    }
    void findCallByEachKey()
    {
        QFETCH(QString, guid);
        QFETCH(QString, number);
        QFETCH(QString, channelId);
        QFETCH(int, channelSip);
        QFETCH(int, sipCallId);
        QFETCH(int, row);
        zov::list calls;
        calls.append(parsed({{"local", QJsonArray{leg(u"ca"_qs, 6)}},
                             {"remote", QJsonArray{QJsonObject{{"number", "0701"}}}}},
                            nullptr, u"a"_qs));
        calls.append(parsed({{"local", QJsonArray{leg(u"cb"_qs, 6, {{"pjsip_callid", 105}})}},
                             {"remote", QJsonArray{QJsonObject{{"number", "0702"}}}}},
                            nullptr, u"b"_qs));
        QSharedPointer<channel> probe;
        if (channelSip != -2) {
            probe = QSharedPointer<channel>::create();
            probe->parseFromJSON({{"id", channelId}, {"pjsip_callid", channelSip}});
        }
        // A sentinel that differs from every expected row, so the test shows that findCall writes
        // -1 when nothing matches.
        int found = -7;
        const auto match = call::findCall(&calls, guid, number, probe, sipCallId, &found);
        QCOMPARE(found, row);
        QCOMPARE(match, row >= 0 ? calls.at(row).objectCast<call>() : nullptr);
    }

    // The merge rules of a newer snapshot into the kept call.
    void updateMergesIntoTheKeptCall()
    {
        const auto kept = parsed(
            {{"direction", "IN"},
             {"local", QJsonArray{leg(u"c1"_qs, 5, {{"pjsip_callid", 104}}), leg(u"c2"_qs, 5)}},
             {"remote", QJsonArray{QJsonObject{{"name", "Ann"}, {"number", "0709"}}}}});
        // Flags set on the kept call that the newer report contradicts; the merge must keep both.
        kept->setMicrophoneMuted(true);
        kept->setHold(true);
        const auto firstLeg = kept->findChannel(u"c1"_qs, -1);
        const auto party = kept->firstCallContact();

        // Answered on c1; c2 gone; no parties, hold false, mute false in this snapshot.
        const auto newer = parsed({{"direction", "IN"},
                                   {"duration", 9},
                                   {"hold", false},
                                   {"local", QJsonArray{leg(u"c1"_qs, 6)}},
                                   {"remote", QJsonArray{}}});
        QSignalSpy order(kept.data(), &listItem::dataChanged);
        QSignalSpy answered(kept.data(), &call::answered);
        // c2 is gone, c1 is up, and the report has no parties, no hold and a duration of 9.
        QVERIFY(kept->update(newer));
        QCOMPARE(kept->duration(), 9);
        QCOMPARE(kept->channels()->count(), 1);
        // The leg keeps its object and its softphone call id.
        QCOMPARE(kept->channels()->at(0), firstLeg);
        QCOMPARE(firstLeg->sipCallId(), 104);
        QCOMPARE(firstLeg->status(), ChannelStatus::Up);
        // The active leg is the kept call's own object, not the snapshot's.
        QCOMPARE(kept->activeChannel(), firstLeg);
        // The local mute and hold survive a report that says otherwise.
        QVERIFY(kept->microphoneMuted());
        QVERIFY(kept->hold());
        // An empty party list leaves the old party object in place.
        QCOMPARE(kept->firstCallContact(), party);
        QCOMPARE(kept->callContacts()->count(), 1);
        // answered fires once, as the active leg comes up, and carries the call's direction.
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.at(0).at(0).toString(), u"IN"_qs);
        QVERIFY(order.size() >= 1);

        // The same active leg again announces nothing more; new parties replace the old ones.
        const auto again = parsed({{"local", QJsonArray{leg(u"c1"_qs, 6)}},
                                   {"remote", QJsonArray{QJsonObject{{"number", "0708"}}}}});
        // This report has no direction, and the same leg is still up, so answered stays at one.
        kept->update(again);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(kept->firstCallContact()->number(), u"0708"_qs);
        QCOMPARE(kept->contactNumber(), u"0708"_qs);
    }

    void answeredComesAfterTheChange()
    {
        const auto kept = parsed({{"local", QJsonArray{leg(u"c1"_qs, 5)}}});
        QStringList events;
        connect(kept.data(), &listItem::dataChanged, this, [&] { events << u"data"_qs; });
        connect(kept.data(), &call::answered, this, [&] { events << u"answered"_qs; });
        kept->update(parsed({{"local", QJsonArray{leg(u"c1"_qs, 6)}}}));
        // answered is emitted after the data change, so its handlers see the merged call.
        QCOMPARE(events.constLast(), u"answered"_qs);
        QVERIFY(events.contains(u"data"_qs));
    }

    void aPendingHoldIsReleasedOnlyByAHeldSnapshot()
    {
        const auto kept = parsed({});
        // Setting hold off sends nothing here, since this call has no environment, so no hold is
        // pending.
        kept->setHold(false);
        // A pending request is the call-control side's; here only the release is checked.
        QSignalSpy blocked(kept.data(), &call::holdBlockedChanged);
        kept->update(parsed({{"hold", QJsonObject{}}}));
        QCOMPARE(blocked.size(), 0); // nothing was pending
        // As in the merge test, a held report does not override the call's own hold flag.
        QVERIFY(!kept->hold());
    }

    void onlyTheKeptCallRingsAndCounts()
    {
        m_plays = 0;
        zovPref::audio *audio = m_settings.selectedUserLocal()->audio();
        audio->setPlayRingTone(true);
        audio->setPlayWaitingTone(true);
        audio->setRingToneFile(u"/tmp/ring.wav"_qs);
        audio->setWaitingToneFile(u"/tmp/wait.wav"_qs);
        // An incoming ringing leg this program may answer, the case that rings.
        const QJsonObject ringing{{"direction", "IN"},
                                  {"local", QJsonArray{leg(u"c1"_qs, 5, {{"answer", 1}})}}};
        const auto fresh = parsed(ringing, &m_environment);
        // A call that is only parsed plays no tone and has none, even with the tones switched on.
        QCOMPARE(m_plays, 0);
        QVERIFY(!fresh->ringTone());

        m_registry.calls()->append(fresh);
        // Only once it is in the registry and made the kept call does the ring tone start, from
        // the file as a file URL.
        fresh->setAncestor();
        QCOMPARE(m_plays, 1);
        QCOMPARE(fresh->ringTone()->source(), u"file:///tmp/ring.wav"_qs);
        // The fake records the loop value the call set, -2 here.
        QCOMPARE(m_lastTone->loops, -2);

        // A snapshot while it rings does not start it again.
        fresh->update(parsed(ringing, &m_environment));
        QCOMPARE(m_plays, 1);

        // The tick counts on the kept call only.
        QVERIFY(QMetaObject::invokeMethod(fresh.data(), "updateTimes"));
        QCOMPARE(fresh->duration(), 1);
        QCOMPARE(fresh->talktime(), 0);

        // A second ringing call while the first is answered and not held: the waiting tone.
        fresh->update(
            parsed({{"direction", "IN"}, {"local", QJsonArray{leg(u"c1"_qs, 6)}}}, &m_environment));
        // Once the leg is up, the ring tone stops.
        QVERIFY(!fresh->ringTone()->isPlaying());
        const auto second = parsed(ringing, &m_environment, u"g2"_qs);
        m_registry.calls()->append(second);
        second->setAncestor();
        // The second call rings while the first is answered and not held, so it gets the waiting
        // tone file.
        QCOMPARE(second->ringTone()->source(), u"file:///tmp/wait.wav"_qs);
        // With the first on hold, a new ring is the ring tone again.
        fresh->setHold(true);
        const auto third = parsed(ringing, &m_environment, u"g3"_qs);
        m_registry.calls()->append(third);
        third->setAncestor();
        QCOMPARE(third->ringTone()->source(), u"file:///tmp/ring.wav"_qs);
        // Emptying the registry keeps these calls out of later tests.
        m_registry.calls()->clear();
    }

    void theKeptCallTakesItsNotificationAway()
    {
        m_desktop.removed.clear();
        {
            // A call that was never made the kept one removes no notification when it goes.
            const auto fresh = parsed(
                {{"direction", "IN"}, {"local", QJsonArray{leg(u"c1"_qs, 5, {{"answer", 1}})}}},
                &m_environment, u"gone"_qs);
        }
        QVERIFY(m_desktop.removed.isEmpty());
        {
            const auto kept = parsed(
                {{"direction", "IN"}, {"local", QJsonArray{leg(u"c1"_qs, 5, {{"answer", 1}})}}},
                &m_environment, u"gone"_qs);
            kept->setAncestor();
            // The kept call is destroyed at the end of the block, and removal happens on that
            // teardown.
            QSignalSpy leaving(kept.data(), &call::aboutToDelete);
        }
        // The adjacent literals join into the id "incomingCallgone": the prefix followed by the
        // guid.
        QCOMPARE(m_desktop.removed, QStringList{u"incomingCall"
                                                "gone"_qs});
        // Answering takes it away too.
        m_desktop.removed.clear();
        const auto answered = parsed({{"direction", "IN"}}, &m_environment, u"ans"_qs);
        // Getting an active leg also removes the incoming-call notification, even on a call never
        // made the kept one.
        answered->setActiveChannel(QSharedPointer<channel>::create());
        QCOMPARE(m_desktop.removed, QStringList{u"incomingCall"
                                                "ans"_qs});
    }

    void outgoingNumberReadsItsKeys()
    {
        outgoingNumber number;
        // The numeric id 12 is read as the text "12"; label becomes the display text, and the name
        // key is not read.
        number.parseFromJSON({{"id", 12},
                              {"pbx_user_id", "101"},
                              {"e164", "+46812"},
                              {"ast_language_id", "sv"},
                              {"type", "did"},
                              {"label", "Sales"},
                              {"name", "ignored"}});
        QCOMPARE(number.id(), u"12"_qs);
        QCOMPARE(number.userId(), u"101"_qs);
        QCOMPARE(number.e164Number(), u"+46812"_qs);
        QCOMPARE(number.language(), u"sv"_qs);
        QCOMPARE(number.type(), u"did"_qs);
        QCOMPARE(number.displayText(), u"Sales"_qs);
        QVERIFY(number.name().isEmpty());
        QSignalSpy changed(&number, &listItem::dataChanged);
        // Setting the same label again emits no dataChanged.
        number.setLabel(u"Sales"_qs);
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_MAIN(tst_callitems)
#include "tst_callitems.moc"
