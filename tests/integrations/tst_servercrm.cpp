// The integrations container against the stand-in exchange: the service's CRM records fetched
// into the preference items with the blocked state, the calls list's changes reaching the
// integrations, and the service-side CRMs (Lime, Dynamics 365) saving their records and asking
// the service for the caller of a call.
#include "call.h"
#include "dynamics365integration.h"
#include "integrations.h"
#include "limeintegration.h"
#include "managerrig.h"
#include "models.h"
#include "settings.h"
#include "user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using zov::test::cannedReply;

// Fixture shared by every slot: one rig, settings, registry, call environment and integrations
// container live for the whole run, so item values written by one slot, such as the lime id 12
// from the fetch, are still there when the next slot starts.
class tst_servercrm : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    zov::settings m_settings;
    // The registry is built on the rig's REST client, so its requests reach the rig's exchange and
    // can be counted there.
    zov::models m_registry{m_rig.rest};
    // Calls built by incoming() hang on this environment, whose registry is pointed at m_registry
    // in initTestCase.
    zov::callEnvironment m_environment;
    zov::integrations m_integrations;
    // URLs handed to the browser hook; init() empties it before each slot and data row, so a row
    // counts only its own opens.
    QList<QUrl> m_opened;

    // Reads the selected user's shared preference item, where the container writes the fetched
    // lime record.
    zovPref::limeIntegration *limeItem()
    {
        return m_settings.selectedUserShared()->limeIntegration();
    }
    zovPref::dynamics365Integration *dynamicsItem()
    {
        return m_settings.selectedUserShared()->dynamics365Integration();
    }
    // Builds an incoming call with one local leg, id guid plus "-leg", the given state and answer
    // 1, and one remote carrying the number; the look-up test adds it with state 5 and then feeds
    // it copies with state 6 as updates.
    QSharedPointer<zov::call> incoming(const QString &guid, const QString &number, int state)
    {
        auto one = QSharedPointer<zov::call>::create(&m_environment);
        one->setCallGuid(guid);
        one->parseFromJSON({{"direction", "IN"},
                            {"local", QJsonArray{QJsonObject{{"id", guid + u"-leg"_s},
                                                             {"state", state},
                                                             {"answer", 1}}}},
                            {"remote", QJsonArray{QJsonObject{{"number", number}}}}});
        return one;
    }
    // Yields an empty object when no POST to path was sent, so a missing request fails on the
    // field checks instead of indexing an empty list.
    QJsonObject lastBody(const QString &path)
    {
        const auto sent = m_rig.exchange.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        // Settings must hold a selected user before the item accessors are used; the check below
        // stops the run otherwise.
        m_settings.init(u"ann"_s, u"token"_s, false);
        QVERIFY(m_settings.selectedUserShared());
        m_environment.registry = &m_registry;
        // Records each URL and reports success instead of launching a browser.
        m_integrations.environment().openBrowser = [this](const QUrl &url) {
            m_opened << url;
            return true;
        };
        // Starts the container with the rig's REST client, the settings and the registry; the two
        // remaining slots are null.
        m_integrations.start({&m_rig.rest, &m_settings, &m_registry, nullptr, nullptr});
    }
    void init()
    {
        m_opened.clear();
        m_rig.exchange.clearRequests();
    }

    // The records: each of its type into its item, the later of two over the earlier, other
    // types and letter cases skipped; `blocked` until a fetch succeeded.
    void recordsFillTheItems()
    {
        QSignalSpy blocked(&m_integrations, &zov::integrations::blockedChanged);
        QVERIFY(m_integrations.blocked());
        // A 500 reply: after the one request is counted and 50 ms pass, blocked must still hold,
        // since only a successful fetch unblocks.
        m_rig.exchange.setReply("GET", u"/user/crm"_s, cannedReply::json(QJsonObject{}, 500));
        m_integrations.init();
        QTRY_COMPARE(m_rig.requestCount("GET", u"/user/crm"_s), 1);
        QTest::qWait(50);
        QVERIFY(m_integrations.blocked());

        // Two lime_crm records, the later (id 12) winning over id 11; a "Dynamics_365" record
        // skipped for its letter case; a "dynamics_365" one with the string id "d1"; one without
        // crm_type skipped. From id 12, active 1 gives enabled, incoming_call 1 the incoming
        // trigger, trigger_on_all_accounts 0 no trigger on all devices.
        const QJsonArray records{
            QJsonObject{{"crm_type", "lime_crm"}, {"id", 11}, {"settings", QJsonObject{{"domain", "first"}}}},
            QJsonObject{{"crm_type", "lime_crm"}, {"id", 12}, {"active", 1},
                        {"settings", QJsonObject{{"domain", "lime.example"}, {"token", "t"},
                                                 {"trigger_on_all_accounts", 0}}},
                        {"triggers", QJsonObject{{"incoming_call", 1}}}},
            QJsonObject{{"crm_type", "Dynamics_365"}, {"id", 99}},
            QJsonObject{{"crm_type", "dynamics_365"}, {"id", "d1"},
                        {"settings", QJsonObject{{"url", "https://org.example"}}}},
            QJsonObject{{"id", 5}}};
        m_rig.exchange.setReply("GET", u"/user/crm"_s, cannedReply::json(records));
        m_integrations.init();
        QTRY_VERIFY(!m_integrations.blocked());
        // Only one change: the failed fetch left blocked as it was, the good one cleared it.
        QCOMPARE(blocked.count(), 1);
        QCOMPARE(limeItem()->id(), u"12"_s);
        QCOMPARE(limeItem()->domain(), u"lime.example"_s);
        QVERIFY(limeItem()->enabled());
        QVERIFY(!limeItem()->isNew());
        QVERIFY(limeItem()->triggerOnIncomingCall());
        QVERIFY(!limeItem()->triggerOnAllPhoneDevices());
        QCOMPARE(dynamicsItem()->id(), u"d1"_s);
        QCOMPARE(dynamicsItem()->url(), u"https://org.example"_s);

        // A reply that is no array applies nothing but unblocks.
        m_rig.exchange.setReply("GET", u"/user/crm"_s, cannedReply::json(QJsonObject{{"x", 1}}));
        m_integrations.init();
        // init() blocks again at once, before its reply arrives, and the non-array reply then
        // unblocks without touching the items.
        QVERIFY(m_integrations.blocked());
        QTRY_VERIFY(!m_integrations.blocked());
        QCOMPARE(limeItem()->id(), u"12"_s);
    }

    // Saving: a new record goes to "/user/crm" with its type and must come back with an id;
    // a reply without one is a failed save and the record stays new (no duplicate next time).
    void saveSequence()
    {
        zov::lime *crm = m_integrations.limeIntegration();
        auto fresh = QSharedPointer<zovPref::limeIntegration>::create();
        // An item that is new and has no id sends the save down the create path to "/user/crm".
        limeItem()->setIsNew(true);
        limeItem()->setId(QString());
        QSignalSpy saved(crm, &zov::serverCrm::saveFinished);

        // A create reply without an id counts as a failed save: the signal carries false and the
        // item stays new, so the next save creates again rather than adding a second record.
        m_rig.exchange.setReply("POST", u"/user/crm"_s, cannedReply::json(QJsonObject{}));
        crm->saveRequest();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.takeFirst().at(0).toBool(), false);
        QVERIFY(limeItem()->isNew());
        QCOMPARE(lastBody(u"/user/crm"_s).value(u"crm_type"), QJsonValue(u"lime_crm"_s));
        const auto sent = m_rig.exchange.requests("POST", u"/user/crm"_s).last();
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));

        // The numeric id 7 comes back as the string "7" and the item stops being new.
        m_rig.exchange.setReply("POST", u"/user/crm"_s, cannedReply::json(QJsonObject{{"id", 7}}));
        crm->saveRequest();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.takeFirst().at(0).toBool(), true);
        QVERIFY(!limeItem()->isNew());
        QCOMPARE(limeItem()->id(), u"7"_s);

        // Known records are updated under their id; an answer without id is fine there.
        m_rig.exchange.setReply("POST", u"/user/crm/7"_s, cannedReply::json(QJsonObject{}));
        crm->saveRequest();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.takeFirst().at(0).toBool(), true);
        QVERIFY(!lastBody(u"/user/crm/7"_s).contains(u"crm_type"));

        m_rig.exchange.setReply("POST", u"/user/crm/7"_s, cannedReply::json(QJsonObject{}, 500));
        crm->saveRequest();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.takeFirst().at(0).toBool(), false);
    }

    // A kept call of the registry's list reaches the service's CRMs through the container:
    // one look-up per call, the number in phone characters and encoded, the name with the
    // call id, and only a web page opened.
    void callerLookedUpThroughTheService_data()
    {
        QTest::addColumn<bool>("dynamics");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opens");
        // The number loses its spaces, the quote, '&', 'x' and '=', keeping the plus: "+46701231";
        // reading the query back decoded shows the '&' did not split it.
        QTest::newRow("lime keeps the plus")
            << false << u"+46 70 123'&x=1"_s << u"+46701231"_s << u"https://lime.example/p/1"_s
            << true;
        // Dynamics drops the "+46" and sends "701230001".
        QTest::newRow("dynamics sends the national part")
            << true << u"+46701230001"_s << u"701230001"_s << u"https://org.example/r/1"_s << true;
        // A returned page that is no web address opens nothing and reaches the signal as an empty
        // string.
        QTest::newRow("no page but a web page opens")
            << false << u"0701"_s << u"0701"_s << u"javascript:alert(1)"_s << false;
    }
    void callerLookedUpThroughTheService()
    {
        QFETCH(bool, dynamics);
        QFETCH(QString, number);
        QFETCH(QString, sent);
        QFETCH(QString, page);
        QFETCH(bool, opens);
        zovPref::serverIntegration *item = dynamics ? static_cast<zovPref::serverIntegration *>(dynamicsItem())
                                                    : limeItem();
        zovPref::serverIntegration *other = dynamics ? static_cast<zovPref::serverIntegration *>(limeItem())
                                                     : dynamicsItem();
        // Only one CRM is enabled, so the request count belongs to the row's CRM alone.
        other->setEnabled(false);
        item->setEnabled(true);
        item->setIsNew(false);
        // The id "r1" sets the look-up path "/user/crm/r1/caller"; both triggers make the incoming
        // call fire on any device.
        item->setId(u"r1"_s);
        item->setTriggerOnIncomingCall(true);
        item->setTriggerOnAllPhoneDevices(true);
        zov::serverCrm *crm = dynamics ? static_cast<zov::serverCrm *>(m_integrations.dynamics365Integration())
                                       : m_integrations.limeIntegration();
        QSignalSpy found(crm, &zov::serverCrm::contactInfoFound);
        m_rig.exchange.setReply("GET", u"/user/crm/r1/caller"_s,
                                cannedReply::json(QJsonObject{{"name", "Hanna Berg"}, {"url", page}}));

        // Adding the call with state 5 and marking it fires the trigger's look-up; the first
        // update to state 6 adds one for the row, and the identical second update adds none, which
        // the 50 ms wait confirms.
        auto kept = incoming(u"g1"_s, number, 5);
        m_registry.calls()->append(kept);
        kept->setAncestor();
        QTRY_COMPARE(found.count(), 1);
        kept->update(incoming(u"g1"_s, number, 6));
        kept->update(incoming(u"g1"_s, number, 6));
        QTRY_COMPARE(found.count(), 2);
        QTest::qWait(50);
        QCOMPARE(found.count(), 2); // the trigger's look-up and one for the row
        const auto asked = m_rig.exchange.requests("GET", u"/user/crm/r1/caller"_s);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(QUrlQuery(asked.first().query).queryItemValue(u"number"_s, QUrl::FullyDecoded), sent);
        // Signal arguments: the call guid, the name, the page and a flag.
        QCOMPARE(found.first().at(0).toString(), u"g1"_s);
        QCOMPARE(found.first().at(1).toString(), u"Hanna Berg"_s);
        QCOMPARE(found.first().at(3).toBool(), true);
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
        if (!opens)
            QCOMPARE(found.first().at(2).toString(), QString());
        // Clearing the list and dropping the last reference must empty the CRM's fired triggers;
        // disabling the item leaves the next row to enable its own CRM.
        m_registry.calls()->clear();
        kept.reset();
        QVERIFY(crm->firedTriggers().isEmpty());
        item->setEnabled(false);
    }
};

QTEST_GUILESS_MAIN(tst_servercrm)
#include "tst_servercrm.moc"
