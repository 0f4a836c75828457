#include "logger.h"
#include "logmodulename.h"
#include "utility.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QThread>

using zov::logger;
using zov::logModuleName;
using zov::logRecord;

// A process whose first record comes from a worker thread, as the event feed's worker may log
// before anything else: the process logger made there serves the main thread as one made in it.
// A process of its own, since that logger is made once per process.
class tst_loggerfromworker : public QObject
{
    Q_OBJECT

private slots:
    // Today's file holds this run's records only: an earlier run in the same folder wrote its own.
    void initTestCase()
    {
        const QString local = zov::utility::localDir();
        QVERIFY(!local.isEmpty());
        QVERIFY(QDir(local + QStringLiteral("/logs")).removeRecursively());
    }

    void firstRecordFromAWorker()
    {
        QThread *worker = QThread::create([] {
            logger::instance()->info(QStringLiteral("feed"), QStringLiteral("first record"));
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        // The thread that made the logger is gone before the main thread reads a record.
        delete worker;

        logger *log = logger::instance();
        const QThread *mainThread = QCoreApplication::instance()->thread();
        QCOMPARE(log->thread(), mainThread);
        QCOMPARE(log->records()->thread(), mainThread);
        QCOMPARE(log->modulesNames()->thread(), mainThread);
        QCOMPARE(log->visibleRecords()->thread(), mainThread);
        QTRY_COMPARE(log->visibleRecords()->count(), 1);
        QAbstractItemModelTester proxyTester(log->visibleRecords());

        // The filter by module works in the main thread, over the worker's records and its own.
        log->info(QStringLiteral("main"), QStringLiteral("second record"));
        QCOMPARE(log->visibleRecords()->count(), 2);
        log->modulesNames()->find(QStringLiteral("feed")).staticCast<logModuleName>()->setChecked(
            false);
        log->visibleRecords()->invalidate();
        QCOMPARE(log->visibleRecords()->count(), 1);
        QCOMPARE(log->visibleRecords()->at(0).staticCast<logRecord>()->description(),
                 QStringLiteral("second record"));

        // Today's file reads back in the background after the worker has ended.
        log->loadFile(log->logFileName());
        QTRY_VERIFY(!log->loading());
        QCOMPARE(log->records()->count(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_loggerfromworker)
#include "tst_loggerfromworker.moc"
