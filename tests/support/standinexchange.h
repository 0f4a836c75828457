#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QHttpServerResponder;
class QImage;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace zov::test {

using headerList = QList<QPair<QByteArray, QByteArray>>;

// One request as the stand-in received it.
struct recordedRequest
{
    QByteArray method;   // "GET", "POST", "DELETE", "PATCH", ...
    QString path;        // decoded
    QString encodedPath; // as sent, percent-encoded; routes match its decoded segments
    QString query;       // percent-encoded, without "?"
    headerList headers;
    QByteArray body;

    // Header lookups ignore the name's letter case, as HTTP does.
    bool hasHeader(const QByteArray &name) const;
    // The decoded path segments: an escaped '/' stays inside its segment.
    QStringList segments() const;
    QByteArray header(const QByteArray &name) const;
};

// What the stand-in does with a request that matched a route.
struct cannedReply
{
    enum class kind {
        answer,      // status, headers and body
        neverAnswer, // keep the connection open and say nothing
        drop,        // close the connection without an answer
        truncate,    // announce the whole body, send half of it, close
        hold,        // keep the answer until releaseHeld()
    };

    int status = 200;
    headerList headers;
    QByteArray body;
    kind how = kind::answer;

    static cannedReply json(const QJsonValue &body, int status = 200);
    static cannedReply png(const QImage &picture);
    static cannedReply of(kind how);
};

// One connection of the event feed, as the client opened it:
// "/<server number>/<access token>/websocket".
struct feedSession
{
    QString path;
    QString serverNumber;
    QString token;
};

/*
 * A local stand-in of the exchange service for tests and local trials: a REST side (Qt HttpServer)
 * and an event feed (QWebSocketServer with the service's SockJS-style framing), both on 127.0.0.1
 * with free ports.
 *
 * The REST side answers from a route table (method and path, "<arg>" matching one path segment)
 * with canned replies or handler functions, and records every request. The feed side opens each
 * session with "o", records what clients send, and pushes events, heartbeats and close frames on
 * demand. A company data file (tests/support/data) fills the route table for local trials.
 */
class standInExchange : public QObject
{
    Q_OBJECT

public:
    using handler = std::function<cannedReply(const recordedRequest &)>;

    explicit standInExchange(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (port 0: a free port). Call it in the thread the object lives in.
    bool start(quint16 apiPort = 0, quint16 feedPort = 0);
    QUrl apiUrl() const;  // http://127.0.0.1:<port>
    QUrl feedUrl() const; // ws://127.0.0.1:<port>

    // REST routes; a later route for the same method and path replaces the earlier one.
    void setReply(const QByteArray &method, const QString &path, const cannedReply &reply);
    void setHandler(const QByteArray &method, const QString &path, const handler &answer);
    // Routes from JSON: [{"method", "path", "status", "headers": {name: value}, "body"}].
    void loadRoutes(const QJsonArray &routes);
    // A company data file: {"account": {...}, "routes": [...]}; false when it cannot be read.
    bool loadCompany(const QString &fileName);
    QJsonObject account() const { return m_account; }

    // Answers of that route (method and path as routed) are held back until releaseHeld(), to
    // play a slow service; holding stops with `hold` false. The client keeps one connection
    // per held request: hold only a few at a time.
    void holdReplies(const QByteArray &method, const QString &path, bool hold = true);
    int heldCount() const { return int(m_held.size()); }
    // Sends the held answers, oldest first.
    void releaseHeld();

    QList<recordedRequest> requests() const { return m_requests; }
    QList<recordedRequest> requests(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // Markup mode, for tests of how the client shows outside text: the names, caller ids,
    // department names, message and SMS texts of every JSON reply and event end with `markup`,
    // as if callers and colleagues had typed it in. Off (empty) by default.
    void setMarkup(const QString &markup) { m_markup = markup; }
    QJsonValue withMarkup(const QJsonValue &value) const;

    // Event feed.
    void setOpenOnConnect(bool open) { m_openOnConnect = open; }
    // Checks the token of each authenticate message; a client whose token fails gets the
    // service's close frame c[401,...]. Without a check every token is taken.
    void setFeedTokenCheck(const std::function<bool(const QString &token)> &check)
    {
        m_feedTokenCheck = check;
    }
    int feedClientCount() const { return int(m_feedClients.size()); }
    QList<feedSession> feedSessions() const { return m_feedSessions; }
    QList<QByteArray> feedMessages() const { return m_feedMessages; }
    // A received message may hold on to its socket's whole read buffer: long runs forget them.
    void clearFeedRecords()
    {
        m_feedSessions.clear();
        m_feedMessages.clear();
    }

    static QString eventFrame(const QList<QPair<QString, QJsonObject>> &events);
    static QByteArray authenticateMessage(const QString &token);

public slots:
    void sendFrame(const QString &frame); // raw text frame to every feed client
    void pushEvent(const QString &name, const QJsonObject &payload);
    void pushEvents(const QList<QPair<QString, QJsonObject>> &events);
    void sendHeartbeat();       // "h"
    void closeUnauthorized();   // close frame c[401,...], then a normal close
    void dropFeedConnections(); // abort the feed sockets without a close handshake

signals:
    void requestReceived(const zov::test::recordedRequest &request);
    void feedClientConnected();
    void feedClientDisconnected();
    void feedMessageReceived(const QByteArray &message);

private:
    class restServer;
    struct route
    {
        QByteArray method;
        QStringList segments;
        handler answer;
    };

    void addRoute(const QByteArray &method, const QString &path, const handler &answer);
    cannedReply answer(const recordedRequest &request) const;
    void acceptFeedClient();
    void checkFeedToken(QWebSocket *client, const QByteArray &message);

    restServer *m_rest = nullptr;
    quint16 m_apiPort = 0;
    QWebSocketServer *m_feed = nullptr;
    QList<route> m_routes;
    QList<recordedRequest> m_requests;
    QSet<QByteArray> m_holding; // "<method> <path>"
    struct heldAnswer
    {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        cannedReply reply;
    };
    QList<heldAnswer> m_held;
    QJsonObject m_account;
    QString m_markup;
    bool m_openOnConnect = true;
    std::function<bool(const QString &)> m_feedTokenCheck;
    QList<QPointer<QWebSocket>> m_feedClients;
    QList<feedSession> m_feedSessions;
    QList<QByteArray> m_feedMessages;
};

} // namespace zov::test

Q_DECLARE_METATYPE(zov::test::recordedRequest)
Q_DECLARE_METATYPE(zov::test::cannedReply)
