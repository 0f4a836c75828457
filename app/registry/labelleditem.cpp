/*
 * Reads id and label from JSON, keeping the old value of each absent key; update copies only the
 * label and returns false for anything that is not a labelledItem.
 */
#include "registry/labelleditem.h"

#include "utility.h"

namespace zov {

bool labelledItem::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"label"))
        m_label = utility::parseString(json.value(u"label"));
    emit dataChanged();
    return true;
}

bool labelledItem::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<labelledItem>();
    if (!newer)
        return false;
    m_label = newer->m_label;
    emit dataChanged();
    return true;
}

} // namespace zov
