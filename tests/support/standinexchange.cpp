#include "standinexchange.h"

#include <QAbstractHttpServer>
#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <utility>

namespace zov::test {

namespace {

// Takes the enum key from Qt's meta-object and upper-cases it, so Get becomes "GET", matching the
// route methods that addRoute also upper-cases.
QByteArray methodName(QHttpServerRequest::Method method)
{
    const auto names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QByteArray(names.valueToKey(int(method))).toUpper();
}

// Empty segments are skipped, so "/a//b/" and "a/b" both give ["a","b"] and leading, doubled or
// trailing slashes never affect routing.
QStringList segmentsOf(const QString &path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

// "<arg>" stands for exactly one segment and the lengths must agree: ["user","<arg>"] matches
// ["user","42"] but neither ["user"] nor ["user","42","x"].
bool matches(const QStringList &pattern, const QStringList &segments)
{
    if (pattern.size() != segments.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u"<arg>" && pattern[i] != segments[i])
            return false;
    }
    return true;
}

QByteArray compact(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // A scalar: wrap it in an array and strip the brackets again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For 5 the wrapped text is "[5]" (size 3), and mid(1, 1) leaves "5"; a string keeps its
    // quotes.
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// Compares names case-insensitively, so "content-type" finds "Content-Type".
bool recordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Splits the still-encoded path before decoding, so "/a%2Fb/c" gives ["a/b","c"], whereas
// splitting the decoded path would give three segments.
QStringList recordedRequest::segments() const
{
    QStringList decoded;
    for (const QString &segment : segmentsOf(encodedPath))
        decoded << QUrl::fromPercentEncoding(segment.toUtf8());
    return decoded;
}

// Returns the first matching header's value; an absent header and an empty value both give an
// empty array, so use hasHeader to tell them apart.
QByteArray recordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

cannedReply cannedReply::json(const QJsonValue &body, int status)
{
    cannedReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = compact(body);
    return reply;
}

// Encodes into an in-memory buffer; the status keeps its default 200.
cannedReply cannedReply::png(const QImage &picture)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    picture.save(&file, "PNG");
    cannedReply reply;
    reply.headers = {{"Content-Type", "image/png"}};
    reply.body = file.data();
    return reply;
}

// Only the kind is set; status, headers and body keep their defaults.
cannedReply cannedReply::of(kind how)
{
    cannedReply reply;
    reply.how = how;
    return reply;
}

namespace {
// Content-Length always announces the whole body. For truncate a 10-byte body is announced as 10
// but only 5 bytes are written, and the disconnect is queued so it runs after the flush and after
// handleRequest returns.
void writeAnswer(QHttpServerResponder &responder, QTcpSocket *socket, const cannedReply &reply)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    if (reply.how == cannedReply::kind::truncate) {
        responder.writeBody(reply.body.left(reply.body.size() / 2));
        socket->flush();
        QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
    } else {
        responder.writeBody(reply.body);
    }
}
} // namespace

// The REST side: every request goes through the owner's route table.
class standInExchange::restServer : public QAbstractHttpServer
{
public:
    explicit restServer(standInExchange *owner)
        : QAbstractHttpServer(owner)
        , m_owner(owner)
    {}

protected:
    // Recording and the requestReceived signal come before the kind is acted on, so dropped and
    // never-answered requests still show up in requests(). Markup reparses the body: PNG or scalar
    // bodies pass untouched, while rewritten ones are reserialized indented, and writeAnswer
    // computes Content-Length from that new body.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        recordedRequest recorded{methodName(request.method()),
                                 request.url().path(),
                                 request.url().path(QUrl::FullyEncoded),
                                 request.url().query(QUrl::FullyEncoded),
                                 request.headers(),
                                 request.body()};
        m_owner->m_requests.append(recorded);
        cannedReply reply = m_owner->answer(recorded);
        if (!m_owner->m_markup.isEmpty()) {
            const QJsonDocument json = QJsonDocument::fromJson(reply.body);
            if (json.isArray())
                reply.body = QJsonDocument(m_owner->withMarkup(json.array()).toArray()).toJson();
            else if (json.isObject())
                reply.body = QJsonDocument(m_owner->withMarkup(json.object()).toObject()).toJson();
        }
        // Only a plain answer becomes held, and the key is the decoded request path as sent, so
        // holdReplies needs the literal path such as "/user/42", not a route pattern.
        if (reply.how == cannedReply::kind::answer &&
            m_owner->m_holding.contains(recorded.method + ' ' + recorded.path.toUtf8()))
            reply.how = cannedReply::kind::hold;
        emit m_owner->requestReceived(recorded);

        // Every branch returns true, so the server treats each request as handled.
        switch (reply.how) {
        case cannedReply::kind::neverAnswer:
            return true;
        case cannedReply::kind::drop:
            QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost,
                                      Qt::QueuedConnection);
            return true;
        case cannedReply::kind::hold:
            // Stored as a plain answer so releaseHeld writes it normally. The responder is made
            // now, while request and socket are at hand; it sits in a shared_ptr because
            // QHttpServerResponder is move-only and heldAnswer lives in a copyable QList.
            reply.how = cannedReply::kind::answer;
            m_owner->m_held.append(
                {std::make_shared<QHttpServerResponder>(makeResponder(request, socket)), socket,
                 reply});
            return true;
        case cannedReply::kind::answer:
        case cannedReply::kind::truncate:
            break;
        }
        auto responder = makeResponder(request, socket);
        writeAnswer(responder, socket, reply);
        return true;
    }

    // Never needed, since handleRequest claims every request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    standInExchange *m_owner;
};

standInExchange::standInExchange(QObject *parent)
    : QObject(parent)
    , m_rest(new restServer(this))
    , m_feed(new QWebSocketServer(QStringLiteral("standin-feed"), QWebSocketServer::NonSecureMode,
                                  this))
{
    // Registration lets requestReceived travel over queued connections.
    qRegisterMetaType<zov::test::recordedRequest>();
    connect(m_feed, &QWebSocketServer::newConnection, this, &standInExchange::acceptFeedClient);
}

void standInExchange::holdReplies(const QByteArray &method, const QString &path, bool hold)
{
    // The method is used as given, so it must already be upper-case to match the recorded "GET",
    // "POST" and so on.
    const QByteArray key = method + ' ' + path.toUtf8();
    if (hold)
        m_holding.insert(key);
    else
        m_holding.remove(key);
}

void standInExchange::releaseHeld()
{
    // m_held is emptied before writing, so heldCount() is 0 at once; entries whose socket is gone
    // are skipped without an answer.
    const QList<heldAnswer> held = std::exchange(m_held, {});
    for (const heldAnswer &entry : held) {
        if (entry.socket)
            writeAnswer(*entry.responder, entry.socket, entry.reply);
    }
}

bool standInExchange::start(quint16 apiPort, quint16 feedPort)
{
    // listen returns the bound port or 0 on failure; the feed only starts if the REST side
    // listens, and either failure gives false. Before start both URLs carry port 0.
    m_apiPort = m_rest->listen(QHostAddress::LocalHost, apiPort);
    return m_apiPort != 0 && m_feed->listen(QHostAddress::LocalHost, feedPort);
}

QUrl standInExchange::apiUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_apiPort));
}

QUrl standInExchange::feedUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_feed->serverPort()));
}

void standInExchange::setReply(const QByteArray &method, const QString &path,
                               const cannedReply &reply)
{
    addRoute(method, path, [reply](const recordedRequest &) { return reply; });
}

void standInExchange::setHandler(const QByteArray &method, const QString &path,
                                 const handler &answer)
{
    addRoute(method, path, answer);
}

void standInExchange::addRoute(const QByteArray &method, const QString &path, const handler &answer)
{
    // Routes are compared by segments, so "/a/b" and "a/b/" count as the same route and the later
    // one replaces the earlier.
    const QStringList segments = segmentsOf(path);
    const QByteArray verb = method.toUpper();
    for (route &existing : m_routes) {
        if (existing.method == verb && existing.segments == segments) {
            existing.answer = answer;
            return;
        }
    }
    m_routes.append({verb, segments, answer});
}

void standInExchange::loadRoutes(const QJsonArray &routes)
{
    for (const QJsonValue &value : routes) {
        const QJsonObject entry = value.toObject();
        // A missing status gives 200 and a missing method GET; header values that are not strings
        // become empty.
        cannedReply reply =
            cannedReply::json(entry.value(u"body"), entry.value(u"status").toInt(200));
        const QJsonObject headers = entry.value(u"headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            reply.headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
        setReply(entry.value(u"method").toString(u"GET"_qs).toUtf8(),
                 entry.value(u"path").toString(), reply);
    }
}

bool standInExchange::loadCompany(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject company = QJsonDocument::fromJson(file.readAll()).object();
    // An unreadable file, invalid JSON or an empty object all fail; "account" and "routes" may
    // each be missing.
    if (company.isEmpty())
        return false;
    m_account = company.value(u"account").toObject();
    loadRoutes(company.value(u"routes").toArray());
    return true;
}

// Scans in insertion order. With GET /user/<arg> added before GET /user/me, a request for /user/me
// returns the second at once, while /user/7 falls back to the first. With no match the reply is a
// 404 JSON {"error":"not found"}.
cannedReply standInExchange::answer(const recordedRequest &request) const
{
    const QStringList segments = request.segments();
    // Exact routes win over routes with "<arg>" segments.
    const route *found = nullptr;
    for (const route &candidate : m_routes) {
        if (candidate.method != request.method || !matches(candidate.segments, segments))
            continue;
        if (candidate.segments == segments)
            return candidate.answer(request);
        if (!found)
            found = &candidate;
    }
    if (found)
        return found->answer(request);
    return cannedReply::json(QJsonObject{{u"error"_qs, u"not found"_qs}}, 404);
}

// Matches the decoded path and the method exactly, letter case included.
QList<recordedRequest> standInExchange::requests(const QByteArray &method,
                                                 const QString &path) const
{
    QList<recordedRequest> found;
    for (const recordedRequest &request : m_requests) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

void standInExchange::acceptFeedClient()
{
    // Drains every pending connection. "/3/abc/websocket" records server number "3" and token
    // "abc"; missing segments become empty. Sessions stay recorded after a disconnect until
    // clearFeedRecords, whereas clients leave m_feedClients.
    while (QWebSocket *client = m_feed->nextPendingConnection()) {
        client->setParent(this);
        const QString path = client->requestUrl().path();
        const QStringList parts = segmentsOf(path);
        m_feedSessions.append({path, parts.value(0), parts.value(1)});
        m_feedClients.append(client);

        // Text messages are recorded only; the token check runs on binary messages alone.
        connect(client, &QWebSocket::textMessageReceived, this, [this](const QString &message) {
            m_feedMessages.append(message.toUtf8());
            emit feedMessageReceived(message.toUtf8());
        });
        connect(client, &QWebSocket::binaryMessageReceived, this,
                [this, client](const QByteArray &message) {
                    m_feedMessages.append(message);
                    checkFeedToken(client, message);
                    emit feedMessageReceived(message);
                });
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_feedClients.removeAll(client);
            client->deleteLater();
            emit feedClientDisconnected();
        });
        // "o" opens the session; with openOnConnect off the client stays waiting for it.
        if (m_openOnConnect)
            client->sendTextMessage(QStringLiteral("o"));
        emit feedClientConnected();
    }
}

void standInExchange::checkFeedToken(QWebSocket *client, const QByteArray &message)
{
    if (!m_feedTokenCheck)
        return;
    // [ "[\"authenticate\",{\"authorization\":\"Bearer <token>\"}]" ]
    const QString inner = QJsonDocument::fromJson(message).array().at(0).toString();
    const QJsonArray command = QJsonDocument::fromJson(inner.toUtf8()).array();
    if (command.at(0).toString() != u"authenticate")
        return;
    const QString authorization = command.last().toObject().value(u"authorization").toString();
    // mid(7) skips "Bearer ". A failing token only gets the close frame; the socket is left open.
    if (!authorization.startsWith(u"Bearer ") || !m_feedTokenCheck(authorization.mid(7)))
        client->sendTextMessage(QStringLiteral("c[401,\"Unauthorized\"]"));
}

// Each event becomes the compact text of [name, payload], stored as a string: one event ("X", {})
// gives a["[\"X\",{}]"]. No markup is applied here; pushEvents does that.
QString standInExchange::eventFrame(const QList<QPair<QString, QJsonObject>> &events)
{
    QJsonArray frame;
    for (const auto &[name, payload] : events) {
        const QByteArray inner =
            QJsonDocument(QJsonArray{name, payload}).toJson(QJsonDocument::Compact);
        frame.append(QString::fromUtf8(inner));
    }
    return u'a' + QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

// Builds the same doubly encoded form checkFeedToken unpacks.
QByteArray standInExchange::authenticateMessage(const QString &token)
{
    const QJsonArray inner{u"authenticate"_qs,
                           QJsonObject{{u"authorization"_qs, u"Bearer "_qs + token}}};
    const QJsonArray outer{QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))};
    return QJsonDocument(outer).toJson(QJsonDocument::Compact);
}

void standInExchange::sendFrame(const QString &frame)
{
    // Entries whose socket has already been destroyed are null and skipped.
    for (const auto &client : std::as_const(m_feedClients)) {
        if (client)
            client->sendTextMessage(frame);
    }
}

void standInExchange::pushEvent(const QString &name, const QJsonObject &payload)
{
    pushEvents({{name, payload}});
}

void standInExchange::pushEvents(const QList<QPair<QString, QJsonObject>> &events)
{
    // Markup goes onto a copy, so the caller's payloads stay unchanged.
    QList<QPair<QString, QJsonObject>> sent = events;
    for (auto &event : sent)
        event.second = withMarkup(event.second).toObject();
    sendFrame(eventFrame(sent));
}

// Recurses through arrays and objects, nested ones under listed keys included, and appends the
// markup only to non-empty string values of the listed keys. With markup "<b>",
// {"name":"Ann","surname":"","list":[{"title":"T"}]} becomes name "Ann<b>" and title "T<b>", and
// surname stays "".
QJsonValue standInExchange::withMarkup(const QJsonValue &value) const
{
    static const QSet<QString> shown = {
        u"name"_qs,        u"surname"_qs,       u"department_name"_qs, u"cms_department_name"_qs,
        u"remote_name"_qs, u"callerid_name"_qs, u"sender"_qs,          u"body"_qs,
        u"message"_qs,     u"text_msg"_qs,      u"segment_text"_qs,    u"title"_qs};
    if (m_markup.isEmpty())
        return value;
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &entry : value.toArray())
            array.append(withMarkup(entry));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isString() && shown.contains(it.key()) && !it->toString().isEmpty())
            *it = it->toString() + m_markup;
        else if (it->isObject() || it->isArray())
            *it = withMarkup(*it);
    }
    return object;
}

void standInExchange::sendHeartbeat()
{
    sendFrame(QStringLiteral("h"));
}

void standInExchange::closeUnauthorized()
{
    // The client closes the connection itself once it has read this frame.
    sendFrame(QStringLiteral("c[401,\"Unauthorized\"]"));
}

// Unlike closeUnauthorized no close frame is sent, so clients see a broken connection.
void standInExchange::dropFeedConnections()
{
    for (const auto &client : std::as_const(m_feedClients)) {
        if (client)
            client->abort();
    }
}

} // namespace zov::test
