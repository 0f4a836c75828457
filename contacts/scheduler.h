#pragma once

#include "list.h"
#include "listitem.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QTimeZone>
#include <functional>

namespace zov {

class contact;
class models;
class profile;
class restAPIManager;
class schedule;
class websocket;

// One day cell of the week or month view: the occurrences of that day, in display order.
class daySchedules : public listItem
{
    Q_OBJECT
    Q_PROPERTY(zov::list *schedules READ schedules CONSTANT)

public:
    zov::list *schedules() { return &m_schedules; }
    void clear() { m_schedules.clear(); }

    bool parseFromJSON(const QJsonObject &) override;
    bool update(const QSharedPointer<zov::listItem> &) override;
    // A cell of its own holding copies of this day's schedules. The screens read the cells
    // themselves (`qmlGetByIndex`); a copy handed to QML belongs to its garbage collector.
    listItem *copy() override;

private:
    zov::list m_schedules;
};

/*
 * The calendar screens: the profile schedules of one selected user for the shown week or month
 * grid, or, in opening-hours mode, the schedules of the time-based routing that the routing code
 * has put into the registry. Repeating entries are expanded into their occurrences, each day's
 * occurrences ordered and, for the week view, laid out in side-by-side columns; the seven week
 * cells and the 42 cells of the six-week month grid are made once and only their lists change.
 *
 * Times: the service sends UTC; the calendar works on the wall clock of the user's time zone
 * (contactsEnvironment::timeZoneId()). Days begin at 00:00 there, and a repeat steps the wall
 * clock (calendar arithmetic in that zone), so an 08:00 entry stays at 08:00 across a change of
 * summer time; fixOffset() only corrects moments that were stepped on a fixed offset.
 *
 * While a date-range question is under way navigation is ignored; a failed answer ends it too.
 */
class scheduler : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_MOC_INCLUDE("schedule.h")
    Q_MOC_INCLUDE("profile.h")
    Q_PROPERTY(QDateTime beginOfWeek READ beginOfWeek NOTIFY datesChanged)
    Q_PROPERTY(QDateTime endOfWeek READ endOfWeek NOTIFY datesChanged)
    Q_PROPERTY(QDateTime beginOfMonth READ beginOfMonth NOTIFY datesChanged)
    Q_PROPERTY(QDateTime endOfMonth READ endOfMonth NOTIFY datesChanged)
    Q_PROPERTY(QDateTime firstVisibleMonthDay READ firstVisibleMonthDay NOTIFY datesChanged)
    Q_PROPERTY(QDateTime lastVisibleMonthDay READ lastVisibleMonthDay NOTIFY datesChanged)
    Q_PROPERTY(int weekNumber READ weekNumber NOTIFY datesChanged)
    Q_PROPERTY(bool tbrSchedules READ tbrSchedules WRITE setTbrSchedules NOTIFY tbrSchedulesChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QDateTime currentMonth READ currentMonth NOTIFY datesChanged)
    Q_PROPERTY(int currentWeekNumber READ currentWeekNumber NOTIFY datesChanged)
    Q_PROPERTY(zov::schedule *selectedSchedule READ qmlSelectedSchedule WRITE
                   qmlSetSelectedSchedule NOTIFY selectedScheduleChanged)
    Q_PROPERTY(zov::contact *selectedContact READ qmlSelectedContact WRITE qmlSetSelectedContact
                   NOTIFY selectedContactChanged)
    Q_PROPERTY(zov::list *weekSchedules READ weekSchedules CONSTANT)
    Q_PROPERTY(zov::list *monthSchedules READ monthSchedules CONSTANT)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)

public:
    enum ViewMode { Daily = 0, Weekly = 1, Monthly = 2 };
    Q_ENUM(ViewMode)

    scheduler(restAPIManager &rest, models &registry, websocket *feed, QObject *parent = nullptr);
    ~scheduler() override;

    QDateTime beginOfWeek() const { return m_beginOfWeek; }
    QDateTime endOfWeek() const { return m_endOfWeek; }
    QDateTime beginOfMonth() const { return m_beginOfMonth; }
    QDateTime endOfMonth() const { return m_endOfMonth; }
    QDateTime firstVisibleMonthDay() const { return m_firstVisibleMonthDay; }
    QDateTime lastVisibleMonthDay() const { return m_lastVisibleMonthDay; }
    QDateTime currentMonth() const { return m_currentMonth; }
    int weekNumber() const { return m_weekNumber; }
    int currentWeekNumber() const { return m_currentWeekNumber; }
    bool tbrSchedules() const { return m_tbrSchedules; }
    void setTbrSchedules(bool value);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode value);
    // Whether a date-range question or a rebuild is under way.
    bool requestInFlight() const { return m_requestInFlight; }

    QSharedPointer<zov::schedule> selectedSchedule() const { return m_selectedSchedule; }
    QSharedPointer<zov::contact> selectedContact() const { return m_selectedContact; }
    void setSelectedContact(const QSharedPointer<zov::contact> &value);

    // Occurrences of the loaded schedules in [rangeStart, rangeEnd], as new schedules.
    QSharedPointer<zov::list> filterSchedules(const QDateTime &rangeStart,
                                              const QDateTime &rangeEnd) const;
    // Whether span A overlaps span B; touching spans do not.
    bool intersectDates(const QDateTime &aStart, const QDateTime &aEnd, const QDateTime &bStart,
                        const QDateTime &bEnd) const;
    // `moment` stepped from `reference` on a fixed offset, moved back onto the reference's wall
    // clock when summer time began or ended in between; a moment held in a zone is kept.
    QDateTime fixOffset(const QDateTime &reference, const QDateTime &moment) const;
    // A day's entries in display order (stable, without a model reset).
    QSharedPointer<zov::list> sortSchedules(QSharedPointer<zov::list> schedules) const;
    // The day's sorted entries as new schedules with their layout columns, column 0's first.
    static QList<list::itemPtr> layoutColumns(const QList<list::itemPtr> &sorted);

public slots:
    // Shows the own user's calendar.
    void init();
    void refreshView();
    void refreshWeek();
    void refreshMonth();
    void setCurrentWeek();
    void setNextWeek();
    void setPrevWeek();
    void setCurrentMonth();
    void setNextMonth();
    void setPrevMonth();
    void requestSchedules(const QDateTime &startDate, const QDateTime &endDate);
    // Rebuilds the day cells from the loaded schedules.
    void updateWeeklyViewModel();
    void updateMonthlyViewModel();
    // Empties every day cell and both schedule lists of the registry.
    void clear();

    zov::list *weekSchedules() { return listItem::lentToQml(&m_weekSchedules); }
    zov::list *monthSchedules() { return listItem::lentToQml(&m_monthSchedules); }
    zov::contact *qmlSelectedContact() const;
    void qmlSetSelectedContact(zov::contact *value);
    zov::schedule *qmlSelectedSchedule() const;
    // The first shown occurrence with that schedule's id; nothing when none is shown.
    void qmlSetSelectedSchedule(zov::schedule *value);
    void setSelectedSchedule(const QSharedPointer<zov::schedule> &value);

    // A new entry in the profile's own calendar; the feed's create event reloads the views.
    void qmlCreateSchedule(zov::profile *profile, const QDateTime &from, const QDateTime &to,
                           const QDateTime &till, const QString &repeat, int repeatEvery,
                           const QString &description);
    // The selected entry changed: the new entry is made first, and the old one is deleted only
    // once the service has taken it, so a refused change keeps the entry as it was.
    void qmlEditSchedule(zov::profile *profile, const QDateTime &from, const QDateTime &to,
                         const QDateTime &till, const QString &repeat, int repeatEvery,
                         const QString &description);

signals:
    void tbrSchedulesChanged();
    void readOnlyChanged();
    void selectedContactChanged();
    void selectedScheduleChanged();
    void monthSchedulesReady();
    void weekSchedulesReady();
    void datesChanged();
    void viewModeChanged();
    void initialized();

private:
    QTimeZone zone() const;
    QDateTime now() const;
    zov::list &source() const;
    bool selectedIsUser() const;
    // Starts a navigation step; false while one is under way.
    bool begin();
    void weekMoved();
    void monthMoved();
    void setMonthVisibleDatesRange();
    // Creates the entry; `created` runs once the service has taken it.
    void sendCreate(zov::profile *profile, const QDateTime &from, const QDateTime &to,
                    const QDateTime &till, const QString &repeat, int repeatEvery,
                    const QString &description, std::function<void()> created);

    restAPIManager &m_rest;
    models &m_registry;
    bool m_requestInFlight = false;
    ViewMode m_viewMode = Weekly;
    QSharedPointer<zov::schedule> m_selectedSchedule;
    QSharedPointer<zov::contact> m_selectedContact;
    QDateTime m_beginOfWeek;
    QDateTime m_endOfWeek;
    QDateTime m_beginOfMonth;
    QDateTime m_endOfMonth;
    QDateTime m_currentMonth;
    QDateTime m_firstVisibleMonthDay;
    QDateTime m_lastVisibleMonthDay;
    int m_weekNumber = 0;
    int m_currentWeekNumber = 0;
    bool m_readOnly = false;
    bool m_tbrSchedules = false;
    zov::list m_weekSchedules;
    zov::list m_monthSchedules;
    // Numbers the date-range questions: only the answer of the latest one is shown.
    int m_question = 0;
    // A refresh asked for while a question was under way: asked once that answer is shown.
    bool m_refreshAgain = false;
};

} // namespace zov
