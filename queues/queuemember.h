#pragma once

#include "listitem.h"
#include "queueenvironment.h"

#include <QSharedPointer>

namespace zov {

class contact;

/*
 * One agent of a queue: a company user, or an external number that gets a contact of its own
 * (id "<member id>_queueMember", held by nobody else). Each members array of the service is
 * parsed into new members; the queue keeps its rows when the ids and their order are the same
 * and hands the values over with update(). Pausing, resuming and removing only ask the
 * service: the next queue event carries the result.
 */
class queueMember : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY dataChanged)
    Q_PROPERTY(QString queueId READ queueId WRITE setQueueId NOTIFY dataChanged)
    Q_PROPERTY(QString remoteNumber READ remoteNumber WRITE setRemoteNumber NOTIFY dataChanged)
    Q_PROPERTY(QString remoteName READ remoteName WRITE setRemoteName NOTIFY dataChanged)
    Q_PROPERTY(QString pausedReason READ pausedReason WRITE setPausedReason NOTIFY dataChanged)
    Q_PROPERTY(bool active READ active NOTIFY dataChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY dataChanged)
    Q_PROPERTY(int remoteSeconds READ remoteSeconds WRITE setRemoteSeconds NOTIFY dataChanged)
    Q_PROPERTY(int penalty READ penalty WRITE setPenalty NOTIFY dataChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY dataChanged)
    Q_PROPERTY(int warpuptime READ warpuptime WRITE setWarpuptime NOTIFY dataChanged)
    Q_PROPERTY(int callsTaken READ callsTaken WRITE setCallsTaken NOTIFY dataChanged)
    Q_PROPERTY(int webchatsTaken READ webchatsTaken WRITE setWebchatsTaken NOTIFY dataChanged)
    Q_PROPERTY(int lastCall READ lastCall WRITE setLastCall NOTIFY dataChanged)
    Q_PROPERTY(int avgCallLength READ avgCallLength WRITE setAvgCallLength NOTIFY dataChanged)
    Q_PROPERTY(int skills READ skills WRITE setSkills NOTIFY dataChanged)
    Q_PROPERTY(int durBridged READ durBridged WRITE setDurBridged NOTIFY durBridgedChanged)
    Q_PROPERTY(zov::contact *contact READ qmlContact CONSTANT)

public:
    explicit queueMember(const queueEnvironment *environment = nullptr);

    QString name() const { return m_server.name; }
    QString userId() const { return m_server.userId; }
    QString queueId() const { return m_server.queueId; }
    QString remoteNumber() const { return m_server.remoteNumber; }
    QString remoteName() const { return m_server.remoteName; }
    QString pausedReason() const { return m_server.pausedReason; }
    // Paused with a reason (shown "Autopaused") still counts as active.
    bool active() const { return !m_server.paused || !m_server.pausedReason.isEmpty(); }
    bool paused() const { return m_server.paused; }
    int remoteSeconds() const { return m_server.remoteSeconds; }
    int penalty() const { return m_server.penalty; }
    int priority() const { return m_server.priority; }
    int warpuptime() const { return m_server.warpuptime; }
    int callsTaken() const { return m_server.callsTaken; }
    int webchatsTaken() const { return m_webchatsTaken; }
    int lastCall() const { return m_server.lastCall; }
    int avgCallLength() const { return m_server.avgCallLength; }
    int skills() const { return m_server.skills; }
    // Seconds in the current call; negative while the member has none.
    int durBridged() const { return m_server.durBridged; }
    QSharedPointer<zov::contact> contact() const { return m_server.contact; }
    zov::contact *qmlContact() const { return m_server.contact.data(); }

    void setName(const QString &value);
    void setUserId(const QString &value);
    void setQueueId(const QString &value);
    void setRemoteNumber(const QString &value);
    void setRemoteName(const QString &value);
    void setPausedReason(const QString &value);
    void setPaused(bool value);
    void setRemoteSeconds(int value);
    void setPenalty(int value);
    void setPriority(int value);
    void setWarpuptime(int value);
    void setCallsTaken(int value);
    void setWebchatsTaken(int value);
    void setLastCall(int value);
    void setAvgCallLength(int value);
    void setSkills(int value);
    void setDurBridged(int value);

    bool parseFromJSON(const QJsonObject &json) override;
    // Takes a web-chat count only when the other has one: a members array carries 0 or none,
    // while the count comes from the web-chat channel.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    void remove();
    void pause();
    void resume();

signals:
    void durBridgedChanged();

private:
    template <class T> void set(T &field, const T &value)
    {
        if (assign(field, value))
            emit dataChanged();
    }
    void sendMembership(int operation, const QByteArray &body);

    struct serverFields
    {
        QString name;
        QString userId;
        QString queueId;
        QString remoteNumber;
        QString remoteName;
        QString pausedReason;
        bool paused = false;
        int remoteSeconds = 0;
        int penalty = 0;
        int priority = 0;
        int warpuptime = 0;
        int callsTaken = 0;
        int lastCall = 0;
        int avgCallLength = 0;
        int skills = 0;
        int durBridged = -1;
        QSharedPointer<zov::contact> contact;
    } m_server;
    int m_webchatsTaken = 0;
    const queueEnvironment *m_environment = nullptr;
};

/*
 * The own user's rights on one queue, from the queue's "access" object. The rights have no
 * change signal: the queue takes new ones only with a new queue object, and QML reads them when
 * it binds.
 */
class queuePermissions : public listItem
{
    Q_OBJECT
    Q_PROPERTY(bool canPickupCall READ canPickupCall CONSTANT)
    Q_PROPERTY(bool canPauseMembers READ canPauseMembers CONSTANT)
    Q_PROPERTY(bool canLogoutMembers READ canLogoutMembers CONSTANT)
    Q_PROPERTY(bool canLoginMembers READ canLoginMembers CONSTANT)

public:
    queuePermissions() = default;
    // Copies the rights, not whether they were read.
    queuePermissions &operator=(const queuePermissions &other);

    bool canPickupCall() const { return m_canPickupCall; }
    bool canPauseMembers() const { return m_canPauseMembers; }
    bool canLogoutMembers() const { return m_canLogoutMembers; }
    bool canLoginMembers() const { return m_canLoginMembers; }
    bool parsed() const { return m_parsed; }

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

private:
    bool m_canPickupCall = false;
    bool m_canPauseMembers = false;
    bool m_canLogoutMembers = false;
    bool m_canLoginMembers = false;
    bool m_parsed = false;
};

} // namespace zov
