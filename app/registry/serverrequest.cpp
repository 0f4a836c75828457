/*
 * Sends REST requests to the client's API base and turns list replies into plain arrays.
 */
#include "registry/serverrequest.h"

#include "application.h"
#include "networkrequest.h"
#include "restapimanager.h"

#include <QJsonObject>

namespace zov::serverRequest {

void send(QObject *context, QNetworkAccessManager::Operation operation, const QString &pathAndQuery,
          const QByteArray &body, const replyHandler &handler)
{
    restAPIManager *rest = application::instance()->restAPIManager();
    // Base and path are joined as plain text with no separator added, so the caller supplies any
    // slash and query.
    const QUrl url(rest->apiUrl().toString() + pathAndQuery);
    QNetworkRequest request(url);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
    auto *pending = new networkRequest(operation, request, body);
    if (handler) {
        // With context as receiver, the handler runs in its thread and is dropped if context is
        // destroyed first; a non-JSON reply gives a null document.
        QObject::connect(pending, &networkRequest::finished, context, [pending, handler] {
            handler(QJsonDocument::fromJson(pending->replyData()));
        });
    }
    rest->send(pending);
}

QJsonArray arrayOf(const QJsonDocument &reply, const QString &key)
{
    if (reply.isArray() || key.isEmpty())
        return reply.array();
    const QJsonValue value = reply.object().value(key);
    if (value.isArray())
        return value.toArray();
    QJsonArray values;
    // A value under key that is neither array nor object gives an empty array.
    const QJsonObject byId = value.toObject();
    for (auto it = byId.begin(); it != byId.end(); ++it)
        values.append(it.value());
    return values;
}

} // namespace zov::serverRequest
