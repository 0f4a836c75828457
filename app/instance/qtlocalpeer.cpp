#include "instance/qtlocalpeer.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A second instance sends a few hundred bytes; anything far larger is not one of ours.
constexpr quint32 maxMessageSize = 1024 * 1024;

// A folder that only this user can enter: a folder itself, not a link to one, owned by the user,
// without access for group or others.
bool isPrivateFolder(const QString &path)
{
    struct stat info = {};
    return QDir::isAbsolutePath(path) &&
           ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes the folder at path private when it is a folder of this user's, not a link: an older
// version, or the user, may have made it with a wider mode. False, with the reason, otherwise.
bool makePrivate(const QString &path, QString &problem)
{
    // Through the opened folder, so that a link put at the name meanwhile changes nothing.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd == -1) {
        problem = QStringLiteral("%1 is not a folder: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info = {};
    bool made = false;
    if (::fstat(fd, &info) != 0)
        problem = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    else if (info.st_uid != ::geteuid())
        problem = QStringLiteral("%1 belongs to another user").arg(path);
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = QStringLiteral("%1 cannot be made private: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    else
        made = true;
    ::close(fd);
    return made;
}
} // namespace

QtLocalPeer::QtLocalPeer(QObject *parent, const QString &appId)
    : QObject(parent)
    , m_id(appId)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A bare name would put the socket in the shared temporary folder.
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return;
    m_socketName = folder + appSessionId(appId);
    m_lockFile.setFileName(m_socketName + QStringLiteral("-lockfile"));
    m_lockFile.openPrivately();
}

QString QtLocalPeer::appSessionId(const QString &appId)
{
    const QByteArray bytes = appId.toUtf8();
    return QStringLiteral("qtsingleapplication-") +
           QString::number(qChecksum(QByteArrayView(bytes)), 16) + QLatin1Char('-') +
           QString::number(::getuid(), 16);
}

QString QtLocalPeer::runtimeFolder(QString *problem)
{
    // Without a private runtime folder Qt falls back to a fixed name in the shared temporary
    // folder, which another user may have made first or put a link at: whoever holds the socket
    // and lock there would keep this program from starting and receive its command line.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!isPrivateFolder(folder)) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        folder = cache + QStringLiteral("/qtsingleapplication");
        QString reason;
        if (!QDir::isAbsolutePath(cache) || !QDir().mkpath(cache))
            reason = QStringLiteral("no cache folder at %1").arg(cache);
        else if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            reason = QStringLiteral("%1 cannot be made: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        else if (makePrivate(folder, reason) && !isPrivateFolder(folder))
            reason = QStringLiteral("%1 is not private").arg(folder);
        if (!reason.isEmpty()) {
            if (problem)
                *problem = reason;
            return {};
        }
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool QtLocalPeer::isClient()
{
    if (m_socketName.isEmpty())
        return false;
    if (m_lockFile.isLocked())
        return false;
    if (!m_lockFile.lock(SharedTools::QtLockedFile::WriteLock, false))
        return true;

    if (!QLocalServer::removeServer(m_socketName))
        qWarning("QtSingleCoreApplication: could not cleanup socket");
    if (!m_server->listen(m_socketName))
        qWarning("QtSingleCoreApplication: listen on local socket failed, %s",
                 qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection,
            Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString &message, int timeout)
{
    if (!isClient())
        return false;

    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    bool connected = socket.waitForConnected(timeout / 2);
    if (!connected) {
        // The other instance may still be starting up.
        QThread::msleep(250);
        socket.connectToServer(m_socketName);
        connected = socket.waitForConnected(timeout / 2);
    }
    if (!connected)
        return false;

    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << message.toUtf8();
    socket.write(frame);
    const bool written = socket.waitForBytesWritten(timeout);
    const bool answered = socket.waitForReadyRead(timeout);
    return written && answered && socket.read(3) == "ack";
}

// Each connection is read as its bytes arrive, so a process that connects and sends nothing
// never holds up the GUI thread; one that does not finish within the receive time-out is dropped.
void QtLocalPeer::receiveConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            qWarning("QtLocalPeer: Message reception failed, no complete message in time");
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        deadline->start(m_receiveTimeout);
        readMessage(socket);
    }
}

void QtLocalPeer::readMessage(QLocalSocket *socket)
{
    // The frame is a QDataStream byte array: its length, then the bytes.
    if (socket->property("answered").toBool() || socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    QByteArray head = socket->peek(sizeof(quint32));
    quint32 size = 0;
    QDataStream(head) >> size;
    if (size == 0xFFFFFFFF)
        size = 0; // a null byte array
    if (size > maxMessageSize) {
        qWarning("QtLocalPeer: Message reception failed, message too large");
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof(quint32)) + size)
        return;
    socket->skip(sizeof(quint32));
    const QByteArray text = socket->read(size);
    socket->setProperty("answered", true);
    socket->write("ack", 3);
    emit messageReceived(QString::fromUtf8(text), socket);
    // The sender closes once it has read the answer; the deadline frees the socket otherwise.
    socket->flush();
    socket->disconnectFromServer();
}
