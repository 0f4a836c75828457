#pragma once

#include "settingsitem.h"

namespace zovPref {

// The call events that set off an action (an automation, a CRM look-up) and the phone devices it
// applies to. Shared by the user automations and the CRM integration items, which store these
// fields under the same keys.
class triggerItem : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(bool triggerOnIncomingCall READ triggerOnIncomingCall WRITE setTriggerOnIncomingCall
                   NOTIFY dataChanged)
    Q_PROPERTY(bool triggerOnOutgoingCall READ triggerOnOutgoingCall WRITE setTriggerOnOutgoingCall
                   NOTIFY dataChanged)
    Q_PROPERTY(bool triggerOnIncomingCallAnswer READ triggerOnIncomingCallAnswer WRITE
                   setTriggerOnIncomingCallAnswer NOTIFY dataChanged)
    Q_PROPERTY(bool triggerOnOutgoingCallAnswer READ triggerOnOutgoingCallAnswer WRITE
                   setTriggerOnOutgoingCallAnswer NOTIFY dataChanged)
    Q_PROPERTY(bool triggerOnHangupCall READ triggerOnHangupCall WRITE setTriggerOnHangupCall NOTIFY
                   dataChanged)
    Q_PROPERTY(bool triggerOnAllPhoneDevices READ triggerOnAllPhoneDevices WRITE
                   setTriggerOnAllPhoneDevices NOTIFY dataChanged)
    Q_PROPERTY(QStringList phoneDevicesIds READ phoneDevicesIds NOTIFY dataChanged)

public:
    bool triggerOnIncomingCall() const { return m_triggerOnIncomingCall; }
    bool triggerOnOutgoingCall() const { return m_triggerOnOutgoingCall; }
    bool triggerOnIncomingCallAnswer() const { return m_triggerOnIncomingCallAnswer; }
    bool triggerOnOutgoingCallAnswer() const { return m_triggerOnOutgoingCallAnswer; }
    bool triggerOnHangupCall() const { return m_triggerOnHangupCall; }
    bool triggerOnAllPhoneDevices() const { return m_triggerOnAllPhoneDevices; }
    QStringList phoneDevicesIds() const { return m_phoneDevicesIds; }

    void setTriggerOnIncomingCall(bool on) { assignAndNotify(m_triggerOnIncomingCall, on); }
    void setTriggerOnOutgoingCall(bool on) { assignAndNotify(m_triggerOnOutgoingCall, on); }
    void setTriggerOnIncomingCallAnswer(bool on)
    {
        assignAndNotify(m_triggerOnIncomingCallAnswer, on);
    }
    void setTriggerOnOutgoingCallAnswer(bool on)
    {
        assignAndNotify(m_triggerOnOutgoingCallAnswer, on);
    }
    void setTriggerOnHangupCall(bool on) { assignAndNotify(m_triggerOnHangupCall, on); }
    void setTriggerOnAllPhoneDevices(bool on) { assignAndNotify(m_triggerOnAllPhoneDevices, on); }

    // Adds the id unless it is listed already (then nothing is emitted).
    Q_INVOKABLE void addPhoneDeviceId(const QString &value);
    // Removes every occurrence; always emits dataChanged.
    Q_INVOKABLE void removePhoneDeviceId(const QString &value);
    Q_INVOKABLE bool containsPhoneDeviceId(const QString &value) const;

protected:
    explicit triggerItem(bool triggerOnAllPhoneDevices);

    // The settings-file form: "triggerOn..." booleans and "phoneDevicesIds" percent-encoded.
    void readTriggers(const QJsonObject &json);
    void writeTriggers(QJsonObject &json) const;
    void copyTriggers(const triggerItem &other);

    QStringList m_phoneDevicesIds;
    bool m_triggerOnIncomingCall = false;
    bool m_triggerOnOutgoingCall = false;
    bool m_triggerOnIncomingCallAnswer = false;
    bool m_triggerOnOutgoingCallAnswer = false;
    bool m_triggerOnHangupCall = false;
    bool m_triggerOnAllPhoneDevices;
};

} // namespace zovPref
