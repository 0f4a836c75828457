/*
 * Runs in the feed thread and owns the QWebSocket. It opens the connection with the access token
 * in the path, answers the service's open frame with an authenticate message, and turns event
 * frames into one signal per event name. Text frames are "o" on open, "a" plus a JSON array for a
 * batch of events, and "c" plus a JSON array for a close with a code. initialize must run first,
 * because initConnection uses m_socket without checking it. shutdown deletes the socket and emits
 * finished to end the thread. Every received text frame counts as a heartbeat.
 */
#include "websocketworker.h"

#include "logger.h"
#include "logmodulename.h"
#include "serviceaddress.h"
#include "utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebSocket>

#ifndef QT_NO_SSL
#include <QSslConfiguration>
#endif

namespace {

// Close code 1000, sent when a connected socket is closed on purpose.
constexpr auto normalClose = QWebSocketProtocol::CloseCodeNormal;

} // namespace

const QList<websocketWorker::eventRoute> &websocketWorker::eventTable()
{
    using w = websocketWorker;
    // Built once on first use and shared by readEvents and the main thread's connectEvents. Names
    // must match the service's event names exactly, case included. A new event needs a row here
    // and a signal of the same signature in both classes.
    static const QList<eventRoute> table{
        {u"QueueCdr"_qs, &w::queueCdrEvent},
        {u"Queue"_qs, &w::queueEvent},
        {u"UserUpdate"_qs, &w::userUpdateEvent},
        {u"UserStatus"_qs, &w::userStatusEvent},
        {u"UserCalls"_qs, &w::userCallsEvent},
        {u"Recording"_qs, &w::recordingEvent},
        {u"VoicemailWaiting"_qs, &w::voicemailEvent},
        {u"Cdr"_qs, &w::cdrEvent},
        {u"ChatMessageCreate"_qs, &w::chatMessageCreateEvent},
        {u"ChatMessageDelete"_qs, &w::chatMessageRemoveEvent},
        {u"ChatMessageUpdate"_qs, &w::chatMessageUpdateEvent},
        {u"ChatRoomUserDelete"_qs, &w::chatMemberRemoveEvent},
        {u"ChatRoomUserCreate"_qs, &w::chatMemberAddEvent},
        {u"ChatRoomUpdate"_qs, &w::chatUpdateEvent},
        {u"ChatRoomWriteStatus"_qs, &w::chatWrittingStatusEvent},
        {u"UserScheduleCreate"_qs, &w::userScheduleCreateEvent},
        {u"UserScheduleDelete"_qs, &w::userScheduleRemoveEvent},
        {u"UserScheduleUpdate"_qs, &w::userScheduleUpdateEvent},
        {u"NextSchedule"_qs, &w::userScheduleNextEvent},
        {u"SmsConfirmation"_qs, &w::smsConfirmationEvent},
        {u"UserFieldCreate"_qs, &w::userFieldCreateEvent},
        {u"UserFieldUpdate"_qs, &w::userFieldUpdateEvent},
        {u"UserFieldDelete"_qs, &w::userFieldRemoveEvent},
        {u"ContactFieldCreate"_qs, &w::contactFieldCreateEvent},
        {u"ContactFieldUpdate"_qs, &w::contactFieldUpdateEvent},
        {u"ContactFieldDelete"_qs, &w::contactFieldRemoveEvent},
        {u"CallFlowControlCreate"_qs, &w::callFlowControlCreateEvent},
        {u"CallFlowControlUpdate"_qs, &w::callFlowControlUpdateEvent},
        {u"CallFlowControlDelete"_qs, &w::callFlowControlRemoveEvent},
        {u"UnreadCount"_qs, &w::unreadCountEvent},
        {u"queue.cdr.handled"_qs, &w::queueCdrHandledEvent},
        {u"WebChatSessionNew"_qs, &w::webchatSessionCreatedEvent},
        {u"WebChatSessionTerminate"_qs, &w::webchatSessionTerminatedEvent},
        {u"WebChatPartStatus"_qs, &w::webchatSessionParticipantStateChangedEvent},
        {u"WebChatReceiveMessage"_qs, &w::webchatMessageCreatedEvent},
        {u"WebChatMessageUpdate"_qs, &w::webchatMessageUpdatedEvent},
        {u"WebChatMessageDelete"_qs, &w::webchatMessageDeletedEvent},
        {u"WebChatMessageDelivered"_qs, &w::webchatMessageDeliveredEvent},
        {u"WebChatChannel"_qs, &w::webchatChannelUpdatedEvent},
        {u"WebChatFault"_qs, &w::webchatErrorEvent},
        {u"UserCalleridNextCall"_qs, &w::calleridNextCallEvent},
        {u"TranscriptionSegmentAdded"_qs, &w::transcriptionSegmentAdded},
        {u"TranscriptionStarted"_qs, &w::transcriptionStarted},
        {u"TranscriptionStopped"_qs, &w::transcriptionStopped},
        {u"TranscriptionSummary"_qs, &w::transcriptionSummary},
        {u"ticket.updated"_qs, &w::ticketUpdatedEvent},
        {u"ticket.added"_qs, &w::ticketCreatedEvent},
        {u"ScheduleCreateTbr"_qs, &w::scheduleCreateTbr},
        {u"ScheduleUpdateTbr"_qs, &w::scheduleUpdateTbr},
        {u"ScheduleDeleteTbr"_qs, &w::scheduleDeleteTbr},
        {u"TbrScheduledQueue"_qs, &w::tbrScheduledQueue},
        {u"TbrScheduled"_qs, &w::tbrScheduled},
    };
    return table;
}

websocketWorker::websocketWorker(QObject *parent)
    : QObject(parent)
    , m_feedUrl(zov::serviceAddress::feed())
{}

void websocketWorker::initialize()
{
    // initialize arrives through a queued signal, so the socket is created in the feed thread as a
    // child of the worker.
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
#ifndef QT_NO_SSL
    QSslConfiguration ssl = m_socket->sslConfiguration();
    // Peer certificates are checked on wss connections.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(ssl);
#endif
    // Qt 6.4 names the error signal "error".
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &websocketWorker::socketError);
    applyMaxFrameSize();
    // Connected before the forwarding connection below, so the oversize log comes before
    // socketDisconnected is emitted.
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        // QWebSocket reports this code after refusing a frame or message above the limits set in
        // applyMaxFrameSize.
        if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            dropFrame(u"message too large"_qs, m_maxFrameSize);
    });
    connect(m_socket, &QWebSocket::disconnected, this, &websocketWorker::socketDisconnected);
    // Opening and each write count as signs of life for the main thread's heartbeat supervision,
    // just as every received frame does.
    connect(m_socket, &QWebSocket::connected, this, &websocketWorker::heartbeat);
    connect(m_socket, &QWebSocket::bytesWritten, this, &websocketWorker::heartbeat);
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            &websocketWorker::textMessageReceived);
    connect(m_socket, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        // Every state change is forwarded; the main-thread websocket drops repeats.
        emit connectedChanged(state == QAbstractSocket::ConnectedState);
    });
}

void websocketWorker::setMaxFrameSize(qsizetype bytes)
{
    // Takes effect at once on an existing socket, or later when initialize creates one.
    m_maxFrameSize = bytes;
    applyMaxFrameSize();
}

// Qt would otherwise buffer a message of up to 2 GiB before handing it over.
void websocketWorker::applyMaxFrameSize()
{
    if (!m_socket)
        return;
    // The same bound caps a single frame and a whole message, so a message split across frames
    // cannot exceed it either.
    m_socket->setMaxAllowedIncomingFrameSize(quint64(m_maxFrameSize));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(m_maxFrameSize));
}

void websocketWorker::initConnection()
{
    // Returns without an error signal, so nothing here schedules a retry.
    if (m_accessToken.isEmpty()) {
        zov::logger::instance()->warning(zov::moduleName(this), u"access token is empty"_qs);
        return;
    }
    // The address carries the token: it is never logged.
    zov::logger::instance()->info(zov::moduleName(this), u"websocket connection initialization"_qs);
    // Any earlier connection or attempt is ended first, so the same socket object is reopened from
    // a closed state.
    closeSocket();
    m_socket->open(connectionUrl());
}

// Only an open connection has a peer to say goodbye to: Qt would write the close frame of one
// still being made into a socket that is not connected yet, warn, and report a socket error.
void websocketWorker::closeSocket()
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->close(normalClose);
    else
        m_socket->abort();
}

QUrl websocketWorker::connectionUrl() const
{
    // "/<server number>/<token>/websocket", the server number three independent random digits.
    QString server;
    // Example: draws giving 7, 0 and 4 make "704"; each digit is generate() % 10.
    for (int digit = 0; digit < 3; ++digit)
        server += QChar(u'0' + QRandomGenerator::global()->generate() % 10);
    // Percent-encoding keeps characters such as / or + inside the token's single path segment.
    const QString token = QString::fromLatin1(QUrl::toPercentEncoding(m_accessToken));
    // Stripping a trailing slash keeps an origin ending in / from producing a double slash before
    // the server number.
    const QString origin = m_feedUrl.toString(QUrl::StripTrailingSlash);
    // Example: origin O, server 704 and token abc give O/704/abc/websocket.
    return QUrl(origin + u'/' + server + u'/' + token + u"/websocket"_qs, QUrl::StrictMode);
}

void websocketWorker::closeConnection()
{
    // Before initialize there is no socket and nothing to close.
    if (m_socket)
        closeSocket();
}

void websocketWorker::setProxy(const QNetworkProxy &proxy)
{
    // Only an existing socket takes the proxy.
    if (m_socket)
        m_socket->setProxy(proxy);
}

void websocketWorker::shutdown()
{
    if (m_socket) {
        // abort drops the connection without a close handshake because the thread is about to end;
        // finished then lets the thread quit.
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
    emit finished();
}

void websocketWorker::authenticate()
{
    if (m_accessToken.isEmpty()) {
        zov::logger::instance()->warning(zov::moduleName(this), u"access token is empty"_qs);
        return;
    }
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        zov::logger::instance()->warning(zov::moduleName(this), u"websocket is not connected"_qs);
        return;
    }
    // ["[\"authenticate\",{\"authorization\":\"Bearer <token>\"}]"]
    const QJsonArray inner{u"authenticate"_qs,
                           QJsonObject{{u"authorization"_qs, u"Bearer "_qs + m_accessToken}}};
    // The command is the JSON text of the inner array, carried as the only string element of the
    // outer array, so the inner array is serialised first.
    const QJsonArray outer{QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))};
    // Sent as a binary frame holding the compact UTF-8 JSON text.
    m_socket->sendBinaryMessage(QJsonDocument(outer).toJson(QJsonDocument::Compact));
    // Emitted as soon as the message is handed to the socket, not on a reply; a refusal arrives
    // later as a close frame with code 401, which readClose handles.
    emit authorizationSuccess();
}

void websocketWorker::textMessageReceived(const QString &data)
{
    // Every frame, even one dropped below, restarts the main thread's heartbeat timer.
    emit heartbeat();
    if (data.size() > m_maxFrameSize) {
        dropFrame(u"frame too large"_qs, data.size());
        return;
    }
    // mid(1) below drops the leading letter, so the rest must be a JSON array; any other frame
    // only counts as a sign of life.
    if (data == u"o")
        authenticate();
    else if (data.startsWith(u"a["))
        readEvents(QStringView(data).mid(1));
    else if (data.startsWith(u"c["))
        readClose(QStringView(data).mid(1));
}

void websocketWorker::readEvents(QStringView frame)
{
    // Built once, on first use in the feed thread, from the same table the main thread uses to
    // connect its signals.
    static const QHash<QString, eventSignal> signalByName = [] {
        QHash<QString, eventSignal> byName;
        for (const eventRoute &route : eventTable())
            byName.insert(route.name, route.signal);
        return byName;
    }();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &error);
    // A parse failure gives a null document, which is not an array, so it is dropped here too.
    if (!document.isArray()) {
        dropFrame(u"events are not a JSON array"_qs, frame.size());
        return;
    }
    const QJsonArray events = document.array();
    for (qsizetype i = 0; i < events.size(); ++i) {
        // Each element is the JSON text of [name, payload].
        const QJsonArray event = QJsonDocument::fromJson(events[i].toString().toUtf8()).array();
        // Elements beyond the second are allowed; the payload is always taken from the last one.
        if (event.size() < 2 || !event.first().isString() || !event.last().isObject()) {
            // A bad element is logged and skipped; the rest of the batch is still emitted.
            dropFrame(u"event %1 is not a [name, payload] pair"_qs.arg(i), frame.size());
            continue;
        }
        const auto found = signalByName.constFind(event.first().toString());
        // The member signal pointer is invoked on this object, so the payload goes out as that
        // event's signal; unknown names are ignored without a log.
        if (found != signalByName.cend())
            emit(this->*found.value())(event.last().toObject());
    }
}

void websocketWorker::readClose(QStringView frame)
{
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8());
    if (!document.isArray()) {
        dropFrame(u"close frame is not a JSON array"_qs, frame.size());
        return;
    }
    const QJsonArray close = document.array();
    // Example: c[401,"Unauthorized"] gives a two-element array whose first element reads as 401.
    // Any other code or shape is ignored here.
    if (close.size() == 2 && zov::utility::parseInt(close[0], -1) == 401) {
        emit authorizationFailed();
        // The failure is signalled before the socket closes, so the main thread clears m_wanted
        // before the resulting disconnection reaches it and starts no retry.
        closeConnection();
    }
}

void websocketWorker::dropFrame(const QString &reason, qsizetype size)
{
    // Frames carry personal data and tokens: only the reason and the size are logged.
    zov::logger::instance()->warning(zov::moduleName(this), u"dropped feed frame"_qs,
                                     u"%1 (%2 characters)"_qs.arg(reason, QString::number(size)));
}
