/*
 * Each test opens a socket owned by the proxy object; a connection or an error forwards its signal
 * and schedules the socket's deletion.
 */
#include "proxy.h"

#include <QTcpSocket>

namespace zov {

proxy::proxy(QObject *parent)
    : QObject(parent)
{}

void proxy::test(const QString &host, ushort port)
{
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, &proxy::proxyConnectionSuccess);
    connect(socket, &QTcpSocket::connected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, &proxy::proxyConnectionFailed);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    // AnyIPProtocol lets the host resolve to IPv4 or IPv6.
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

} // namespace zov
