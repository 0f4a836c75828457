#include "profile.h"

namespace zov {

bool profile::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"user_id", m_userId);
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
