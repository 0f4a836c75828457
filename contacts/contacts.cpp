#include "contacts.h"

#include "application.h"
#include "color.h"
#include "contact.h"
#include "icon.h"
#include "logger.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "utility.h"

#include <QJsonArray>
#include <typeinfo>

namespace zov {

namespace {
models *registry()
{
    return application::instance()->models();
}

// Appends the server objects to the master list as users or as address-book contacts.
void appendContacts(const QJsonArray &objects, bool areUsers)
{
    list *master = registry()->contactsModel()->master();
    for (const QJsonValue &value : objects) {
        auto entry = QSharedPointer<contact>::create();
        entry->parseFromJSON(value.toObject());
        entry->setIsUser(areUsers);
        master->append(entry);
    }
}
} // namespace

contacts::contacts(QObject *parent)
    : QObject(parent)
{}

QString contacts::moduleName() const
{
    return QString::fromLatin1(typeid(*this).name());
}

void contacts::init()
{
    logger::instance()->info(moduleName(), QStringLiteral("app initialization"));
    serverRequest::get(this, QStringLiteral("/color"), [this](const QJsonDocument &reply) {
        serverRequest::sync<color>(*registry()->colors(), serverRequest::arrayOf(reply));
        serverRequest::get(this,
                           QStringLiteral("/combifetch?read_user[]=profiles&read_user[]=avatars"
                                          "&read_user[]=fields&read_user[]=schedules"
                                          "&read_user[]=unread&browse_icons[]=svg"),
                           [this](const QJsonDocument &ownReply) { takeOwnUser(ownReply); });
    });
}

void contacts::takeOwnUser(const QJsonDocument &reply)
{
    const QJsonObject object = reply.object();
    if (object.contains(u"user"))
        m_ownUserId = utility::parseString(object.value(u"user").toObject().value(u"id"));
    serverRequest::sync<icon>(*registry()->iconList(),
                              serverRequest::arrayOf(reply, QStringLiteral("icons")));
    populate();
}

void contacts::populate()
{
    registry()->contactsModel()->clear();
    m_usersRead = false;
    m_contactsRead = false;
    serverRequest::get(this,
                       QStringLiteral("/combifetch?browse_users[]=profiles"
                                      "&browse_users[]=current_schedules&browse_users[]=fields"),
                       [this](const QJsonDocument &reply) { takeUsers(reply); });
    serverRequest::get(this, QStringLiteral("/user/contacts?limit=5000"),
                       [this](const QJsonDocument &reply) { takeContacts(reply); });
}

void contacts::takeUsers(const QJsonDocument &reply)
{
    appendContacts(serverRequest::arrayOf(reply, QStringLiteral("users")), true);
    if (!m_ownUserId.isEmpty())
        registry()->setOwnUser(m_ownUserId + QStringLiteral("_user"));
    registry()->updateUnreadCounters();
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
    registry()->contactsModel()->sortAndUpdate(false);
    emit initialized();
}

} // namespace zov
