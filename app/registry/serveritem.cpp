/*
 * Reads an item's id from JSON when present, otherwise keeps the id, and always reports success.
 */
#include "registry/serveritem.h"

#include "utility.h"

namespace zov {

bool serverItem::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    emit dataChanged();
    return true;
}

} // namespace zov
