#include "support/loopbacklistener.h"

#include <QTcpSocket>

loopbackListener::loopbackListener(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &loopbackListener::take);
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("loopback listener: %s", qPrintable(m_server.errorString()));
}

void loopbackListener::take()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            // "GET /path HTTP/1.1"
            const QList<QByteArray> words = socket->readLine().trimmed().split(' ');
            m_paths.append(QString::fromLatin1(words.value(1)));
            emit pathsChanged();
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    }
}
