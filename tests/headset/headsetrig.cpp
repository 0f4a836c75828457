#include "headsetrig.h"

#include <QFile>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace zov::test {

fakeHelper::fakeHelper()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            m_connection = socket;
            m_stream = {};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (socket != m_connection)
                    return;
                for (const QJsonObject &message : m_stream.append(socket->readAll())) {
                    const QString type = message.value(QLatin1String("type")).toString();
                    if (type == QLatin1String("ping"))
                        ++pings;
                    else
                        requests.append(
                            type + QLatin1Char(' ') +
                            QString::number(message.value(QLatin1String("callId")).toInt(-1)));
                }
            });
            emit accepted();
        }
    });
}

void fakeHelper::send(const QByteArray &bytes)
{
    if (!m_connection)
        return;
    m_connection->write(bytes);
    m_connection->flush();
}

void fakeHelper::send(const QJsonObject &message)
{
    send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

helperFolder::helperFolder(const QList<HeadsetType> &installed)
{
    for (HeadsetType type : installed)
        QFile::link(QStringLiteral(PROTOCOL_HELPER),
                    dir.filePath(headsetTypeToProcessFileName(type)));
    for (HeadsetType type : headset::linkedTypes())
        options.ports[type] = freePort();
    options.timing = quickTiming();
}

sdk::timing quickTiming()
{
    sdk::timing timing;
    timing.connectDelay = 20ms;
    timing.pingInterval = 100ms;
    timing.restartDelay = 50ms;
    timing.foreignHolderDelay = 60s;
    return timing;
}

ushort freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

} // namespace zov::test
