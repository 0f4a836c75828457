#pragma once

#include "list.h"

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QSharedPointer>

namespace zov {

class contact;
class queue;
struct queueEnvironment;

/*
 * One call record of a queue with its "handled" follow-up on missed calls (status, note, who
 * handled it, who it is assigned to). Rows come from the queue's and the all-queues paging and
 * from the call-record event; the follow-up changes through the two requests here and the
 * handled event of the feed. A follow-up the service refuses is announced with its note, also
 * when a reload replaced the row meanwhile: the row lives until the answer came.
 */
class queueHistory : public listItem, public QEnableSharedFromThis<queueHistory>
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_MOC_INCLUDE("queue.h")
    Q_PROPERTY(zov::contact *srcContact READ qmlSrcContact CONSTANT)
    Q_PROPERTY(zov::contact *dstContact READ qmlDstContact CONSTANT)
    Q_PROPERTY(zov::queue *queue READ qmlQueue NOTIFY dataChanged)
    Q_PROPERTY(QString srcNumber READ srcNumber WRITE setSrcNumber NOTIFY dataChanged)
    Q_PROPERTY(QString dstNumber READ dstNumber WRITE setDstNumber NOTIFY dataChanged)
    Q_PROPERTY(QString callGuid READ callGuid WRITE setCallGuid NOTIFY dataChanged)
    Q_PROPERTY(QString queueId READ queueId WRITE setQueueId NOTIFY dataChanged)
    Q_PROPERTY(QString disposition READ disposition WRITE setDisposition NOTIFY dataChanged)
    Q_PROPERTY(QString answeredBy READ answeredBy WRITE setAnsweredBy NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY dataChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY dataChanged)
    Q_PROPERTY(QDateTime callDate READ callDate WRITE setCallDate NOTIFY dataChanged)
    Q_PROPERTY(QString section READ section NOTIFY dataChanged)
    Q_PROPERTY(int talkTime READ talkTime WRITE setTalkTime NOTIFY dataChanged)
    Q_PROPERTY(int waitTime READ waitTime WRITE setWaitTime NOTIFY dataChanged)
    Q_PROPERTY(
        bool containsHandled READ containsHandled WRITE setContainsHandled NOTIFY dataChanged)
    Q_PROPERTY(QString handledNote READ handledNote WRITE setHandledNote NOTIFY dataChanged)
    Q_PROPERTY(QString handledUserId READ handledUserId WRITE setHandledUserId NOTIFY dataChanged)
    Q_PROPERTY(QString handledAssignedUserId READ handledAssignedUserId WRITE
                   setHandledAssignedUserId NOTIFY dataChanged)
    Q_PROPERTY(QString handledCreatedBy READ handledCreatedBy WRITE setHandledCreatedBy NOTIFY
                   dataChanged)
    Q_PROPERTY(QString handledStatus READ handledStatus WRITE setHandledStatus NOTIFY dataChanged)
    Q_PROPERTY(QDateTime handledAdded READ handledAdded WRITE setHandledAdded NOTIFY dataChanged)
    Q_PROPERTY(
        QDateTime handledUpdated READ handledUpdated WRITE setHandledUpdated NOTIFY dataChanged)
    Q_PROPERTY(QString transcriptionId READ transcriptionId CONSTANT)
    Q_PROPERTY(QString transcriptionStatus READ transcriptionStatus CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)

public:
    // Rows that send requests are made with the queues manager's environment.
    explicit queueHistory(const queueEnvironment *environment = nullptr);

    zov::contact *qmlSrcContact() const { return m_server.srcContact.data(); }
    zov::contact *qmlDstContact() const { return m_server.dstContact.data(); }
    QSharedPointer<zov::contact> srcContact() const { return m_server.srcContact; }
    QSharedPointer<zov::queue> queue() const { return m_server.queue.toStrongRef(); }
    zov::queue *qmlQueue() const { return m_server.queue.toStrongRef().data(); }
    QString srcNumber() const { return m_server.srcNumber; }
    QString dstNumber() const { return m_server.dstNumber; }
    QString callGuid() const { return m_server.callGuid; }
    QString queueId() const { return m_server.queueId; }
    QString disposition() const { return m_server.disposition; }
    QString answeredBy() const { return m_server.answeredBy; }
    QString userId() const { return m_server.userId; }
    QString reason() const { return m_server.reason; }
    QDateTime callDate() const { return m_server.callDate; }
    // The call's day, "ddd MMMM d yyyy" in English, to group the rows.
    QString section() const;
    int talkTime() const { return m_server.talkTime; }
    int waitTime() const { return m_server.waitTime; }
    bool containsHandled() const { return m_server.containsHandled; }
    QString handledNote() const { return m_server.handledNote; }
    QString handledUserId() const { return m_server.handledUserId; }
    QString handledAssignedUserId() const { return m_server.handledAssignedUserId; }
    QString handledCreatedBy() const { return m_server.handledCreatedBy; }
    QString handledStatus() const { return m_server.handledStatus; }
    QDateTime handledAdded() const { return m_server.handledAdded; }
    QDateTime handledUpdated() const { return m_server.handledUpdated; }
    QString transcriptionId() const { return m_server.transcriptionId; }
    QString transcriptionStatus() const { return m_server.transcriptionStatus; }
    QString type() const { return QStringLiteral("callhistory"); }

    void setSrcNumber(const QString &value);
    void setDstNumber(const QString &value);
    void setCallGuid(const QString &value);
    void setQueueId(const QString &value);
    void setDisposition(const QString &value);
    void setAnsweredBy(const QString &value);
    void setUserId(const QString &value);
    void setReason(const QString &value);
    void setCallDate(const QDateTime &value);
    void setTalkTime(int value);
    void setWaitTime(int value);
    void setContainsHandled(bool value);
    void setHandledNote(const QString &value);
    void setHandledUserId(const QString &value);
    void setHandledAssignedUserId(const QString &value);
    void setHandledCreatedBy(const QString &value);
    void setHandledStatus(const QString &value);
    void setHandledAdded(const QDateTime &value);
    void setHandledUpdated(const QDateTime &value);
    void setQueue(const QSharedPointer<zov::queue> &queue);
    // The queue with that id in `queues`; none when the user does not have it.
    void setQueue(const QString &queueId, const zov::list &queues);

    bool parseFromJSON(const QJsonObject &json) override;
    // Reads every key of the follow-up, a missing one as empty; an empty status reads "new".
    // Emits nothing: the caller does.
    void parseHandledJSON(const QJsonObject &handled);
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // The handled event of the feed, whose follow-up keys are at the top level.
    void takeHandledEvent(const QJsonObject &event);

public slots:
    // Sends the follow-up; with autoDelete the row leaves its lists once the service took it.
    void requestUpdateHandled(const QString &note, const QString &status,
                              const QString &assignedUserId, bool autoDelete = false);
    void requestHandled(bool autoDelete = false);

signals:
    // The service refused the follow-up sent by requestUpdateHandled, or could not be reached:
    // `message` says so for the user, `note` is the note that was not saved, for another try.
    void handledUpdateFailed(const QString &message, const QString &note);

private:
    template <class T> void set(T &field, const T &value)
    {
        if (assign(field, value))
            emit dataChanged();
    }
    QString handledPath() const;

    struct serverFields
    {
        QSharedPointer<zov::contact> srcContact;
        QSharedPointer<zov::contact> dstContact;
        // Weak: the row lives in its queue's own history, and a strong pointer back would keep
        // every queue of an earlier load alive after the queues are loaded again.
        QWeakPointer<zov::queue> queue;
        QString srcNumber;
        QString dstNumber;
        QString callGuid;
        QString queueId;
        QString disposition;
        QString answeredBy;
        QString userId;
        QString reason;
        QDateTime callDate;
        int talkTime = 0;
        int waitTime = 0;
        bool containsHandled = false;
        QString handledNote;
        QString handledUserId;
        QString handledAssignedUserId;
        QString handledCreatedBy;
        QString handledStatus;
        QDateTime handledAdded;
        QDateTime handledUpdated;
        QString transcriptionId;
        QString transcriptionStatus;
    } m_server;
    const queueEnvironment *m_environment = nullptr;
};

} // namespace zov
