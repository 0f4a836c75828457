#include "avatar.h"
#include "contact.h"
#include "contactcreator.h"
#include "contactsenvironment.h"
#include "field.h"
#include "logger.h"
#include "logrecord.h"
#include "managerrig.h"
#include "models.h"
#include "standindirectory.h"
#include "userdetails.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// An API contact with one work field; with the "_contact" suffix its id becomes c900_contact in
// init, and its single field is the one every edit body expects as fields[0].
const QJsonObject olaObject{{"id", "c900"},
                            {"name", "Ola"},
                            {"origin", "api"},
                            {"fields", QJsonArray{QJsonObject{{"id", "c900-1"},
                                                              {"type", "work"},
                                                              {"field", "+46701234567"}}}}};
} // namespace

// The contact form and the user-details requests against the stand-in's address book: the
// bodies byte for byte, the chains of requests a save starts, and what a refused request
// leaves behind.
class tst_contactediting : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // Declared after m_rig so it is constructed after it; the models and the forms built in the
    // cases all go through this same REST client.
    zov::models m_registry{m_rig.rest};
    // Replaced in every init, so each case gets an untouched address book and the previous case's
    // directory is destroyed on assignment.
    std::unique_ptr<zov::test::standInDirectory> m_directory;
    // The three entries init puts into the master list; cases compare against these same objects,
    // so changes the models make are seen on them directly.
    QSharedPointer<zov::contact> m_own;
    QSharedPointer<zov::contact> m_ola;
    QSharedPointer<zov::contact> m_colleague;

    // The model id is set before parsing, so the contact is findable under the id the cases use
    // (for example "c900_contact"), whatever the JSON holds.
    static QSharedPointer<zov::contact> made(const QString &id, const QJsonObject &json)
    {
        auto entry = QSharedPointer<zov::contact>::create();
        entry->setId(id);
        entry->parseFromJSON(json);
        return entry;
    }

    // "METHOD path body" of every request since the last clear.
    QStringList sent() const
    {
        // Requests come from the exchange in the order they arrived, so comparisons against full
        // lists also check the order.
        QStringList requests;
        for (const auto &request : m_rig.exchange.requests()) {
            // The path stays percent-encoded, which is why expectations spell escapes such as
            // f%2F1 in a path.
            QString line = QString::fromUtf8(request.method) + u' ' + request.encodedPath;
            // Requests without a body, such as GET and DELETE, end right after the path, so
            // expectations like "GET /contact/c900" have no trailing blank.
            if (!request.body.isEmpty())
                line += u' ' + QString::fromUtf8(request.body);
            requests << line;
        }
        return requests;
    }

    // Waits until no more requests arrive.
    void settle()
    {
        // A size can't be -1, so the loop waits at least once. It ends after a 60 ms wait in which
        // the count did not change. Example: 2 requests, then none more: seen goes -1 → 2, one
        // wait, still 2, done.
        qsizetype seen = -1;
        while (seen != m_rig.exchange.requests().size()) {
            seen = m_rig.exchange.requests().size();
            QTest::qWait(60);
        }
    }

    // Returns the data of each logger record whose description matches exactly; items that are not
    // logRecords fail the objectCast and are skipped.
    static QStringList loggedErrors(const QString &description)
    {
        QStringList found;
        for (const auto &item : zov::logger::instance()->records()->items()) {
            const auto record = item.objectCast<zov::logRecord>();
            if (record && record->description() == description)
                found << record->data();
        }
        return found;
    }

private slots:
    // The loopback service must be running before anything is sent. The environment is installed
    // once for all cases with the REST client and registry, and its third slot is left null.
    void initTestCase()
    {
        QVERIFY(m_rig.started);
        zov::contactsEnvironment::install({&m_rig.rest, &m_registry, nullptr});
    }

    void init()
    {
        // A fresh address book for each case.
        QFile company(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json"));
        // QVERIFY leaves init at once on failure, so a missing data file fails the case before any
        // directory is built.
        QVERIFY(company.open(QIODevice::ReadOnly));
        m_directory = std::make_unique<zov::test::standInDirectory>(
            m_rig.exchange, QJsonDocument::fromJson(company.readAll()).object());
        // Registers the address book's routes on the exchange again, which takes back replies a
        // previous case set on those routes (see the note in
        // aLateRefusalIsToldAsTheEarlierContacts).
        m_directory->serveAddressBook();
        // Emptied before appending, so contacts a previous case created or removed don't carry
        // over.
        m_registry.contactsModel()->clear();
        // User 101 is the one whose id private contacts send as pbx_user_id=101 and whose avatars
        // live under /user/101.
        m_own = made(u"101_user"_s, {{"id", 101}, {"name", "Anna"}, {"pbx_avatar_id", ""}});
        m_colleague = made(u"102_user"_s, {{"id", 102}, {"name", "Bo"}});
        m_ola = made(u"c900_contact"_s, olaObject);
        for (const auto &entry : {m_own, m_colleague, m_ola})
            m_registry.contactsModel()->master()->append(entry);
        // setOwnUser looks the user up by model id, so it must follow the append above.
        QVERIFY(m_registry.setOwnUser(u"101_user"_s));
        // The selection is cleared, the setup's own requests are waited out and then dropped, so
        // each case's sent() starts empty.
        m_registry.setSelectedContact({});
        settle();
        m_rig.exchange.clearRequests();
    }

    // The form body of a new contact, byte for byte, and the chain its save starts.
    void creatingAContact_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Each entry is "type|value"; section keeps everything after the first bar, so a value may
        // hold any other character.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("chain");
        // Private rows carry pbx_user_id=101 from the own user; common rows send no owner key at
        // all.
        QTest::newRow("private without fields")
            << "private" << "Ola Nordmann" << QStringList()
            << "name=Ola%20Nordmann&pbx_user_id=101"
            << QStringList{u"GET /contact/<new>"_s};
        QTest::newRow("common without fields")
            << "common" << "Ola" << QStringList() << "name=Ola"
            << QStringList{u"GET /contact/<new>"_s};
        // Å is sent as its UTF-8 bytes %C3%85, the blanks in "+46 70 1" as %20 and the plus as
        // %2B. The e-mail's &, = and @ are escaped so they cannot split the form body. Only this
        // row posts a department link before the refetch.
        QTest::newRow("department with two fields")
            << "department" << "Åsa" << QStringList{u"number|+46 70 1"_s, u"email|a&b=c@x.se"_s}
            << "name=%C3%85sa&fields[0][type]=number&fields[0][field]=%2B46%2070%201"
               "&fields[1][type]=email&fields[1][field]=a%26b%3Dc%40x.se"
            << QStringList{u"POST /contact/<new>/department department_id=d2"_s,
                           u"GET /contact/<new>"_s};
    }
    void creatingAContact()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(QString, body);
        QFETCH(QStringList, chain);
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy saved(&creator, &zov::contactCreator::saved);
        QSignalSpy failed(&creator, &zov::contactCreator::saveFailed);
        for (const QString &entry : fields)
            creator.qmlCreateField(entry.section(u'|', 0, 0), entry.section(u'|', 1));
        creator.setContactName(name);
        // The kind maps onto two flags, and department implies common. The department id is set on
        // every row; only the department row's body and chain show d2.
        creator.setCommonContact(kind != u"private"_s);
        creator.setDepartmentContact(kind == u"department"_s);
        creator.setDepartmentId(u"d2"_s);
        // Taken before send so the growth by exactly one can be checked after the refetch.
        const int before = m_registry.contactsModel()->master()->count();
        creator.send();
        // The form keeps its values until the service has answered.
        QCOMPARE(creator.contactName(), name);
        // saved comes once the service has answered; after it the name and fields are emptied.
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(creator.contactName().isEmpty());
        QCOMPARE(creator.fields()->count(), 0);
        // QTRY because the new contact reaches the list only after its GET comes back, which can
        // be after saved.
        QTRY_COMPARE(m_registry.contactsModel()->master()->count(), before + 1);
        settle();
        QCOMPARE(failed.size(), 0);
        const QStringList requests = sent();
        QCOMPARE(requests.value(0), u"POST /contact "_s + body);
        const QString newId = m_directory->addressBook().last().toObject().value(u"id").toString();
        QStringList expected{u"POST /contact "_s + body};
        for (const QString &step : chain)
            expected << QString(step).replace(u"<new>"_s, newId);
        QCOMPARE(requests, expected);
        // The model id is the service id plus "_contact", as with c900_contact.
        const auto created = zov::contactsModel::findContactById(newId + u"_contact"_s);
        QVERIFY(created);
        QCOMPARE(created->name(), name);
        QCOMPARE(created->fields()->count(), fields.size());
        QCOMPARE(created->isCommon(), kind != u"private"_s);
        QCOMPARE(created->departmentId(), kind == u"department"_s ? u"d2"_s : QString());
    }

    // A create that does not reach the service keeps everything the user typed.
    void aRefusedCreateKeepsTheForm()
    {
        // Only the create route refuses; with nothing else to do after a failure, the POST stays
        // the single request.
        m_rig.exchange.setReply("POST", u"/contact"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "x"}}, 500));
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy failed(&creator, &zov::contactCreator::saveFailed);
        QSignalSpy saved(&creator, &zov::contactCreator::saved);
        creator.qmlCreateField(u"mobile"_s, u"0701"_s);
        creator.setContactName(u"Kim"_s);
        creator.send();
        QTRY_COMPARE(failed.size(), 1);
        settle();
        QCOMPARE(saved.size(), 0);
        QCOMPARE(creator.contactName(), u"Kim"_s);
        // The one field typed before send is still in the form's numbers.
        QCOMPARE(creator.numbers()->rowCount(), 1);
        QCOMPARE(sent().size(), 1);
    }

    // The user left the form while its save was under way and types a new one: the late answer
    // adds its contact but neither empties nor closes the newer form.
    void aLateAnswerLeavesTheNewerFormAlone()
    {
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy saved(&creator, &zov::contactCreator::saved);
        const int before = m_registry.contactsModel()->master()->count();
        // Replies to the create are held, so the save is still under way when the form is reset
        // and filled again.
        m_rig.exchange.holdReplies("POST", u"/contact"_s);
        creator.setContactName(u"Kim"_s);
        creator.setCommonContact(true);
        creator.send();
        // One held reply means the POST has reached the exchange; holding is then switched off so
        // nothing after it is held.
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("POST", u"/contact"_s, false);
        creator.reset();
        creator.setContactName(u"Lo"_s);
        creator.qmlCreateField(u"mobile"_s, u"0702"_s);
        // Lets Kim's answer through now. The contact is added, but saved stays at zero and Lo's
        // name and field stay.
        m_rig.exchange.releaseHeld();
        QTRY_COMPARE(m_registry.contactsModel()->master()->count(), before + 1);
        settle();
        QCOMPARE(saved.size(), 0);
        QCOMPARE(creator.contactName(), u"Lo"_s);
        QCOMPARE(creator.numbers()->rowCount(), 1);
    }

    // The user left the form while its save was under way: a late refusal is told as that
    // earlier contact's, not as the newer form's, whose own save then goes on.
    void aLateRefusalIsToldAsTheEarlierContacts_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create") << false;
        QTest::newRow("change") << true;
    }
    void aLateRefusalIsToldAsTheEarlierContacts()
    {
        QFETCH(bool, edit);
        const QByteArray method = edit ? "PATCH" : "POST";
        // The edit goes to Ola's own id c900; the create goes to the collection path.
        const QString path = edit ? u"/contact/c900"_s : u"/contact"_s;
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy failed(&creator, &zov::contactCreator::saveFailed);
        QSignalSpy earlier(&creator, &zov::contactCreator::earlierSaveFailed);
        // On the address book's own route, which the next case's address book takes back.
        m_rig.exchange.setReply(method, edit ? u"/contact/<arg>"_s : path,
                                zov::test::cannedReply::json(QJsonObject{{"error", "x"}}, 500));
        m_rig.exchange.holdReplies(method, path);
        if (edit) {
            // The edit form loads the selected contact, so Ola must be selected before
            // qmlEditSelectedContact.
            m_registry.setSelectedContact(m_ola);
            creator.qmlEditSelectedContact();
            creator.setContactName(u"Ola Berg"_s);
            creator.update();
        } else {
            creator.setContactName(u"Kim"_s);
            creator.setCommonContact(true);
            creator.send();
        }
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies(method, path, false);
        // The form is reset and refilled while the earlier save's answer is still held.
        creator.reset();
        creator.setContactName(u"Lo"_s);
        m_rig.exchange.releaseHeld();
        // earlierSaveFailed carries the name of the save that was refused, not the name now in the
        // form.
        QTRY_COMPARE(earlier.size(), 1);
        QCOMPARE(earlier.at(0).at(0).toString(), edit ? u"Ola Berg"_s : u"Kim"_s);
        settle();
        // saveFailed stays silent, so the newer form is not told of a failure that isn't its own.
        QCOMPARE(failed.size(), 0);
        QCOMPARE(creator.contactName(), u"Lo"_s);
    }

    // A field is in the form once per type and value; the ids count on over every form.
    void fieldsOfTheForm()
    {
        // Six calls, but the second repeats type and value and is dropped. That gives five fields;
        // mobile and work share the value but count as two numbers.
        zov::contactCreator creator(m_rig.rest, m_registry);
        creator.qmlCreateField(u"mobile"_s, u"0701"_s);
        creator.qmlCreateField(u"mobile"_s, u"0701"_s);
        creator.qmlCreateField(u"work"_s, u"0701"_s);
        creator.qmlCreateField(u"email"_s, u"a@x.se"_s);
        creator.qmlCreateField(u"tag"_s, u"vip"_s);
        creator.qmlCreateField(u"custom"_s, u"note"_s);
        QCOMPARE(creator.fields()->count(), 5);
        QCOMPARE(creator.numbers()->rowCount(), 2);
        QCOMPARE(creator.emails()->rowCount(), 1);
        QCOMPARE(creator.tags()->rowCount(), 1);
        QCOMPARE(creator.customFields()->rowCount(), 1);
        // The duplicate took no id, and neither the removal nor the reset below turns the count
        // back. The next creator's first field therefore gets first + 5.
        const int first = creator.fields()->at(0)->id().toInt();
        // The field model hands out shared pointers, but removal takes a raw field pointer.
        creator.qmlRemoveField(creator.fields()->at(0).staticCast<zov::field>().data());
        QCOMPARE(creator.numbers()->rowCount(), 1);
        creator.reset();
        zov::contactCreator another(m_rig.rest, m_registry);
        another.qmlCreateField(u"home"_s, u"0702"_s);
        QCOMPARE(another.fields()->at(0)->id().toInt(), first + 5);
    }

    // Saving an edited contact: the change, then the department link as the contact's own link
    // and the form's kind differ, then the stored contact.
    void editingAContact_data()
    {
        QTest::addColumn<QString>("linked");     // the contact's department before
        QTest::addColumn<QString>("kind");       // the form's kind
        QTest::addColumn<QString>("department"); // what the department drop-down shows
        QTest::addColumn<QStringList>("chain");
        // Linked to d1, saved as d2: the old link is deleted and the new one posted.
        QTest::newRow("moves to another department")
            << "d1" << "department" << "d2"
            << QStringList{u"DELETE /contact/c900/department/d1"_s,
                           u"POST /contact/c900/department department_id=d2"_s,
                           u"GET /contact/c900"_s};
        QTest::newRow("stays in its department") << "d1" << "department" << "d1"
                                                 << QStringList{u"GET /contact/c900"_s};
        // Leaving for common deletes the link and posts none.
        QTest::newRow("leaves its department for common")
            << "d1" << "common" << "d1"
            << QStringList{u"DELETE /contact/c900/department/d1"_s, u"GET /contact/c900"_s};
        // The drop-down rests on its first entry for a common contact: no link is touched.
        QTest::newRow("common stays common") << "" << "common" << "d1"
                                             << QStringList{u"GET /contact/c900"_s};
        QTest::newRow("common joins a department")
            << "" << "department" << "d2"
            << QStringList{u"POST /contact/c900/department department_id=d2"_s,
                           u"GET /contact/c900"_s};
        // A private contact has no link before or after, so only the refetch follows the PATCH.
        QTest::newRow("private") << "" << "private" << "" << QStringList{u"GET /contact/c900"_s};
    }
    void editingAContact()
    {
        QFETCH(QString, linked);
        QFETCH(QString, kind);
        QFETCH(QString, department);
        QFETCH(QStringList, chain);
        // Only linked rows give Ola a departments entry. The partial object is parsed onto the
        // existing contact, which keeps its name and its one field, as the checks after
        // qmlEditSelectedContact show.
        if (!linked.isEmpty())
            m_ola->parseFromJSON(
                {{"departments", QJsonArray{QJsonObject{{"department_id", linked}}}}});
        m_registry.setSelectedContact(m_ola);
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy saved(&creator, &zov::contactCreator::saved);
        creator.qmlEditSelectedContact();
        QCOMPARE(creator.contactName(), u"Ola"_s);
        // Ola opens as common, and as a department contact only when it has a link.
        QVERIFY(creator.commonContact());
        QCOMPARE(creator.departmentContact(), !linked.isEmpty());
        QCOMPARE(creator.numbers()->rowCount(), 1);
        // Added after the loaded work field, so it is sent as fields[1].
        creator.qmlCreateField(u"mobile"_s, u"0709"_s);
        creator.setContactName(u"Ola N"_s);
        creator.setCommonContact(kind != u"private"_s);
        creator.setDepartmentContact(kind == u"department"_s);
        creator.setDepartmentId(department);
        creator.update();
        // The contact keeps its fields until the stored contact comes back.
        QCOMPARE(m_ola->fields()->count(), 1);
        QTRY_COMPARE(saved.size(), 1);
        QTRY_COMPARE(m_ola->name(), u"Ola N"_s);
        settle();
        // pbx_user_id is in the PATCH for every kind, holding 101 only when the form is private.
        const QString owner = kind == u"private"_s ? u"101"_s : QString();
        QStringList expected{u"PATCH /contact/c900 name=Ola%20N&pbx_user_id="_s + owner +
                             u"&fields[0][type]=work&fields[0][field]=%2B46701234567"
                             u"&fields[1][type]=mobile&fields[1][field]=0709"_s};
        expected << chain;
        QStringList requests = sent();
        // The old link's removal and the new link go out together: either may arrive first.
        std::sort(requests.begin() + 1, requests.end() - 1);
        std::sort(expected.begin() + 1, expected.end() - 1);
        QCOMPARE(requests, expected);
        // Two fields now, since the stored contact has come back from the refetch.
        QCOMPARE(m_ola->fields()->count(), 2);
        QCOMPARE(m_ola->isCommon(), kind != u"private"_s);
        QCOMPARE(m_ola->departmentId(), kind == u"department"_s ? department : QString());
    }

    // The form changes the contact it was opened for, whatever is selected when it is saved;
    // a refused change leaves the contact and the form as they were.
    void anEditChangesItsOwnContactOnly()
    {
        m_registry.setSelectedContact(m_ola);
        zov::contactCreator creator(m_rig.rest, m_registry);
        QSignalSpy failed(&creator, &zov::contactCreator::saveFailed);
        // Nothing loaded: nothing to change.
        creator.update();
        QCOMPARE(failed.size(), 1);
        creator.qmlEditSelectedContact();
        creator.setContactName(u"Ola Holm"_s);
        // Selecting the colleague after loading doesn't redirect the save: the PATCH still goes to
        // c900.
        m_registry.setSelectedContact(m_colleague);
        m_rig.exchange.setReply("PATCH", u"/contact/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "x"}}, 500));
        creator.update();
        QTRY_COMPARE(failed.size(), 2);
        settle();
        // pbx_user_id is empty because Ola was loaded as common.
        QCOMPARE(sent(), QStringList{u"PATCH /contact/c900 name=Ola%20Holm&pbx_user_id="
                                     u"&fields[0][type]=work&fields[0][field]=%2B46701234567"_s});
        // A refused change leaves the model's Ola as it was, while the form keeps the new name for
        // another try.
        QCOMPARE(m_ola->fields()->count(), 1);
        QCOMPARE(m_ola->name(), u"Ola"_s);
        QCOMPARE(creator.contactName(), u"Ola Holm"_s);
    }

    // The user-details screen's field and name requests, byte for byte.
    void fieldAndNameRequests_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("request");
        // The value escapes +, blanks, & and = so it stays one form value; field comes before type
        // in the create body.
        QTest::newRow("user's new number") << "101_user" << "create"
                                           << "POST /user/101/field field=%2B46%2070%261%3D2&type=mobile";
        QTest::newRow("contact's new number")
            << "c900_contact" << "create"
            << "POST /contact/c900/field field=%2B46%2070%261%3D2&type=mobile";
        // The field id f/1 is escaped as f%2F1 in the path so its slash can't split the route.
        QTest::newRow("user's field removed") << "101_user" << "remove"
                                              << "DELETE /user/101/field/f%2F1";
        QTest::newRow("contact's field removed") << "c900_contact" << "remove"
                                                 << "DELETE /contact/c900/field/f%2F1";
        // Users get the name, an empty surname and the note; contacts get the name alone.
        QTest::newRow("user's name") << "101_user" << "name"
                                     << "PATCH /user/101 name=%C3%85sa&surname=&note_text=kept%20note";
        QTest::newRow("contact's name: no surname or note") << "c900_contact" << "name"
                                                            << "PATCH /contact/c900 name=%C3%85sa";
    }
    void fieldAndNameRequests()
    {
        QFETCH(QString, who);
        QFETCH(QString, action);
        zov::userDetails details(m_rig.rest, m_registry);
        // Each row's person is one of init's entries, looked up by model id.
        const auto person = zov::contactsModel::findContactById(who);
        zov::field entry;
        entry.setId(u"f/1"_s);
        if (action == u"create"_s)
            details.qmlCreateField(person.data(), u"mobile"_s, u"+46 70&1=2"_s);
        else if (action == u"remove"_s)
            details.qmlRemoveField(person.data(), &entry);
        else
            details.qmlPatchContact(person.data(), u"Åsa"_s, QString(), u"kept note"_s);
        // Null arguments send nothing.
        details.qmlCreateField(nullptr, u"mobile"_s, u"1"_s);
        details.qmlRemoveField(person.data(), nullptr);
        details.qmlPatchContact(nullptr, u"x"_s, u"y"_s, u"z"_s);
        // Exactly one request arrives, the one for this row's action.
        QTRY_COMPARE(sent().size(), 1);
        settle();
        QTEST(sent().value(0), "request");
    }

    // Avatar uploads: the multipart body byte for byte, the content type by the ending as
    // written, the 15 MiB limit; the new picture becomes the current one.
    void avatarUploads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("type"); // empty: refused
        // 15728640 is 15 × 1024 × 1024, the largest size accepted; one byte more is refused before
        // anything is sent.
        QTest::newRow("png at the limit") << "me.png" << 15728640 << "image/png"_ba;
        QTest::newRow("png over the limit") << "me.png" << 15728641 << QByteArray();
        QTest::newRow("jpeg") << "me.jpeg" << 64 << "image/jpeg"_ba;
        // The filename in the part header is percent-encoded, so "my face.jpg" appears as
        // my%20face.jpg.
        QTest::newRow("jpg with a blank") << "my face.jpg" << 64 << "image/jpeg"_ba;
        QTest::newRow("gif") << "me.gif" << 64 << "image/gif"_ba;
        // The ending is matched as written, so an upper-case GIF is not recognised and is sent
        // with the png type.
        QTest::newRow("gif in capitals") << "ME.GIF" << 64 << "image/png"_ba;
    }
    void avatarUploads()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(QByteArray, type);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // The file is exactly size bytes; the replacement is the same length, so the size checks
        // at the limit hold.
        QByteArray content(size, 'x');
        content.replace(0, 4, "\x89PNG");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // Cleared so loggedErrors counts only this upload's refusal.
        zov::logger::instance()->records()->clear();
        zov::userDetails details(m_rig.rest, m_registry);
        details.qmlUploadAvatar(QUrl::fromLocalFile(path).toString());
        if (type.isEmpty()) {
            settle();
            QCOMPARE(sent(), QStringList());
            QTRY_COMPARE(loggedErrors(u"Too large image, max 15MBytes allowed"_s).size(), 1);
            return;
        }
        // A picture at the limit is 15 MB through the loopback service: seconds on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.exchange.requests("GET", u"/user/101/avatar"_s).size(), 1,
                                  30000);
        settle();
        const auto uploads = m_rig.exchange.requests("POST", u"/user/avatar"_s);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].header("Content-Type"),
                 "multipart/form-data; boundary=__zov__boundary__string__"_ba);
        // The body is the opening boundary, the part headers, the file's bytes unchanged, and the
        // closing boundary with its trailing "--".
        const QByteArray expected =
            "--__zov__boundary__string__\r\n"
            "Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
            QUrl::toPercentEncoding(file) + "\"\r\nContent-Type: " + type + "\r\n\r\n" + content +
            "\r\n--__zov__boundary__string__--\r\n";
        QVERIFY(uploads[0].body == expected);
        // The stand-in lists the new avatar: it is the own user's now, and the current one.
        QTRY_COMPARE(m_own->avatars()->count(), 1);
        // Three requests in all: the upload, the avatar list, and the PATCH that makes the new
        // avatar current.
        QVERIFY(sent().contains(u"PATCH /user/avatar/"_s + m_own->avatars()->at(0)->id() +
                                u" active=1"_s));
        QCOMPARE(sent().size(), 3);
    }

    // An upload answer without the new avatar's id changes nothing more.
    void anUploadAnswerWithoutIdChangesNothing_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("no avatar") << QJsonObject{{"ok", true}};
        QTest::newRow("avatar without id") << QJsonObject{{"avatar", QJsonObject{{"x", 1}}}};
    }
    void anUploadAnswerWithoutIdChangesNothing()
    {
        QFETCH(QJsonObject, answer);
        // Either answer lacks an avatar id, so neither a list GET nor an activating PATCH follows
        // the upload.
        m_rig.exchange.setReply("POST", u"/user/avatar"_s, zov::test::cannedReply::json(answer));
        QTemporaryDir dir;
        QFile out(dir.filePath(u"me.png"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A three-byte file, far under the limit, so only the answer decides what follows.
        out.write("png");
        out.close();
        zov::userDetails details(m_rig.rest, m_registry);
        details.qmlUploadAvatar(QUrl::fromLocalFile(out.fileName()).toString());
        QTRY_COMPARE(sent().size(), 1);
        settle();
        QCOMPARE(sent().size(), 1);
    }

    // The avatar list goes to each owner; removing the current avatar chooses the first left,
    // and removing the only one chooses none.
    void avatarsAreListedAndRemoved()
    {
        // Builds an inactive avatar entry for the given owner.
        const auto avatarOf = [](const char *id, int owner) {
            return QJsonObject{{"id", id}, {"pbx_user_id", owner}, {"active", false}};
        };
        // One list holds avatars of 101, 102 and 999. The two for 101 go to the own user and the
        // one for 102 to the colleague; owner 999 is not in the model.
        m_rig.exchange.setReply("GET", u"/user/101/avatar"_s,
                                zov::test::cannedReply::json(QJsonArray{
                                    avatarOf("a1", 101), avatarOf("a2", 101), avatarOf("b1", 102),
                                    avatarOf("z1", 999)}));
        // Any avatar delete is answered with an empty object.
        m_rig.exchange.setReply("DELETE", u"/user/<arg>/avatar/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        zov::userDetails details(m_rig.rest, m_registry);
        details.init();
        QTRY_COMPARE(m_own->avatars()->count(), 2);
        QTRY_COMPARE(m_colleague->avatars()->count(), 1);
        // a1 is made current first; after its removal the first left, a2, is patched active.
        m_own->setAvatarId(u"a1"_s);
        details.qmlRemoveCurrentAvatar();
        QTRY_COMPARE(m_own->avatars()->count(), 1);
        QTRY_VERIFY(sent().contains(u"PATCH /user/avatar/a2 active=1"_s));
        m_own->setAvatarId(u"a2"_s);
        // a2 is now the only one, so removing it sends the DELETE and no PATCH.
        details.qmlRemoveCurrentAvatar();
        QTRY_COMPARE(m_own->avatars()->count(), 0);
        settle();
        QCOMPARE(sent(), (QStringList{u"GET /user/101/avatar"_s, u"DELETE /user/101/avatar/a1"_s,
                                      u"PATCH /user/avatar/a2 active=1"_s,
                                      u"DELETE /user/101/avatar/a2"_s}));
    }

    // A contact leaves the lists once the service removed it; a refusal keeps it and says so.
    // A user is never removed through the address book.
    void removingAContact()
    {
        zov::userDetails details(m_rig.rest, m_registry);
        QSignalSpy refused(&details, &zov::userDetails::removeContactFailed);
        m_registry.setSelectedContact(m_ola);
        m_rig.exchange.setReply("DELETE", u"/contact/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject{{"error", "x"}}, 403));
        details.qmlRemoveContact(m_ola.data());
        // Still three right after the call: the contact stays listed while the DELETE is under
        // way.
        QCOMPARE(m_registry.contactsModel()->master()->count(), 3);
        QTRY_COMPARE(refused.size(), 1);
        // The refusal carries the contact's name for the message.
        QCOMPARE(refused[0][0].toString(), u"Ola"_s);
        QCOMPARE(m_registry.contactsModel()->master()->count(), 3);
        m_rig.exchange.setReply("DELETE", u"/contact/<arg>"_s,
                                zov::test::cannedReply::json(QJsonObject()));
        details.qmlRemoveContact(m_ola.data());
        QTRY_COMPARE(m_registry.contactsModel()->master()->count(), 2);
        QVERIFY(!zov::contactsModel::findContactById(u"c900_contact"_s));
        // Removing the selected contact also clears the selection.
        QVERIFY(!m_registry.selectedContact());
        // The colleague is a user and the last call passes null; neither sends a request, so the
        // list holds only the two deletes of c900.
        details.qmlRemoveContact(m_colleague.data());
        details.qmlRemoveContact(nullptr);
        settle();
        QCOMPARE(sent(), (QStringList{u"DELETE /contact/c900"_s, u"DELETE /contact/c900"_s}));
        QCOMPARE(m_registry.contactsModel()->master()->count(), 2);
    }
};

// Runs without a GUI application object; the moc include supplies the meta-object code for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(tst_contactediting)
#include "tst_contactediting.moc"
