#pragma once

#include "channelstatus.h"
#include "list.h"
#include "listitem.h"
#include "phonedevice.h"

#include <QPointer>
#include <QSharedPointer>

namespace zov {

// One leg of a live call on one of the user's phone devices (a desk phone, a mobile, the
// softphone). Its id is the channel id of the REST paths and of the SIP header "X-ChannelID";
// a softphone leg also carries the softphone's call id.
class channel : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString phoneDeviceId READ phoneDeviceId WRITE setPhoneDeviceId NOTIFY dataChanged)
    Q_PROPERTY(QString statusText READ statusText WRITE setStatusText NOTIFY dataChanged)
    Q_PROPERTY(int sipCallId READ sipCallId WRITE setSipCallId NOTIFY dataChanged)
    Q_PROPERTY(zov::ChannelStatus::Enum status READ status WRITE setStatus NOTIFY dataChanged)
    Q_PROPERTY(zov::phoneDevice *phoneDevice READ qmlPhoneDevice)
    Q_PROPERTY(bool isSipChannel READ isSipChannel)
    Q_PROPERTY(bool answer READ answer)

public:
    // `phoneDevices` is the list in which a parse looks the leg's device up; without it the leg
    // has no device.
    explicit channel(zov::list *phoneDevices = nullptr);

    QString phoneDeviceId() const { return m_server.phoneDeviceId; }
    QString statusText() const { return m_server.statusText; }
    // The softphone's call id of this leg; -1 for a leg on another device.
    int sipCallId() const { return m_server.sipCallId; }
    ChannelStatus::Enum status() const { return m_server.status; }
    // The leg may be answered from this program.
    bool answer() const { return m_server.answer; }
    QSharedPointer<zov::phoneDevice> phoneDevice() const { return m_phoneDevice; }
    zov::phoneDevice *qmlPhoneDevice() const { return m_phoneDevice.data(); }
    bool isSipChannel() const { return m_server.sipCallId != -1; }

    void setPhoneDeviceId(const QString &value);
    void setStatusText(const QString &value);
    void setSipCallId(int value);
    void setStatus(ChannelStatus::Enum value);
    void setPhoneDevice(const QSharedPointer<zov::phoneDevice> &device);

    // The device's label: the hang-up menu lists a call's legs under it.
    QString displayText() const override;
    // Reads the keys that are present, then links the device named by "pbx_account_id".
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes over a newer report of the same leg. A report without a softphone call id keeps
    // the one the softphone gave the leg.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // The "answer" flag as the service sends it: a number (or numeric text) other than 0, or
    // true. false, null, 0 and any other text do not let the leg be answered here.
    static bool readAnswerFlag(const QJsonValue &value);

private:
    QPointer<zov::list> m_phoneDevices;
    struct serverFields
    {
        QString phoneDeviceId;
        QString statusText;
        int sipCallId = -1;
        bool answer = false;
        // A leg no report has given a state yet is of no known state.
        ChannelStatus::Enum status = ChannelStatus::Unknown;
    } m_server;
    QSharedPointer<zov::phoneDevice> m_phoneDevice;
};

} // namespace zov
