#pragma once

#include "triggeritem.h"

namespace zovPref {

// Base of the CRM and help-desk integration preference items: whether the integration is switched
// on, plus the call triggers and phone devices it looks callers up for. The integration classes
// read these fields; the integrations screens write them.
class integrationItem : public triggerItem
{
    Q_OBJECT
    // Shadows the list item's flag: an integration's switch has its own default and reader.
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(QStringList phoneDevicesIds READ phoneDevicesIds WRITE setPhoneDevicesIds NOTIFY
                   dataChanged)

public:
    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    // Replaces the list; always emits dataChanged.
    void setPhoneDevicesIds(const QStringList &ids);

protected:
    integrationItem(bool enabled, bool triggerOnAllPhoneDevices);

    bool m_enabled;
};

} // namespace zovPref
