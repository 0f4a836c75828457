#include "memorytrimmer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

using zov::memoryTrimmer;

namespace {

// The anonymous resident memory of this process in KiB (the heap's pages among it).
long anonymousResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

class tst_memorytrimmer : public QObject
{
    Q_OBJECT

private slots:
    // Releases in a burst trim once, only after the last one has waited out the interval.
    void aBurstTrimsOnceAfterTheLastRelease()
    {
        memoryTrimmer trimmer;
        trimmer.timer().setInterval(100);
        QSignalSpy trims(&trimmer, &memoryTrimmer::trimmed);
        for (int i = 0; i < 4; ++i) {
            trimmer.release();
            QTest::qWait(40);
        }
        QCOMPARE(trims.count(), 0);
        QTRY_COMPARE(trims.count(), 1);
        QTest::qWait(150);
        QCOMPARE(trims.count(), 1);
        // A later release is a new burst.
        trimmer.release();
        QTRY_COMPARE(trims.count(), 2);
    }

    // Freed pages below memory still in use stay resident until the trim hands them back.
    void theTrimGivesFreedPagesBack()
    {
#if !defined(__GLIBC__)
        QSKIP("only glibc keeps the pages");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator is not glibc's and keeps no pages for the trim");
#endif
        constexpr int blocks = 24 * 1024;
        constexpr size_t blockSize = 1024;
        std::vector<std::unique_ptr<char[]>> heap(blocks);
        for (auto &block : heap) {
            block.reset(new char[blockSize]);
            std::memset(block.get(), 1, blockSize);
        }
        // The last block pins the heap's top: freeing the others leaves their pages in the middle.
        for (int i = 0; i + 1 < blocks; ++i)
            heap[i].reset();
        const long freed = anonymousResidentKib();
        QVERIFY(freed > 0);

        memoryTrimmer trimmer;
        trimmer.timer().setInterval(0);
        QSignalSpy trims(&trimmer, &memoryTrimmer::trimmed);
        trimmer.release();
        QTRY_COMPARE(trims.count(), 1);
        const long trimmed = anonymousResidentKib();
        const QString figures = QStringLiteral("%1 KiB before the trim, %2 KiB after");
        QVERIFY2(freed - trimmed > 16 * 1024, qPrintable(figures.arg(freed).arg(trimmed)));
    }
};

QTEST_GUILESS_MAIN(tst_memorytrimmer)
#include "tst_memorytrimmer.moc"
