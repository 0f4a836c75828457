#pragma once

#include "list.h"

#include <QDateTime>
#include <QSharedPointer>
#include <optional>

namespace zov {

class contact;
class queue;

/*
 * A caller waiting in one of the company's queues. All callers of all queues live in the
 * registry's queuesCallers list; each queue shows its own share. The caller keeps its queue
 * alive through a shared pointer, and the queues manager advances its waiting time every second.
 */
class queueCaller : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_MOC_INCLUDE("queue.h")
    Q_PROPERTY(QString queueId READ queueId NOTIFY dataChanged)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString waitColor READ waitColor WRITE setWaitColor NOTIFY dataChanged)
    Q_PROPERTY(QDateTime added READ added WRITE setAdded NOTIFY dataChanged)
    Q_PROPERTY(int waitTime READ waitTime WRITE setWaitTime NOTIFY dataChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact READ qmlContact NOTIFY dataChanged)
    Q_PROPERTY(zov::queue *queue READ qmlQueue NOTIFY dataChanged)

public:
    explicit queueCaller(const QSharedPointer<zov::queue> &queue = {});

    QString queueId() const { return m_server.queueId; }
    QString number() const { return m_server.number; }
    QString name() const { return m_server.name; }
    QString waitColor() const { return m_server.waitColor; }
    QDateTime added() const { return m_server.added; }
    // `added` in milliseconds since the epoch, worked out once per change: a local time's
    // conversion reads the time-zone rules, too dear for each caller every second.
    std::optional<qint64> addedMsecs() const { return m_server.addedMsecs; }
    int waitTime() const { return m_server.waitTime; }
    int position() const { return m_server.position; }
    QSharedPointer<zov::contact> contact() const { return m_server.contact; }
    zov::contact *qmlContact() const { return m_server.contact.data(); }
    QSharedPointer<zov::queue> queue() const { return m_server.queue; }
    zov::queue *qmlQueue() const { return m_server.queue.data(); }

    void setNumber(const QString &value);
    void setName(const QString &value);
    void setWaitColor(const QString &value);
    void setAdded(const QDateTime &value);
    void setWaitTime(int value);
    void setPosition(int value);

    // The contact's name and surname, or empty without a contact.
    QString contactName() const;
    // The caller's queue is one of `queues` and the own user is a member of it.
    bool loggedInQueue(const zov::list &queues) const;

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // Takes a newer object of this caller from its queue's array in place: the contact is looked
    // up again only for a new number, and only a real change is signalled.
    void takeNewer(const QJsonObject &json, const QSharedPointer<zov::queue> &queue);

public slots:
    // Picks the caller up: the call comes to the user's phone. A caller that is gone by then
    // (the service answers 404) is announced as handled and leaves the lists.
    void answer();

private:
    template <class T> void set(T &field, const T &value)
    {
        if (assign(field, value))
            emit dataChanged();
    }

    struct serverFields
    {
        QString queueId;
        QString number;
        QString name;
        QString waitColor;
        QDateTime added;
        std::optional<qint64> addedMsecs;
        int waitTime = 0;
        int position = 0;
        QSharedPointer<zov::contact> contact;
        QSharedPointer<zov::queue> queue;
    } m_server;
};

} // namespace zov
