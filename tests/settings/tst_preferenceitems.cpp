// The small preference items: audio, notifications, departments, automations and the CRM
// integration items, each through its JSON forms.
#include "audio.h"
#include "autom.h"
#include "department.h"
#include "dynamics365integration.h"
#include "freshdeskintegration.h"
#include "hubspotintegration.h"
#include "limeintegration.h"
#include "notifications.h"
#include "pipedriveintegration.h"
#include "salesforceintegration.h"
#include "supportpalintegration.h"
#include "utility.h"
#include "zendeskintegration.h"

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace zovPref;

namespace {
using factory = std::function<QSharedPointer<settingsItem>()>;

// Builds a fresh item of the named kind. The data functions use it so that each row gets its own
// object. The map is built once, on the first call. QMap sorts its keys, so rows that come from
// keys() appear in alphabetical order.
const QMap<QString, factory> &factories()
{
    // These keys are the "kind" values that every data table uses. For a key not in the map,
    // value() returns an empty std::function, and calling that throws std::bad_function_call.
    static const QMap<QString, factory> map = {
        {"audio", [] { return QSharedPointer<audio>::create(); }},
        {"notifications", [] { return QSharedPointer<notifications>::create(); }},
        {"department", [] { return QSharedPointer<department>::create(); }},
        {"autom", [] { return QSharedPointer<autom>::create(); }},
        {"hubspot", [] { return QSharedPointer<hubspotIntegration>::create(); }},
        {"pipedrive", [] { return QSharedPointer<pipedriveIntegration>::create(); }},
        {"salesforce", [] { return QSharedPointer<salesforceIntegration>::create(); }},
        {"freshdesk", [] { return QSharedPointer<freshdeskIntegration>::create(); }},
        {"supportpal", [] { return QSharedPointer<supportpalIntegration>::create(); }},
        {"zendesk", [] { return QSharedPointer<zendeskIntegration>::create(); }},
        {"lime", [] { return QSharedPointer<limeIntegration>::create(); }},
        {"dynamics365", [] { return QSharedPointer<dynamics365Integration>::create(); }},
    };
    return map;
}

// Texts that a careless writer or reader would alter.
const QStringList oddTexts = {
    QString(),
    QStringLiteral("plain"),
    QStringLiteral("100%41 sure, 50% off, %zz"),
    QStringLiteral("a+b c&d=e/f?g#h"),
    QStringLiteral("Grüße, Łódź, 東京, 🙂"),
    QString(100000, QChar(u'é')),
};

} // namespace

// Each private slot is a test function. A slot ending in _data fills the row table for the slot
// with the same name, and QtTest runs that slot once per row.
class tst_preferenceitems : public QObject
{
    Q_OBJECT

private slots:
    void emptyObjectKeepsDefaultsAndSignalsOnce_data();
    void emptyObjectKeepsDefaultsAndSignalsOnce();
    void textsSurviveWriteAndRead_data();
    void textsSurviveWriteAndRead();
    void audioDefaults();
    void audioReading_data();
    void audioReading();
    void audioSettersSignalOnChangeOnly();
    void notificationsDefaultsAndPartialRead();
    void departmentVisibilityAndIcon();
    void integrationDefaults_data();
    void integrationDefaults();
    void oauthClientCredentialsComeFromConfiguration();
    void phoneDeviceIds();
    void switchingOffForgetsOnlyPipedriveAuthorisation();
    void serverRecordRead();
    void serverRecordWrite();
    void automationIdsAndUpdate();
};

// There is one row per factory key, so every kind is covered, including lime and dynamics365,
// which the text round-trip table leaves out.
void tst_preferenceitems::emptyObjectKeepsDefaultsAndSignalsOnce_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : factories().keys())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Reading an empty object must leave the written form unchanged and emit dataChanged exactly once.
// It must not emit once per field, and it must not emit nothing.
void tst_preferenceitems::emptyObjectKeepsDefaultsAndSignalsOnce()
{
    QFETCH(QString, kind);
    const auto item = factories().value(kind)();
    QJsonObject defaults = item->toJSON();
    // serverRecordWrite shows that an item marked as known stops writing "crm_type". The expected
    // form must therefore drop the key. For kinds that never write it, the remove does nothing.
    defaults.remove("crm_type"); // reading any record marks a service-side item as known
    // The spy is attached only after the defaults were taken, so it counts only the signals from
    // the read and the update.
    QSignalSpy changed(item.data(), &zov::listItem::dataChanged);

    QVERIFY(item->parseFromJSON(QJsonObject()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(item->toJSON(), defaults);

    // Preference items never merge a newer copy, except automations, which copy the editor's.
    if (kind != QLatin1String("autom")) {
        // The other item has defaults plus a distinct id. If update() copied anything, that id
        // would show up in the JSON of any kind that writes an id, and the signal count would
        // grow.
        const auto other = factories().value(kind)();
        other->setId(QStringLiteral("other"));
        QVERIFY(item->update(other));
        QCOMPARE(item->toJSON(), defaults);
        QCOMPARE(changed.count(), 1);
    }
}

// Each row names a kind and a Qt property. The property is then set and read by name through the
// meta-object.
void tst_preferenceitems::textsSurviveWriteAndRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    const QList<std::pair<QString, QString>> rows = {
        {"audio", "inputDeviceName"},
        {"audio", "outputDeviceName"},
        {"audio", "qtRingDeviceId"},
        {"department", "id"},
        {"department", "name"},
        {"autom", "id"},
        {"autom", "name"},
        {"autom", "actionTarget"},
        {"autom", "actionTargetArgs"},
        {"autom", "clipboardContentTemplate"},
        {"hubspot", "refreshToken"},
        {"salesforce", "refreshToken"},
        {"pipedrive", "refreshToken"},
        {"pipedrive", "apiDomain"},
        {"freshdesk", "domain"},
        {"freshdesk", "token"},
        {"freshdesk", "countryCode"},
        {"supportpal", "countryCode"},
        {"zendesk", "email"},
        {"zendesk", "token"},
        {"hubspot", "phoneDevicesIds"},
        {"autom", "phoneDevicesIds"},
    };
    // Row names come out as "kind.property", for example "audio.inputDeviceName".
    for (const auto &[kind, property] : rows)
        QTest::addRow("%s.%s", qPrintable(kind), qPrintable(property)) << kind << property;
}

// For each odd text, the test writes it into a fresh item and serialises that item. It then parses
// the result into a second fresh item and compares the property through the meta-object. A value
// lost or altered by toJSON or parseFromJSON shows up as a mismatch.
void tst_preferenceitems::textsSurviveWriteAndRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, property);
    for (const QString &text : oddTexts) {
        const auto item = factories().value(kind)();
        // phoneDevicesIds is a list and is not set as a text. The text is therefore added as an
        // id, and a second id makes the list hold two entries, so both the order and the
        // separation between entries are checked.
        if (property == QLatin1String("phoneDevicesIds")) {
            // Only the rows for hubspot and autom reach this branch.
            auto *triggers = qobject_cast<triggerItem *>(item.data());
            triggers->addPhoneDeviceId(text);
            triggers->addPhoneDeviceId(QStringLiteral("second"));
        } else {
            // QObject::setProperty returns true only for a declared property that accepts the
            // value. An unknown name becomes a dynamic property and returns false, so this also
            // checks that the property name exists.
            QVERIFY(item->setProperty(qPrintable(property), text));
        }
        const auto copy = factories().value(kind)();
        copy->parseFromJSON(item->toJSON());
        QCOMPARE(copy->property(qPrintable(property)), item->property(qPrintable(property)));
    }
}

// The expected object is complete, so any key that is added, renamed or dropped fails the
// comparison. The tone file entries hold the escaped form of the asset paths, decoded as Latin-1,
// which is the same form the item writes.
void tst_preferenceitems::audioDefaults()
{
    const QString tones = zov::utility::assetsDir() + "/tones/";
    const QJsonObject expected{
        {"inputDeviceName", ""},
        {"outputDeviceName", ""},
        {"ringDeviceId", -2},
        {"qtRingDeviceId", ""},
        {"ringToneSoundLevel", 0.5},
        {"microphoneLevel", 1.0},
        {"speakerLevel", 1.0},
        {"playDisconnectTone", true},
        {"playWaitingTone", true},
        {"playRingTone", true},
        {"useBusylight", false},
        {"useKelvorHeadset", false},
        {"useUbrelHeadset", false},
        {"useSennheiserHeadset", false},
        {"useSorvinHeadset", false},
        {"useAutoDetectedHeadset", true},
        {"ringToneFile", QString::fromLatin1(zov::utility::escape(tones + "callIncomingTone.wav"))},
        {"waitingToneFile",
         QString::fromLatin1(zov::utility::escape(tones + "callWaitingTone.wav"))},
    };
    QCOMPARE(audio().toJSON(), expected);
}

void tst_preferenceitems::audioReading_data()
{
    // QFINDTESTDATA locates this source file. The test uses it only as a tone file that surely
    // exists.
    QTemporaryDir dir;
    const QString existing = QFINDTESTDATA("tst_preferenceitems.cpp");
    const QString defaultRing = zov::utility::assetsDir() + "/tones/callIncomingTone.wav";

    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("ringDeviceId");
    QTest::addColumn<QString>("ringToneFile");
    // The rows trace the read rules. An absent device id keeps -2. Text that is not a number gives
    // -1, while "3" is read as 3. A tone file that is missing or empty falls back to the bundled
    // ring tone. An existing file, stored escaped, is read back as its plain path.
    QTest::newRow("absent keys keep defaults") << QJsonObject() << -2 << defaultRing;
    QTest::newRow("device id not a number")
        << QJsonObject{{"ringDeviceId", "speaker"}} << -1 << defaultRing;
    QTest::newRow("device id as text") << QJsonObject{{"ringDeviceId", "3"}} << 3 << defaultRing;
    QTest::newRow("missing tone file")
        << QJsonObject{{"ringToneFile", "/nonexistent/ring.wav"}} << -2 << defaultRing;
    QTest::newRow("empty tone file") << QJsonObject{{"ringToneFile", ""}} << -2 << defaultRing;
    QTest::newRow("existing tone file")
        << QJsonObject{{"ringToneFile", QString::fromLatin1(zov::utility::escape(existing))}} << -2
        << existing;
}

void tst_preferenceitems::audioReading()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, ringDeviceId);
    QFETCH(QString, ringToneFile);
    // A new item is built for each row, so earlier reads cannot leak into this one.
    audio item;
    item.parseFromJSON(json);
    QCOMPARE(item.ringDeviceId(), ringDeviceId);
    QCOMPARE(item.ringToneFile(), ringToneFile);
}

void tst_preferenceitems::audioSettersSignalOnChangeOnly()
{
    audio item;
    QSignalSpy level(&item, &audio::microphoneLevelChanged);
    QSignalSpy headset(&item, &audio::useKelvorHeadsetChanged);
    item.setMicrophoneLevel(1.0);
    item.setUseKelvorHeadset(false);
    QCOMPARE(level.count(), 0);
    QCOMPARE(headset.count(), 0);
    item.setMicrophoneLevel(0.25);
    item.setUseKelvorHeadset(true);
    QCOMPARE(level.count(), 1);
    QCOMPARE(headset.count(), 1);
    // The setter's value reaches the written form. This is not only the signal.
    QCOMPARE(item.toJSON().value("microphoneLevel").toDouble(), 0.25);

    // Reading stores directly: only dataChanged.
    QSignalSpy speaker(&item, &audio::speakerLevelChanged);
    // parseFromJSON stores fields directly, so property bindings on speakerLevel receive no
    // speakerLevelChanged signal. Only dataChanged reports the read.
    item.parseFromJSON({{"speakerLevel", 0.5}});
    QCOMPARE(speaker.count(), 0);
    QCOMPARE(item.speakerLevel(), 0.5);
}

void tst_preferenceitems::notificationsDefaultsAndPartialRead()
{
    notifications item;
    const QJsonObject defaults = item.toJSON();
    // The defaults hold 12 keys, and every one of them is true. A key added with another default
    // fails here.
    QCOMPARE(defaults.size(), 12);
    for (const QJsonValue &value : defaults)
        QCOMPARE(value, QJsonValue(true));

    // A partial read changes only the key it names. The loop then checks that every other key
    // stayed true.
    item.parseFromJSON({{"missedCall", false}});
    QCOMPARE(item.missedCall(), false);
    const QJsonObject read = item.toJSON();
    for (auto it = read.begin(); it != read.end(); ++it)
        QCOMPARE(it.value().toBool(), it.key() != QLatin1String("missedCall"));

    QSignalSpy missed(&item, &notifications::missedCallChanged);
    // missedCall is already false after the read, so this call is silent. Only the switch to true
    // emits, which gives a count of 1.
    item.setMissedCall(false);
    item.setMissedCall(true);
    QCOMPARE(missed.count(), 1);
}

void tst_preferenceitems::departmentVisibilityAndIcon()
{
    // A record without "visible" reads as visible. The icon name follows the visibility flag, and
    // displayText is the name.
    department withoutFlag;
    withoutFlag.parseFromJSON({{"id", "7"}, {"name", "Sales"}});
    QVERIFY(withoutFlag.visible());
    QCOMPARE(withoutFlag.displayIconName(), QStringLiteral("visibility.svg"));
    QCOMPARE(withoutFlag.displayText(), QStringLiteral("Sales"));

    department hidden;
    hidden.parseFromJSON({{"id", "7"}, {"visible", false}, {"collapsed", true}});
    QVERIFY(!hidden.visible());
    QVERIFY(hidden.collapsed());
    QCOMPARE(hidden.displayIconName(), QStringLiteral("visibility_off.svg"));

    QSignalSpy changed(&hidden, &zov::listItem::dataChanged);
    // Only the first call changes the value. The repeat must emit nothing, so the count stays at
    // 1.
    hidden.setVisible(true);
    hidden.setVisible(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(hidden.displayIconName(), QStringLiteral("visibility.svg"));
}

// Each kind writes the shared trigger keys plus its own extras. Every kind here starts disabled.
// The OAuth kinds start with triggerOnAllPhoneDevices false, and the domain/token kinds start with
// it true.
void tst_preferenceitems::integrationDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("allDevices");
    const QStringList triggers = {"triggerOnIncomingCall",
                                  "triggerOnOutgoingCall",
                                  "triggerOnIncomingCallAnswer",
                                  "triggerOnOutgoingCallAnswer",
                                  "triggerOnHangupCall",
                                  "triggerOnAllPhoneDevices",
                                  "phoneDevicesIds",
                                  "enabled"};
    // The list concatenations build the expected key sets. For example, pipedrive expects the
    // eight trigger keys plus refreshToken and apiDomain, which makes ten.
    const QStringList oauth = triggers + QStringList{"refreshToken"};
    const QStringList helpdesk = triggers + QStringList{"domain", "token"};
    QTest::newRow("hubspot") << "hubspot" << oauth << false << false;
    QTest::newRow("salesforce") << "salesforce" << oauth << false << false;
    QTest::newRow("pipedrive") << "pipedrive" << oauth + QStringList{"apiDomain"} << false << false;
    QTest::newRow("freshdesk") << "freshdesk" << helpdesk + QStringList{"countryCode"} << false
                               << true;
    QTest::newRow("supportpal") << "supportpal" << helpdesk + QStringList{"countryCode"} << false
                                << true;
    QTest::newRow("zendesk") << "zendesk" << helpdesk + QStringList{"email"} << false << true;
}

void tst_preferenceitems::integrationDefaults()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, keys);
    QFETCH(bool, enabled);
    QFETCH(bool, allDevices);
    // lime and dynamics365 are not listed because they write the service record form ("crm_type",
    // "settings", "triggers") instead of these keys.
    const QJsonObject json = factories().value(kind)()->toJSON();
    // Both lists are sorted, so the comparison ignores the order in which QJsonObject returns its
    // keys.
    QStringList written = json.keys();
    written.sort();
    keys.sort();
    QCOMPARE(written, keys); // never "clientId" or "clientSecret"
    QCOMPARE(json.value("enabled").toBool(), enabled);
    QCOMPARE(json.value("triggerOnAllPhoneDevices").toBool(), allDevices);
    // Every triggerOn key except the all-devices flag must default to false. Every text value must
    // default to empty.
    for (const QString &key : keys) {
        if (key.startsWith("triggerOn") && key != QLatin1String("triggerOnAllPhoneDevices"))
            QCOMPARE(json.value(key), QJsonValue(false));
        else if (json.value(key).isString())
            QCOMPARE(json.value(key), QJsonValue(""));
    }
    QCOMPARE(json.value("phoneDevicesIds"), QJsonValue(QJsonArray()));
}

void tst_preferenceitems::oauthClientCredentialsComeFromConfiguration()
{
    // Items built without a configuration file fall back to a client id compiled into the build.
    QCOMPARE(hubspotIntegration().clientId(),
             QStringLiteral("7b2e9c41-d3a8-4f10-9e6b-2c84a1f05d3e"));
    // The sources carry no client secret: the build or the installation brings it.
    QCOMPARE(hubspotIntegration().clientSecret(), QString());
    QCOMPARE(pipedriveIntegration().clientSecret(), QString());
    QCOMPARE(salesforceIntegration().clientSecret(), QString());

    const QString ini = zov::utility::sharedDir() + "/basics.ini";
    {
        QSettings basics(ini, QSettings::IniFormat);
        basics.setValue("Integrations/HubspotClientId", "installation-id");
        basics.setValue("Integrations/HubspotClientSecret", "installation-secret");
    }
    hubspotIntegration configured;
    // The file is removed immediately after construction. The values that are still present
    // afterwards show that the credentials were read when the object was constructed.
    QFile::remove(ini);
    QCOMPARE(configured.clientId(), QStringLiteral("installation-id"));
    QCOMPARE(configured.clientSecret(), QStringLiteral("installation-secret"));
    // Only a prefix is compared. No configuration value overrides this item's built-in id.
    QCOMPARE(salesforceIntegration().clientId().left(8), QStringLiteral("Xr7Lq2Wn"));
}

void tst_preferenceitems::phoneDeviceIds()
{
    zendeskIntegration item;
    QSignalSpy changed(&item, &zov::listItem::dataChanged);
    // Adding an id that is already held is ignored and emits nothing. The lookup is
    // case-sensitive, so "A" is not found.
    item.addPhoneDeviceId("a");
    item.addPhoneDeviceId("a");
    QCOMPARE(changed.count(), 1);
    QVERIFY(item.containsPhoneDeviceId("a"));
    QVERIFY(!item.containsPhoneDeviceId("A"));
    // Removing an id that is not held still emits dataChanged. So does setting the list to its
    // current value, which brings the count to 3.
    item.removePhoneDeviceId("missing");
    QCOMPARE(changed.count(), 2);
    item.setPhoneDevicesIds(item.phoneDevicesIds());
    QCOMPARE(changed.count(), 3);

    // Stored ids are appended on each read, duplicates included.
    const QJsonObject stored{{"phoneDevicesIds", QJsonArray{"x", "x"}}};
    // A read appends the stored ids to the list already held, duplicates included: "a" plus "x",
    // "x".
    item.parseFromJSON(stored);
    QCOMPARE(item.phoneDevicesIds(), QStringList({"a", "x", "x"}));
    // The removal takes out every copy of the id, not just the first one.
    item.removePhoneDeviceId("x");
    QCOMPARE(item.phoneDevicesIds(), QStringList({"a"}));
}

void tst_preferenceitems::switchingOffForgetsOnlyPipedriveAuthorisation()
{
    pipedriveIntegration pipedrive;
    pipedrive.parseFromJSON({{"enabled", true}, {"refreshToken", "r"}, {"apiDomain", "https://x"}});
    QSignalSpy changed(&pipedrive, &zov::listItem::dataChanged);
    // Switching pipedriveIntegration off through the property clears the refresh token and the API
    // domain. Each of the three field changes emits dataChanged once.
    pipedrive.setProperty("enabled", false); // as QML writes it
    QVERIFY(!pipedrive.enabled());
    QVERIFY(pipedrive.refreshToken().isEmpty());
    QVERIFY(pipedrive.apiDomain().isEmpty());
    QCOMPARE(changed.count(), 3);

    // Reading stores directly: a stored "off" with a token keeps the token.
    pipedriveIntegration stored;
    stored.parseFromJSON({{"enabled", false}, {"refreshToken", "kept"}});
    QCOMPARE(stored.refreshToken(), QStringLiteral("kept"));

    hubspotIntegration hubspot;
    // For hubspotIntegration, disabling keeps the refresh token. The clearing on switch-off
    // belongs to pipedriveIntegration alone.
    hubspot.setEnabled(true);
    hubspot.setRefreshToken("r");
    hubspot.setEnabled(false);
    QCOMPARE(hubspot.refreshToken(), QStringLiteral("r"));
}

void tst_preferenceitems::serverRecordRead()
{
    limeIntegration lime;
    QVERIFY(lime.isNew());
    // The hangup trigger is set before the read so that the test can show that keys absent from
    // the record leave fields as they were.
    lime.setTriggerOnHangupCall(true);
    QSignalSpy changed(&lime, &zov::listItem::dataChanged);
    // The service record holds a numeric id, which is read as the text "12". It also holds an
    // integer active flag, a settings object with the connection fields and
    // trigger_on_all_accounts, and a triggers object. A record that was read marks the item as no
    // longer new.
    lime.parseFromJSON(
        QJsonDocument::fromJson(R"json({"id": 12, "active": 1, "crm_type": "lime_crm",
        "settings": {"domain": "crm.example", "token": "t0k", "trigger_on_all_accounts": 0},
        "triggers": {"incoming_call": 1}})json")
            .object());
    // The whole record emits a single dataChanged, not one per field.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lime.id(), QStringLiteral("12"));
    QVERIFY(lime.enabled());
    QVERIFY(!lime.isNew());
    QCOMPARE(lime.domain(), QStringLiteral("crm.example"));
    QCOMPARE(lime.token(), QStringLiteral("t0k"));
    QVERIFY(!lime.triggerOnAllPhoneDevices());
    QVERIFY(lime.triggerOnIncomingCall());
    QVERIFY(lime.triggerOnHangupCall()); // absent in the record: unchanged
    QVERIFY(!lime.triggerOnOutgoingCall());

    // The active flag is accepted as the text "0" here and as a JSON boolean below. A "settings"
    // value that is not an object is ignored, so the domain is kept.
    lime.parseFromJSON({{"active", "0"}, {"settings", "not an object"}});
    QVERIFY(!lime.enabled());
    QCOMPARE(lime.domain(), QStringLiteral("crm.example"));
    lime.parseFromJSON({{"active", true}});
    QVERIFY(lime.enabled());
}

void tst_preferenceitems::serverRecordWrite()
{
    dynamics365Integration dynamics;
    dynamics.setClientId("cid");
    dynamics.setTenantId("tid");
    dynamics.setClientSecret("sec");
    dynamics.setUrl("https://org.example");
    dynamics.setApi("v9");
    dynamics.setEnabled(true);
    dynamics.setTriggerOnOutgoingCallAnswer(true);
    // This id does not appear in the expected record, because phone device ids are not part of the
    // service form.
    dynamics.addPhoneDeviceId("not in the record");
    // While the item is new, its record carries "crm_type". Flags are written as 1 or 0.
    // trigger_on_all_accounts is 1 because it was left at its default.
    const QJsonObject expected = QJsonDocument::fromJson(R"json({"crm_type": "dynamics_365",
        "active": 1,
        "settings": {"client_id": "cid", "tenant_id": "tid", "client_secret": "sec",
                     "url": "https://org.example", "api": "v9", "trigger_on_all_accounts": 1},
        "triggers": {"incoming_call": 0, "outgoing_call": 0, "incoming_call_answered": 0,
                     "outgoing_call_answered": 1, "call_hangup": 0}})json")
                                     .object();
    QCOMPARE(dynamics.toJSON(), expected);

    // Once the service knows the record, its type is not sent again.
    dynamics.setIsNew(false);
    QVERIFY(!dynamics.toJSON().contains("crm_type"));
    dynamics365Integration copy;
    // Parsing what toJSON wrote and writing it again gives the same record, so the read and write
    // forms match for a known item.
    copy.parseFromJSON(dynamics.toJSON());
    QCOMPARE(copy.toJSON(), dynamics.toJSON());
}

void tst_preferenceitems::automationIdsAndUpdate()
{
    // Each default-constructed autom takes the next number from a counter shared by the whole
    // process. Earlier tests have already advanced that counter, so only relative values are
    // compared.
    const int first = autom().id().toInt();
    QCOMPARE(autom().id().toInt(), first + 1);

    // A stored id moves the counter past it, so new automations never take a stored id.
    autom stored;
    // first + 50 lies well beyond the counter. The next fresh id, first + 51, shows that the read
    // moved the counter past the stored id.
    stored.parseFromJSON({{"id", QString::number(first + 50)}, {"name", "Open CRM"}});
    QCOMPARE(stored.id().toInt(), first + 50);
    QCOMPARE(autom().id().toInt(), first + 51);

    const auto edited = QSharedPointer<autom>::create();
    edited->parseFromJSON(
        QJsonDocument::fromJson(R"json({"id": "4", "name": "Copy", "actionType": 2,
        "actionTarget": "t", "actionTargetArgs": "--a", "clipboardContentTemplate": "$(REMOTE_NAME)",
        "triggerOnHangupCall": true, "phoneDevicesIds": ["d1"]})json")
            .object());
    edited->setDeprecated(true);
    QSignalSpy changed(&stored, &zov::listItem::dataChanged);
    // Unlike the other items, autom copies the edited object in update(). The id "4", the fields
    // and the deprecated flag are all copied, with one dataChanged.
    QVERIFY(stored.update(edited));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(stored.toJSON(), edited->toJSON());
    QVERIFY(stored.deprecated());
    QCOMPARE(stored.displayText(), QStringLiteral("Copy"));
    // The written form holds 13 keys. A field added to or dropped from autom fails here.
    QCOMPARE(stored.toJSON().size(), 13);

    const autom fresh;
    // A fresh automation's clipboard template and action type differ from those read above, so
    // these checks show the defaults apart from the copied values.
    QCOMPARE(fresh.clipboardContentTemplate(), QStringLiteral("$(REMOTE_NUMBER)"));
    QCOMPARE(fresh.actionType(), 0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_preferenceitems)
#include "tst_preferenceitems.moc"
