#include "instance/qtsingleapplication.h"

#include "instance/qtlocalpeer.h"
#include "instance/qtlockedfile.h"

#include <QFileOpenEvent>
#include <QSharedMemory>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr int tableSize = 1024;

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
    // One table per runtime folder: the instances of one user session, guarded by the table
    // lock file of that folder. Without a private folder this process runs as the only one.
    if (QtLocalPeer::runtimeFolder().isEmpty())
        return;
    m_instances =
        new QSharedMemory(QtLocalPeer::appSessionId(appId) + QtLocalPeer::runtimeFolder(), this);
    const bool created = m_instances->create(tableSize);
    if (!created && !m_instances->attach()) {
        qWarning("Failed to initialize instances shared memory: %s",
                 qPrintable(m_instances->errorString()));
        delete m_instances;
        m_instances = nullptr;
        return;
    }

    const tableLock lock(tableLockPath());
    auto *pids = static_cast<qint64 *>(m_instances->data());
    constexpr int capacity = tableSize / int(sizeof(qint64));
    int end = 0;
    if (!created) {
        for (; end < capacity - 1 && pids[end] != 0; ++end) {
            if (m_firstPeer == -1 && isRunning(pids[end]))
                m_firstPeer = pids[end];
        }
    }
    if (end < capacity - 1) {
        pids[end] = QCoreApplication::applicationPid();
        pids[end + 1] = 0;
    }

    m_peer = new QtLocalPeer(this, peerId(QCoreApplication::applicationPid()));
    connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
    m_peer->isClient();
}

QtSingleApplication::~QtSingleApplication()
{
    if (!m_instances)
        return;
    const qint64 own = QCoreApplication::applicationPid();
    const tableLock lock(tableLockPath());
    auto *pids = static_cast<qint64 *>(m_instances->data());
    constexpr int capacity = tableSize / int(sizeof(qint64));
    int kept = 0;
    for (int i = 0; i < capacity && pids[i] != 0; ++i) {
        if (pids[i] != own && isRunning(pids[i]))
            pids[kept++] = pids[i];
    }
    pids[kept] = 0;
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
