/*
 * Holds one of a user's profiles: it is read from JSON, its icon is resolved from the shared icon
 * catalogue, and its calendars sit in a list that is created only when needed. It can also switch
 * profiles on the server. parseFromJSON updates only the keys present, update copies every member
 * from another profile, and copy uses update to make a detached duplicate. activate and cancel
 * build REST paths with contactsEnvironment::segment and hand them to send, which does nothing
 * without a REST client.
 */
#include "profile.h"

#include "calendar.h"
#include "contactsenvironment.h"
#include "icon.h"
#include "serverrequest.h"

#include <QJsonArray>

namespace zov {

profile::profile() = default;
profile::~profile() = default;

bool profile::parseFromJSON(const QJsonObject &json)
{
    {
        const QSignalBlocker quiet(this);
        readId(json);
    }
    readString(json, u"name", m_name);
    readInt(json, u"priority", m_priority);
    readString(json, u"pbx_user_id", m_userId);
    readString(json, u"color", m_color);
    readString(json, u"pbx_color_id", m_colorId);
    readString(json, u"profile_template_profile_id", m_templateProfileId);
    readString(json, u"pbx_profile_type_id", m_profileTypeId);
    // The icon is looked up only when the key is read; with no catalogue available the icon is
    // null.
    if (readString(json, u"pbx_icon_id", m_iconId)) {
        const list *icons = contactsEnvironment::icons();
        m_icon = icons ? icons->find(m_iconId).objectCast<zov::icon>() : nullptr;
    }
    // A null or absent "system" leaves the earlier value as it was.
    if (json.contains(u"system") && !json.value(u"system").isNull())
        readString(json, u"system", m_system);
    if (json.contains(u"pbx_calendar")) {
        QList<list::itemPtr> calendars;
        for (const QJsonValue &value : json.value(u"pbx_calendar").toArray()) {
            auto entry = QSharedPointer<calendar>::create();
            entry->parseFromJSON(value.toObject());
            // The first calendar whose origin is "api" is taken, and only if none was set before,
            // so an earlier parse's api calendar stays in place.
            if (!m_apiCalendar && entry->origin() == QLatin1String("api"))
                m_apiCalendar = entry;
            calendars.append(entry);
        }
        // An empty array does not create the list when none exists yet, but an existing list is
        // still updated with it.
        if (m_calendars || !calendars.isEmpty())
            this->calendars()->update(calendars);
    }
    emit dataChanged();
    return true;
}

// Created on first use and owned by this profile, so a profile that never has calendars allocates
// no list.
zov::list *profile::calendars()
{
    if (!m_calendars)
        m_calendars = std::make_unique<zov::list>();
    return m_calendars.get();
}

bool profile::update(const QSharedPointer<zov::listItem> &other)
{
    const auto from = other.objectCast<profile>();
    if (!from)
        return false;
    setDeprecated(from->deprecated());
    // Unlike parseFromJSON, the id is set here with signals left on.
    setId(from->id());
    m_name = from->m_name;
    m_priority = from->m_priority;
    m_system = from->m_system;
    m_userId = from->m_userId;
    m_iconId = from->m_iconId;
    m_colorId = from->m_colorId;
    m_color = from->m_color;
    m_type = from->m_type;
    m_icon = from->m_icon;
    m_profileTypeId = from->m_profileTypeId;
    m_templateProfileId = from->m_templateProfileId;
    m_apiCalendar = from->m_apiCalendar;
    // The source's calendars are copied into this profile's own list; when the source has none, an
    // existing list is reset to empty rather than destroyed.
    if (from->m_calendars)
        calendars()->reset(*from->m_calendars);
    else if (m_calendars)
        m_calendars->reset(list());
    emit dataChanged();
    return true;
}

// The caller owns the returned object. sharedFromThis needs this profile to be held by a
// QSharedPointer.
listItem *profile::copy()
{
    auto *detached = new profile;
    detached->update(sharedFromThis());
    return detached;
}

void profile::send(int operation, const QString &path)
{
    if (restAPIManager *rest = contactsEnvironment::rest())
        serverRequest::send(*rest, this, QNetworkAccessManager::Operation(operation), path);
}

void profile::activate()
{
    // For user "7" and profile "3" this posts to "/user/7/profile/3".
    send(QNetworkAccessManager::PostOperation,
         QStringLiteral("/user/%1/profile/%2")
             .arg(contactsEnvironment::segment(m_userId), contactsEnvironment::segment(id())));
}

void profile::cancel(const QString &scheduleId)
{
    // With no schedule id this posts profile 0 for the user, e.g. "/user/7/profile/0"; otherwise
    // it deletes "/schedule/<id>/at-timestamp".
    if (scheduleId.isEmpty())
        send(QNetworkAccessManager::PostOperation,
             QStringLiteral("/user/%1/profile/0").arg(contactsEnvironment::segment(m_userId)));
    else
        send(QNetworkAccessManager::DeleteOperation,
             QStringLiteral("/schedule/%1/at-timestamp")
                 .arg(contactsEnvironment::segment(scheduleId)));
}

} // namespace zov
