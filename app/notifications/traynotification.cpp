/*
 * A notification item's id is its kind followed by the content item's id, or the kind alone
 * without an item; parsing and updates change nothing and succeed.
 */
#include "notifications/traynotification.h"

namespace zov {

trayNotification::trayNotification(const QString &type,
                                   const QSharedPointer<zov::listItem> &contentItem)
    : m_type(type)
    , m_contentItem(contentItem)
{
    setId(type + (contentItem ? contentItem->id() : QString()));
}

bool trayNotification::parseFromJSON(const QJsonObject &)
{
    return true;
}

bool trayNotification::update(const QSharedPointer<zov::listItem> &)
{
    return true;
}

} // namespace zov
