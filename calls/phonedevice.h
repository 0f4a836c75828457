#pragma once

#include "listitem.h"
#include "phonedevicestatus.h"

namespace zov {

// One of the user's telephone accounts on the exchange (desk phone, mobile, the softphone); its
// id is the PBX account id that channels, provisioning and automations name it by. The list is
// rebuilt on every load, so a device never merges a newer copy of itself.
class phoneDevice : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY dataChanged)
    Q_PROPERTY(QString manufacture READ manufacture WRITE setManufacture NOTIFY dataChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY dataChanged)
    Q_PROPERTY(QString statusText READ statusText WRITE setStatusText NOTIFY dataChanged)
    Q_PROPERTY(QString deviceType READ deviceType WRITE setDeviceType NOTIFY dataChanged)
    Q_PROPERTY(QString cellNumber READ cellNumber WRITE setCellNumber NOTIFY dataChanged)
    Q_PROPERTY(int line READ line WRITE setLine NOTIFY dataChanged)
    Q_PROPERTY(zov::PhoneDeviceStatus::Enum status READ status WRITE setStatus NOTIFY dataChanged)
    Q_PROPERTY(int statusDnd READ statusDnd WRITE setStatusDnd NOTIFY dataChanged)
    Q_PROPERTY(
        int statusCallWaiting READ statusCallWaiting WRITE setStatusCallWaiting NOTIFY dataChanged)

public:
    phoneDevice() = default;

    QString deviceId() const { return m_server.deviceId; }
    QString userId() const { return m_server.userId; }
    QString name() const { return m_server.name; }
    QString label() const { return m_server.label; }
    QString manufacture() const { return m_server.manufacture; }
    QString model() const { return m_server.model; }
    QString statusText() const { return m_server.statusText; }
    // "SIP" (exactly) marks a SIP device, which is chosen when the remembered one is gone.
    QString deviceType() const { return m_server.deviceType; }
    // A mobile number; no key of the service fills it.
    QString cellNumber() const { return m_cellNumber; }
    int line() const { return m_server.line; }
    PhoneDeviceStatus::Enum status() const { return m_server.status; }
    int statusDnd() const { return m_server.statusDnd; }
    int statusCallWaiting() const { return m_server.statusCallWaiting; }

    void setDeviceId(const QString &value);
    void setUserId(const QString &value);
    void setName(const QString &value);
    void setLabel(const QString &value);
    void setManufacture(const QString &value);
    void setModel(const QString &value);
    void setStatusText(const QString &value);
    void setDeviceType(const QString &value);
    void setCellNumber(const QString &value);
    void setLine(int value);
    void setStatus(PhoneDeviceStatus::Enum value);
    void setStatusDnd(int value);
    void setStatusCallWaiting(int value);

    QString displayText() const override { return m_server.label; }
    // Reads the keys that are present; integers that are no number read -1.
    bool parseFromJSON(const QJsonObject &json) override;
    // Copies nothing: only announces a change.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    struct serverFields
    {
        QString deviceId;
        QString userId;
        QString name;
        QString label;
        QString manufacture;
        QString model;
        QString statusText;
        QString deviceType;
        int line = 0;
        PhoneDeviceStatus::Enum status = PhoneDeviceStatus::Idle;
        int statusDnd = 0;
        int statusCallWaiting = 0;
    } m_server;
    QString m_cellNumber;
};

} // namespace zov
