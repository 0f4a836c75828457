#include "chat.h"
#include "chats.h"
#include "managerrig.h"
#include "models.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The chats manager against the stand-in's demo company: the rooms, the registry's view of the
// visible ones and opening a room.
class tst_chats : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;

private slots:
    void initTestCase() { QVERIFY(m_rig.started); }

    void visibleChatsFollowTheSearch()
    {
        zov::models registry(m_rig.rest);
        zov::chats manager(m_rig.rest, registry);
        manager.init();
        QTRY_COMPARE(registry.chats()->count(), 1);
        QCOMPARE(registry.visibleChats()->count(), 1);
        registry.setSearchText(u"sal"_s);
        QCOMPARE(registry.visibleChats()->count(), 0);
        registry.setSearchText(u"SUPP"_s);
        QCOMPARE(registry.visibleChats()->count(), 1);
    }

    void startingAChatSelectsAKnownRoom()
    {
        zov::models registry(m_rig.rest);
        zov::chats manager(m_rig.rest, registry);
        manager.init();
        QTRY_COMPARE(registry.chats()->count(), 1);
        QSignalSpy opened(&manager, &zov::chats::openView);
        manager.qmlStartChatWithSingleUser(u"nobody"_s);
        QVERIFY(!registry.selectedChat());
        manager.qmlStartChatWithSingleUser(u"r1"_s);
        QVERIFY(registry.selectedChat());
        QCOMPARE(registry.selectedChat()->name(), u"Support team"_s);
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_chats)
#include "tst_chats.moc"
