#include "call.h"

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

bool call::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"direction"))
        m_direction = utility::parseString(json.value(u"direction"));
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
    m_activeChannel = newer->m_activeChannel;
    m_channels.reset(newer->m_channels);
    emit dataChanged();
    return true;
}

} // namespace zov
