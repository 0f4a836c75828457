/*
 * Serves HTTP on localhost and records the path and query of each request, with any "/Spokes"
 * prefix removed. It answers with a JSON object: the session hash for Attach, one queued batch of
 * headset event names for HeadsetEvents, an empty array for BaseEvents, and true for anything
 * else. Paths listed in failingPaths get the same body with status 500, and callRequests turns
 * CallServices requests into short lines such as "Op 101".
 */
#include "standinhub.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>

standInHub::standInHub(const QString &sessionHash)
    : attachReply{{"isError", false}, {"Type_Name", "SessionHash"}, {"Result", sessionHash}}
{}

quint16 standInHub::listenOn(quint16 port)
{
    // Only localhost is served; the result is the port actually used, or 0 if listening fails.
    return listen(QHostAddress::LocalHost, port);
}

QList<standInHub::request> standInHub::requestsUnder(const QString &prefix) const
{
    QList<request> found;
    for (const request &r : requests)
        if (r.path.startsWith(prefix))
            found.append(r);
    return found;
}

QStringList standInHub::callRequests() const
{
    QStringList found;
    for (const request &r : requestsUnder(QStringLiteral("/CallServices/"))) {
        // For example, "/CallServices/Op?muted=true" gives "Op true"; otherwise the "Id" string
        // from the JSON in callID is used, as in "Op 101".
        const QString operation = r.path.mid(QStringLiteral("/CallServices/").size());
        if (r.query.hasQueryItem("muted")) {
            found << operation + ' ' + r.query.queryItemValue("muted");
            continue;
        }
        const QJsonObject id =
            QJsonDocument::fromJson(r.query.queryItemValue("callID", QUrl::FullyDecoded).toUtf8())
                .object();
        found << operation + ' ' + id.value("Id").toString();
    }
    return found;
}

bool standInHub::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    QString path = httpRequest.url().path();
    // 7 is the length of "/Spokes", so "/Spokes/DeviceServices/Attach" is recorded and matched as
    // "/DeviceServices/Attach".
    if (path.startsWith(QLatin1String("/Spokes")))
        path = path.mid(7);
    requests.append({path, QUrlQuery(httpRequest.url())});
    emit requestReceived(path);

    QJsonObject reply{{"isError", false}, {"Type_Name", "Bool"}, {"Result", true}};
    if (path == QLatin1String("/DeviceServices/Attach")) {
        reply = attachReply;
    } else if (path == QLatin1String("/DeviceServices/HeadsetEvents")) {
        QJsonArray events;
        // Each poll takes one batch from the queue; when the queue is empty, the reply holds an
        // empty array.
        if (!m_headsetEvents.isEmpty())
            for (const QString &name : m_headsetEvents.dequeue())
                events.append(QJsonObject{{"Event_Name", name}, {"Event_Id", 0}});
        reply = {{"isError", false}, {"Type_Name", "DeviceEventArray"}, {"Result", events}};
    } else if (path == QLatin1String("/DeviceServices/BaseEvents")) {
        reply = {{"isError", false}, {"Type_Name", "DeviceEventArray"}, {"Result", QJsonArray()}};
    }
    // A failing path is still recorded and still gets the normal body; only its status changes to
    // 500.
    const bool fail = failingPaths.contains(path);
    const QByteArray body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    auto responder = makeResponder(httpRequest, socket);
    responder.writeStatusLine(fail ? QHttpServerResponder::StatusCode::InternalServerError
                                   : QHttpServerResponder::StatusCode::Ok);
    responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(body);
    return true;
}
