#pragma once

#include "list.h"
#include "listitem.h"
#include "listproxy.h"

#include <QDateTime>
#include <QSharedPointer>

namespace zov {

class generation;
class models;
class restAPIManager;
class schedule;
class scheduler;

// What the routings of one manager share: the REST client, the registry (the selections and the
// week view's schedule list), the searchable sound files and the run number of the week view's
// question.
struct tbrEnvironment
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    listProxy *soundFiles = nullptr;
    // One question for the week view at a time, whichever routing asked: the answer of an older
    // one never replaces the one shown.
    generation *scheduleRuns = nullptr;
    // The calendar in its opening-hours mode, rebuilt from the registry's list.
    scheduler *calendar = nullptr;
};

/*
 * A time-based routing (the screens' opening hours): whether it is open now and until when, or
 * when it opens next, read from the service's list and from the event feed. On the selected
 * routing the screens load its exceptions into the week view, the destinations allowed for new
 * ones, and create, move and remove exceptions; the feed then reports the change.
 *
 * A feed event carries only what changed: a routing keeps what an event does not name, and an
 * empty "active_schedule" (the routing closed) clears its open state.
 */
class timeBasedRouting : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY dataChanged)
    Q_PROPERTY(QString activeScheduleName READ activeScheduleName NOTIFY dataChanged)
    Q_PROPERTY(QString colorHex READ colorHex NOTIFY dataChanged)
    Q_PROPERTY(bool containsLinkedQueues READ containsLinkedQueues NOTIFY dataChanged)
    Q_PROPERTY(QDateTime openUntil READ openUntil NOTIFY dataChanged)
    Q_PROPERTY(QDateTime nextOpen READ nextOpen NOTIFY dataChanged)
    Q_PROPERTY(zov::list *exceptions READ exceptions CONSTANT)
    Q_PROPERTY(zov::listProxy *visibleExceptions READ visibleExceptions CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    explicit timeBasedRouting(const tbrEnvironment *environment = nullptr);

    QString name() const { return m_state.name; }
    QString sectionName() const { return m_sectionName; }
    QString activeScheduleName() const { return m_state.activeScheduleName; }
    QString colorHex() const { return m_state.colorHex; }
    QString linkedQueueId() const { return m_linkedQueueId; }
    bool containsLinkedQueues() const { return !m_linkedQueueId.isEmpty(); }
    QDateTime openUntil() const { return m_state.openUntil; }
    QDateTime nextOpen() const { return m_state.nextOpen; }
    QSharedPointer<schedule> activeSchedule() const { return m_state.activeSchedule; }
    zov::list *exceptions() { return &m_exceptions; }
    zov::listProxy *visibleExceptions() { return &m_visibleExceptions; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &value);

    // What an event named: only these parts are taken over by update().
    bool carriesName() const { return m_carried.name; }
    bool carriesColor() const { return m_carried.color; }
    bool carriesOpenUntil() const { return m_carried.openUntil; }
    bool carriesNextOpen() const { return m_carried.nextOpen; }

    // The service's list ("GET /user/tbr").
    bool parseFromJSON(const QJsonObject &json) override;
    // A "TbrScheduled" or "TbrScheduledQueue" event.
    bool parseFromWsJSON(const QJsonObject &json);
    // Takes what an event carried.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // "2026-05-04T08:00:00Z" escaped: a date and time of an exception as the form carries it.
    static QByteArray formDateTime(const QDateTime &value);

public slots:
    // Loads the exceptions into the registry's week-view list.
    void requestScheduleDetails();
    // Loads the destinations allowed for new exceptions.
    void requestExceptions();
    // A new exception sending calls to the allowed destination at row `exceptionIndex` of
    // `visibleExceptions`, or playing the sound file at row `soundFileIndex` of the searchable
    // sound files.
    void requestCreateException(const QDateTime &startDate, const QDateTime &endDate,
                                int exceptionIndex);
    void requestCreateSoundFileException(const QDateTime &startDate, const QDateTime &endDate,
                                         int soundFileIndex);
    // Moves the selected exception schedule.
    void requestUpdateException(const QDateTime &startDate, const QDateTime &endDate);
    void requestRemoveException(const QString &exceptionId);

signals:
    void searchTextChanged();

private:
    QString exceptionPath(const QString &exceptionId = {}) const;
    void readActiveSchedule(const QJsonObject &json);

    const tbrEnvironment *m_env = nullptr;
    struct state
    {
        QString name;
        QString activeScheduleName;
        QString colorHex;
        QDateTime openUntil;
        QDateTime nextOpen;
        QSharedPointer<schedule> activeSchedule;
    } m_state;
    struct carried
    {
        bool name = false;
        bool color = false;
        bool openUntil = false;
        bool nextOpen = false;
    } m_carried;
    QString m_sectionName;
    QString m_linkedQueueId;
    zov::list m_exceptions;
    zov::listProxy m_visibleExceptions;
    QString m_searchText;
};

} // namespace zov
