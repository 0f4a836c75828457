#include "profile.h"

#include "utility.h"

namespace zov {

bool profile::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"user_id"))
        m_userId = utility::parseString(json.value(u"user_id"));
    emit dataChanged();
    return true;
}

bool profile::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<profile>();
    if (!newer)
        return false;
    m_userId = newer->m_userId;
    emit dataChanged();
    return true;
}

} // namespace zov
