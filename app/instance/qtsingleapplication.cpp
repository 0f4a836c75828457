#include "instance/qtsingleapplication.h"

#include "instance/qtlocalpeer.h"
#include "instance/qtlockedfile.h"

#include <QFileOpenEvent>
#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {
// The table: process ids as signed 64-bit numbers in native byte order, ended by the first 0.
constexpr int tableSize = 1024;
constexpr int capacity = tableSize / int(sizeof(qint64)) - 1;

QList<qint64> readTable(QFile &file)
{
    QList<qint64> pids;
    file.seek(0);
    const QByteArray bytes = file.read(tableSize);
    for (qsizetype at = 0; at + qsizetype(sizeof(qint64)) <= bytes.size(); at += sizeof(qint64)) {
        qint64 pid = 0;
        std::memcpy(&pid, bytes.constData() + at, sizeof(pid));
        if (pid == 0)
            break;
        pids.append(pid);
    }
    return pids;
}

// More instances than the table holds are not entered.
void writeTable(QFile &file, const QList<qint64> &pids)
{
    QByteArray bytes(tableSize, '\0');
    // An empty list may have no data at all, and memcpy takes no null pointer even for 0 bytes.
    if (!pids.isEmpty())
        std::memcpy(bytes.data(), pids.constData(),
                    sizeof(qint64) * size_t(std::min<qsizetype>(pids.size(), capacity)));
    file.seek(0);
    file.write(bytes);
    file.flush();
}

// Holds the write lock of the table lock file for one change of the table. The holder deletes
// the file when it lets go, so a process that waited for the lock may hold it on a file that is
// gone while a third one locks a new file of the same name: the lock counts only when the name
// still leads to the locked file.
class tableLock
{
public:
    explicit tableLock(const QString &path)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_file = std::make_unique<SharedTools::QtLockedFile>(path);
            m_file->openPrivately();
            if (m_file->lock(SharedTools::QtLockedFile::WriteLock, true) && isNamed(path))
                return;
            // Closed without unlocking, so the new file of that name stays.
            m_file->close();
        }
    }

private:
    bool isNamed(const QString &path) const
    {
        struct stat opened = {};
        struct stat named = {};
        return ::fstat(m_file->handle(), &opened) == 0 &&
               ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
               opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
    }

    std::unique_ptr<SharedTools::QtLockedFile> m_file;
};
} // namespace

QtSingleApplication::QtSingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_appId(appId)
{
    // One table per private folder: the instances of one user session, guarded by the table
    // lock file of that folder. Without it this process runs as the only one.
    QString problem;
    if (QtLocalPeer::runtimeFolder(&problem).isEmpty()) {
        guardFailed(problem);
        return;
    }
    const tableLock lock(tableLockPath());
    SharedTools::QtLockedFile table(tablePath());
    if (!table.openPrivately()) {
        guardFailed(QStringLiteral("the instance table %1 cannot be opened").arg(tablePath()));
        return;
    }
    // The ids of instances that ended without taking theirs out go as well: the table outlives
    // a restart of the machine and would fill up with them.
    QList<qint64> pids;
    for (const qint64 pid : readTable(table)) {
        if (!isRunning(pid))
            continue;
        if (m_firstPeer == -1)
            m_firstPeer = pid;
        pids.append(pid);
    }
    pids.append(QCoreApplication::applicationPid());
    writeTable(table, pids);
    m_guarded = true;

    m_peer = new QtLocalPeer(this, peerId(QCoreApplication::applicationPid()));
    connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
    m_peer->isClient();
}

QtSingleApplication::~QtSingleApplication()
{
    if (!m_guarded)
        return;
    const qint64 own = QCoreApplication::applicationPid();
    const tableLock lock(tableLockPath());
    SharedTools::QtLockedFile table(tablePath());
    if (!table.openPrivately())
        return;
    QList<qint64> kept;
    for (const qint64 pid : readTable(table)) {
        if (pid != own && isRunning(pid))
            kept.append(pid);
    }
    writeTable(table, kept);
}

bool QtSingleApplication::isRunning(qint64 pid)
{
    if (pid == -1)
        pid = m_firstPeer;
    if (pid == -1)
        return false;
    QtLocalPeer peer(nullptr, peerId(pid));
    return peer.isClient();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout, qint64 pid)
{
    if (pid == -1)
        pid = m_firstPeer;
    if (pid == -1)
        return false;
    QtLocalPeer peer(nullptr, peerId(pid));
    return peer.sendMessage(message, timeout);
}

bool QtSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        emit fileOpenRequest(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

QString QtSingleApplication::peerId(qint64 pid) const
{
    return m_appId + QLatin1Char('-') + QString::number(pid);
}

QString QtSingleApplication::tableLockPath() const
{
    return QtLocalPeer::runtimeFolder() + QtLocalPeer::appSessionId(m_appId) +
           QStringLiteral("-instances");
}

QString QtSingleApplication::tablePath() const
{
    return QtLocalPeer::runtimeFolder() + QtLocalPeer::appSessionId(m_appId) +
           QStringLiteral("-table");
}

void QtSingleApplication::guardFailed(const QString &problem)
{
    m_guardProblem = problem;
    // Once for the process, not again for each restart of the application in it.
    static bool logged = false;
    if (!std::exchange(logged, true))
        qWarning("Single instance: not guarded, another instance may run beside this one: %s",
                 qPrintable(problem));
}
