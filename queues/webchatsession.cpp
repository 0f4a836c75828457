#include "webchatsession.h"

#include "queue.h"

namespace zov {

void webchatSession::setSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    emit dataChanged();
}

bool webchatSession::isAssignedToMe(const QString &ownUserId) const
{
    return !ownUserId.isEmpty() && isReserved() && ownUserId == m_reservedBy;
}

bool webchatSession::iAmMemberOfQueue(const zov::list &queues) const
{
    const auto owner = queues.find(m_queueId).objectCast<queue>();
    return owner && owner->loggedIn();
}

bool webchatSession::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"queue_id", m_queueId);
    readString(json, u"omnigroup_id", m_omnigroupId);
    readString(json, u"reserved_by", m_reservedBy);
    emit dataChanged();
    return true;
}

bool webchatSession::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<webchatSession>();
    if (!newer)
        return false;
    m_queueId = newer->m_queueId;
    m_omnigroupId = newer->m_omnigroupId;
    m_reservedBy = newer->m_reservedBy;
    emit dataChanged();
    return true;
}

} // namespace zov
