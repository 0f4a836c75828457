// The call look-up triggers that every CRM integration shares: which change of a call looks the
// remote number up with the record opened, which only for the call's row, and how the fired
// triggers of a number or a call are forgotten when the call ends.
#include "call.h"
#include "crmintegration.h"
#include "models.h"
#include "phonedevice.h"
#include "restapimanager.h"
#include "zendeskintegration.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// An integration that notes its look-ups as "<number>:open" or "<number>:show".
class recorder : public zov::crmIntegration
{
public:
    zovPref::integrationItem *item = nullptr;
    bool byCall = false;
    QStringList lookups;

protected:
    zovPref::integrationItem *preferences() const override { return item; }
    void lookUp(const QString &number, const QString &, bool autoOpen) override
    {
        lookups << number + (autoOpen ? u":open"_s : u":show"_s);
    }
    bool keyedByCall() const override { return byCall; }
};

} // namespace

class tst_crmtriggers : public QObject
{
    Q_OBJECT

    zov::restAPIManager m_rest;
    zov::models m_registry{m_rest};
    zov::callEnvironment m_environment;
    zovPref::zendeskIntegration m_item;
    recorder m_crm;

    // A snapshot of call `guid` with the remote number, one leg on `device` in `state`
    // (4 dialling, 5 ringing, 6 up).
    QSharedPointer<zov::call> snapshot(const QString &guid, const QString &direction,
                                       const QString &number, int state,
                                       const QString &device = u"501"_s)
    {
        QJsonObject json{{"direction", direction}};
        json.insert(u"local", QJsonArray{QJsonObject{{"id", guid + u"-leg"_s},
                                                     {"pbx_account_id", device},
                                                     {"state", state},
                                                     {"answer", 1}}});
        if (!number.isNull())
            json.insert(u"remote", QJsonArray{QJsonObject{{"name", "Hanna"}, {"number", number}}});
        auto one = QSharedPointer<zov::call>::create(&m_environment);
        one->setCallGuid(guid);
        one->parseFromJSON(json);
        return one;
    }
    // Keeps the call as the calls manager does and lets its changes reach the integration as
    // the container connects them.
    QSharedPointer<zov::call> keep(const QSharedPointer<zov::call> &fresh)
    {
        connect(fresh.data(), &zov::listItem::dataChanged, &m_crm,
                &zov::crmIntegration::processCallChange);
        connect(fresh.data(), &zov::call::aboutToDelete, &m_crm,
                &zov::crmIntegration::processCallChange, Qt::DirectConnection);
        fresh->setAncestor();
        return fresh;
    }
    void setTriggers(const QString &spec)
    {
        const QStringList on = spec.split(u'+');
        m_item.setTriggerOnIncomingCall(on.contains(u"in"_s));
        m_item.setTriggerOnOutgoingCall(on.contains(u"out"_s));
        m_item.setTriggerOnIncomingCallAnswer(on.contains(u"inAnswer"_s));
        m_item.setTriggerOnOutgoingCallAnswer(on.contains(u"outAnswer"_s));
        m_item.setTriggerOnHangupCall(on.contains(u"hangup"_s));
    }
    QStringList take()
    {
        const QStringList out = m_crm.lookups;
        m_crm.lookups.clear();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_environment.registry = &m_registry;
        for (const char *id : {"501", "12"}) {
            auto device = QSharedPointer<zov::phoneDevice>::create();
            device->parseFromJSON({{"id", id}, {"label", "Phone"}});
            m_registry.phoneDevices()->append(device);
        }
        m_crm.item = &m_item;
    }
    void init()
    {
        m_item.setEnabled(true);
        m_item.setTriggerOnAllPhoneDevices(true);
        m_item.setPhoneDevicesIds({});
        m_crm.byCall = false;
        m_crm.lookups.clear();
    }

    // A call through its stages ("ring", "answer", "again" repeats the last stage's snapshot,
    // "end" lets the call go): the look-ups of each stage, joined by "," ("-" for none).
    void lookupsPerStage_data()
    {
        QTest::addColumn<QString>("triggers");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("devices"); // "all", or the listed device ids
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QStringList>("expected");
        const QStringList ringAnswerEnd{u"ring"_s, u"again"_s, u"answer"_s, u"again"_s, u"end"_s};
        QTest::newRow("incoming: ring opens once, answer and hang-up open")
            << u"in+inAnswer+hangup"_s << u"IN"_s << u"all"_s << ringAnswerEnd
            << QStringList{u"open"_s, u"show"_s, u"open"_s, u"show"_s, u"open"_s};
        QTest::newRow("incoming without triggers: display only, also at the end")
            << QString() << u"IN"_s << u"all"_s << ringAnswerEnd
            << QStringList{u"show"_s, u"show"_s, u"show"_s, u"show"_s, u"show"_s};
        QTest::newRow("outgoing fires at its first change, answer in the same pass")
            << u"out+outAnswer"_s << u"OUT"_s << u"all"_s << QStringList{u"answer"_s, u"end"_s}
            << QStringList{u"open,open"_s, u"show"_s};
        QTest::newRow("outgoing answer waits for the answer")
            << u"out+outAnswer"_s << u"OUT"_s << u"all"_s
            << QStringList{u"ring"_s, u"answer"_s, u"again"_s}
            << QStringList{u"open"_s, u"open"_s, u"show"_s};
        QTest::newRow("another device: nothing opens, the row still gets its name")
            << u"in+hangup"_s << u"IN"_s << u"12"_s << QStringList{u"ring"_s, u"end"_s}
            << QStringList{u"show"_s, u"show"_s};
        QTest::newRow("listed device fires")
            << u"in+hangup"_s << u"IN"_s << u"99,501"_s << QStringList{u"ring"_s, u"end"_s}
            << QStringList{u"open"_s, u"open"_s};
        QTest::newRow("no device listed and not all: display only")
            << u"in"_s << u"IN"_s << QString() << QStringList{u"ring"_s}
            << QStringList{u"show"_s};
        QTest::newRow("direction in lower case matches neither")
            << u"in+out+inAnswer+outAnswer"_s << u"in"_s << u"all"_s
            << QStringList{u"ring"_s, u"answer"_s} << QStringList{u"show"_s, u"show"_s};
    }
    void lookupsPerStage()
    {
        QFETCH(QString, triggers);
        QFETCH(QString, direction);
        QFETCH(QString, devices);
        QFETCH(QStringList, stages);
        QFETCH(QStringList, expected);
        setTriggers(triggers);
        m_item.setTriggerOnAllPhoneDevices(devices == u"all"_s);
        if (devices != u"all"_s && !devices.isEmpty())
            m_item.setPhoneDevicesIds(devices.split(u','));

        const QString number = u"+46701230001"_s;
        QSharedPointer<zov::call> kept;
        int state = 5;
        QStringList seen;
        for (const QString &stage : stages) {
            if (stage == u"end"_s) {
                kept.reset();
            } else {
                if (stage == u"ring"_s)
                    state = direction == u"OUT"_s ? 4 : 5;
                else if (stage == u"answer"_s)
                    state = 6;
                auto fresh = snapshot(u"g1"_s, direction, number, state);
                if (!kept)
                    kept = keep(fresh);
                else
                    kept->update(fresh);
            }
            QStringList kinds;
            for (const QString &lookup : take()) {
                QVERIFY2(lookup.startsWith(number + u':'), qPrintable(lookup));
                kinds << lookup.section(u':', 1);
            }
            seen << (kinds.isEmpty() ? u"-"_s : kinds.join(u','));
        }
        QCOMPARE(seen, expected);
        // Every key of the call is gone with it.
        kept.reset();
        QVERIFY(m_crm.firedTriggers().isEmpty());
    }

    // An integration that is off, or a call without a party or number, looks nothing up.
    void nothingWithoutIntegrationOrNumber()
    {
        setTriggers(u"in+hangup"_s);
        m_item.setEnabled(false);
        keep(snapshot(u"g1"_s, u"IN"_s, u"+4611"_s, 5)).reset();
        m_item.setEnabled(true);
        keep(snapshot(u"g2"_s, u"IN"_s, QString(), 5)).reset();
        keep(snapshot(u"g3"_s, u"IN"_s, u""_s, 5)).reset();
        QCOMPARE(take(), QStringList());
        QVERIFY(m_crm.firedTriggers().isEmpty());
    }

    // The next call from the same number fires its triggers again; a parallel call whose
    // number begins with the ended call's number keeps its fired triggers.
    void endingForgetsOnlyItsOwnKeys()
    {
        setTriggers(u"in"_s);
        auto first = keep(snapshot(u"g1"_s, u"IN"_s, u"123"_s, 5));
        auto longer = keep(snapshot(u"g2"_s, u"IN"_s, u"1234567"_s, 5));
        QCOMPARE(take(), (QStringList{u"123:open"_s, u"1234567:open"_s}));
        first.reset();
        QCOMPARE(take(), QStringList{u"123:show"_s});
        QCOMPARE(m_crm.firedTriggers(), QStringList{u"1234567_incoming"_s});
        longer->update(snapshot(u"g2"_s, u"IN"_s, u"1234567"_s, 5));
        QCOMPARE(take(), QStringList{u"1234567:show"_s});
        longer.reset();
        take();
        auto again = keep(snapshot(u"g3"_s, u"IN"_s, u"123"_s, 5));
        QCOMPARE(take(), QStringList{u"123:open"_s});
        again.reset();
        QVERIFY(m_crm.firedTriggers().isEmpty());
    }

    // Two calls with the same number share their keys: the second does not fire again.
    void sameNumberSharesKeys()
    {
        setTriggers(u"in"_s);
        auto one = keep(snapshot(u"g1"_s, u"IN"_s, u"555"_s, 5));
        auto two = keep(snapshot(u"g2"_s, u"IN"_s, u"555"_s, 5));
        QCOMPARE(take(), (QStringList{u"555:open"_s, u"555:show"_s}));
    }

    // Keyed by call (the service's CRMs): one display look-up per call however often it
    // changes, triggers per call even with the same number, keys gone with the call.
    void keyedByCallLooksUpOncePerCall()
    {
        m_crm.byCall = true;
        setTriggers(u"in"_s);
        auto one = keep(snapshot(u"g1"_s, u"IN"_s, u"555"_s, 5));
        auto two = keep(snapshot(u"g2"_s, u"IN"_s, u"555"_s, 5));
        QCOMPARE(take(), (QStringList{u"555:open"_s, u"555:open"_s}));
        for (int i = 0; i < 3; ++i) {
            one->update(snapshot(u"g1"_s, u"IN"_s, u"555"_s, 6));
            two->update(snapshot(u"g2"_s, u"IN"_s, u"555"_s, 6));
        }
        QCOMPARE(take(), (QStringList{u"555:show"_s, u"555:show"_s}));
        one.reset();
        QCOMPARE(m_crm.firedTriggers(), (QStringList{u"g2_incoming"_s, u"g2"_s}));
        two.reset();
        QVERIFY(m_crm.firedTriggers().isEmpty());
        QCOMPARE(take(), QStringList());
    }

    // Caller numbers as search terms: digits after an optional leading plus, nothing else.
    void phoneCharacters_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("term");
        QTest::newRow("international") << u"+46 70-123 00 01"_s << u"+46701230001"_s;
        QTest::newRow("query syntax") << u"123} RETURNING User(Name) {"_s << u"123"_s;
        QTest::newRow("inner plus") << u"12+34"_s << u"1234"_s;
        QTest::newRow("quotes and OR") << u"0701' OR phone:'1"_s << u"07011"_s;
        QTest::newRow("nothing left") << u"+anonymous"_s << QString();
    }
    void phoneCharacters()
    {
        QFETCH(QString, number);
        QFETCH(QString, term);
        QCOMPARE(zov::crm::phoneCharacters(number), term);
    }

    // Addresses from outside: http(s) with a host only; an origin is scheme, host and port.
    void webAddresses()
    {
        QVERIFY(zov::crm::webAddress(u"https://acme.example/x"_s).isValid());
        QVERIFY(zov::crm::webAddress(u"http://127.0.0.1:8080"_s).isValid());
        for (const QString &bad : {u"javascript:alert(1)"_s, u"file:///etc/passwd"_s,
                                   u"https:///nohost"_s, u"acme.example"_s, u""_s})
            QVERIFY2(!zov::crm::webAddress(bad).isValid(), qPrintable(bad));
        QVERIFY(zov::crm::sameOrigin(QUrl(u"https://a.example/x"_s), QUrl(u"https://A.example:443/y"_s)));
        QVERIFY(!zov::crm::sameOrigin(QUrl(u"https://a.example"_s), QUrl(u"https://a.example.evil"_s)));
        QVERIFY(!zov::crm::sameOrigin(QUrl(u"https://a.example"_s), QUrl(u"http://a.example"_s)));
        QVERIFY(!zov::crm::sameOrigin(QUrl(u"https://a.example"_s), QUrl(u"https://a.example:8443"_s)));
    }
};

QTEST_GUILESS_MAIN(tst_crmtriggers)
#include "tst_crmtriggers.moc"
