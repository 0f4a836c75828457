#include "queuecaller.h"

#include "queue.h"

namespace zov {

bool queueCaller::loggedInQueue(const zov::list &queues) const
{
    const auto owner = queues.find(m_queueId).objectCast<queue>();
    return owner && owner->loggedIn();
}

bool queueCaller::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"queue_id", m_queueId);
    emit dataChanged();
    return true;
}

bool queueCaller::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<queueCaller>();
    if (!newer)
        return false;
    m_queueId = newer->m_queueId;
    emit dataChanged();
    return true;
}

} // namespace zov
