/*
 * Wraps a QFile with a whole-file fcntl lock. openPrivately opens the file by descriptor, lock and
 * unlock place or remove the lock, and unlock deletes the file once it is released. Both need the
 * file to be open first.
 */
#include "instance/qtlockedfile.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedTools {

QtLockedFile::QtLockedFile(const QString &name)
    : QFile(name)
{}

bool QtLockedFile::openPrivately()
{
    // Created with its final mode: no chmod after the open, which would follow a link.
    const int fd = ::open(QFile::encodeName(fileName()).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd == -1) {
        qWarning("QtLockedFile: cannot open %s: %s", qPrintable(fileName()), std::strerror(errno));
        return false;
    }
    struct stat info = {};
    // The check runs on the opened descriptor, so it judges the file actually opened, not whatever
    // the name leads to later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        qWarning("QtLockedFile: %s is not a file of this user", qPrintable(fileName()));
        ::close(fd);
        return false;
    }
    m_path = fileName();
    if (!open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QtLockedFile::~QtLockedFile()
{
    if (isOpen())
        unlock();
}

bool QtLockedFile::lock(LockMode mode, bool block)
{
    if (!isOpen()) {
        qWarning("QtLockedFile::lock(): file is not opened");
        return false;
    }
    if (mode == NoLock)
        return unlock();
    // Asking for the mode already held returns at once, without a system call.
    if (mode == m_lockMode)
        return true;
    // A lock of the other mode is converted in place by fcntl, so the file stays on disk.

    struct flock fl = {};
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // A length of 0 from offset 0 covers the whole file, including bytes past its current end.
    fl.l_len = 0;
    fl.l_type = mode == ReadLock ? F_RDLCK : F_WRLCK;
    if (fcntl(handle(), block ? F_SETLKW : F_SETLK, &fl) == -1) {
        // EAGAIN and EACCES are what a non-blocking request gets while another process holds a
        // conflicting lock, so that expected failure is not logged.
        if (errno != EINTR && errno != EAGAIN && errno != EACCES)
            qWarning("QtLockedFile::lock(): fcntl: %s", std::strerror(errno));
        return false;
    }
    m_lockMode = mode;
    return true;
}

bool QtLockedFile::unlock()
{
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (!isLocked())
        return true;

    struct flock fl = {};
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_type = F_UNLCK;
    if (fcntl(handle(), F_SETLKW, &fl) == -1) {
        qWarning("QtLockedFile::unlock(): fcntl: %s", std::strerror(errno));
        return false;
    }
    m_lockMode = NoLock;
    // Falls back to the QFile name when openPrivately never set the path.
    QFile::remove(m_path.isEmpty() ? fileName() : m_path);
    return true;
}

} // namespace SharedTools
