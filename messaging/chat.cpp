#include "chat.h"

#include "utility.h"

namespace zov {

bool chat::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"name"))
        m_name = utility::parseString(json.value(u"name"));
    if (json.contains(u"folder"))
        m_folder = utility::parseString(json.value(u"folder"));
    if (json.contains(u"bot"))
        m_isBot = utility::parseBool(json.value(u"bot"));
    if (json.contains(u"last_message_created"))
        m_lastMessageCreated = utility::parseDateTime(json.value(u"last_message_created"));
    emit dataChanged();
    return true;
}

bool chat::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<chat>();
    if (!newer)
        return false;
    m_name = newer->m_name;
    m_folder = newer->m_folder;
    m_isBot = newer->m_isBot;
    m_lastMessageCreated = newer->m_lastMessageCreated;
    emit dataChanged();
    return true;
}

} // namespace zov
