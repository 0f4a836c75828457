#include "contact.h"
#include "field.h"
#include "mailboxrig.h"
#include "messagetemplate.h"
#include "messagetemplates.h"
#include "models.h"
#include "sms.h"
#include "smsmessage.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// Message templates and SMS against the stand-in: loading, the form bodies, the replies that
// change the lists, paging, sending and the confirmations of the event feed.
class tst_smsAndTemplates : public QObject
{
    Q_OBJECT

    zov::test::mailboxRig m_rig;
    // Confirmations heard on the feed and those a test pushed itself: a case ends only when the
    // stand-in's late confirmations have arrived, so none lands in the next case's list.
    int m_confirmationsHeard = 0;
    int m_confirmationsPushed = 0;

    static QStringList names(const zov::list &templates)
    {
        QStringList found;
        for (const auto &item : templates.items())
            found << item.objectCast<zov::messageTemplate>()->name();
        return found;
    }

    static QStringList destinationsOf(const QSharedPointer<zov::listItem> &item)
    {
        QStringList found;
        for (const auto &entry : item.objectCast<zov::smsMessage>()->destinations()->items())
            found << entry->id();
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.rig.started);
        QVERIFY(m_rig.connected());
        connect(&m_rig.feed, &zov::websocket::smsConfirmationEvent, this,
                [this] { ++m_confirmationsHeard; });
    }

    void cleanup()
    {
        QTRY_COMPARE(m_confirmationsHeard,
                     m_rig.mailbox.confirmationsPromised() + m_confirmationsPushed);
    }

    void templatesAreLoadedCreatedChangedAndRemoved()
    {
        m_rig.mailbox.addTemplate(u"Hello"_s, u"Hello there"_s);
        zov::models registry(m_rig.rig.rest);
        zov::messageTemplates manager(m_rig.rig.rest, registry);
        manager.init();
        QTRY_COMPARE(registry.messageTemplates()->count(), 1);

        manager.create(u"Late, sorry"_s, u"Ten minutes"_s, u"sms"_s);
        QTRY_COMPARE(names(*registry.messageTemplates()), (QStringList{u"Hello"_s, u"Late, sorry"_s}));
        const QString id = registry.messageTemplates()->at(1)->id();
        QCOMPARE(manager.getTemplateTextById(id), u"Ten minutes"_s);
        QCOMPARE(manager.getTemplateTextByIndex(1), u"Ten minutes"_s);
        QCOMPARE(manager.getTemplateTextByIndex(-1), QString());
        QCOMPARE(manager.getTemplateTextByIndex(2), QString());
        QCOMPARE(manager.getTemplateTextById(u"nope"_s), QString());

        manager.update(id, u"Late"_s, u"Five minutes"_s, u"sms"_s);
        QTRY_COMPARE(manager.getTemplateTextById(id), u"Five minutes"_s);
        QCOMPARE(names(*registry.messageTemplates()), (QStringList{u"Hello"_s, u"Late"_s}));

        manager.remove(id);
        QTRY_COMPARE(registry.messageTemplates()->count(), 1);
        // A second load shows what the service holds, once.
        m_rig.answered.clear();
        manager.init();
        QVERIFY(m_rig.answeredOnce(u"/user/messagetemplate"_s));
        QCOMPARE(names(*registry.messageTemplates()), QStringList{u"Hello"_s});
    }

    // Every value is escaped, the type too: a type with "&" cannot add a field.
    void templateFormsAreEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("comma and space")
            << u"a, b"_s << u"sms"_s << QByteArray("type=sms&name=a%2C%20b&text=x-._~");
        QTest::newRow("field in the type")
            << u"n"_s << u"all&name=evil"_s << QByteArray("type=all%26name%3Devil&name=n&text=x-._~");
        QTest::newRow("two arguments") << u"n"_s << QString() << QByteArray("type=all&name=n&text=x-._~");
    }
    void templateFormsAreEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QByteArray, body);
        zov::models registry(m_rig.rig.rest);
        zov::messageTemplates manager(m_rig.rig.rest, registry);
        const auto before = m_rig.requests("POST", u"/user/messagetemplate"_s).size();
        if (type.isNull())
            manager.create(name, u"x-._~"_s);
        else
            manager.create(name, u"x-._~"_s, type);
        QTRY_COMPARE(m_rig.requests("POST", u"/user/messagetemplate"_s).size(), before + 1);
        QCOMPARE(m_rig.requests("POST", u"/user/messagetemplate"_s).constLast().body, body);
        QTRY_COMPARE(registry.messageTemplates()->count(), 1);
    }

    void templateRepliesForUnknownIds()
    {
        zov::models registry(m_rig.rig.rest);
        zov::messageTemplates manager(m_rig.rig.rest, registry);
        // An update of a template the list no longer holds brings it back; a removal of one it
        // does not hold changes nothing.
        manager.update(u"t-gone"_s, u"Back"_s, u"again"_s, u"sms"_s);
        QTRY_COMPARE(registry.messageTemplates()->count(), 1);
        QCOMPARE(registry.messageTemplates()->at(0)->id(), u"t-gone"_s);
        manager.remove(u"t-other"_s);
        QVERIFY(m_rig.answeredOnce(u"/user/messagetemplate/t-other"_s));
        QCOMPARE(registry.messageTemplates()->count(), 1);
        // A refused creation and a load that is no array.
        m_rig.rig.exchange.setReply("POST", u"/user/messagetemplate"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 500));
        m_rig.rig.exchange.setReply("GET", u"/user/messagetemplate"_s,
                                    zov::test::cannedReply::json(QJsonObject{{"id", 1}}));
        m_rig.answered.clear();
        manager.create(u"n"_s, u"t"_s);
        QVERIFY(m_rig.answeredOnce(u"/user/messagetemplate"_s));
        QCOMPARE(registry.messageTemplates()->count(), 1);
        manager.init();
        QTRY_COMPARE(registry.messageTemplates()->count(), 0);
        m_rig.mailbox.serve();
    }

    // A create answered without a usable id adds no template of its own: one with an empty id
    // would send its updates to the list's own path. The list is loaded again and shows the
    // stored template under its id, and the form counts as saved.
    void templateCreatedWithoutAnId_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("no id") << QJsonObject{};
        QTest::newRow("null id") << QJsonObject{{"id", QJsonValue::Null}};
        QTest::newRow("empty id") << QJsonObject{{"id", ""}};
        QTest::newRow("object id") << QJsonObject{{"id", QJsonObject{}}};
    }
    void templateCreatedWithoutAnId()
    {
        QFETCH(QJsonObject, answer);
        zov::models registry(m_rig.rig.rest);
        zov::messageTemplates manager(m_rig.rig.rest, registry);
        QSignalSpy saved(&manager, &zov::messageTemplates::saved);
        m_rig.mailbox.answerCreatedTemplatesWith(answer);
        manager.create(u"Unnumbered"_s, u"t"_s);
        QTRY_COMPARE(registry.messageTemplates()->count(), m_rig.mailbox.templates().size());
        QCOMPARE(saved.size(), 1);
        const auto created = registry.messageTemplates()->items().constLast();
        QCOMPARE(created.objectCast<zov::messageTemplate>()->name(), u"Unnumbered"_s);
        QCOMPARE(created->id(), m_rig.mailbox.templates().last()[u"id"].toString());
        QVERIFY(!created->id().isEmpty());
        m_rig.mailbox.serve();
    }

    // A refused create, change or removal changes no template and is announced, so the form
    // keeps what was typed and the user hears why; nothing counts as saved.
    void refusedTemplateRequestsAreAnnounced_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("create") << QByteArray("POST");
        QTest::newRow("change") << QByteArray("PATCH");
        QTest::newRow("remove") << QByteArray("DELETE");
    }
    void refusedTemplateRequestsAreAnnounced()
    {
        QFETCH(QByteArray, method);
        zov::models registry(m_rig.rig.rest);
        zov::messageTemplates manager(m_rig.rig.rest, registry);
        auto kept = QSharedPointer<zov::messageTemplate>::create();
        kept->setId(u"t-kept"_s);
        kept->setName(u"Kept"_s);
        kept->setText(u"as it was"_s);
        registry.messageTemplates()->append(kept);
        m_rig.rig.exchange.setReply(method,
                                    method == "POST" ? u"/user/messagetemplate"_s
                                                     : u"/user/messagetemplate/t-kept"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 500));
        QSignalSpy saved(&manager, &zov::messageTemplates::saved);
        QSignalSpy saveFailed(&manager, &zov::messageTemplates::saveFailed);
        QSignalSpy removeFailed(&manager, &zov::messageTemplates::removeFailed);
        if (method == "POST")
            manager.create(u"New"_s, u"text"_s, u"sms"_s);
        else if (method == "PATCH")
            manager.update(u"t-kept"_s, u"Changed"_s, u"new text"_s, u"sms"_s);
        else
            manager.remove(u"t-kept"_s);
        QTRY_COMPARE(saveFailed.size() + removeFailed.size(), 1);
        if (method == "DELETE")
            QCOMPARE(removeFailed.at(0).at(0).toString(), u"Kept"_s);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(names(*registry.messageTemplates()), QStringList{u"Kept"_s});
        QCOMPARE(kept->text(), u"as it was"_s);
        m_rig.mailbox.serve();
    }

    void smsPagesFollowTheTotal()
    {
        for (int i = 0; i < 120; ++i)
            m_rig.mailbox.addSms(QJsonObject{{"id", u"bulk%1"_s.arg(i)}, {"body", "old"}});
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        const QString path = u"/user/sms"_s;
        m_rig.rig.exchange.holdReplies("GET", path);
        manager.requestNextRows(); // before init: nothing
        manager.init();
        manager.requestNextRows(); // one page at a time
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);
        m_rig.rig.exchange.holdReplies("GET", path, false);
        m_rig.rig.exchange.releaseHeld();
        QTRY_COMPARE(registry.smsMessages()->count(), 50);
        QCOMPARE(manager.allRowsCount(), 120);
        QCOMPARE(QUrlQuery(m_rig.requests("GET", path).constLast().query).queryItemValue(u"limit_from"_s),
                 u"0"_s);
        manager.requestNextRows();
        QTRY_COMPARE(registry.smsMessages()->count(), 100);
        QCOMPARE(QUrlQuery(m_rig.requests("GET", path).constLast().query).queryItemValue(u"limit_from"_s),
                 u"50"_s);
        manager.requestNextRows();
        QTRY_COMPARE(registry.smsMessages()->count(), 120);
        const auto asked = m_rig.requests("GET", path).size();
        manager.requestNextRows();
        manager.init();
        QCOMPARE(m_rig.requests("GET", path).size(), asked);
        // Newest first, one copy each.
        QCOMPARE(registry.smsMessages()->at(0)->id(), u"bulk119"_s);
        QCOMPARE(registry.smsMessages()->at(119)->id(), u"bulk0"_s);
    }

    // An empty page ends the list: the screen's footer stops saying "Loading..." for an account
    // without SMS, also when the count promised more.
    void emptyPageEndsTheList_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::newRow("no SMS") << QJsonValue(0);
        QTest::newRow("count promises more") << QJsonValue(7);
        QTest::newRow("no count") << QJsonValue();
    }
    void emptyPageEndsTheList()
    {
        QFETCH(QJsonValue, count);
        QJsonObject page{{"sms", QJsonArray{}}};
        if (!count.isUndefined() && !count.isNull())
            page.insert(u"count"_s, count);
        m_rig.rig.exchange.setReply("GET", u"/user/sms"_s, zov::test::cannedReply::json(page));
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        QSignalSpy total(&manager, &zov::sms::allRowsCountChanged);
        manager.init();
        QVERIFY(total.wait(5000));
        QCOMPARE(manager.allRowsCount(), 0);
        QCOMPARE(registry.smsMessages()->count(), 0);
        m_rig.mailbox.serve();
    }

    // A page of an older run (the feed reconnected meanwhile) is dropped, not added twice.
    void olderRunsPageIsDropped()
    {
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        m_rig.rig.exchange.holdReplies("GET", u"/user/sms"_s);
        manager.init();
        QTRY_COMPARE(m_rig.rig.exchange.heldCount(), 1);
        m_rig.rig.exchange.holdReplies("GET", u"/user/sms"_s, false);
        manager.init();
        QTRY_COMPARE(registry.smsMessages()->count(), 50);
        m_rig.answered.clear();
        m_rig.rig.exchange.releaseHeld();
        QVERIFY(m_rig.answeredOnce(u"/user/sms"_s));
        QCOMPARE(registry.smsMessages()->count(), 50);
    }

    void sendFormIsEscaped_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QByteArray>("form");
        QTest::newRow("plain") << u"Brasmoor"_s << u"Hi"_s << QStringList{u"0701"_s}
                               << QByteArray("sender=Brasmoor&body=Hi&numbers[0]=0701");
        QTest::newRow("plus, star and hash")
            << u"+4681"_s << u"a&b=c ö"_s << QStringList{u"+46701"_s, u"12*3#4"_s}
            << QByteArray("sender=%2B4681&body=a%26b%3Dc%20%C3%B6&numbers[0]=0046701&numbers[1]=12*34");
    }
    void sendFormIsEscaped()
    {
        QFETCH(QString, sender);
        QFETCH(QString, body);
        QFETCH(QStringList, numbers);
        QFETCH(QByteArray, form);
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        QSignalSpy finished(&manager, &zov::sms::sendFinished);
        manager.qmlSendRequest(sender, body, QJsonArray::fromStringList(numbers));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(m_rig.requests("POST", u"/user/sms"_s).constLast().body, form);
        // The sent message stands first with the numbers as written.
        QCOMPARE(registry.smsMessages()->count(), 1);
        QCOMPARE(destinationsOf(registry.smsMessages()->at(0)), numbers);
    }

    // The confirmation merges into the sent message once, however often the session restarted;
    // the destinations stay as written.
    void confirmationMergesOnce()
    {
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        manager.init();
        manager.init();
        manager.init();
        QTRY_VERIFY(registry.smsMessages()->count() > 0);
        const int before = registry.smsMessages()->count();
        const int total = manager.allRowsCount();
        manager.qmlSendRequest(u"Me"_s, u"Confirm me"_s, QJsonArray{u"+46 70"_s});
        QTRY_COMPARE(registry.smsMessages()->count(), before + 1);
        const auto sent = registry.smsMessages()->at(0).objectCast<zov::smsMessage>();
        QCOMPARE(sent->body(), u"Confirm me"_s);
        QTRY_VERIFY(sent->confirmed().isValid());
        QCOMPARE(registry.smsMessages()->count(), before + 1);
        QCOMPARE(manager.allRowsCount(), total + 1);
        QCOMPARE(destinationsOf(sent), QStringList{u"+46 70"_s});
        // A confirmation of a message the list does not hold comes first.
        ++m_confirmationsPushed;
        m_rig.rig.exchange.pushEvent(u"SmsConfirmation"_s,
                                     QJsonObject{{"id", "elsewhere"}, {"body", "From the web"}});
        QTRY_COMPARE(registry.smsMessages()->at(0)->id(), u"elsewhere"_s);
        QCOMPARE(manager.allRowsCount(), total + 2);
    }

    // A failed page (an account without SMS) is reported, so the screen stops saying that it
    // is loading; the next page asked clears it.
    void failedPageIsReported()
    {
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        QSignalSpy changed(&manager, &zov::sms::pageFailedChanged);
        m_rig.rig.exchange.setReply("GET", u"/user/sms"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 403));
        manager.init();
        QTRY_VERIFY(manager.pageFailed());
        QCOMPARE(registry.smsMessages()->count(), 0);
        m_rig.mailbox.serve();
        manager.requestNextRows();
        QVERIFY(!manager.pageFailed());
        // The stand-in holds the messages of the paging tests before.
        QVERIFY(!m_rig.mailbox.sentSms().isEmpty());
        QTRY_VERIFY(registry.smsMessages()->count() > 0);
        QVERIFY(!manager.pageFailed());
        QCOMPARE(changed.size(), 2);
    }

    // Answers without an id stay messages of their own; a refused send adds nothing and says so.
    void unreadableAndRefusedSends()
    {
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        QSignalSpy finished(&manager, &zov::sms::sendFinished);
        zov::test::cannedReply garbage;
        garbage.body = "not json";
        m_rig.rig.exchange.setReply("POST", u"/user/sms"_s, garbage);
        // One send at a time: two at once go on two connections and may be answered in either
        // order, and a message stands on top when its answer comes.
        manager.qmlSendRequest(u"Me"_s, u"first"_s, QJsonArray{u"1"_s});
        QTRY_COMPARE(finished.size(), 1);
        manager.qmlSendRequest(u"Me"_s, u"second"_s, QJsonArray{u"2"_s});
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(registry.smsMessages()->count(), 2);
        QCOMPARE(registry.smsMessages()->at(0).objectCast<zov::smsMessage>()->body(), u"second"_s);
        QCOMPARE(registry.smsMessages()->at(1).objectCast<zov::smsMessage>()->body(), u"first"_s);

        m_rig.rig.exchange.setReply("POST", u"/user/sms"_s,
                                    zov::test::cannedReply::json(QJsonObject{}, 500));
        manager.qmlSendRequest(u"Me"_s, u"third"_s, QJsonArray{u"3"_s});
        QTRY_COMPARE(finished.size(), 3);
        QCOMPARE(finished.at(2).at(0).toBool(), false);
        QCOMPARE(registry.smsMessages()->count(), 2);
        m_rig.mailbox.serve();
    }

    // A dropped contact gives its mobile numbers in order, each ending in "; "; no contact or
    // one without mobile numbers gives nothing.
    void mobileNumbersOfAContact()
    {
        zov::models registry(m_rig.rig.rest);
        zov::sms manager(m_rig.rig.rest, registry, m_rig.feed);
        QCOMPARE(manager.buildMobileNumbersString(nullptr), QString());
        zov::contact person;
        QCOMPARE(manager.buildMobileNumbersString(&person), QString());
        const QList<QPair<QString, QString>> fields = {
            {u"mobile"_s, u"+46701"_s}, {u"work"_s, u"0812"_s}, {u"mobile"_s, u"0702"_s}};
        int id = 0;
        for (const auto &[type, value] : fields) {
            auto entry = QSharedPointer<zov::field>::create();
            entry->setId(QString::number(++id));
            entry->setType(type);
            entry->setValue(value);
            person.fields()->append(entry);
        }
        QCOMPARE(manager.buildMobileNumbersString(&person), u"+46701; 0702; "_s);
    }
};

QTEST_GUILESS_MAIN(tst_smsAndTemplates)
#include "tst_smsandtemplates.moc"
