#pragma once

#include "list.h"

namespace zov {

// One web-chat session of a queue; a reserved session belongs to the agent who took it.
class webchatSession : public listItem
{
    Q_OBJECT
    Q_PROPERTY(bool isReserved READ isReserved NOTIFY dataChanged)
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY dataChanged)

public:
    webchatSession() = default;

    bool isReserved() const { return !m_reservedBy.isEmpty(); }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    QString queueId() const { return m_queueId; }
    // The omni-channel group of the session, which names its queue.
    QString omnigroupId() const { return m_omnigroupId; }
    // Reserved by the own user (by the own user's base id).
    bool isAssignedToMe(const QString &ownUserId) const;
    // The own user is a member of the session's queue, one of `queues`.
    bool iAmMemberOfQueue(const zov::list &queues) const;

    // Reads "id", "queue_id", "omnigroup_id" and "reserved_by" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_queueId;
    QString m_omnigroupId;
    QString m_reservedBy;
    bool m_isSelected = false;
};

} // namespace zov
