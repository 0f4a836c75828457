#pragma once

#include "list.h"

namespace zov {

// A caller waiting in one of the company's queues.
class queueCaller : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString queueId READ queueId NOTIFY dataChanged)

public:
    queueCaller() = default;

    QString queueId() const { return m_queueId; }
    // The caller's queue is one of `queues` and the own user is a member of it.
    bool loggedInQueue(const zov::list &queues) const;

    // Reads "id" and "queue_id" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_queueId;
};

} // namespace zov
