/*
 * Stores the integration switch and the phone device list; the trigger default goes to the trigger
 * base.
 */
#include "integrationitem.h"

namespace zovPref {

integrationItem::integrationItem(bool enabled, bool triggerOnAllPhoneDevices)
    : triggerItem(triggerOnAllPhoneDevices)
    , m_enabled(enabled)
{}

void integrationItem::setEnabled(bool enabled)
{
    assignAndNotify(m_enabled, enabled);
}

void integrationItem::setPhoneDevicesIds(const QStringList &ids)
{
    m_phoneDevicesIds = ids;
    emit dataChanged();
}

} // namespace zovPref
