/*
 * Reads an omni-channel group from a service object and copies a newer parse into an existing
 * group. A group has web chat when channels.webchatt is true or is an object; the object also
 * supplies the channel id.
 */
#include "omnigroup.h"

#include "utility.h"

namespace zov {

bool omnigroup::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    const QJsonValue webchat = json.value(u"channels").toObject().value(u"webchatt");
    if (webchat.isBool()) {
        m_hasWebchat = webchat.toBool();
    } else if (webchat.isObject()) {
        m_hasWebchat = true;
        readString(webchat.toObject(), u"id", m_webchatChannelId);
    }
    return true;
}

bool omnigroup::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<omnigroup>();
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    setId(newer->id());
    m_name = newer->m_name;
    m_webchatChannelId = newer->m_webchatChannelId;
    m_hasWebchat = newer->m_hasWebchat;
    emit dataChanged();
    return true;
}

} // namespace zov
