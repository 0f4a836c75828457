#pragma once

#include "integrationitem.h"

#include <array>

namespace zovPref {

// An integration whose look-ups the service makes itself: its settings are a CRM record on the
// service, read from and saved to "/user/crm", and held only in memory here. While isNew is set
// the record does not exist on the service yet.
class serverIntegration : public integrationItem
{
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew NOTIFY dataChanged)

public:
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew) { assignAndNotify(m_isNew, isNew); }

    // The service's record form: "id", "active", "settings" and "triggers"; flags as 0/1.
    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

protected:
    explicit serverIntegration(const QString &crmType);

    // The record's "settings" keys of this CRM (the connection data).
    virtual void readConnection(const QJsonObject &settings) = 0;
    virtual void writeConnection(QJsonObject &settings) const = 0;

private:
    // The five triggers as the record spells them, with their flags (const or not, as self is).
    template <typename Self> static auto recordTriggers(Self &self)
    {
        return std::array{std::pair{QStringLiteral("incoming_call"), &self.m_triggerOnIncomingCall},
                          std::pair{QStringLiteral("outgoing_call"), &self.m_triggerOnOutgoingCall},
                          std::pair{QStringLiteral("incoming_call_answered"),
                                    &self.m_triggerOnIncomingCallAnswer},
                          std::pair{QStringLiteral("outgoing_call_answered"),
                                    &self.m_triggerOnOutgoingCallAnswer},
                          std::pair{QStringLiteral("call_hangup"), &self.m_triggerOnHangupCall}};
    }

    QString m_crmType;
    bool m_isNew = true;
};

} // namespace zovPref
