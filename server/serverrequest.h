#pragma once

#include "generation.h"
#include "list.h"
#include "sessionrequests.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <utility>

namespace zov {

class restAPIManager;

// The REST requests of the managers, sent through the given client to a path under the
// service's API base address. Handlers run in the context object's thread and never after it is
// gone. A request leaves only with the session's token: without one (no session, or a session
// that ended) nothing goes to the service.
namespace serverRequest {

using replyHandler = std::function<void(const QJsonDocument &reply)>;
// The whole answer, for a manager that reacts to a failure.
using answerHandler = std::function<void(const sessionAnswer &answer)>;

// The address of `pathAndQuery` under the API base address; the one place that builds it.
QUrl url(const QUrl &apiUrl, const QString &pathAndQuery,
         QUrl::ParsingMode mode = QUrl::TolerantMode);
// A form body "a=x&b=y" with every value percent-escaped, so that no value can add a field.
QByteArray form(std::initializer_list<std::pair<QLatin1String, QString>> fields);

// `handler` gets the parsed body of a successful answer; a failed request is logged by the
// client and calls nothing.
void send(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
          const QString &pathAndQuery, const QByteArray &body = {},
          const replyHandler &handler = {});
// `handler` gets every answer, also a failed or a refused one (status 0 and
// OperationCanceledError when no token let the request leave).
void send(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
          const QString &pathAndQuery, const QByteArray &body, const answerHandler &handler);

// The same with a JSON body ("Content-Type" "application/json").
void sendJson(restAPIManager &rest, QObject *context, QNetworkAccessManager::Operation operation,
              const QString &pathAndQuery, const QJsonObject &body, const answerHandler &handler);

// A multipart/form-data body's boundary: the service's fixed text, with a number added in the
// rare content that holds it, so that the content can never end its part early.
QByteArray multipartBoundary(const QByteArray &content);
// POSTs a multipart/form-data body built with `boundary`; `handler` as for send. False when no
// session let it leave (logged).
bool postMultipart(restAPIManager &rest, QObject *context, const QString &path,
                   const QByteArray &body, const QByteArray &boundary,
                   const replyHandler &handler = {});
// The same, `handler` getting every answer, also a failed or refused one.
bool postMultipart(restAPIManager &rest, QObject *context, const QString &path,
                   const QByteArray &body, const QByteArray &boundary,
                   const answerHandler &handler);

inline void get(restAPIManager &rest, QObject *context, const QString &pathAndQuery)
{
    send(rest, context, QNetworkAccessManager::GetOperation, pathAndQuery);
}
inline void get(restAPIManager &rest, QObject *context, const QString &pathAndQuery,
                const replyHandler &handler)
{
    send(rest, context, QNetworkAccessManager::GetOperation, pathAndQuery, {}, handler);
}
inline void get(restAPIManager &rest, QObject *context, const QString &pathAndQuery,
                const answerHandler &handler)
{
    send(rest, context, QNetworkAccessManager::GetOperation, pathAndQuery, {}, handler);
}

// The array of a reply: the reply itself when it is one, else the array under `key`, or the
// values of the object under `key` (the service keys some lists by id).
QJsonArray arrayOf(const QJsonDocument &reply, const QString &key = {});

// Brings `target` in step with the server objects: each parsed into a new Item, which updates
// the item with the same id or is appended; items the reply no longer holds are removed.
template <class Item> void sync(zov::list &target, const QJsonArray &objects)
{
    target.deprecateAll();
    for (const QJsonValue &value : objects) {
        auto item = QSharedPointer<Item>::create();
        item->parseFromJSON(value.toObject());
        if (const auto existing = target.find(item->id())) {
            existing->update(item);
            existing->setDeprecated(false);
        } else {
            target.append(item);
        }
    }
    target.removeDeprecated();
}

// A reply handler that brings `target` in step with the reply's array under `key` (see sync).
template <class Item> replyHandler syncTo(zov::list &target, const QString &key = {})
{
    return [&target, key](const QJsonDocument &reply) { sync<Item>(target, arrayOf(reply, key)); };
}

// GETs a list from the service and brings `target` in step with it (see sync); with `runs`,
// only while the run it was asked in is the current one.
template <class Item>
void load(restAPIManager &rest, QObject *context, const QString &pathAndQuery, zov::list &target,
          const QString &key = {}, const generation *runs = nullptr)
{
    if (runs)
        get(rest, context, pathAndQuery, runs->guard(syncTo<Item>(target, key)));
    else
        get(rest, context, pathAndQuery, syncTo<Item>(target, key));
}

} // namespace serverRequest
} // namespace zov
