/*
 * Checks how the permissions object turns an access-control JSON document into rights. parse()
 * takes raw JSON whose general array holds namespace, type and permission entries and whose
 * cms_department array holds department ids with bits, and exposes the result as named properties
 * and lookups. Table rows feed one entry at a time through the local entry() and general() helpers
 * and read the matching property back by name. The other tests log a session client in, call
 * setOwnUserId() before init() so the request path carries the id, and wait for the initialized
 * signal; the last one has the service fail twice before answering.
 */
#include "permissions.h"
#include "sessionrig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {
// An undefined permission leaves the key out entirely, which is how the sounds missing row tests
// an absent value rather than a null one.
QJsonObject entry(const QString &space, const QString &type, const QJsonValue &permission)
{
    QJsonObject object{{u"namespace"_qs, space}, {u"type"_qs, type}};
    if (!permission.isUndefined())
        object.insert(u"permission"_qs, permission);
    return object;
}

// Wraps the entries under the general key and serializes them, because parse() takes JSON bytes
// rather than an object.
QByteArray general(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{{u"general"_qs, entries}}).toJson();
}
} // namespace

class tst_permissions : public QObject
{
    Q_OBJECT

private slots:
    // The rows show bit 1 as create and bit 2 as read. sms passes with 3 (create and read) but not
    // with 2 alone. Call travel follows the read bit (1 fails, 2 passes). The profile right
    // follows the create bit (1 passes, 2 fails). Numeric rights keep the whole value, even when
    // it is given as the string 10.
    void rights_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("permission");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("sms read only")
            << "sms" << QJsonValue(2) << "smsEditorPermitted" << QVariant(false);
        QTest::newRow("sms create and read")
            << "sms" << QJsonValue(3) << "smsEditorPermitted" << QVariant(true);
        QTest::newRow("travel create only")
            << "call_travel" << QJsonValue(1) << "callTravelPermitted" << QVariant(false);
        QTest::newRow("travel read")
            << "call_travel" << QJsonValue(2) << "callTravelPermitted" << QVariant(true);
        QTest::newRow("assistant")
            << "ai_assistant" << QJsonValue(2) << "aiAssistantPermitted" << QVariant(true);
        QTest::newRow("operator") << "desktop_operator" << QJsonValue(6)
                                  << "desktopOperatorPermitted" << QVariant(true);
        QTest::newRow("profiles create") << "handle_users_profile_or_calendar" << QJsonValue(1)
                                         << "changingUsersProfilePermitted" << QVariant(true);
        QTest::newRow("profiles read") << "handle_users_profile_or_calendar" << QJsonValue(2)
                                       << "changingUsersProfilePermitted" << QVariant(false);
        QTest::newRow("contacts bits")
            << "common_contacts" << QJsonValue(5) << "commonContactsPermission" << QVariant(5);
        QTest::newRow("contacts as text") << "common_contacts" << QJsonValue(u"10"_qs)
                                          << "commonContactsPermission" << QVariant(10);
        QTest::newRow("sounds missing") << "pbx_soundfile" << QJsonValue(QJsonValue::Undefined)
                                        << "soundFilesPermission" << QVariant(0);
        // Values that cannot be read grant nothing (read as -1 they would grant everything).
        QTest::newRow("sounds not a number")
            << "pbx_soundfile" << QJsonValue(u"all"_qs) << "soundFilesPermission" << QVariant(0);
        // An explicit -1 is refused the same way, so a number cannot produce the all-bits value
        // either.
        QTest::newRow("sounds negative")
            << "pbx_soundfile" << QJsonValue(-1) << "soundFilesPermission" << QVariant(0);
        // Boolean rights follow the same rule: unparseable text leaves the editor off.
        QTest::newRow("sms not a number")
            << "sms" << QJsonValue(u"yes"_qs) << "smsEditorPermitted" << QVariant(false);
    }
    // Each row parses into a fresh object and reads the result through QObject::property, so the
    // name in the row must be readable as a property, or the invalid QVariant it returns fails the
    // compare.
    void rights()
    {
        QFETCH(QString, type);
        QFETCH(QJsonValue, permission);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        restAPIManager rest;
        permissions rights(rest);
        rights.parse(general({entry(u"user"_qs, type, permission)}));
        QCOMPARE(rights.property(property.toLatin1()), value);

        // Another namespace changes nothing.
        permissions other(rest);
        // Only the user namespace grants rights. toInt() lets the check treat false and 0 alike,
        // since the row's property may be either kind.
        other.parse(general({entry(u"company"_qs, type, permission)}));
        QCOMPARE(other.property(property.toLatin1()).toInt(), 0);
    }

    // cms_department entries become a lookup from department id to bits. The id 17 given as a
    // number is found by the text "17", and "18" given as text is found the same way. A
    // non-numeric or missing permission gives 0, as does an unknown id.
    void bitsAndDepartments()
    {
        restAPIManager rest;
        permissions rights(rest);
        QSignalSpy changed(&rights, &permissions::dataChanged);
        QSignalSpy initialized(&rights, &permissions::initialized);
        rights.parse(
            QJsonDocument(
                QJsonObject{
                    {u"cms_department"_qs,
                     QJsonArray{QJsonObject{{u"cms_department_id"_qs, 17}, {u"permission"_qs, 6}},
                                QJsonObject{{u"cms_department_id"_qs, u"18"_qs},
                                            {u"permission"_qs, u"x"_qs}},
                                QJsonObject{{u"cms_department_id"_qs, u"19"_qs}}}}})
                .toJson());
        // One parse emits each signal once, however many department entries the document holds.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(initialized.count(), 1);
        QCOMPARE(rights.departmentPermission(u"17"_qs), 6);
        QCOMPARE(rights.departmentPermission(u"18"_qs), 0);
        QCOMPARE(rights.departmentPermission(u"19"_qs), 0);
        QCOMPARE(rights.departmentPermission(u"never"_qs), 0);

        // 6 is 2 | 4, so read and update are set while create (1) and delete (8) are not. 7 lacks
        // the 8 bit, so it cannot delete.
        const int bits = rights.departmentPermission(u"17"_qs);
        QVERIFY(!rights.canCreate(bits) && rights.canRead(bits) && rights.canUpdate(bits) &&
                !rights.canDelete(bits));
        QVERIFY(rights.canDelete(8) && !rights.canDelete(7));
    }

    void loadedAfterLogin()
    {
        sessionClient::removeSettings();
        standInService service;
        standInAccount user = standInService::passwordUser();
        user.username = u"permitted@demo.example"_qs;
        user.userId = u"7/../1"_qs; // an id that would leave its path segment unescaped
        // These are the permissions the service returns for the ACL request: sms with 3 and sounds
        // with 15.
        user.permissions =
            QJsonObject{{u"general"_qs, QJsonArray{entry(u"user"_qs, u"sms"_qs, 3),
                                                   entry(u"user"_qs, u"pbx_soundfile"_qs, 15)}}};
        service.login.addAccount(user);
        sessionClient client(service);
        QVERIFY(client.logIn(user));

        permissions rights(client.rest);
        QSignalSpy initialized(&rights, &permissions::initialized);
        rights.setOwnUserId(user.userId);
        rights.init();
        // init() works asynchronously, so QTRY_COMPARE spins the event loop until the reply has
        // been parsed.
        QTRY_COMPARE(initialized.count(), 1);
        // Each slash in the id is sent as %2F, so the whole id stays one path segment.
        QCOMPARE(service.exchange.requests().last().encodedPath,
                 u"/user/7%2F..%2F1/acl/permission"_qs);
        QVERIFY(rights.smsEditorPermitted());
        QCOMPARE(rights.soundFilesPermission(), 15);
        QVERIFY(!rights.callTravelPermitted());

        // A refused request leaves every right off and tells nobody.
        service.login.revokeAccessTokens();
        // With the tokens revoked, the ACL request is refused.
        rights.init();
        // No signal marks a refusal, so a fixed pause lets it arrive before the checks.
        QTest::qWait(100);
        QCOMPARE(initialized.count(), 1);
        QVERIFY(!rights.smsEditorPermitted());
        QCOMPARE(rights.soundFilesPermission(), 0);
    }

    // A request that the network or the service failed is sent again until it is answered.
    void failedRequestRetried_data()
    {
        QTest::addColumn<int>("status"); // 0: the connection drops without an answer
        QTest::newRow("no answer") << 0;
        QTest::newRow("server error") << 503;
    }
    void failedRequestRetried()
    {
        QFETCH(int, status);
        sessionClient::removeSettings();
        standInService service;
        const standInAccount user = standInService::passwordUser();
        sessionClient client(service);
        QVERIFY(client.logIn(user));
        const QString path = u"/user/%1/acl/permission"_qs.arg(user.userId);
        // failures-- > 0 holds for the first two calls (2, then 1) and fails from the third on.
        // This yields two failed replies and then the real answer.
        int failures = 2;
        service.exchange.setHandler(
            "GET", u"/user/<arg>/acl/permission"_qs, [&failures, status](const recordedRequest &) {
                if (failures-- > 0)
                    return status ? cannedReply::json(QJsonObject(), status)
                                  : cannedReply::of(cannedReply::kind::drop);
                return cannedReply::json(QJsonObject{
                    {u"general"_qs, QJsonArray{entry(u"user"_qs, u"call_travel"_qs, 2)}}});
            });

        permissions rights(client.rest);
        // Shortens the pause between attempts so both retries finish well within QTRY_COMPARE's
        // wait.
        rights.setRetryDelay(std::chrono::milliseconds(20));
        QSignalSpy initialized(&rights, &permissions::initialized);
        rights.setOwnUserId(user.userId);
        rights.init();
        QTRY_COMPARE(initialized.count(), 1);
        // Two failed attempts plus the answered one make three GETs.
        QCOMPARE(service.requestCount("GET", path), 3);
        QVERIFY(rights.callTravelPermitted());
    }
};

// A QCoreApplication supplies the event loop that signal spies and network replies need.
QTEST_GUILESS_MAIN(tst_permissions)
#include "tst_permissions.moc"
