#pragma once

#include <QFile>

namespace SharedTools {

// A file with an advisory whole-file lock (POSIX record lock). Releasing a lock deletes the
// file, so a lock file exists on disk exactly while some process holds or takes it.
class QtLockedFile : public QFile
{
public:
    enum LockMode { NoLock = 0, ReadLock, WriteLock };

    QtLockedFile() = default;
    explicit QtLockedFile(const QString &name);
    // Releases a held lock.
    ~QtLockedFile() override;

    // Opens the file for reading and writing, creating it readable by the user alone. A link at
    // the name is not followed, and a file that is not a plain file of this user is refused.
    bool openPrivately();

    // Takes the lock; with block false it fails at once when another process holds one.
    bool lock(LockMode mode, bool block = true);
    bool unlock();
    bool isLocked() const { return m_lockMode != NoLock; }
    LockMode lockMode() const { return m_lockMode; }

private:
    LockMode m_lockMode = NoLock;
    // The name openPrivately() opened: QFile keeps none for a file opened by its handle, and the
    // release deletes the file by it.
    QString m_path;
};

} // namespace SharedTools
