/*
 * Stores one phone device's service fields and reads them from a service record. Each setter emits
 * dataChanged only when assign reports that its field changed. parseFromJSON reads the device keys
 * into m_server and then always emits dataChanged. update ignores the other item and only emits
 * the signal.
 */
#include "phonedevice.h"

namespace zov {

// clang-format off
void phoneDevice::setDeviceId(const QString &value) { if (assign(m_server.deviceId, value)) emit dataChanged(); }
void phoneDevice::setUserId(const QString &value) { if (assign(m_server.userId, value)) emit dataChanged(); }
void phoneDevice::setName(const QString &value) { if (assign(m_server.name, value)) emit dataChanged(); }
void phoneDevice::setLabel(const QString &value) { if (assign(m_server.label, value)) emit dataChanged(); }
void phoneDevice::setManufacture(const QString &value) { if (assign(m_server.manufacture, value)) emit dataChanged(); }
void phoneDevice::setModel(const QString &value) { if (assign(m_server.model, value)) emit dataChanged(); }
void phoneDevice::setStatusText(const QString &value) { if (assign(m_server.statusText, value)) emit dataChanged(); }
void phoneDevice::setDeviceType(const QString &value) { if (assign(m_server.deviceType, value)) emit dataChanged(); }
// cellNumber lives outside m_server, and parseFromJSON never touches it, so only this setter
// changes it.
void phoneDevice::setCellNumber(const QString &value) { if (assign(m_cellNumber, value)) emit dataChanged(); }
void phoneDevice::setLine(int value) { if (assign(m_server.line, value)) emit dataChanged(); }
void phoneDevice::setStatus(PhoneDeviceStatus::Enum value) { if (assign(m_server.status, value)) emit dataChanged(); }
void phoneDevice::setStatusDnd(int value) { if (assign(m_server.statusDnd, value)) emit dataChanged(); }
void phoneDevice::setStatusCallWaiting(int value) { if (assign(m_server.statusCallWaiting, value)) emit dataChanged(); }
// clang-format on

bool phoneDevice::parseFromJSON(const QJsonObject &json)
{
    // The list item's id is read separately from the "pbx_device_id" key, which goes into
    // deviceId.
    readId(json);
    readString(json, u"pbx_device_id", m_server.deviceId);
    readString(json, u"pbx_user_id", m_server.userId);
    readString(json, u"name", m_server.name);
    readString(json, u"label", m_server.label);
    readString(json, u"manufacture", m_server.manufacture);
    readString(json, u"model", m_server.model);
    readString(json, u"status_text", m_server.statusText);
    readString(json, u"device_type", m_server.deviceType);
    readInt(json, u"line", m_server.line);
    // The status is read through an int because the enum field cannot be passed to readInt. It is
    // written back only when readInt returns true, so a missing key keeps the earlier status. Any
    // integer is cast as it stands: 8 gives Ringing, and a value the enum does not name is stored
    // unchanged.
    int status = m_server.status;
    if (readInt(json, u"status", status))
        m_server.status = PhoneDeviceStatus::Enum(status);
    readInt(json, u"status_dnd", m_server.statusDnd);
    readInt(json, u"status_callwaiting", m_server.statusCallWaiting);
    // Emitted on every parse, even when no key was present.
    emit dataChanged();
    return true;
}

// The other item is never read, so a merge copies no fields.
bool phoneDevice::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

} // namespace zov
