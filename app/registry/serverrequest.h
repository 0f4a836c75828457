#pragma once

#include "list.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>

namespace zov {

// The REST requests of the managers, sent through the application's client to a path under
// the service's API base address. `handler` runs in the context object's thread on a reply;
// a failed request is logged by the client and calls nothing.
namespace serverRequest {

using replyHandler = std::function<void(const QJsonDocument &reply)>;

void send(QObject *context, QNetworkAccessManager::Operation operation, const QString &pathAndQuery,
          const QByteArray &body = {}, const replyHandler &handler = {});
inline void get(QObject *context, const QString &pathAndQuery, const replyHandler &handler)
{
    send(context, QNetworkAccessManager::GetOperation, pathAndQuery, {}, handler);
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

// GETs a list from the service and brings `target` in step with it (see sync).
template <class Item>
void load(QObject *context, const QString &pathAndQuery, zov::list &target, const QString &key = {})
{
    get(context, pathAndQuery,
        [&target, key](const QJsonDocument &reply) { sync<Item>(target, arrayOf(reply, key)); });
}

} // namespace serverRequest
} // namespace zov
