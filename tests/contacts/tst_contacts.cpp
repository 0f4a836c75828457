#include "contact.h"
#include "contacts.h"
#include "managerrig.h"
#include "models.h"

#include <QNetworkReply>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The contacts manager against the stand-in's demo company: the start of every session.
class tst_contacts : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;

    QStringList m_answered;

    // The paths of the answers that arrive from now on. Answers of an older run other than the
    // held one may still be on their way, so a test waits for the held one by its path.
    const QStringList &answeredPaths()
    {
        m_answered.clear();
        disconnect(&m_rig.rest, &QNetworkAccessManager::finished, this, nullptr);
        connect(&m_rig.rest, &QNetworkAccessManager::finished, this,
                [this](QNetworkReply *reply) { m_answered << reply->url().path(); });
        return m_answered;
    }

    static QStringList idsOf(const zov::list &list)
    {
        QStringList ids;
        for (const auto &item : list.items())
            ids << item->id();
        return ids;
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.started); }

    void loadsTheOwnUserTheUsersAndTheContacts()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        // Four company users and one address-book contact.
        QCOMPARE(registry.contactsModel()->master()->count(), 5);
        QVERIFY(zov::contactsModel::findContactById(u"c900_contact"_s));
        QVERIFY(registry.ownUser());
        QCOMPARE(registry.ownUser()->id(), u"101_user"_s);
        QCOMPARE(registry.colors()->count(), 2);
        // The users are in: the unread counters are asked for.
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 5);
    }

    // The chain runs again while an older run's answer is still under way (the feed
    // reconnected, the token was refreshed): that answer must not add its items a second time,
    // nor start the rest of the session again.
    void anOlderRunAddsNothing_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("colours") << u"/color"_s;
        QTest::newRow("own user and users") << u"/combifetch"_s;
        QTest::newRow("address book") << u"/user/contacts"_s;
    }
    void anOlderRunAddsNothing()
    {
        QFETCH(QString, held);
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        m_rig.exchange.holdReplies("GET", held);
        manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", held, false);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);
        QTRY_COMPARE(registry.unreadTicketsCommonCount(), 5);

        const int asked = int(m_rig.exchange.requests().size());
        const QStringList &answered = answeredPaths();
        m_rig.exchange.releaseHeld();
        QTRY_VERIFY(answered.contains(held));
        const QStringList ids = idsOf(*registry.contactsModel()->master());
        QCOMPARE(ids.size(), 5);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);
        QCOMPARE(initialized.size(), 1);
        // The older run goes no further. The unread counters are asked for whenever users arrive,
        // the older run's too when they came before the newer run began: that question may
        // reach the stand-in only now.
        QStringList later;
        for (qsizetype i = asked; i < m_rig.exchange.requests().size(); ++i) {
            if (m_rig.exchange.requests().at(i).path != u"/unread"_s)
                later << m_rig.exchange.requests().at(i).path;
        }
        QCOMPARE(later, QStringList());
    }

    // The session ended while the run was under way: it stops where it is.
    void aStoppedRunGoesNoFurther()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        m_rig.exchange.holdReplies("GET", u"/color"_s);
        manager.init();
        QTRY_COMPARE(m_rig.exchange.heldCount(), 1);
        m_rig.exchange.holdReplies("GET", u"/color"_s, false);
        manager.stop();

        const int asked = int(m_rig.exchange.requests().size());
        const QStringList &answered = answeredPaths();
        m_rig.exchange.releaseHeld();
        QTRY_VERIFY(answered.contains(u"/color"_s));
        QCOMPARE(registry.colors()->count(), 0);
        QCOMPARE(m_rig.exchange.requests().size(), asked);
        QCOMPARE(initialized.size(), 0);
    }

    void ownUserNeedsAKnownContact()
    {
        zov::models registry(m_rig.rest);
        zov::contacts manager(m_rig.rest, registry);
        QSignalSpy initialized(&manager, &zov::contacts::initialized);
        manager.init();
        QTRY_COMPARE(initialized.size(), 1);

        QSignalSpy changed(&registry, &zov::models::ownUserChanged);
        QVERIFY(!registry.setOwnUser(u"nobody_user"_s));
        QVERIFY(!registry.ownUser());
        QCOMPARE(changed.size(), 0);
        QVERIFY(registry.setOwnUser(u"101_user"_s));
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_contacts)
#include "tst_contacts.moc"
