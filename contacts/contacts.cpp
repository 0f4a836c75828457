#include "contacts.h"

#include "color.h"
#include "contact.h"
#include "icon.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "serverrequest.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

contacts::contacts(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void contacts::init()
{
    m_runs.next();
    logger::instance()->info(moduleName(this), QStringLiteral("app initialization"));
    serverRequest::get(
        m_rest, this, QStringLiteral("/color"), m_runs.guard([this](const QJsonDocument &reply) {
            serverRequest::sync<color>(*m_registry.colors(), serverRequest::arrayOf(reply));
            serverRequest::get(
                m_rest, this,
                QStringLiteral("/combifetch?read_user[]=profiles&read_user[]=avatars"
                               "&read_user[]=fields&read_user[]=schedules"
                               "&read_user[]=unread&browse_icons[]=svg"),
                m_runs.guard([this](const QJsonDocument &ownReply) { takeOwnUser(ownReply); }));
        }));
}

void contacts::takeOwnUser(const QJsonDocument &reply)
{
    const QJsonObject object = reply.object();
    if (object.contains(u"user"))
        m_ownUserId = utility::parseString(object.value(u"user").toObject().value(u"id"));
    serverRequest::sync<icon>(*m_registry.iconList(),
                              serverRequest::arrayOf(reply, QStringLiteral("icons")));
    populate();
}

void contacts::populate()
{
    m_registry.contactsModel()->clear();
    m_usersRead = false;
    m_contactsRead = false;
    serverRequest::get(m_rest, this,
                       QStringLiteral("/combifetch?browse_users[]=profiles"
                                      "&browse_users[]=current_schedules&browse_users[]=fields"),
                       m_runs.guard([this](const QJsonDocument &reply) { takeUsers(reply); }));
    serverRequest::get(m_rest, this, QStringLiteral("/user/contacts?limit=5000"),
                       m_runs.guard([this](const QJsonDocument &reply) { takeContacts(reply); }));
}

void contacts::appendContacts(const QJsonArray &objects, bool areUsers)
{
    list *master = m_registry.contactsModel()->master();
    for (const QJsonValue &value : objects) {
        auto entry = QSharedPointer<contact>::create();
        entry->parseFromJSON(value.toObject());
        entry->setIsUser(areUsers);
        master->append(entry);
    }
}

void contacts::takeUsers(const QJsonDocument &reply)
{
    appendContacts(serverRequest::arrayOf(reply, QStringLiteral("users")), true);
    if (!m_ownUserId.isEmpty())
        m_registry.setOwnUser(m_ownUserId + QStringLiteral("_user"));
    m_registry.updateUnreadCounters();
    m_usersRead = true;
    checkInitialized();
}

void contacts::takeContacts(const QJsonDocument &reply)
{
    appendContacts(serverRequest::arrayOf(reply, QStringLiteral("items")), false);
    m_contactsRead = true;
    checkInitialized();
}

void contacts::checkInitialized()
{
    if (!m_usersRead || !m_contactsRead)
        return;
    m_registry.contactsModel()->sortAndUpdate(false);
    emit initialized();
}

} // namespace zov
