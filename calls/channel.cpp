#include "channel.h"

#include "utility.h"

namespace zov {

bool channel::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"state"))
        m_status = ChannelStatus::Enum(utility::parseInt(json.value(u"state")));
    if (json.contains(u"pbx_account_id"))
        m_phoneDeviceId = utility::parseString(json.value(u"pbx_account_id"));
    if (json.contains(u"pjsip_callid"))
        m_sipCallId = utility::parseInt(json.value(u"pjsip_callid"));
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
