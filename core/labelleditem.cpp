/*
 * Fills a labelledItem's id and label from a server object, or takes the label from a newer
 * labelledItem; update() returns false for any other class.
 */
#include "labelleditem.h"

namespace zov {

bool labelledItem::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"label", m_label);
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
