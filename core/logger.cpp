/*
 * Records log entries from two sources, Qt's message handler and the error, warning, info and
 * debug slots, and sends both through dump. Under a recursive mutex, dump switches to a new file
 * name when the date changes, prunes old files, appends the serialized record and echoes it to the
 * previous handler. It then passes the record to the in-memory list, which only the main thread
 * touches. loadFile reads a chosen file under the same lock and parses it on a pool thread.
 * showLoaded replaces the lists only if its generation is still the newest, then adds the records
 * held back meanwhile.
 */
#include "logger.h"

#include "logmodulename.h"
#include "utility.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

namespace zov {

namespace {

const QString callsEventsKey = QStringLiteral("Logger/LogWebsocketCallsEvents");
const QString queuesEventsKey = QStringLiteral("Logger/LogWebsocketQueuesEvents");
const QString integrationsEventsKey = QStringLiteral("Logger/LogIntegrationsEvents");

// Set while a thread writes a record: a Qt message raised inside that work (a warning from a
// file operation, say) must not start a record of its own within the one being written.
thread_local bool t_recording = false;

// Log files are UTF-8; files of older versions were Latin-1, which any byte sequence is.
QString decodeLogText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Decoding is all or nothing: one sequence that is not UTF-8 makes the whole text read as
    // Latin-1, so a text is never half decoded.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

logger *logger::instance()
{
    // The static lambda runs once under C++'s thread-safe static initialization, so the handler is
    // installed once and the previous one is kept for echo and for messages raised while
    // recording.
    static logger *const process = [] {
        static logger theLogger;
        theLogger.m_previousHandler = qInstallMessageHandler(&logger::newMessageHandler);
        theLogger.m_installedHandler = true;
        return &theLogger;
    }();
    return process;
}

logger::logger(clockFunction now, QObject *parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    // A switch missing from basics.ini reads as false.
    const QSettings basics(basicsFileName(), QSettings::IniFormat);
    m_logWebsocketCallsEvents = basics.value(callsEventsKey, false).toBool();
    m_logWebsocketQueuesEvents = basics.value(queuesEventsKey, false).toBool();
    m_logIntegrationsEvents = basics.value(integrationsEventsKey, false).toBool();

    m_currentLogFileName = logFileName();
    m_fileDate = m_now().date();

    m_visibleRecords.setSourceModel(&m_records);
    // A record whose module has no entry stays visible; an entry hides its records only while
    // unchecked.
    m_visibleRecords.setFilterFunction([this](int sourceRow) {
        const auto record = m_records.at(sourceRow).staticCast<logRecord>();
        const auto entry = m_modulesNames.find(record->moduleName()).staticCast<logModuleName>();
        return !entry || entry->checked();
    });

    // Records and their lists belong to the main thread, whoever logs first. They are set up
    // here first and handed over last: once they live in the main thread, only it touches them.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread()) {
        QThread *mainThread = QCoreApplication::instance()->thread();
        moveToThread(mainThread);
        m_records.moveToThread(mainThread);
        m_modulesNames.moveToThread(mainThread);
        m_visibleRecords.moveToThread(mainThread);
        m_loadPool.moveToThread(mainThread);
        m_file.moveToThread(mainThread);
    }
}

logger::~logger()
{
    // The pool is drained first because a running parse task captures this.
    m_loadPool.waitForDone();
    const QMutexLocker lock(&m_mutex);
    // Only the instance that installed the handler puts the previous one back, so loggers built
    // directly leave Qt's handler alone.
    if (m_installedHandler)
        qInstallMessageHandler(m_previousHandler);
}

void logger::newMessageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    logger *log = instance();
    // Set means the message came from the logger's own work on this thread, such as a file
    // operation inside dump; it goes straight to the previous handler so no record nests in
    // another.
    if (t_recording) {
        if (log->m_previousHandler)
            log->m_previousHandler(type, context, message);
        return;
    }
    // The mutex is recursive, so dump can take it again; holding it here orders Qt messages with
    // slot-made records.
    const QMutexLocker lock(&log->m_mutex);
    // The message's source file stands as its module; when Qt gives no file the name is empty, and
    // dump files it under qtInternals.
    log->dump(type, QString::fromUtf8(context.file), message, QString(), context);
}

void logger::dump(QtMsgType type, const QString &moduleName, const QString &description,
                  const QString &data, const QMessageLogContext &context)
{
    QSharedPointer<logRecord> record;
    // The main thread adds its own record only after the lock is released, so slots of
    // modulesNamesChanged run without it.
    bool addHere = false;
    {
        const QMutexLocker lock(&m_mutex);
        // m_active is false while a file other than today's is shown, so nothing is logged then.
        if (!m_active || t_recording)
            return;
        // Restored to false on every exit from this block, early returns included.
        const QScopedValueRollback recording(t_recording, true);

        const QDateTime now = m_now();
        // Checked on every record: the first record after midnight moves writing to the next day's
        // file name.
        if (now.date() != m_fileDate) {
            m_fileDate = now.date();
            // This also resets m_fileDate and emits currentLogFileNameChanged from the logging
            // thread while the lock is held.
            setCurrentLogFileName(logFileName());
        }
        // Runs on every record, so the logs folder is scanned each time.
        removeOldFiles();

        record = QSharedPointer<logRecord>::create();
        record->setDateTime(now);
        record->setModuleName(moduleName.isEmpty() ? QStringLiteral("qtInternals") : moduleName);
        record->setThreadId(QString::number(qint64(QThread::currentThreadId())));
        record->setType(type);
        record->setData(data);
        record->setDescription(description);

        // The mode must match exactly: a file left open read-only by loadFile or copyToClipboard
        // is reopened for appending here.
        if (prepareLogFile(QIODevice::WriteOnly | QIODevice::Append)) {
            m_file.write(record->serialize());
            // Qt ends the process after a fatal message: keep its record.
            if (type == QtFatalMsg)
                m_file.flush();
        }
        echo(type, context, *record);

        // The in-memory lists belong to the main thread and take records in the order in
        // which they took the lock.
        if (QThread::currentThread() == thread() && m_queuedRecords == 0) {
            addHere = true;
        } else {
            // Records made in other threads must belong to the main thread before its lists hold
            // them.
            record->moveToThread(thread());
            // Counts posted additions not yet run; loadFile copies it into m_skipQueuedRecords.
            ++m_queuedRecords;
            QMetaObject::invokeMethod(
                this,
                [this, record] {
                    bool inReadFile = false;
                    {
                        const QMutexLocker lock(&m_mutex);
                        --m_queuedRecords;
                        // Queued calls run in posting order, so the skipped ones are the oldest
                        // pending records, exactly those written before loadFile read the file.
                        if (m_skipQueuedRecords > 0) {
                            --m_skipQueuedRecords;
                            inReadFile = true;
                        }
                    }
                    if (!inReadFile)
                        addRecord(record);
                },
                Qt::QueuedConnection);
        }
    }
    if (addHere)
        addRecord(record);
}

void logger::echo(QtMsgType type, const QMessageLogContext &context, const logRecord &record)
{
    // Without a previous handler nothing is echoed; otherwise it gets "hh:mm:ss | thread |
    // description", plus " | data" when data is set.
    if (!m_previousHandler)
        return;
    QString text = record.dateTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" | ") +
                   record.threadId() + QStringLiteral(" | ") + record.description();
    if (!record.data().isEmpty())
        text += QStringLiteral(" | ") + record.data();
    m_previousHandler(type, context, text);
}

void logger::addRecord(const QSharedPointer<logRecord> &record)
{
    // While a load runs, records wait in m_heldRecords so the load's update does not wipe them;
    // showLoaded adds them afterwards.
    if (m_loading) {
        m_heldRecords.append(record);
        return;
    }
    // Row 0 is the newest record, the same order loadFile builds.
    m_records.insert(0, record);
    const QString module = record->moduleName();
    // m_knownModules mirrors the entry names so a new module is found by a set lookup; its entry
    // starts checked, so its records show.
    if (!m_knownModules.contains(module)) {
        m_knownModules.insert(module);
        auto entry = QSharedPointer<logModuleName>::create();
        entry->setName(module);
        m_modulesNames.append(entry);
    }
    emit modulesNamesChanged();
}

bool logger::prepareLogFile(QIODevice::OpenMode mode)
{
    const QMutexLocker lock(&m_mutex);
    // An open file is reused only when both name and mode match; anything else closes and reopens,
    // and false from open makes callers skip the write or read.
    if (m_file.isOpen() && m_file.fileName() == m_currentLogFileName && m_file.openMode() == mode)
        return true;
    m_file.close();
    m_file.setFileName(m_currentLogFileName);
    return m_file.open(mode);
}

void logger::removeOldFiles()
{
    const QMutexLocker lock(&m_mutex);
    // With the default 604800 seconds (7 × 24 × 3600), a file goes once the earlier of its birth
    // and modification times lies more than seven days back.
    const QDateTime oldest = m_now().addSecs(-m_maxFileAge);
    const QFileInfoList files =
        QDir(logFilePath()).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
    for (const QFileInfo &file : files) {
        // Many Linux file systems report no birth time; and a file brought back with its old
        // modification time is as old as its content.
        QDateTime created = file.lastModified();
        const QDateTime birth = file.birthTime();
        if (birth.isValid() && birth < created)
            created = birth;
        if (created >= oldest)
            continue;
        // Closing first means the next write goes through prepareLogFile and creates the file anew
        // instead of appending to the removed one.
        if (m_file.fileName() == file.absoluteFilePath())
            m_file.close();
        // A failed removal is ignored and retried on the next record.
        QFile::remove(file.absoluteFilePath());
    }
}

void logger::setMaxFileAge(qint64 seconds)
{
    const QMutexLocker lock(&m_mutex);
    m_maxFileAge = seconds;
}

QString logger::currentLogFileName() const
{
    const QMutexLocker lock(&m_mutex);
    return m_currentLogFileName;
}

void logger::setCurrentLogFileName(const QString &name)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (m_currentLogFileName == name)
            return;
        m_currentLogFileName = name;
        // The day check in dump then compares against the day of this change, even when the name
        // is an older file chosen by loadFile.
        m_fileDate = m_now().date();
    }
    // Emitted outside this block's lock.
    emit currentLogFileNameChanged();
}

QString logger::basicsFileName()
{
    return utility::sharedDir() + QStringLiteral("/basics.ini");
}

void logger::setSwitch(bool &member, bool on, const QString &key, void (logger::*changed)())
{
    // An unchanged value writes nothing and emits nothing.
    if (member == on)
        return;
    QSettings basics(basicsFileName(), QSettings::IniFormat);
    basics.setValue(key, on);
    // The file is written out before the member changes, so the switch never reads on without
    // being saved.
    basics.sync();
    member = on;
    emit(this->*changed)();
}

void logger::setLogWebsocketCallsEvents(bool on)
{
    setSwitch(m_logWebsocketCallsEvents, on, callsEventsKey,
              &logger::logWebsocketCallsEventsChanged);
}

void logger::setLogWebsocketQueuesEvents(bool on)
{
    setSwitch(m_logWebsocketQueuesEvents, on, queuesEventsKey,
              &logger::logWebsocketQueuesEventsChanged);
}

void logger::setLogIntegrationsEvents(bool on)
{
    setSwitch(m_logIntegrationsEvents, on, integrationsEventsKey,
              &logger::logIntegrationsEventsChanged);
}

void logger::record(QtMsgType type, const QString &moduleName, const QString &description,
                    const QString &data)
{
    // Slot-made records carry an empty context, so the echoed message has no file or line.
    dump(type, moduleName, description, data, QMessageLogContext());
}

void logger::error(const QString &moduleName, const QString &description, const QString &data)
{
    record(QtCriticalMsg, moduleName, description, data);
}

void logger::warning(const QString &moduleName, const QString &description, const QString &data)
{
    record(QtWarningMsg, moduleName, description, data);
}

void logger::info(const QString &moduleName, const QString &description, const QString &data)
{
    record(QtDebugMsg, moduleName, description, data);
}

void logger::debug(const QString &moduleName, const QString &description, const QString &data)
{
    record(QtDebugMsg, moduleName, description, data);
}

QString logger::logFilePath()
{
    const QString local = utility::localDir();
    const QString path = local + QStringLiteral("/logs");
    // Without a local folder the path would point at the file system's root.
    if (!local.isEmpty())
        QDir().mkdir(path);
    // The path is returned even when mkdir fails or the local folder is empty.
    return path;
}

QString logger::logFileName()
{
    const QDate today = [this] {
        // Only the clock read is locked; the mutex is recursive, so callers already holding it,
        // such as dump, do not block.
        const QMutexLocker lock(&m_mutex);
        return m_now().date();
    }();
    return logFilePath() + u'/' + today.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(".log");
}

void logger::loadFile(const QString &fileName)
{
    // Each call takes a new generation; showLoaded drops the result of any older load still
    // running, so the newest call wins.
    const int generation = ++m_loadGeneration;
    m_heldRecords.clear();
    m_records.clear();
    m_modulesNames.clear();
    m_knownModules.clear();
    setCurrentLogFileName(fileName);

    // The bytes are read here, so every record logged from now on is one the file lacks.
    QByteArray bytes;
    {
        const QMutexLocker lock(&m_mutex);
        // Logging stays active only when today's file is chosen.
        m_active = fileName == logFileName();
        // The file may still be open for reading from an earlier load, at its end.
        if (prepareLogFile(QIODevice::ReadOnly) && m_file.seek(0))
            bytes = m_file.readAll();
        // Set under the same lock as the read, so no record can be written between the two.
        m_skipQueuedRecords = m_queuedRecords;
    }
    // An empty or unreadable file ends at once; showLoaded still replaces the lists with empty
    // ones.
    if (bytes.isEmpty()) {
        setLoading(false);
        showLoaded(generation, {}, {});
        return;
    }

    setLoading(true);
    QThread *const mainThread = thread();
    // The task keeps its own copy of the bytes and reaches the logger only to post showLoaded back
    // to the main thread.
    m_loadPool.start([this, generation, bytes, mainThread] {
        const QString text = decodeLogText(bytes);
        const QStringList parts =
            text.split(QString::fromLatin1(logRecord::recordSeparator), Qt::KeepEmptyParts);
        QList<list::itemPtr> records;
        records.reserve(parts.size());
        QStringList moduleOrder;
        QSet<QString> known;
        // Newest first: the file's last record becomes row 0.
        for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
            if (part->isEmpty())
                continue;
            auto record = QSharedPointer<logRecord>::create();
            record->parseFromTextLine(*part);
            // Made in a pool thread, each record is moved to the main thread, where the lists will
            // own it.
            record->moveToThread(mainThread);
            if (!known.contains(record->moduleName())) {
                known.insert(record->moduleName());
                moduleOrder.append(record->moduleName());
            }
            records.append(record);
        }
        // Module entries oldest first, by each module's newest record.
        std::reverse(moduleOrder.begin(), moduleOrder.end());
        QMetaObject::invokeMethod(
            this,
            [this, generation, records, moduleOrder] {
                showLoaded(generation, records, moduleOrder);
            },
            Qt::QueuedConnection);
    });
}

void logger::showLoaded(int generation, const QList<list::itemPtr> &records,
                        const QStringList &moduleOrder)
{
    // A result from a load that a later load or clean has overtaken is dropped here.
    if (generation != m_loadGeneration)
        return;
    QList<list::itemPtr> modules;
    for (const QString &name : moduleOrder) {
        m_knownModules.insert(name);
        // An empty name from a malformed record is marked known, so addRecord never adds an entry
        // for it; its records stay visible because the filter keeps records without an entry.
        if (name.isEmpty())
            continue;
        auto entry = QSharedPointer<logModuleName>::create();
        entry->setName(name);
        modules.append(entry);
    }
    m_modulesNames.update(modules);
    m_records.update(records);
    // Refiltered after both updates so the filter sees the new module entries.
    m_visibleRecords.invalidate();
    // Loading ends before held records are replayed, so addRecord inserts them instead of holding
    // them again; being newer than the file, each goes to row 0.
    setLoading(false);
    const QList<list::itemPtr> held = std::exchange(m_heldRecords, {});
    for (const list::itemPtr &record : held)
        addRecord(record.staticCast<logRecord>());
}

void logger::waitForLoaded()
{
    m_loadPool.waitForDone();
    // Delivers the queued showLoaded call when waitForLoaded runs on the logger's thread.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void logger::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void logger::showAllModules(bool yes)
{
    for (int row = 0; row < m_modulesNames.count(); ++row)
        m_modulesNames.at(row).staticCast<logModuleName>()->setChecked(yes);
    // setChecked does not refilter, so the proxy is invalidated once after all entries change.
    m_visibleRecords.invalidate();
}

void logger::copyRowsToClipboard(int beginIndex, int endIndex)
{
    const int rows = m_visibleRecords.rowCount();
    // Indexes are rows of the filtered list; any index out of range or a reversed range copies
    // nothing.
    if (beginIndex < 0 || endIndex < 0 || beginIndex >= rows || endIndex >= rows ||
        endIndex < beginIndex)
        return;
    QString text;
    for (int row = beginIndex; row <= endIndex; ++row)
        text += m_visibleRecords.at(row).staticCast<logRecord>()->plainText();
    if (!text.isEmpty())
        setClipboard(text);
}

void logger::copyToClipboard()
{
    QByteArray bytes;
    {
        const QMutexLocker lock(&m_mutex);
        // The file is reopened read-only from its start, so the next record reopens it for
        // appending.
        if (!prepareLogFile(QIODevice::ReadOnly) || !m_file.seek(0))
            return;
        bytes = m_file.readAll();
    }
    setClipboard(decodeLogText(bytes));
}

void logger::clean()
{
    // The new generation makes showLoaded drop a running load's result.
    ++m_loadGeneration;
    setLoading(false);
    m_heldRecords.clear();
    m_records.clear();
    {
        const QMutexLocker lock(&m_mutex);
        // Closed only when it is the current file, so removal is not blocked by the handle; a
        // later record creates the file again through prepareLogFile.
        if (m_file.fileName() == m_currentLogFileName)
            m_file.close();
        QFile::remove(m_currentLogFileName);
    }
    m_modulesNames.clear();
    m_knownModules.clear();
}

void logger::openLogsFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(logFilePath()));
}

void logger::setClipboard(const QString &text)
{
    // Only a QGuiApplication has a clipboard; under a plain QCoreApplication the text is dropped.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace zov
