#pragma once

#include "list.h"
#include "listproxy.h"
#include "logrecord.h"

#include <QDateTime>
#include <QFile>
#include <QRecursiveMutex>
#include <QSet>
#include <QThreadPool>
#include <functional>

namespace zov {

// The process-wide logger. Records from any thread go to a daily file "dd-MM-yyyy.log" in the
// local folder's "logs" directory (UTF-8), are echoed to the previous Qt message handler and
// are kept in memory for the log reader. Files older than seven days are pruned before every
// record. Three diagnostic switches live in "basics.ini" in the shared folder.
class logger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::listProxy *visibleRecords READ visibleRecords CONSTANT)
    Q_PROPERTY(zov::list *modulesNames READ modulesNames CONSTANT)
    Q_PROPERTY(QString currentLogFileName READ currentLogFileName NOTIFY currentLogFileNameChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool logWebsocketCallsEvents READ logWebsocketCallsEvents WRITE
                   setLogWebsocketCallsEvents NOTIFY logWebsocketCallsEventsChanged)
    Q_PROPERTY(bool logWebsocketQueuesEvents READ logWebsocketQueuesEvents WRITE
                   setLogWebsocketQueuesEvents NOTIFY logWebsocketQueuesEventsChanged)
    Q_PROPERTY(bool logIntegrationsEvents READ logIntegrationsEvents WRITE setLogIntegrationsEvents
                   NOTIFY logIntegrationsEventsChanged)

public:
    using clockFunction = std::function<QDateTime()>;

    // The one logger of the process; it also becomes Qt's message handler.
    static logger *instance();
    // Only instance() and tests make loggers; a logger made here installs no message handler.
    // `now` is the logger's clock (the system clock when empty); tests give their own.
    explicit logger(clockFunction now = {}, QObject *parent = nullptr);
    ~logger() override;

    static void newMessageHandler(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message);

    // The common sink of all records; safe from any thread.
    void dump(QtMsgType type, const QString &moduleName, const QString &description,
              const QString &data, const QMessageLogContext &context);
    bool prepareLogFile(QIODevice::OpenMode mode);
    void removeOldFiles();

    // How long log files are kept (seven days).
    void setMaxFileAge(qint64 seconds);

    list *records() { return &m_records; }
    list *modulesNames() { return &m_modulesNames; }
    listProxy *visibleRecords() { return &m_visibleRecords; }
    QString currentLogFileName() const;
    void setCurrentLogFileName(const QString &name);
    // True while a file given to loadFile is read in the background.
    bool loading() const { return m_loading; }
    // Waits for a background load to end and takes its records; for tests and benchmarks.
    void waitForLoaded();

    bool logWebsocketCallsEvents() const { return m_logWebsocketCallsEvents; }
    void setLogWebsocketCallsEvents(bool on);
    bool logWebsocketQueuesEvents() const { return m_logWebsocketQueuesEvents; }
    void setLogWebsocketQueuesEvents(bool on);
    bool logIntegrationsEvents() const { return m_logIntegrationsEvents; }
    void setLogIntegrationsEvents(bool on);

public slots:
    void error(const QString &moduleName, const QString &description,
               const QString &data = QString());
    void warning(const QString &moduleName, const QString &description,
                 const QString &data = QString());
    // Recorded with the debug type, as the log reader expects.
    void info(const QString &moduleName, const QString &description,
              const QString &data = QString());
    void debug(const QString &moduleName, const QString &description,
               const QString &data = QString());
    QString logFilePath();
    QString logFileName();
    // Shows the records of a log file. Logging pauses while a file other than today's is shown.
    // The file is read at once and its records are parsed in the background, so a day of
    // records does not hold up the window; `loading` is true until they are shown.
    void loadFile(const QString &fileName);
    void showAllModules(bool yes);
    // Copies the readable lines of rows beginIndex to endIndex of visibleRecords, both included.
    void copyRowsToClipboard(int beginIndex, int endIndex);
    // Copies the current log file as it stands, separators included.
    void copyToClipboard();
    // Forgets the records and the module entries and deletes the current log file.
    void clean();
    // Shows the logs folder in the desktop's file manager.
    void openLogsFolder();

signals:
    void currentLogFileNameChanged();
    void modulesNamesChanged();
    void logWebsocketCallsEventsChanged();
    void logWebsocketQueuesEventsChanged();
    void logIntegrationsEventsChanged();
    void loadingChanged();

private:
    void record(QtMsgType type, const QString &moduleName, const QString &description,
                const QString &data);
    void addRecord(const QSharedPointer<logRecord> &record);
    void echo(QtMsgType type, const QMessageLogContext &context, const logRecord &record);
    void setSwitch(bool &member, bool on, const QString &key, void (logger::*changed)());
    QString basicsFileName();
    void setLoading(bool loading);
    void showLoaded(int generation, const QList<QSharedPointer<zov::listItem>> &records,
                    const QStringList &moduleOrder);
    static void setClipboard(const QString &text);

    mutable QRecursiveMutex m_mutex;
    clockFunction m_now;
    qint64 m_maxFileAge = 7 * 24 * 3600;
    bool m_active = true;
    int m_queuedRecords = 0;
    QtMessageHandler m_previousHandler = nullptr;
    bool m_installedHandler = false;

    bool m_logWebsocketCallsEvents = false;
    bool m_logWebsocketQueuesEvents = false;
    bool m_logIntegrationsEvents = false;

    list m_records;
    list m_modulesNames;
    listProxy m_visibleRecords;
    QSet<QString> m_knownModules;

    // Background loads: the newest one wins; records logged meanwhile wait in m_heldRecords.
    QThreadPool m_loadPool;
    int m_loadGeneration = 0;
    bool m_loading = false;
    QList<QSharedPointer<zov::listItem>> m_heldRecords;
    // Records from other threads already written when a file was read: they are in the file.
    int m_skipQueuedRecords = 0;

    QFile m_file;
    QString m_currentLogFileName;
    QDate m_fileDate;
};

} // namespace zov
