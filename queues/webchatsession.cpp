#include "webchatsession.h"

#include "application.h"
#include "contact.h"
#include "queue.h"
#include "registry/models.h"
#include "utility.h"

namespace zov {

void webchatSession::setSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    emit dataChanged();
}

bool webchatSession::isAssignedToMe() const
{
    const auto me = application::instance()->models()->ownUser();
    return me && isReserved() && me->baseId() == m_reservedBy;
}

bool webchatSession::iAmMemberOfQueue() const
{
    const auto owner =
        application::instance()->models()->queues()->find(m_queueId).objectCast<queue>();
    return owner && owner->loggedIn();
}

bool webchatSession::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"id"))
        setId(utility::parseString(json.value(u"id")));
    if (json.contains(u"queue_id"))
        m_queueId = utility::parseString(json.value(u"queue_id"));
    if (json.contains(u"reserved_by"))
        m_reservedBy = utility::parseString(json.value(u"reserved_by"));
    emit dataChanged();
    return true;
}

bool webchatSession::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<webchatSession>();
    if (!newer)
        return false;
    m_queueId = newer->m_queueId;
    m_reservedBy = newer->m_reservedBy;
    emit dataChanged();
    return true;
}

} // namespace zov
