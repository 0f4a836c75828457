#include "channel.h"

namespace zov {

bool channel::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    int state = m_status;
    if (readInt(json, u"state", state))
        m_status = ChannelStatus::Enum(state);
    readString(json, u"pbx_account_id", m_phoneDeviceId);
    readInt(json, u"pjsip_callid", m_sipCallId);
    emit dataChanged();
    return true;
}

bool channel::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<channel>();
    if (!newer)
        return false;
    m_status = newer->m_status;
    m_phoneDeviceId = newer->m_phoneDeviceId;
    m_sipCallId = newer->m_sipCallId;
    emit dataChanged();
    return true;
}

} // namespace zov
