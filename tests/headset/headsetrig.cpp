/*
 * Builds the pieces a headset test runs against. fakeHelper is a localhost TCP server that stands
 * in for a helper: it takes the link's connection, splits the byte stream into JSON objects and
 * tallies pings and requests. helperFolder links the protocol helper program into a temporary
 * folder under each installed type's process name and gives every linked type a free port and
 * quick timing. managerRig starts the softphone over the fake engine, waits for it, empties the
 * engine's startup record, starts the fake helpers, points their types' ports at them and only
 * then builds the manager, which takes the options when it is built.
 */
#include "headsetrig.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLibrary>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace zov::test {

fakeHelper::fakeHelper()
{
    // Port 0 by default, so the system picks a free localhost port; port() reports it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // A new connection replaces the current one and clears the stream, so a partial message
        // from an older socket is never joined to bytes from the new one.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            m_connection = socket;
            m_stream = {};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Sockets that are no longer the current connection are read by nobody, so late
                // bytes from them never count.
                if (socket != m_connection)
                    return;
                // append returns only whole objects; a trailing partial object waits in the stream
                // for the next read.
                for (const QJsonObject &message : m_stream.append(socket->readAll())) {
                    const QString type = message.value(QLatin1String("type")).toString();
                    if (type == QLatin1String("ping"))
                        ++pings;
                    else if (type != QLatin1String("hello"))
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
    // With no connection yet, the bytes are dropped.
    if (!m_connection)
        return;
    m_connection->write(bytes);
    m_connection->flush();
}

void fakeHelper::send(const QJsonObject &message)
{
    // Compact form, one object per send, with nothing added between objects.
    send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

helperFolder::helperFolder(const QList<HeadsetType> &installed)
{
    for (HeadsetType type : installed)
        QFile::link(QStringLiteral(PROTOCOL_HELPER),
                    dir.filePath(headsetTypeToProcessFileName(type)));
    // Every linked type, installed here or not, gets a port probed free, so tests running side by
    // side do not share a port.
    for (HeadsetType type : headset::linkedTypes())
        options.ports[type] = freePort();
    options.timing = quickTiming();
}

namespace {

// The engine module that the softphone front loads from beside the test program.
QFunctionPointer engineFunction(const char *name)
{
    // The path is built on each call; QLibrary resolves against the module the front already
    // loaded, so these functions reach the same recorded state the worker writes into. The library
    // stays loaded when this QLibrary object goes.
    QLibrary engine(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../" ENGINE_FOLDER "/libzov_sip_engine.so"));
    return engine.resolve(name);
}

} // namespace

// The folder installs the helper program for both the faked and the held types.
managerRig::managerRig(const QList<HeadsetType> &faked, const QHash<HeadsetType, ushort> &heldPorts,
                       const QByteArray &heldToken)
    : softphone(std::make_unique<zov::sip>())
    , folder(faked + heldPorts.keys())
{
    folder.options.token = heldToken;
    // Held ports replace the free ones the folder chose.
    for (auto held = heldPorts.begin(); held != heldPorts.end(); ++held)
        folder.options.ports[held.key()] = held.value();
    // The spy is made before init so an initialized signal sent during init is still caught.
    QSignalSpy initialized(softphone.get(), &zov::sip::initialized);
    softphone->init(QStringLiteral("Brasmoor"), QStringLiteral("2.2.2"), QStringLiteral("test"),
                    QStringLiteral("test"));
    m_engineStarted = initialized.wait(5000);
    // Drops what the engine got while starting, so each test sees only its own requests.
    takeEngineRequests();
    for (HeadsetType type : faked) {
        helpers[type] = std::make_unique<fakeHelper>();
        // Ports must be set before the manager is built below, since it gets the options then.
        folder.options.ports[type] = helpers[type]->port();
    }
    manager = std::make_unique<headsetsManager>(
        headsetsManager::services{*softphone, store, connections, login, registry},
        folder.dir.path(), folder.options);
}

managerRig::~managerRig()
{
    // Queuing quit and then running exec processes the events already queued, such as deferred
    // deletions and cross-thread signals from the manager's teardown, before the softphone and its
    // thread go.
    manager.reset();
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    softphone.reset();
}

QStringList managerRig::takeEngineRequests()
{
    QStringList lines;
    // If the engine or the function cannot be resolved, the result is an empty list.
    if (auto take = reinterpret_cast<void (*)(QStringList *)>(engineFunction("zovFakeSipTake")))
        take(&lines);
    return lines;
}

qint64 managerRig::lastAnswerNs()
{
    auto last = reinterpret_cast<qint64 (*)()>(engineFunction("zovFakeSipLastAnswerNs"));
    // 0 when the function cannot be resolved, the same value as before any answer.
    return last ? last() : 0;
}

bool managerRig::linksConnected() const
{
    // Polls for up to 5000 ms; both the manager's link for the type and the helper's accepted
    // socket must exist. With no faked helpers it is true at once.
    return QTest::qWaitFor(
        [this] {
            for (const auto &[type, helper] : helpers)
                if (!manager->headsetClient()->link(type)->isConnected() || !helper->connection())
                    return false;
            return true;
        },
        5000);
}

sdk::timing quickTiming()
{
    sdk::timing timing;
    // Short delays so connects, pings and restarts happen well inside test timeouts.
    timing.connectDelay = 20ms;
    timing.pingInterval = 100ms;
    timing.restartDelay = 50ms;
    timing.foreignHolderDelay = 60s;
    return timing;
}

ushort freePort()
{
    QTcpServer probe;
    // 0 if listening fails; the probe is closed when it is destroyed on return, which frees the
    // port for the caller.
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

} // namespace zov::test
