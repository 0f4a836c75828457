/*
 * Tests the logger, which writes each record to a day file in its logs folder and keeps records
 * newest first in memory, a module list with checked flags, and a visibleRecords proxy that hides
 * unchecked modules. Every test starts with an empty logs folder and no basics.ini, and most build
 * the logger on testClock so record times and file names follow a clock the test moves. loadFile
 * reads a file in the background, showing it in place of the live records and pausing recording
 * while a file other than the current day's is shown; waitForLoaded or a QTRY waits for it.
 * prepareLogFile is called before reading a file to flush what was appended.
 */
#include "logger.h"
#include "logmodulename.h"
#include "utility.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using zov::logger;
using zov::logModuleName;
using zov::logRecord;

namespace {

// A clock the test moves by hand.
struct testClock
{
    // Starts at a fixed moment so file names and record times are predictable.
    QDateTime now{QDate(2026, 1, 31), QTime(10, 0, 0)};
    logger::clockFunction function()
    {
        // Reads now on every call, so moving now changes later records; the lambda captures this,
        // so the clock must outlive the logger built on it.
        return [this] { return now; };
    }
};

QSharedPointer<logRecord> recordAt(logger &log, int row)
{
    // Row 0 is the newest record; the static cast relies on every entry being a logRecord.
    return log.records()->at(row).staticCast<logRecord>();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY returns only from this helper, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Messages that reach the handler that was installed before the process logger.
QStringList echoed;
bool raiseNestedWarning = false;
void captureEcho(QtMsgType, const QMessageLogContext &, const QString &message)
{
    echoed.append(message);
    if (raiseNestedWarning) {
        // Cleared before raising so the nested warning, which is echoed back here too, does not
        // raise again.
        raiseNestedWarning = false;
        qWarning("raised inside the echo");
    }
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// Receives what the logger hands to the desktop, in place of a file manager.
class urlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // A slot, so QDesktopServices can reach it by the name "open".
    void open(const QUrl &url) { urls.append(url); }
};

// A day's file of `count` records over `modules` modules, oldest first.
QByteArray dayOfRecords(int count, int modules)
{
    QByteArray bytes;
    // An estimate of the bytes per record, so the buffer grows rarely.
    bytes.reserve(count * 120);
    for (int i = 0; i < count; ++i) {
        const QTime time = QTime(0, 0).addSecs(i);
        // Record i is i seconds after midnight, with type 1, thread 77 and module i modulo
        // modules; fields are joined by 0x1F and a space and each record ends with 0x1E and a
        // newline, as the logger writes them.
        bytes += "31-01-2026 " + time.toString("hh:mm:ss").toLatin1() + "\x1F 1\x1F 77\x1F module" +
                 QByteArray::number(i % modules) + "\x1F record " + QByteArray::number(i) +
                 "\x1F payload of the record\x1E\n";
    }
    return bytes;
}

} // namespace

class tst_logger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordTypes_data();
    void recordTypes();
    void fileFormat();
    void firstRecordOfANewDay();
    void pruning();
    void pausedWhileAnotherFileIsShown();
    void moduleFilter();
    void readerCopiesFiltersAndCleans();
    void copyRowsOutOfRange_data();
    void copyRowsOutOfRange();
    void loadsInTheBackground();
    void dayOfRecordsLoads();
    void switches();
    void messageHandlerAndEcho();
    void recordsFromManyThreads();
};

void tst_logger::init()
{
    QDir logs(zov::utility::localDir() + "/logs");
    // Also true when the folder is already gone, so the first run passes too.
    QVERIFY(logs.removeRecursively());
    QFile::remove(zov::utility::sharedDir() + "/basics.ini");
}

void tst_logger::recordTypes_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("error") << "error" << 2 << "critical";
    QTest::newRow("warning") << "warning" << 1 << "warning";
    // info is stored with the debug type, 0.
    QTest::newRow("info is debug") << "info" << 0 << "debug";
    QTest::newRow("debug") << "debug" << 0 << "debug";
}

void tst_logger::recordTypes()
{
    QFETCH(QString, method);
    QFETCH(int, type);
    QFETCH(QString, typeName);

    testClock clock;
    logger log(clock.function());
    QAbstractItemModelTester recordsTester(log.records());
    QSignalSpy modulesChanged(&log, &logger::modulesNamesChanged);

    // Called as QML calls the slots: the two-argument form leaves the data empty.
    QVERIFY(QMetaObject::invokeMethod(&log, method.toLatin1(), Q_ARG(QString, "N3zov5callsE"),
                                      Q_ARG(QString, "first")));
    // The three-argument form stores the data as given.
    QVERIFY(QMetaObject::invokeMethod(&log, method.toLatin1(), Q_ARG(QString, "N3zov5callsE"),
                                      Q_ARG(QString, "second"), Q_ARG(QString, "{\"id\":1}")));

    QCOMPARE(log.records()->count(), 2);
    // Row 0 is the last record written, "second".
    const auto newest = recordAt(log, 0);
    QCOMPARE(newest->description(), "second");
    QCOMPARE(newest->data(), "{\"id\":1}");
    QCOMPARE(newest->type(), type);
    // The type property names the type rather than numbering it.
    QCOMPARE(newest->property("type").toString(), typeName);
    QCOMPARE(newest->moduleName(), "N3zov5callsE");
    QCOMPARE(newest->dateTime(), clock.now);
    // The thread is kept as the decimal form of the writing thread's id.
    QCOMPARE(newest->threadId(), QString::number(qint64(QThread::currentThreadId())));
    QCOMPARE(recordAt(log, 1)->data(), QString());

    // A second record of a known module announces the list but adds no entry.
    QCOMPARE(modulesChanged.count(), 2);
    QCOMPARE(log.modulesNames()->count(), 1);
    QCOMPARE(log.modulesNames()->at(0)->id(), "N3zov5callsE");
    // A module's first record adds it checked.
    QVERIFY(log.modulesNames()->at(0).staticCast<logModuleName>()->checked());

    log.error("", "no module");
    // An empty module name is stored as "qtInternals".
    QCOMPARE(recordAt(log, 0)->moduleName(), "qtInternals");

    // The day file is named after the clock's day, with day, month and year.
    const QString fileName = log.logFilePath() + "/31-01-2026.log";
    QCOMPARE(log.logFileName(), fileName);
    QCOMPARE(log.currentLogFileName(), fileName);
    QVERIFY(log.prepareLogFile(QIODevice::ReadOnly));
    // Three records so far, counted by their 0x1E-newline ends.
    QCOMPARE(readFile(fileName).count("\x1E\x0A"), 3);
}

void tst_logger::fileFormat()
{
    testClock clock;
    logger log(clock.function());
    // The newline in the data is written as it is.
    log.warning("mod", "Zoë called ☎", "line one\nline two");
    // Separators inside a field become U+FFFD so they cannot split a record; the newline stays.
    log.debug("mod", "forged\x1E\nrecord\x1F next", "");
    const QString thread = QString::number(qint64(QThread::currentThreadId()));

    log.prepareLogFile(QIODevice::ReadOnly); // flushes what was appended
    // Fields are time, type, thread, module, description in UTF-8 and data; the empty data still
    // leaves its separator and space.
    const QByteArray expected = "31-01-2026 10:00:00\x1F 1\x1F " + thread.toLatin1() +
                                "\x1F mod\x1F " + QString("Zoë called ☎").toUtf8() +
                                "\x1F line one\nline two\x1E\n" + "31-01-2026 10:00:00\x1F 0\x1F " +
                                thread.toLatin1() + "\x1F mod\x1F " +
                                QString("forged\uFFFD\nrecord\uFFFD next").toUtf8() + "\x1F \x1E\n";
    QCOMPARE(readFile(log.logFileName()), expected);

    // Each record of the file reads back whole.
    const auto written = recordAt(log, 1);
    logRecord parsed;
    // chopped(2) drops the record end and its newline before parsing.
    parsed.parseFromTextLine(QString::fromUtf8(written->serialize()).chopped(2));
    QCOMPARE(parsed.plainText(), written->plainText());
    // plainText joins the fields with " | " and ends with a newline.
    QCOMPARE(parsed.plainText(), "31-01-2026 10:00:00 | 1 | " + thread +
                                     " | mod | Zoë called ☎ | line one\nline two\n");

    logRecord malformed;
    // With too few fields the time stays invalid and the module empty.
    malformed.parseFromTextLine("only\x1F two");
    QVERIFY(!malformed.dateTime().isValid());
    QCOMPARE(malformed.moduleName(), QString());
    // Six fields: the type "y" is not a number and reads as 0, while the module is still taken.
    malformed.parseFromTextLine("x\x1F y\x1F 7\x1F m\x1F d\x1F ");
    QCOMPARE(malformed.type(), 0);
    QCOMPARE(malformed.moduleName(), "m");
}

void tst_logger::firstRecordOfANewDay()
{
    testClock clock;
    clock.now = QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59));
    logger log(clock.function());
    QSignalSpy nameChanged(&log, &logger::currentLogFileNameChanged);
    log.info("mod", "late");
    // The first record lands in the file the logger already names, so no change is announced.
    QCOMPARE(nameChanged.count(), 0);

    clock.now = QDateTime(QDate(2026, 2, 1), QTime(0, 0, 1));
    // The first record after midnight switches to the new day's file and announces the new name
    // once.
    log.info("mod", "early");
    QCOMPARE(nameChanged.count(), 1);
    QCOMPARE(log.currentLogFileName(), log.logFilePath() + "/01-02-2026.log");
    log.prepareLogFile(QIODevice::ReadOnly);
    QVERIFY(readFile(log.logFilePath() + "/31-01-2026.log").contains("late"));
    QVERIFY(!readFile(log.logFilePath() + "/31-01-2026.log").contains("early"));
    QVERIFY(readFile(log.logFilePath() + "/01-02-2026.log").contains("early"));
}

void tst_logger::pruning()
{
    // Birth times are real; the modification times below make files old on any file system.
    testClock clock;
    // Real time, since the logger compares file ages with its clock.
    clock.now = QDateTime::currentDateTime();
    logger log(clock.function());
    const QString folder = log.logFilePath();
    // Only the modification time is set back.
    const auto fileAged = [&](const QString &name, qint64 ageSecs) {
        const QString path = folder + "/" + name;
        writeFile(path, "old\x1E\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(clock.now.addSecs(-ageSecs), QFileDevice::FileModificationTime));
    };
    const qint64 day = 24 * 3600;
    // The default age limit lies between the ages of these two log files, so the first goes and
    // the second stays.
    fileAged("01-01-2026.log", 7 * day + 1);
    fileAged("02-01-2026.log", 6 * day + 23 * 3600);
    // Much older, but not a .log file, and it survives.
    fileAged("notes.txt", 30 * day);

    // Pruning runs when a record is written.
    log.info("mod", "prunes first");
    QVERIFY(!QFile::exists(folder + "/01-01-2026.log"));
    QVERIFY(QFile::exists(folder + "/02-01-2026.log"));
    QVERIFY(QFile::exists(folder + "/notes.txt"));
    QVERIFY(QFile::exists(log.logFileName()));

    // The retention is the logger's to set; today's file is pruned like any other.
    log.setMaxFileAge(3600);
    clock.now = clock.now.addSecs(2 * 3600);
    log.info("mod", "after two hours");
    QVERIFY(!QFile::exists(folder + "/02-01-2026.log"));
    log.prepareLogFile(QIODevice::ReadOnly);
    // The record written after pruning still reaches the current day's file.
    QVERIFY(readFile(log.currentLogFileName()).contains("after two hours"));
}

void tst_logger::pausedWhileAnotherFileIsShown()
{
    testClock clock;
    logger log(clock.function());
    QAbstractItemModelTester recordsTester(log.records());
    QAbstractItemModelTester modulesTester(log.modulesNames());
    log.info("today", "before");

    // An older file as an earlier version wrote it (Latin-1), with one malformed record.
    const QString older = log.logFilePath() + "/30-01-2026.log";
    // The second line has no fields; the beta record holds a Latin-1 byte that must read back as
    // the same character.
    writeFile(older, "30-01-2026 08:00:00\x1F 0\x1F 1\x1F alpha\x1F one\x1F \x1E\n"
                     "broken\x1E\n"
                     "30-01-2026 08:00:01\x1F 1\x1F 1\x1F beta\x1F Zo\xEB\x1F \x1E\n"
                     "30-01-2026 08:00:02\x1F 2\x1F 1\x1F alpha\x1F three\x1F \x1E\n");
    QSignalSpy nameChanged(&log, &logger::currentLogFileNameChanged);
    log.loadFile(older);
    log.waitForLoaded();
    // Showing another file announces it as the current file name.
    QCOMPARE(nameChanged.count(), 1);
    // All four lines become records, newest first, the broken one with an empty module.
    QCOMPARE(log.records()->count(), 4);
    QCOMPARE(recordAt(log, 0)->description(), "three");
    QCOMPARE(recordAt(log, 1)->description(), "Zoë");
    QCOMPARE(recordAt(log, 2)->moduleName(), QString());
    // The list is rebuilt from the loaded file: alpha and beta; the broken line's empty module
    // adds no entry.
    QCOMPARE(log.modulesNames()->count(), 2);
    QCOMPARE(log.visibleRecords()->count(), 4);

    // Nothing is recorded while the older file is shown.
    log.warning("today", "while paused");
    QCOMPARE(log.records()->count(), 4);
    QVERIFY(!readFile(older).contains("while paused"));

    // Loading the day's own file resumes recording.
    log.loadFile(log.logFileName());
    log.waitForLoaded();
    QCOMPARE(log.records()->count(), 1);
    QCOMPARE(recordAt(log, 0)->description(), "before");
    // Recording again, the record reaches the list and, as the next load shows, the file.
    log.warning("today", "after");
    QCOMPARE(log.records()->count(), 2);
    log.loadFile(log.logFileName());
    log.waitForLoaded();
    QCOMPARE(recordAt(log, 0)->description(), "after");

    // A file that cannot be read leaves the reader empty and logging paused.
    log.loadFile(log.logFilePath() + "/missing.log");
    // A file that cannot be opened ends loading at once, with no wait.
    QVERIFY(!log.loading());
    QCOMPARE(log.records()->count(), 0);
    log.info("today", "lost");
    QCOMPARE(log.records()->count(), 0);
}

void tst_logger::moduleFilter()
{
    testClock clock;
    logger log(clock.function());
    QAbstractItemModelTester proxyTester(log.visibleRecords());
    log.info("alpha", "a1");
    log.info("beta", "b1");
    log.info("alpha", "a2");
    QCOMPARE(log.visibleRecords()->count(), 3);

    log.modulesNames()->find("alpha").staticCast<logModuleName>()->setChecked(false);
    // Unchecking a module takes effect only after the proxy is invalidated.
    log.visibleRecords()->invalidate();
    QCOMPARE(log.visibleRecords()->rowCount(), 1);
    QCOMPARE(log.visibleRecords()->at(0).staticCast<logRecord>()->description(), "b1");

    // A record whose module has no entry stays visible.
    log.modulesNames()->remove("beta");
    log.visibleRecords()->invalidate();
    QCOMPARE(log.visibleRecords()->rowCount(), 1);
    log.info("gamma", "g1");
    // A new module is added checked, so its record shows without invalidating.
    QCOMPARE(log.visibleRecords()->rowCount(), 2);
}

void tst_logger::readerCopiesFiltersAndCleans()
{
    testClock clock;
    logger log(clock.function());
    QAbstractItemModelTester proxyTester(log.visibleRecords());
    log.info("alpha", "a1", "one");
    log.info("beta", "b1");
    log.warning("alpha", "a2");
    log.info("beta", "b2");
    log.loadFile(log.logFileName());
    log.waitForLoaded();
    QCOMPARE(log.records()->count(), 4);
    QCOMPARE(log.modulesNames()->count(), 2);

    // Rows are those of the filtered view: the third visible row is not the third record.
    log.modulesNames()->find("alpha").staticCast<logModuleName>()->setChecked(false);
    log.visibleRecords()->invalidate();
    QCOMPARE(log.visibleRecords()->rowCount(), 2);
    QGuiApplication::clipboard()->setText("untouched");
    // Rows count in the filtered view; only rows 0 and 1 are visible, so row 2 is out of range and
    // nothing is copied.
    log.copyRowsToClipboard(2, 2);
    QCOMPARE(clipboard(), "untouched");
    // Checks every module and re-filters without an explicit invalidate.
    log.showAllModules(true);
    QCOMPARE(log.visibleRecords()->rowCount(), 4);
    log.copyRowsToClipboard(2, 2);
    // With all shown, visible row 2 is record row 2, "b1" of the newest-first list.
    QCOMPARE(clipboard(), recordAt(log, 2)->plainText());
    QVERIFY(clipboard().startsWith("31-01-2026 10:00:00 | 0 | "));
    QVERIFY(clipboard().endsWith(" | beta | b1 | \n"));
    log.showAllModules(false);
    QCOMPARE(log.visibleRecords()->rowCount(), 0);
    log.modulesNames()->find("beta").staticCast<logModuleName>()->setChecked(true);
    log.visibleRecords()->invalidate();
    // Both ends are inclusive: visible rows 0 and 1 are beta's b2 and b1, that is record rows 0
    // and 2, copied in view order.
    log.copyRowsToClipboard(0, 1);
    QCOMPARE(clipboard(), recordAt(log, 0)->plainText() + recordAt(log, 2)->plainText());

    // The whole file goes as it is, separators included.
    log.copyToClipboard();
    QCOMPARE(clipboard().toUtf8(), readFile(log.logFileName()));
    QVERIFY(clipboard().contains("a1\x1F one\x1E\n"));

    urlRecorder desktop;
    // Routes file URLs to the recorder so no file manager opens; it is unset before the check so a
    // failure leaves no handler behind.
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    log.openLogsFolder();
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl("file://" + log.logFilePath())});

    log.clean();
    // Cleaning empties the records and the module list and deletes the day's file.
    QCOMPARE(log.records()->count(), 0);
    QCOMPARE(log.modulesNames()->count(), 0);
    QVERIFY(!QFile::exists(log.logFileName()));
    QGuiApplication::clipboard()->setText("untouched");
    // With no file there is nothing to copy, and the clipboard keeps its text.
    log.copyToClipboard();
    QCOMPARE(clipboard(), "untouched");
    // Logging goes on: the day's file comes back and the modules are listed again.
    log.info("gamma", "after cleaning");
    QCOMPARE(log.records()->count(), 1);
    QCOMPARE(log.modulesNames()->count(), 1);
    log.prepareLogFile(QIODevice::ReadOnly);
    QVERIFY(readFile(log.logFileName()).contains("after cleaning"));
}

void tst_logger::copyRowsOutOfRange_data()
{
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("end");
    // Four records give rows 0 to 3; the end is inclusive, so 4 is already past them.
    QTest::newRow("negative begin") << -1 << 2;
    QTest::newRow("negative end") << 0 << -1;
    QTest::newRow("end before begin") << 3 << 1;
    QTest::newRow("end past the rows") << 0 << 4;
    QTest::newRow("begin past the rows") << 4 << 4;
}

void tst_logger::copyRowsOutOfRange()
{
    QFETCH(int, begin);
    QFETCH(int, end);
    testClock clock;
    logger log(clock.function());
    for (int i = 0; i < 4; ++i)
        log.info("mod", QString::number(i));
    QGuiApplication::clipboard()->setText("untouched");
    log.copyRowsToClipboard(begin, end);
    QCOMPARE(clipboard(), "untouched");
}

void tst_logger::loadsInTheBackground()
{
    testClock clock;
    logger log(clock.function());
    QAbstractItemModelTester recordsTester(log.records());
    const QString older = log.logFilePath() + "/29-01-2026.log";
    // 2000 records so that the load is still running when checked.
    writeFile(older, dayOfRecords(2000, 5));
    log.info("today", "earlier today");

    // A load that a newer one overtakes never shows.
    QSignalSpy loading(&log, &logger::loadingChanged);
    log.loadFile(older);
    QVERIFY(log.loading());
    // The second load overtakes the first, which must never reach the list.
    log.loadFile(log.logFileName());
    QVERIFY(log.loading());
    // Records logged while today's file is read come after it.
    log.warning("today", "while loading");
    // The list is emptied when a load starts and filled when it ends.
    QCOMPARE(log.records()->count(), 0);
    QTRY_VERIFY(!log.loading());
    // One change to loading and one back, even though two loads were started.
    QCOMPARE(loading.count(), 2);
    QCOMPARE(log.records()->count(), 2);
    QCOMPARE(recordAt(log, 0)->description(), "while loading");
    QCOMPARE(recordAt(log, 1)->description(), "earlier today");
    // Only today's module is listed; the overtaken file's modules never appear.
    QCOMPARE(log.modulesNames()->count(), 1);

    // Cleaning drops a load under way.
    log.loadFile(older);
    log.clean();
    QVERIFY(!log.loading());
    // Returns at once, as no load is left.
    log.waitForLoaded();
    QCOMPARE(log.records()->count(), 0);
    // Cleaning deletes the older day's file too, not just the current one.
    QVERIFY(!QFile::exists(older));
}

void tst_logger::dayOfRecordsLoads()
{
    testClock clock;
    logger log(clock.function());
    const QString day = log.logFilePath() + "/30-01-2026.log";
    constexpr int count = 50000;
    writeFile(day, dayOfRecords(count, 40));
    log.loadFile(day);
    log.waitForLoaded();
    QCOMPARE(log.records()->count(), count);
    QCOMPARE(log.visibleRecords()->rowCount(), count);
    QCOMPARE(log.modulesNames()->count(), 40);
    // The last line of the file is the newest record, row 0.
    QCOMPARE(recordAt(log, 0)->description(), "record 49999");
    QCOMPARE(recordAt(log, count - 1)->description(), "record 0");
    // Loaded in the background, the records still belong to the logger's thread.
    QCOMPARE(recordAt(log, 0)->thread(), log.thread());
    log.modulesNames()->find("module7").staticCast<logModuleName>()->setChecked(false);
    log.visibleRecords()->invalidate();
    // module7 holds every 40th record, 50000 / 40 = 1250, so 48750 stay visible.
    QCOMPARE(log.visibleRecords()->rowCount(), count - count / 40);
}

void tst_logger::switches()
{
    const QString basics = zov::utility::sharedDir() + "/basics.ini";
    {
        QSettings settings(basics, QSettings::IniFormat);
        // Written before the logger exists, so the logger reads it at construction.
        settings.setValue("Logger/LogWebsocketQueuesEvents", true);
    }
    logger log;
    QVERIFY(!log.logWebsocketCallsEvents());
    QVERIFY(log.logWebsocketQueuesEvents());
    QVERIFY(!log.logIntegrationsEvents());

    QSignalSpy callsChanged(&log, &logger::logWebsocketCallsEventsChanged);
    QSignalSpy queuesChanged(&log, &logger::logWebsocketQueuesEventsChanged);
    log.setLogWebsocketCallsEvents(true);
    log.setLogWebsocketQueuesEvents(true);
    QCOMPARE(callsChanged.count(), 1);
    // The queues switch already held true, so setting it again announces nothing.
    QCOMPARE(queuesChanged.count(), 0);
    // A changed switch is written to basics.ini at once.
    QVERIFY(
        QSettings(basics, QSettings::IniFormat).value("Logger/LogWebsocketCallsEvents").toBool());
    // A switch never changed is not written.
    QVERIFY(!QSettings(basics, QSettings::IniFormat).contains("Logger/LogIntegrationsEvents"));

    log.setLogIntegrationsEvents(true);
    log.setLogIntegrationsEvents(false);
    logger again;
    QVERIFY(again.logWebsocketCallsEvents());
    QVERIFY(again.logWebsocketQueuesEvents());
    // A new logger reads back the saved values; integrations, set and then cleared, reads false.
    QVERIFY(!again.logIntegrationsEvents());
}

void tst_logger::messageHandlerAndEcho()
{
    // Installed before the logger, so captureEcho is the handler the logger passes messages on to.
    qInstallMessageHandler(captureEcho);
    logger *log = logger::instance();
    QCOMPARE(logger::instance(), log);
    // Cleared after the logger exists, so only messages from here on are checked.
    echoed.clear();
    const QString thread = QString::number(qint64(QThread::currentThreadId()));

    qWarning("a warning from Qt");
    auto newest = recordAt(*log, 0);
    QCOMPARE(newest->description(), "a warning from Qt");
    QCOMPARE(newest->type(), int(QtWarningMsg));
    // The echo is time, thread and message joined by " | ".
    QCOMPARE(echoed.last(),
             newest->dateTime().toString("hh:mm:ss") + " | " + thread + " | a warning from Qt");

    // Qt's messages carry their source file as module name, when Qt gives one.
    logger::newMessageHandler(QtWarningMsg, QMessageLogContext(), "without a file");
    QCOMPARE(recordAt(*log, 0)->moduleName(), "qtInternals");
    const QMessageLogContext context("dialer.cpp", 12, "call", "default");
    // With a source file in the context, its file name becomes the module and the info type keeps
    // its own name.
    logger::newMessageHandler(QtInfoMsg, context, "from a source file");
    newest = recordAt(*log, 0);
    QCOMPARE(newest->moduleName(), "dialer.cpp");
    QCOMPARE(newest->property("type").toString(), "info");

    log->error("mod", "with data", "details");
    // A record with data echoes description and data at the end.
    QVERIFY(echoed.last().endsWith(" | with data | details"));

    // A message raised while a record is being written is passed on, not recorded.
    const int before = log->records()->count();
    raiseNestedWarning = true;
    log->debug("mod", "outer");
    // The outer record is stored once; the nested warning is only echoed.
    QCOMPARE(log->records()->count(), before + 1);
    QCOMPARE(echoed.last(), "raised inside the echo");
}

void tst_logger::recordsFromManyThreads()
{
    testClock clock;
    logger log(clock.function());
    constexpr int threads = 4;
    constexpr int perThread = 200;
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker writes 200 records with 100-character data while the main thread writes too.
        workers.append(QThread::create([&log, t] {
            for (int i = 0; i < perThread; ++i)
                log.info("worker", QString("t%1 #%2").arg(t).arg(i), QString(100, 'x'));
        }));
        workers.last()->start();
    }
    log.info("main", "while the workers write");
    for (QThread *worker : workers) {
        // Waits up to ten seconds for each worker before deleting it.
        QVERIFY(worker->wait(10000));
        delete worker;
    }

    // Whole records in the file, each worker's in its own order.
    log.prepareLogFile(QIODevice::ReadOnly);
    const QStringList lines =
        QString::fromUtf8(readFile(log.logFileName())).split("\x1E\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), threads * perThread + 1);
    // Next expected number per worker, to check each worker's records stay in order.
    QList<int> next(threads, 0);
    for (const QString &line : lines) {
        logRecord record;
        record.parseFromTextLine(line);
        QCOMPARE(record.data().size(), record.moduleName() == "worker" ? 100 : 0);
        if (record.moduleName() == "worker") {
            // The worker index is the single character after "t", which holds while there are
            // fewer than ten workers.
            const int t = record.description().mid(1, 1).toInt();
            QCOMPARE(record.description(), QString("t%1 #%2").arg(t).arg(next[t]++));
        }
    }

    // The records reach the in-memory list in the main thread, newest first like the file.
    QTRY_COMPARE(log.records()->count(), threads * perThread + 1);
    for (int row = 0; row < log.records()->count(); ++row)
        QCOMPARE(recordAt(log, row)->thread(), log.thread());
    for (int row : {0, int(lines.size()) - 1}) {
        logRecord fromFile;
        // The newest row matches the file's last line and the oldest row its first.
        fromFile.parseFromTextLine(lines.at(lines.size() - 1 - row));
        QCOMPARE(recordAt(log, row)->plainText(), fromFile.plainText());
    }
}

QTEST_MAIN(tst_logger)
#include "tst_logger.moc"
