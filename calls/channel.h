#pragma once

#include "channelstatus.h"
#include "listitem.h"

namespace zov {

// One leg of a call on one of the user's phone devices.
class channel : public listItem
{
    Q_OBJECT
    Q_PROPERTY(int status READ status NOTIFY dataChanged)
    Q_PROPERTY(QString phoneDeviceId READ phoneDeviceId NOTIFY dataChanged)

public:
    channel() = default;

    ChannelStatus::Enum status() const { return m_status; }
    QString phoneDeviceId() const { return m_phoneDeviceId; }
    // The softphone's call id of this leg; -1 for a leg on another device.
    int sipCallId() const { return m_sipCallId; }

    // Reads "id", "state", "pbx_account_id" and "pjsip_callid" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_phoneDeviceId;
    int m_sipCallId = -1;
    ChannelStatus::Enum m_status = ChannelStatus::Down;
};

} // namespace zov
