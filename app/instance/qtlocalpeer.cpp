#include "instance/qtlocalpeer.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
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

QString QtLocalPeer::runtimeFolder()
{
    // Without a private runtime folder Qt falls back to a fixed name in the shared temporary
    // folder, which another user may have made first or put a link at: whoever holds the socket
    // and lock there would keep this program from starting and receive its command line.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!isPrivateFolder(folder)) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        folder = cache + QStringLiteral("/qtsingleapplication");
        if (!QDir::isAbsolutePath(cache) || !QDir().mkpath(cache))
            return {};
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        if (!isPrivateFolder(folder)) {
            qWarning("QtLocalPeer: no private folder for the instance channel");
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
