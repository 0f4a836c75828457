/*
 * Builds the service requests for the managers. make refuses to build one without a token, url
 * joins the base address and the path, and form and multipartBoundary shape the bodies. Each send
 * variant attaches the handler and hands the request to the client. arrayOf pulls the list out of
 * a reply for sync.
 */
#include "serverrequest.h"

#include "logger.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "utility.h"

#include <QJsonObject>

namespace zov::serverRequest {

namespace {
// The request, or null when it must not leave: without a token it would go to the service
// anonymously, after the session has ended.
networkRequest *make(restAPIManager &rest, QNetworkAccessManager::Operation operation,
                     const QString &pathAndQuery, const QByteArray &body)
{
    // The token is checked when the request is built. Only the part before '?' is logged, as the
    // client also leaves queries out of its logs.
    if (rest.accessToken().isEmpty()) {
        logger::instance()->warning(u"serverRequest"_qs, u"no session, request not sent"_qs,
                                    pathAndQuery.section(QLatin1Char('?'), 0, 0));
        return nullptr;
    }
    QNetworkRequest request(url(rest.apiUrl(), pathAndQuery));
    // Only a request that has a body gets the form content type.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
    return new networkRequest(operation, request, body);
}
} // namespace

QUrl url(const QUrl &apiUrl, const QString &pathAndQuery, QUrl::ParsingMode mode)
{
    QString base = apiUrl.toString(QUrl::StripTrailingSlash);
    // A base with the bare root path keeps its slash.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + pathAndQuery, mode);
}

QByteArray form(std::initializer_list<std::pair<QLatin1String, QString>> fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // '&' goes only between fields, so an empty list gives an empty body and two fields give
        // "name=value&name=value".
        if (!body.isEmpty())
            body += '&';
        body += QByteArray(name.data(), name.size()) + '=' + utility::escape(value);
    }
    return body;
}

void send(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
          const QString &pathAndQuery, const QByteArray &body, const replyHandler &handler)
{
    networkRequest *pending = make(rest, operation, pathAndQuery, body);
    // Without a token nothing is sent, and a reply handler is never called.
    if (!pending)
        return;
    if (handler) {
        // The lambda is bound to the context, so it never runs after the context is gone. It can
        // read the request's data because the client frees the request only through a queued
        // connection.
        QObject::connect(pending, &networkRequest::finished, context, [pending, handler] {
            handler(QJsonDocument::fromJson(pending->replyData()));
        });
    }
    rest.send(pending);
}

void send(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
          const QString &pathAndQuery, const QByteArray &body, const answerHandler &handler)
{
    networkRequest *pending = make(rest, operation, pathAndQuery, body);
    if (!pending) {
        if (handler) {
            // Queued, so the handler never runs inside the caller's own call, just as with a real
            // answer. It gets an empty body, status 0 and OperationCanceledError.
            QMetaObject::invokeMethod(
                context,
                [handler] {
                    handler({{}, 0, QNetworkReply::OperationCanceledError});
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (handler)
        sessionRequests::whenAnswered(pending, context, handler);
    rest.send(pending);
}

void sendJson(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
              const QString &pathAndQuery, const QJsonObject &body, const answerHandler &handler)
{
    // The body is left out here so that make sets no form content type; the JSON goes in through
    // setData.
    networkRequest *pending = make(rest, operation, pathAndQuery, {});
    if (!pending) {
        if (handler) {
            QMetaObject::invokeMethod(
                context, [handler] { handler({{}, 0, QNetworkReply::OperationCanceledError}); },
                Qt::QueuedConnection);
        }
        return;
    }
    pending->setData(body);
    if (handler)
        sessionRequests::whenAnswered(pending, context, handler);
    rest.send(pending);
}

QByteArray multipartBoundary(const QByteArray &content)
{
    const QByteArray fixed("__zov__boundary__string__");
    QByteArray chosen = fixed;
    // If the content holds "--__zov__boundary__string__", the loop tries "…__1", then "…__2",
    // until the content does not hold the prefixed text.
    for (int suffix = 1; content.contains("--" + chosen); ++suffix)
        chosen = fixed + QByteArray::number(suffix);
    return chosen;
}

namespace {
networkRequest *makeMultipart(restAPIManager &rest, const QString &path, const QByteArray &body,
                              const QByteArray &boundary)
{
    // The request is built without a body so that the only content type set is the multipart one
    // carrying the boundary.
    networkRequest *pending = make(rest, QNetworkAccessManager::PostOperation, path, {});
    if (pending) {
        pending->setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
        pending->setData(body);
    }
    return pending;
}
} // namespace

bool postMultipart(restAPIManager &rest, QObject *context, const QString &path,
                   const QByteArray &body, const QByteArray &boundary, const replyHandler &handler)
{
    networkRequest *pending = makeMultipart(rest, path, body, boundary);
    if (!pending)
        return false;
    if (handler) {
        QObject::connect(pending, &networkRequest::finished, context, [pending, handler] {
            handler(QJsonDocument::fromJson(pending->replyData()));
        });
    }
    rest.send(pending);
    return true;
}

bool postMultipart(restAPIManager &rest, QObject *context, const QString &path,
                   const QByteArray &body, const QByteArray &boundary,
                   const answerHandler &handler)
{
    networkRequest *pending = makeMultipart(rest, path, body, boundary);
    // Unlike send, a refused request is reported only through the false return; the handler is not
    // called.
    if (!pending)
        return false;
    if (handler)
        sessionRequests::whenAnswered(pending, context, handler);
    rest.send(pending);
    return true;
}

QJsonArray arrayOf(const QJsonDocument &reply, const QString &key)
{
    // With an empty key and an object reply, the document's array() gives an empty array.
    if (reply.isArray() || key.isEmpty())
        return reply.array();
    const QJsonValue value = reply.object().value(key);
    if (value.isArray())
        return value.toArray();
    // A missing key or a non-object value gives an empty object here, and so an empty array.
    // Values keyed by id come out in the object's key order.
    QJsonArray values;
    const QJsonObject byId = value.toObject();
    for (auto it = byId.begin(); it != byId.end(); ++it)
        values.append(it.value());
    return values;
}

} // namespace zov::serverRequest
