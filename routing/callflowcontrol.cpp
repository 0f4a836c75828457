#include "callflowcontrol.h"

#include "cfc.h"
#include "models.h"
#include "serverrequest.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>

namespace zov {

callFlowControl::callFlowControl(restAPIManager &rest, models &registry, websocket &feed,
                                 QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    connect(&feed, &websocket::callFlowControlCreateEvent, this, &callFlowControl::created);
    connect(&feed, &websocket::callFlowControlRemoveEvent, this, &callFlowControl::removed);
    connect(&feed, &websocket::callFlowControlUpdateEvent, this, &callFlowControl::updated);
}

void callFlowControl::init()
{
    m_runs.next();
    serverRequest::get(m_rest, this, QStringLiteral("/company/cfc"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           QList<list::itemPtr> controls;
                           for (const QJsonValue &value : reply.array()) {
                               auto control = QSharedPointer<cfc>::create(&m_rest);
                               control->parseFromJSON(value.toObject());
                               controls << control;
                           }
                           m_registry.cfc()->update(controls);
                           // The selection follows the reload, else the detail screen would
                           // edit an object that no event reaches any more.
                           if (const auto selected = m_registry.selectedCfc())
                               m_registry.setSelectedCfc(
                                   m_registry.cfc()->find(selected->id()).objectCast<cfc>());
                       }));
}

void callFlowControl::created(const QJsonObject &object)
{
    // A control the list already holds (its create event came after a reload that listed it)
    // is updated, not listed twice.
    if (m_registry.cfc()->contains(utility::parseString(object.value(u"id")))) {
        updated(object);
        return;
    }
    auto control = QSharedPointer<cfc>::create(&m_rest);
    control->parseFromJSON(object);
    m_registry.cfc()->append(control);
}

void callFlowControl::removed(const QJsonObject &object)
{
    if (object.contains(u"id"))
        m_registry.cfc()->remove(utility::parseString(object.value(u"id")));
}

void callFlowControl::updated(const QJsonObject &object)
{
    // Read without the REST client: the copy only carries the values over and asks for nothing.
    auto newer = QSharedPointer<cfc>::create();
    newer->parseFromJSON(object);
    if (const auto listed = m_registry.cfc()->find(newer->id()).objectCast<cfc>()) {
        listed->update(newer);
        return;
    }
    auto control = QSharedPointer<cfc>::create(&m_rest);
    control->parseFromJSON(object);
    m_registry.cfc()->append(control);
}

} // namespace zov
