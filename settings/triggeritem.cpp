/*
 * Keeps the call-event flags and phone device ids shared by trigger-based items, and reads, writes
 * and copies them under fixed keys. Setters and the device-id methods notify through dataChanged;
 * readTriggers and copyTriggers store silently, leaving the notification to the calling item.
 */
#include "triggeritem.h"

namespace zovPref {

namespace {
const QString incomingKey = QStringLiteral("triggerOnIncomingCall");
const QString outgoingKey = QStringLiteral("triggerOnOutgoingCall");
const QString incomingAnswerKey = QStringLiteral("triggerOnIncomingCallAnswer");
const QString outgoingAnswerKey = QStringLiteral("triggerOnOutgoingCallAnswer");
const QString hangupKey = QStringLiteral("triggerOnHangupCall");
const QString allDevicesKey = QStringLiteral("triggerOnAllPhoneDevices");
const QString devicesKey = QStringLiteral("phoneDevicesIds");
} // namespace

// Only this flag has no in-class default, so each derived item decides whether it starts on all
// devices.
triggerItem::triggerItem(bool triggerOnAllPhoneDevices)
    : m_triggerOnAllPhoneDevices(triggerOnAllPhoneDevices)
{}

void triggerItem::addPhoneDeviceId(const QString &value)
{
    // Keeps the list free of duplicates; a repeated id changes nothing and emits nothing.
    if (m_phoneDevicesIds.contains(value))
        return;
    m_phoneDevicesIds.append(value);
    emit dataChanged();
}

void triggerItem::removePhoneDeviceId(const QString &value)
{
    m_phoneDevicesIds.removeAll(value);
    emit dataChanged();
}

bool triggerItem::containsPhoneDeviceId(const QString &value) const
{
    return m_phoneDevicesIds.contains(value);
}

void triggerItem::readTriggers(const QJsonObject &json)
{
    readBool(json, incomingKey, m_triggerOnIncomingCall);
    readBool(json, outgoingKey, m_triggerOnOutgoingCall);
    readBool(json, incomingAnswerKey, m_triggerOnIncomingCallAnswer);
    readBool(json, outgoingAnswerKey, m_triggerOnOutgoingCallAnswer);
    readBool(json, hangupKey, m_triggerOnHangupCall);
    readBool(json, allDevicesKey, m_triggerOnAllPhoneDevices);
    // Ids are appended after any already held, without the duplicate check of addPhoneDeviceId.
    appendStrings(json, devicesKey, m_phoneDevicesIds);
}

void triggerItem::writeTriggers(QJsonObject &json) const
{
    json.insert(incomingKey, m_triggerOnIncomingCall);
    json.insert(outgoingKey, m_triggerOnOutgoingCall);
    json.insert(incomingAnswerKey, m_triggerOnIncomingCallAnswer);
    json.insert(outgoingAnswerKey, m_triggerOnOutgoingCallAnswer);
    json.insert(hangupKey, m_triggerOnHangupCall);
    json.insert(allDevicesKey, m_triggerOnAllPhoneDevices);
    // Flags are stored as plain booleans; only the device ids are percent-encoded.
    json.insert(devicesKey, escaped(m_phoneDevicesIds));
}

void triggerItem::copyTriggers(const triggerItem &other)
{
    // Copies values only: the id is left alone and no signal is emitted.
    m_triggerOnIncomingCall = other.m_triggerOnIncomingCall;
    m_triggerOnOutgoingCall = other.m_triggerOnOutgoingCall;
    m_triggerOnIncomingCallAnswer = other.m_triggerOnIncomingCallAnswer;
    m_triggerOnOutgoingCallAnswer = other.m_triggerOnOutgoingCallAnswer;
    m_triggerOnHangupCall = other.m_triggerOnHangupCall;
    m_triggerOnAllPhoneDevices = other.m_triggerOnAllPhoneDevices;
    m_phoneDevicesIds = other.m_phoneDevicesIds;
}

} // namespace zovPref
