#include "managerrig.h"
#include "models.h"
#include "queues.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The queues manager against the stand-in's demo company: the queues and the registry's view of
// the visible ones.
class tst_queues : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;

private slots:
    void initTestCase() { QVERIFY(m_rig.started); }

    void visibleQueuesFollowTheSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("visible");
        QTest::newRow("no search") << QString() << 2;
        QTest::newRow("part of a name") << u"sal"_s << 1;
        QTest::newRow("one of two parts") << u"nothing sal"_s << 1;
        QTest::newRow("no match") << u"nothing"_s << 0;
    }
    void visibleQueuesFollowTheSearch()
    {
        QFETCH(QString, search);
        QFETCH(int, visible);
        zov::models registry(m_rig.rest);
        zov::queues manager(m_rig.rest, registry);
        manager.init();
        QTRY_COMPARE(registry.queues()->count(), 2);
        registry.setSearchText(search);
        QCOMPARE(registry.visibleQueues()->count(), visible);
    }
};

QTEST_GUILESS_MAIN(tst_queues)
#include "tst_queues.moc"
