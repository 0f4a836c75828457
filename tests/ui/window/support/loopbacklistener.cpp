/*
 * Runs a loopback HTTP listener that reads the first request line of each connection, records its
 * path and signals the change, then answers with a small PNG and closes the connection.
 */
#include "support/loopbacklistener.h"

#include <QBuffer>
#include <QImage>
#include <QTcpSocket>

namespace {

// A one-pixel picture: a control picture that a test asks for arrives without a warning.
QByteArray pixel()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

} // namespace

loopbackListener::loopbackListener(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &loopbackListener::take);
    // Listens on any free port on localhost; failing to listen ends the process, since tests read
    // the address from port().
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("loopback listener: %s", qPrintable(m_server.errorString()));
}

void loopbackListener::take()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Nothing is done until a whole request line has arrived; a later readyRead tries
            // again.
            if (!socket->canReadLine())
                return;
            // "GET /path HTTP/1.1"
            const QList<QByteArray> words = socket->readLine().trimmed().split(' ');
            // A malformed line with no second word records an empty path.
            m_paths.append(QString::fromLatin1(words.value(1)));
            emit pathsChanged();
            static const QByteArray picture = pixel();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          QByteArray::number(picture.size()) + "\r\nConnection: close\r\n\r\n" +
                          picture);
            socket->disconnectFromHost();
        });
    }
}
