#include "endpoint.h"
#include "microphonetester.h"
#include "pulseserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Whether anything, even a dangling link, has that name.
bool present(const QString &path)
{
    struct stat info
    {
    };
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

// The recording behind the microphone level meter, with the library core driven from the test
// thread, on the sine microphone of a private sound server.
class tst_microphonetester : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordingIsPrivateAndBounded();

private:
    pulseServer sound;
    // The user's private runtime folder, as a desktop session gives one.
    QTemporaryDir runtime;
    std::unique_ptr<endpoint> library;
};

void tst_microphonetester::initTestCase()
{
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString failure = sound.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    library = std::make_unique<endpoint>();
    library->libCreate();
    library->libInit(QStringLiteral("test agent"));
    library->libStart();
}

void tst_microphonetester::cleanupTestCase()
{
    if (library)
        library->libDestroy();
    library.reset();
}

// The room's sound lands in the private runtime folder only, readable by the user alone, in a
// file that starts again empty at its limit and goes when the meter stops. A name planted in
// its place beforehand (here a link to another file) is removed, never followed.
void tst_microphonetester::recordingIsPrivateAndBounded()
{
    const QString file = microphoneTester::scratchFile();
    QCOMPARE(QFileInfo(file).absolutePath(), runtime.path());
    QVERIFY(QFileInfo(file).absolutePath() != QDir::tempPath());

    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile target(victim);
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("untouched");
    target.close();
    QVERIFY(QFile::link(victim, file));

    // A recording left by an earlier run goes when the tester is made.
    microphoneTester tester(*library);
    QVERIFY(!present(file));
    QVERIFY(QFile::link(victim, file));

    QSignalSpy levels(&tester, &microphoneTester::levelChanged);
    QSignalSpy errors(&tester, &microphoneTester::error);
    tester.setRecordingLimit(200ms);
    tester.start(-1, -2);
    QVERIFY(tester.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!levels.isEmpty(), 10000);

    const QFileInfo recording(file);
    QVERIFY(recording.isFile() && !recording.isSymLink());
    struct stat info
    {
    };
    QCOMPARE(stat(QFile::encodeName(file).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QCOMPARE(info.st_uid, geteuid());
    QFile untouched(victim);
    QVERIFY(untouched.open(QIODevice::ReadOnly));
    QCOMPARE(untouched.readAll(), QByteArray("untouched"));

    // The file starts again at its limit (it shrinks), and the meter goes on.
    qint64 size = 0;
    int recordings = 1;
    const QDeadlineTimer deadline(10s);
    while (recordings < 4 && !deadline.hasExpired()) {
        QTest::qWait(int(microphoneTester::frameInterval.count()));
        struct stat now
        {
        };
        if (stat(QFile::encodeName(file).constData(), &now) != 0)
            continue;
        QCOMPARE(now.st_mode & 0777, mode_t(0600));
        if (now.st_size < size)
            ++recordings;
        size = now.st_size;
    }
    QVERIFY2(recordings >= 4, qPrintable(QString::number(recordings)));
    levels.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!levels.isEmpty(), 5000);

    tester.stop();
    QVERIFY(!present(file));
    QCOMPARE(errors.size(), 0);
}

QTEST_GUILESS_MAIN(tst_microphonetester)
#include "tst_microphonetester.moc"
