/*
 * Reads only the id from the JSON, signals dataChanged, and always reports success.
 */
#include "serveritem.h"

namespace zov {

bool serverItem::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    emit dataChanged();
    return true;
}

} // namespace zov
