/*
 * A call leg filled from the service's JSON, tied to a phone device looked up by id in the list
 * given at construction, and refreshed in place when a newer report of the same leg arrives. The
 * setters and both update paths announce through dataChanged; the setters do so only when assign
 * reports a change.
 */
#include "channel.h"

#include "utility.h"

namespace zov {

channel::channel(zov::list *phoneDevices)
    : m_phoneDevices(phoneDevices)
{}

// clang-format off
void channel::setPhoneDeviceId(const QString &value) { if (assign(m_server.phoneDeviceId, value)) emit dataChanged(); }
void channel::setStatusText(const QString &value) { if (assign(m_server.statusText, value)) emit dataChanged(); }
void channel::setSipCallId(int value) { if (assign(m_server.sipCallId, value)) emit dataChanged(); }
void channel::setStatus(ChannelStatus::Enum value) { if (assign(m_server.status, value)) emit dataChanged(); }
void channel::setPhoneDevice(const QSharedPointer<zov::phoneDevice> &device) { if (assign(m_phoneDevice, device)) emit dataChanged(); }
// clang-format on

QString channel::displayText() const
{
    return m_phoneDevice ? m_phoneDevice->label() : QString();
}

bool channel::readAnswerFlag(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
    case QJsonValue::String:
        // A fraction or a text that is no whole number reads -1 here, so it is checked apart.
        return utility::parseInt(value, 0) != 0;
    default:
        return false;
    }
}

bool channel::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"pbx_account_id", m_server.phoneDeviceId);
    readString(json, u"state_text", m_server.statusText);
    readInt(json, u"pjsip_callid", m_server.sipCallId);
    // The status only changes when readInt reports a value: a state of 99 becomes Unknown, and a
    // missing key keeps the old status.
    int state = m_server.status;
    // A state outside the known ones (a null one reads as -1) is Unknown: the enum holds no other.
    if (readInt(json, u"state", state))
        m_server.status = state >= ChannelStatus::Down && state <= ChannelStatus::Unknown
                              ? ChannelStatus::Enum(state)
                              : ChannelStatus::Unknown;
    // A report without "answer" keeps the previous flag.
    if (json.contains(u"answer"))
        m_server.answer = readAnswerFlag(json.value(u"answer"));
    // The device is looked up again on every parse; no list, an empty id or no match leaves the
    // leg without a device.
    m_phoneDevice =
        m_phoneDevices && !m_server.phoneDeviceId.isEmpty()
            ? m_phoneDevices->find(m_server.phoneDeviceId).objectCast<zov::phoneDevice>()
            : nullptr;
    emit dataChanged();
    return true;
}

bool channel::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<channel>();
    // Anything other than a channel is refused, and nothing is changed.
    if (!newer)
        return false;
    if (id() != newer->id())
        listItem::setId(newer->id()); // announced once below
    setDeprecated(newer->deprecated());
    const int sipCallId = m_server.sipCallId;
    m_server = newer->m_server;
    if (m_server.sipCallId == -1)
        m_server.sipCallId = sipCallId;
    // The newer report's device is taken as it is, with no new lookup.
    m_phoneDevice = newer->m_phoneDevice;
    emit dataChanged();
    return true;
}

} // namespace zov
