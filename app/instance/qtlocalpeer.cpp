#include "instance/qtlocalpeer.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace {
// A second instance sends a few hundred bytes; anything far larger is not one of ours.
constexpr quint32 maxMessageSize = 1024 * 1024;
} // namespace

QtLocalPeer::QtLocalPeer(QObject *parent, const QString &appId)
    : QObject(parent)
    , m_id(appId)
    , m_socketName(runtimeFolder() + appSessionId(appId))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_lockFile.setFileName(m_socketName + QStringLiteral("-lockfile"));
    m_lockFile.open(QIODevice::ReadWrite);
    m_lockFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool QtLocalPeer::isClient()
{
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

void QtLocalPeer::receiveConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;

    while (socket->bytesAvailable() < qint64(sizeof(quint32))) {
        if (!socket->isValid())
            return;
        socket->waitForReadyRead(1000);
    }
    QDataStream in(socket);
    quint32 remaining = 0;
    in >> remaining;
    if (remaining > maxMessageSize) {
        qWarning("QtLocalPeer: Message reception failed, message too large");
        delete socket;
        return;
    }
    QByteArray text;
    text.reserve(remaining);
    while (remaining > 0) {
        const QByteArray part = socket->read(remaining);
        if (part.isEmpty() && socket->state() != QLocalSocket::ConnectedState &&
            socket->bytesAvailable() == 0) {
            qWarning("QtLocalPeer: Message reception failed %s", qPrintable(socket->errorString()));
            delete socket;
            return;
        }
        text += part;
        remaining -= quint32(part.size());
        // A sender that announced more than it sends: go on with what came.
        if (remaining > 0 && !socket->waitForReadyRead(2000) && socket->bytesAvailable() == 0)
            break;
    }
    socket->write("ack", 3);
    socket->waitForBytesWritten(1000);
    emit messageReceived(QString::fromUtf8(text), socket);
}
