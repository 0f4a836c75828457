#include "call.h"

#include "autom.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

void call::setCallGuid(const QString &guid)
{
    if (m_callGuid == guid)
        return;
    m_callGuid = guid;
    setId(guid);
    emit dataChanged();
}

int call::sipCallId() const
{
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && leg->sipCallId() != -1)
            return leg->sipCallId();
    }
    return -1;
}

bool call::hasChannel(const QString &channelId, const QSharedPointer<channel> &leg) const
{
    for (const auto &item : m_channels.items()) {
        if ((!channelId.isEmpty() && item->id() == channelId) || (leg && item == leg))
            return true;
    }
    return false;
}

QSharedPointer<call> call::findCall(const zov::list *calls, const QString &guid,
                                    const QString &channelId, const QSharedPointer<channel> &leg,
                                    int sipCallId, int *row)
{
    if (row)
        *row = -1;
    if (!calls)
        return {};
    for (int i = 0; i < calls->count(); ++i) {
        const auto candidate = calls->at(i).objectCast<call>();
        if (!candidate)
            continue;
        const bool same = (!guid.isEmpty() && candidate->callGuid() == guid) ||
                          candidate->hasChannel(channelId, leg) ||
                          (sipCallId != -1 && candidate->sipCallId() == sipCallId);
        if (same) {
            if (row)
                *row = i;
            return candidate;
        }
    }
    return {};
}

QList<std::pair<QString, QString>> call::automationVariables() const
{
    QList<std::pair<QString, QString>> variables = {
        {QStringLiteral("$(INCOMING_PSTN_NUMBER)"), m_did},
        {QStringLiteral("$(INCOMING_DIVERSION_NUMBER)"), m_diversion}};
    if (m_hasRemoteParty) {
        variables.append({QStringLiteral("$(REMOTE_NUMBER)"), m_remoteNumber});
        variables.append({QStringLiteral("$(REMOTE_NAME)"), m_remoteName});
        variables.append({QStringLiteral("$(CALLERNUMBER)"), m_remoteNumber});
        variables.append({QStringLiteral("$(CALLERNAME)"), m_remoteName});
    }
    return variables;
}

bool call::onPhoneDevices(const QStringList &deviceIds) const
{
    for (const auto &item : m_channels.items()) {
        const auto leg = item.objectCast<channel>();
        if (leg && deviceIds.contains(leg->phoneDeviceId()))
            return true;
    }
    return false;
}

void call::triggerAutomations(const zov::list &automations)
{
    if (!m_hasRemoteParty)
        return;
    const bool incoming = m_direction == QLatin1String("IN") && !m_activeChannel;
    const bool outgoing = m_direction == QLatin1String("OUT");
    const auto variables = automationVariables();
    for (const auto &item : automations.items()) {
        const auto automation = item.objectCast<zovPref::autom>();
        if (!automation || m_triggeredAutomationIds.contains(automation->id()))
            continue;
        const bool wanted = (incoming && automation->triggerOnIncomingCall()) ||
                            (outgoing && automation->triggerOnOutgoingCall());
        if (!wanted || !(automation->triggerOnAllPhoneDevices() ||
                         onPhoneDevices(automation->phoneDevicesIds())))
            continue;
        m_triggeredAutomationIds.insert(automation->id());
        automation->trigger(variables);
    }
}

bool call::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"direction", m_direction);
    readString(json, u"did", m_did);
    readString(json, u"diversion", m_diversion);
    if (json.contains(u"remote")) {
        const QJsonObject first = json.value(u"remote").toArray().first().toObject();
        m_hasRemoteParty = !first.isEmpty();
        m_remoteNumber = utility::parseString(first.value(u"number"));
        m_remoteName = utility::parseString(first.value(u"name"));
    }
    if (json.contains(u"local")) {
        for (const QJsonValue &entry : json.value(u"local").toArray()) {
            auto leg = QSharedPointer<channel>::create();
            leg->parseFromJSON(entry.toObject());
            m_channels.append(leg);
            if (leg->status() == ChannelStatus::Up)
                m_activeChannel = leg;
        }
    }
    emit dataChanged();
    return true;
}

bool call::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<call>();
    if (!newer)
        return false;
    m_direction = newer->m_direction;
    m_did = newer->m_did;
    m_diversion = newer->m_diversion;
    m_hasRemoteParty = newer->m_hasRemoteParty;
    m_remoteNumber = newer->m_remoteNumber;
    m_remoteName = newer->m_remoteName;
    m_activeChannel = newer->m_activeChannel;
    m_channels.reset(newer->m_channels);
    emit dataChanged();
    return true;
}

} // namespace zov
