/*
 * Runs the event feed's worker on its own thread and supervises it from the main thread. The
 * constructor moves the parentless worker to m_thread and wires every command as a queued signal
 * to the worker and every worker report as a queued signal back here. It then starts the thread.
 * initialize must reach the worker before any command that uses its socket. The two timers share
 * m_wanted and m_missedHeartbeats: a heartbeat restarts the heartbeat timer and stops the
 * reconnect timer, an error or disconnection starts the reconnect timer only while the feed is
 * wanted, and closing, a removed token or a refused authorization stops both.
 */
#include "websocket.h"

#include "logger.h"
#include "logmodulename.h"
#include "serviceaddress.h"
#include "websocketworker.h"

#include <QCoreApplication>
#include <QMetaMethod>

namespace zov {

websocket::websocket(QObject *parent)
    : QObject(parent)
    , m_worker(new websocketWorker)
{
    // The error argument of socketError must be a registered type before a queued connection can
    // carry it across threads.
    qRegisterMetaType<QAbstractSocket::SocketError>();
    m_heartbeatTimer.setInterval(std::chrono::seconds(40));
    m_reconnectTimer.setInterval(std::chrono::seconds(10));
    m_worker->moveToThread(&m_thread);

    const auto queued = Qt::QueuedConnection;
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &websocket::heartbeatTimeout);
    // The reconnect timer repeats: each interval queues another initConnection until a heartbeat
    // stops the timer.
    connect(&m_reconnectTimer, &QTimer::timeout, m_worker, &websocketWorker::initConnection,
            queued);
    connect(this, &websocket::sigInitConnection, m_worker, &websocketWorker::initConnection,
            queued);
    connect(
        m_worker, &websocketWorker::socketError, this,
        [this](QAbstractSocket::SocketError error) {
            logger::instance()->error(moduleName(this), u"websocket error"_qs,
                                      QString::number(int(error)));
            scheduleReconnect();
        },
        queued);
    connect(
        m_worker, &websocketWorker::socketDisconnected, this,
        [this] {
            logger::instance()->error(moduleName(this), u"websocket disconnected"_qs);
            scheduleReconnect();
        },
        queued);
    connect(
        m_worker, &websocketWorker::authorizationFailed, this,
        [this] {
            // Retrying with a refused token cannot succeed: the feed waits for a new token
            // and the next initConnection (the connection manager refreshes the token).
            logger::instance()->error(moduleName(this), u"websocket authorization failed"_qs);
            m_wanted = false;
            stopSupervision();
        },
        queued);
    connect(this, &websocket::sigCloseConnection, m_worker, &websocketWorker::closeConnection,
            queued);
    connect(this, &websocket::sigSetProxy, m_worker, &websocketWorker::setProxy, queued);
    connect(this, &websocket::sigSetAccessToken, m_worker, &websocketWorker::setAccessToken,
            queued);
    connect(this, &websocket::sigSetFeedUrl, m_worker, &websocketWorker::setFeedUrl, queued);
    connect(this, &websocket::sigInitialize, m_worker, &websocketWorker::initialize, queued);
    // Connected after the supervising lambda above, so for the same failure supervision stops
    // before listeners of authorizationFailed run.
    connect(m_worker, &websocketWorker::authorizationFailed, this, &websocket::authorizationFailed,
            queued);
    connect(m_worker, &websocketWorker::authorizationSuccess, this,
            &websocket::authorizationSuccess, queued);
    connectEvents();
    connect(m_worker, &websocketWorker::connectedChanged, this, &websocket::setConnectionStatus,
            queued);
    connect(m_worker, &websocketWorker::heartbeat, this, &websocket::resetHeartbeatCounter, queued);
    if (auto *application = QCoreApplication::instance()) {
        // On quit the worker frees its socket and emits finished, which ends the thread through
        // the connection below.
        connect(application, &QCoreApplication::aboutToQuit, m_worker, &websocketWorker::shutdown,
                queued);
    }
    // Direct, so quit is called in the worker's thread as soon as finished is emitted, without
    // needing this object's event loop.
    connect(m_worker, &websocketWorker::finished, &m_thread, &QThread::quit, Qt::DirectConnection);
    m_thread.start(QThread::InheritPriority);
}

websocket::~websocket()
{
    // If aboutToQuit already shut the worker down, the thread has stopped and only the wait
    // remains; waiting before the delete keeps the worker alive while its thread can still run it.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_worker, &websocketWorker::shutdown, Qt::QueuedConnection);
    m_thread.wait();
    delete m_worker;
}

// Each event signal of the worker reaches the signal of the same name here, in the main thread.
void websocket::connectEvents()
{
    // Every table entry needs a signal with an identical signature declared in this class; without
    // one, indexOfSignal finds no target.
    for (const websocketWorker::eventRoute &route : websocketWorker::eventTable()) {
        const QMetaMethod from = QMetaMethod::fromSignal(route.signal);
        const QMetaMethod to =
            metaObject()->method(metaObject()->indexOfSignal(from.methodSignature()));
        connect(m_worker, from, this, to, Qt::QueuedConnection);
    }
}

void websocket::setHeartbeatInterval(std::chrono::milliseconds interval)
{
    m_heartbeatTimer.setInterval(interval);
}

void websocket::setReconnectInterval(std::chrono::milliseconds interval)
{
    m_reconnectTimer.setInterval(interval);
}

void websocket::initConnection()
{
    // The feed is marked wanted first, so a failure of this attempt schedules a retry.
    m_wanted = true;
    emit sigInitConnection();
}

void websocket::closeConnection()
{
    m_wanted = false;
    stopSupervision();
    emit sigCloseConnection();
}

void websocket::setAccessToken(const QString &value)
{
    // An empty token only stops supervision; the worker keeps the token it had.
    if (value.isEmpty()) {
        m_wanted = false;
        stopSupervision();
    } else
        emit sigSetAccessToken(value);
}

void websocket::setFeedUrl(const QUrl &url)
{
    if (serviceAddress::isUsable(url, u"wss"_qs, u"ws"_qs))
        emit sigSetFeedUrl(url);
    else
        logger::instance()->warning(moduleName(this), u"ignoring unusable service address"_qs);
}

void websocket::setConnectionStatus(bool success)
{
    // Repeated states emit nothing: connecting and then unconnected both arrive as false.
    if (success == m_connected)
        return;
    m_connected = success;
    emit connectedChanged();
}

void websocket::resetHeartbeatCounter()
{
    m_missedHeartbeats = 0;
    // start restarts a running timer, so the next timeout comes a full interval after the latest
    // sign of life.
    m_heartbeatTimer.start();
    m_reconnectTimer.stop();
}

void websocket::heartbeatTimeout()
{
    // Timeouts while disconnected are not counted; a lost connection is left to the reconnect
    // timer.
    if (!m_connected)
        return;
    // With the default 40 s interval, the third timeout arrives 120 s after the last heartbeat and
    // asks for a reconnection, and the timeouts at 160 s and later ask again.
    ++m_missedHeartbeats;
    logger::instance()->warning(moduleName(this), u"heartbeat timed out"_qs,
                                QString::number(m_missedHeartbeats));
    // The count is not reset: each further silent period asks for another reconnection.
    if (m_missedHeartbeats >= 3) {
        logger::instance()->warning(moduleName(this), u"websocket connection seems to be lost"_qs);
        // The signal goes straight to the worker and leaves m_wanted as it is.
        emit sigInitConnection();
    }
}

void websocket::stopSupervision()
{
    m_missedHeartbeats = 0;
    m_heartbeatTimer.stop();
    m_reconnectTimer.stop();
}

void websocket::scheduleReconnect()
{
    // The count restarts at zero and the heartbeat timer stops, so the downtime is not counted as
    // silent periods.
    m_missedHeartbeats = 0;
    m_heartbeatTimer.stop();
    // A feed that was closed, lost its token or was refused stays down until the next
    // initConnection.
    if (m_wanted)
        m_reconnectTimer.start();
}

} // namespace zov
