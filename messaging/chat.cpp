#include "chat.h"

namespace zov {

bool chat::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    readString(json, u"folder", m_folder);
    readBool(json, u"bot", m_isBot);
    readDateTime(json, u"last_message_created", m_lastMessageCreated);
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
