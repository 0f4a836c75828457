#pragma once

#include "headset.h"
#include "jsonobjectstream.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

// A helper played by the test: it holds a helper's port, so that the link's own helper program
// finds the port taken and the link connects here, as to another running instance.
class fakeHelper : public QObject
{
    Q_OBJECT

public:
    fakeHelper();

    ushort port() const { return m_server.serverPort(); }
    QTcpSocket *connection() const { return m_connection; }
    int connectionCount() const { return m_connections; }
    void send(const QByteArray &bytes);
    void send(const QJsonObject &message);
    // Requests received, as "type id", pings left out.
    QStringList requests;
    int pings = 0;

signals:
    void accepted();

private:
    QTcpServer m_server;
    QTcpSocket *m_connection = nullptr;
    zov::jsonObjectStream m_stream;
    int m_connections = 0;
};

// Helper programs for some of the types in a folder of their own: each is the protocol helper,
// which announces a headset on every connection and answers each request with the log line
// "request id". Ports are free ones, so tests run side by side.
struct helperFolder
{
    explicit helperFolder(const QList<HeadsetType> &installed);

    QTemporaryDir dir;
    headset::options options;
};

// Quick timing for tests.
sdk::timing quickTiming();
ushort freePort();

} // namespace zov::test
