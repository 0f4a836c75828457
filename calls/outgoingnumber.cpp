#include "outgoingnumber.h"

#include "utility.h"

namespace zov {

bool outgoingNumber::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"label"))
        m_label = utility::parseString(json.value(u"label"));
    emit dataChanged();
    return true;
}

bool outgoingNumber::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<outgoingNumber>();
    if (!newer)
        return false;
    m_label = newer->m_label;
    emit dataChanged();
    return true;
}

} // namespace zov
