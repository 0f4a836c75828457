#include "queuecaller.h"

#include "application.h"
#include "queue.h"
#include "registry/models.h"
#include "utility.h"

namespace zov {

bool queueCaller::loggedInQueue() const
{
    const auto owner =
        application::instance()->models()->queues()->find(m_queueId).objectCast<queue>();
    return owner && owner->loggedIn();
}

bool queueCaller::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"queue_id"))
        m_queueId = utility::parseString(json.value(u"queue_id"));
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
