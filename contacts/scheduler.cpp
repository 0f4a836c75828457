/*
 * Feeds the calendar views: a week of 7 day cells and a month grid of 42, each cell a daySchedules
 * list of schedule copies. Navigation moves the visible range, then either asks the service for
 * the selected user's schedules in it or, when m_tbrSchedules is set, rebuilds from the routing's
 * schedules already in the registry. m_requestInFlight gates navigation and refreshes: begin()
 * sets it and the view-model rebuilds clear it, while m_question drops stale answers and
 * m_refreshAgain replays a refresh that came while busy. Each cell expands repeats into the
 * occurrences that meet its day and sorts them; week cells also get side-by-side columns. Editing
 * posts a new entry and deletes the old one once that succeeds.
 */
#include "scheduler.h"

#include "calendar.h"
#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "profile.h"
#include "schedule.h"
#include "serverrequest.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace zov {

namespace {

constexpr int weekDays = 7;
// 42 days cover any month from the Monday before its first: a 31-day month starting on a Sunday
// needs 6 + 31 = 37.
constexpr int gridDays = 42;

// "2026-05-04T08:00:00Z", escaped: a moment as the service's paths and forms carry it.
QByteArray utcText(const QDateTime &value)
{
    // The moment is turned to UTC before formatting, so the trailing Z is true whatever zone it
    // came in.
    return utility::escape(value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                           QLatin1Char('Z'));
}

using schedulePtr = QSharedPointer<schedule>;

schedulePtr copyOf(const schedulePtr &from)
{
    // Built through QSharedPointer so the copy can itself be copied later through makeCopy.
    auto copied = schedulePtr::create();
    copied->update(from);
    return copied;
}

} // namespace

// --- Day cells ---------------------------------------------------------------------------------

bool daySchedules::parseFromJSON(const QJsonObject &)
{
    // The cell reads nothing from JSON; its schedules are set by the scheduler.
    emit dataChanged();
    return true;
}

bool daySchedules::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

listItem *daySchedules::copy()
{
    // Each schedule is copied, so changes made in the copied cell leave the grid's entries alone;
    // the caller owns the new cell.
    auto *cell = new daySchedules;
    QList<list::itemPtr> copies;
    copies.reserve(m_schedules.count());
    for (const auto &item : m_schedules.items()) {
        if (const auto entry = item.objectCast<schedule>())
            copies << copyOf(entry);
    }
    cell->m_schedules.update(copies);
    return cell;
}

// --- The manager -------------------------------------------------------------------------------

scheduler::scheduler(restAPIManager &rest, models &registry, websocket *feed, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    // The cells are made once here; later rebuilds only replace what they hold.
    for (int i = 0; i < weekDays; ++i)
        m_weekSchedules.append(QSharedPointer<daySchedules>::create());
    for (int i = 0; i < gridDays; ++i)
        m_monthSchedules.append(QSharedPointer<daySchedules>::create());
    if (feed) {
        // Feed events reload only while user schedules are shown; in routing mode they are
        // ignored.
        const auto changed = [this] {
            if (!m_tbrSchedules)
                refreshView();
        };
        connect(feed, &websocket::userScheduleCreateEvent, this, changed);
        connect(feed, &websocket::userScheduleRemoveEvent, this, changed);
        connect(feed, &websocket::userScheduleUpdateEvent, this, changed);
    }
    // setSelectedContact emits this only on a real change, so choosing the same contact twice does
    // not reload.
    connect(this, &scheduler::selectedContactChanged, this, &scheduler::refreshView);
}

scheduler::~scheduler() = default;

QTimeZone scheduler::zone() const
{
    // An unknown or empty zone id falls back to the system zone.
    const QTimeZone named(contactsEnvironment::timeZoneId().toUtf8());
    return named.isValid() ? named : QTimeZone::systemTimeZone();
}

QDateTime scheduler::now() const
{
    // In the view's zone, so date() below is the user's local day.
    return contactsEnvironment::now().toTimeZone(zone());
}

zov::list &scheduler::source() const
{
    return m_tbrSchedules ? *m_registry.tbrScheduleList() : *m_registry.contactScheduleList();
}

bool scheduler::selectedIsUser() const
{
    return m_selectedContact && m_selectedContact->isUser();
}

void scheduler::setTbrSchedules(bool value)
{
    // Equal values return early so the change signal fires only on a real change.
    if (m_tbrSchedules == value)
        return;
    m_tbrSchedules = value;
    emit tbrSchedulesChanged();
}

void scheduler::setReadOnly(bool value)
{
    if (m_readOnly == value)
        return;
    m_readOnly = value;
    emit readOnlyChanged();
}

void scheduler::setViewMode(ViewMode value)
{
    if (m_viewMode == value)
        return;
    m_viewMode = value;
    emit viewModeChanged();
}

// --- Refreshing and navigation -----------------------------------------------------------------

void scheduler::init()
{
    // initialized is emitted once the first load has been started; its answer may arrive later.
    m_selectedContact = m_registry.ownUser();
    refreshView();
    emit initialized();
}

void scheduler::refreshView()
{
    // With no contact, or one that is not a user, every cell and both registry lists are emptied
    // and the views rebuilt empty.
    if (!selectedIsUser()) {
        clear();
        updateWeeklyViewModel();
        updateMonthlyViewModel();
        return;
    }
    if (m_requestInFlight) {
        // A change of the contact or of its schedules must not be lost: asked again once the
        // answer under way is shown.
        m_refreshAgain = true;
        return;
    }
    switch (m_viewMode) {
    case Monthly:
        // With no month chosen yet, setCurrentMonth picks the current one and starts the load
        // itself.
        if (!m_beginOfMonth.isValid()) {
            setCurrentMonth();
            return;
        }
        m_requestInFlight = true;
        requestSchedules(m_firstVisibleMonthDay, m_lastVisibleMonthDay);
        break;
    case Weekly:
        if (!m_beginOfWeek.isValid()) {
            setCurrentWeek();
            return;
        }
        m_requestInFlight = true;
        requestSchedules(m_beginOfWeek, m_endOfWeek);
        break;
    // The daily mode loads nothing here.
    case Daily:
        break;
    }
}

void scheduler::refreshWeek()
{
    if (!m_beginOfWeek.isValid()) {
        setCurrentWeek();
        return;
    }
    // A refresh while busy is dropped, unlike refreshView, which records it in m_refreshAgain.
    if (m_requestInFlight)
        return;
    m_requestInFlight = true;
    // The routing's schedules are in the registry already: nothing to ask the service.
    if (m_tbrSchedules)
        updateWeeklyViewModel();
    else
        requestSchedules(m_beginOfWeek, m_endOfWeek);
}

void scheduler::refreshMonth()
{
    if (!m_beginOfMonth.isValid()) {
        setCurrentMonth();
        return;
    }
    if (m_requestInFlight || !m_selectedContact)
        return;
    m_requestInFlight = true;
    requestSchedules(m_firstVisibleMonthDay, m_lastVisibleMonthDay);
}

bool scheduler::begin()
{
    // Claims the one in-flight slot; a second navigation step while loading returns false and is
    // ignored.
    if (m_requestInFlight)
        return false;
    m_requestInFlight = true;
    return true;
}

void scheduler::weekMoved()
{
    if (m_tbrSchedules)
        updateWeeklyViewModel();
    else
        requestSchedules(m_beginOfWeek, m_endOfWeek);
}

void scheduler::monthMoved()
{
    if (m_tbrSchedules)
        updateMonthlyViewModel();
    else
        requestSchedules(m_firstVisibleMonthDay, m_lastVisibleMonthDay);
}

void scheduler::setCurrentWeek()
{
    if (!begin())
        return;
    const QTimeZone here = zone();
    const QDate today = now().date();
    // dayOfWeek runs 1 for Monday to 7 for Sunday: a Thursday (4) steps back 3 days, a Sunday 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    m_beginOfWeek = monday.startOfDay(here);
    // The range ends at the end of Sunday in the view's zone.
    m_endOfWeek = monday.addDays(weekDays - 1).endOfDay(here);
    // The ISO week number of the Monday.
    m_weekNumber = m_currentWeekNumber = monday.weekNumber();
    weekMoved();
}

void scheduler::setNextWeek()
{
    if (!begin())
        return;
    m_beginOfWeek = m_beginOfWeek.addDays(weekDays);
    m_endOfWeek = m_endOfWeek.addDays(weekDays);
    m_weekNumber = m_beginOfWeek.date().weekNumber();
    weekMoved();
}

void scheduler::setPrevWeek()
{
    if (!begin())
        return;
    m_beginOfWeek = m_beginOfWeek.addDays(-weekDays);
    m_endOfWeek = m_endOfWeek.addDays(-weekDays);
    m_weekNumber = m_beginOfWeek.date().weekNumber();
    weekMoved();
}

void scheduler::setCurrentMonth()
{
    if (!begin())
        return;
    const QTimeZone here = zone();
    const QDate today = now().date();
    const QDate first(today.year(), today.month(), 1);
    m_beginOfMonth = first.startOfDay(here);
    // Example: February of a leap year has 29 days, so the range ends at the end of the 29th.
    m_endOfMonth = first.addDays(first.daysInMonth() - 1).endOfDay(here);
    m_currentMonth = m_beginOfMonth;
    setMonthVisibleDatesRange();
    monthMoved();
}

void scheduler::setNextMonth()
{
    if (!begin())
        return;
    // Stepping from the first of a month never hits Qt's clamping to a shorter month.
    const QDate first = m_beginOfMonth.date().addMonths(1);
    m_beginOfMonth = first.startOfDay(zone());
    m_endOfMonth = first.addDays(first.daysInMonth() - 1).endOfDay(zone());
    setMonthVisibleDatesRange();
    monthMoved();
}

void scheduler::setPrevMonth()
{
    if (!begin())
        return;
    const QDate first = m_beginOfMonth.date().addMonths(-1);
    m_beginOfMonth = first.startOfDay(zone());
    m_endOfMonth = first.addDays(first.daysInMonth() - 1).endOfDay(zone());
    setMonthVisibleDatesRange();
    monthMoved();
}

void scheduler::setMonthVisibleDatesRange()
{
    const QDate first = m_beginOfMonth.date();
    // Example: a month beginning on a Sunday shows the 6 days before it; the grid ends 41 days
    // after that Monday.
    const QDate monday = first.addDays(1 - first.dayOfWeek());
    m_firstVisibleMonthDay = monday.startOfDay(zone());
    m_lastVisibleMonthDay = monday.addDays(gridDays - 1).endOfDay(zone());
}

// --- Loading -----------------------------------------------------------------------------------

void scheduler::requestSchedules(const QDateTime &startDate, const QDateTime &endDate)
{
    if (!m_selectedContact) {
        m_requestInFlight = false;
        return;
    }
    // A week range runs Monday start to Sunday end, 6 days apart, while the month grid spans 41,
    // so this picks which view the answer rebuilds.
    const bool weekly = startDate.daysTo(endDate) == weekDays - 1;
    const QString path = QStringLiteral("/user/") +
                         contactsEnvironment::segment(m_selectedContact->baseId()) +
                         QStringLiteral("/profile/schedule?start=") +
                         QString::fromLatin1(utcText(startDate)) + QStringLiteral("&end=") +
                         QString::fromLatin1(utcText(endDate));
    // Every request gets a new number; only the answer to the latest one is used.
    const int question = ++m_question;
    // Held weakly so a pending answer does not keep the contact alive; it is compared with the
    // selection when the answer comes.
    const QWeakPointer<contact> askedFor = m_selectedContact;
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::GetOperation, path, {},
        serverRequest::answerHandler([this, question, askedFor, weekly](const sessionAnswer &answer) {
            // A stale answer leaves m_requestInFlight to the newer request.
            if (question != m_question)
                return; // a question the views have moved on from
            if (answer.failed() || askedFor.toStrongRef() != m_selectedContact) {
                // The views keep what they show; a later refresh or step may ask again.
                m_requestInFlight = false;
                // After a contact switch the answer is dropped and the new contact is loaded;
                // after a failure a reload happens only if one was waiting.
                if (std::exchange(m_refreshAgain, false) || !answer.failed())
                    refreshView();
                return;
            }
            // A body that is not a JSON object gives an empty list, which empties the registry's
            // contact schedules.
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            QList<list::itemPtr> loaded;
            for (const QJsonValue &value : reply.value(u"schedules").toArray()) {
                auto entry = schedulePtr::create();
                entry->parseFromJSON(value.toObject());
                loaded << entry;
            }
            // The rebuild below reads this registry list back through source().
            m_registry.contactScheduleList()->update(loaded);
            if (weekly)
                updateWeeklyViewModel();
            else
                updateMonthlyViewModel();
            // A refresh asked for during the request runs now, after this answer is shown.
            if (std::exchange(m_refreshAgain, false))
                refreshView();
        }));
}

// --- Occurrences and day layout ----------------------------------------------------------------

bool scheduler::intersectDates(const QDateTime &aStart, const QDateTime &aEnd,
                               const QDateTime &bStart, const QDateTime &bEnd) const
{
    // Spans are half-open: 10:00–11:00 against 11:00–12:00 meet at no point and do not count.
    return (aStart >= bStart && aStart < bEnd) || (aEnd > bStart && aEnd <= bEnd) ||
           (aStart < bStart && aEnd > bStart);
}

QDateTime scheduler::fixOffset(const QDateTime &reference, const QDateTime &moment) const
{
    // Stepped in a zone, the wall clock is already kept; correcting again would shift it twice.
    if (moment.timeSpec() == Qt::LocalTime || moment.timeSpec() == Qt::TimeZone)
        return moment;
    // For moments in UTC or a fixed offset, an hour is added or taken when the two moments fall on
    // different sides of summer time; a winter reference and a summer moment give minus 3600
    // seconds.
    const QTimeZone here = zone();
    const bool referenceSummer = here.isDaylightTime(reference);
    const bool momentSummer = here.isDaylightTime(moment);
    if (referenceSummer && !momentSummer)
        return moment.addSecs(3600);
    if (!referenceSummer && momentSummer)
        return moment.addSecs(-3600);
    return moment;
}

QSharedPointer<zov::list> scheduler::filterSchedules(const QDateTime &rangeStart,
                                                     const QDateTime &rangeEnd) const
{
    auto result = QSharedPointer<zov::list>::create();
    const QTimeZone here = zone();
    QList<list::itemPtr> found;
    for (const auto &item : source().items()) {
        const auto from = item.objectCast<schedule>();
        // Entries without valid times cannot be placed and are skipped.
        if (!from || !from->start().isValid() || !from->end().isValid())
            continue;
        const auto entry = copyOf(from);
        // Repeats step the user's wall clock.
        QDateTime start = entry->start().toTimeZone(here);
        QDateTime end = entry->end().toTimeZone(here);
        // An end before the start is skipped; a zero-length entry is shown as one hour, so
        // 09:00–09:00 becomes 09:00–10:00.
        if (end < start)
            continue;
        if (end == start)
            end = start.addSecs(3600);
        // The lambda reads start and end by reference, so it copies the occurrence at the current
        // step.
        const auto occurrence = [&] {
            auto shown = copyOf(entry);
            shown->setStart(start);
            shown->setEnd(end);
            return shown;
        };
        const QString repeat = entry->repeat();
        if (repeat == QLatin1String("no-repeat")) {
            if (intersectDates(start, end, rangeStart, rangeEnd))
                found << occurrence();
            continue;
        }
        const int n = qMax(1, entry->repeatEvery());
        const QDateTime limit = entry->repeatEveryEnd();
        const bool limited = limit.isValid();
        // Skipped when the repeat ended before the range or the first occurrence starts after it.
        if ((limited && limit <= rangeStart) || start >= rangeEnd)
            continue;
        const bool daily = repeat == QLatin1String("daily");
        const bool weekly = repeat == QLatin1String("weekly");
        const bool monthly = repeat == QLatin1String("monthly");
        const bool yearly = repeat == QLatin1String("yearly");
        // Day-based repeats of long ago start close to the range: the same wall-clock steps,
        // taken at once.
        if ((daily || weekly) && end <= rangeStart) {
            // Example: weekly every 2 weeks gives a period of 14 days; an end 30 days before the
            // range jumps 30 / 14 - 1 = 1 period. The minus one keeps the jump short of the range,
            // so an occurrence reaching into it is still found.
            const qint64 period = (weekly ? 7 : 1) * qint64(n);
            const qint64 behind = end.date().daysTo(rangeStart.date()) / period - 1;
            if (behind > 0) {
                start = fixOffset(start, start.addDays(behind * period));
                end = fixOffset(end, end.addDays(behind * period));
            }
        }
        for (;;) {
            if (intersectDates(start, end, rangeStart, rangeEnd))
                found << occurrence();
            QDateTime nextStart;
            QDateTime nextEnd;
            if (daily || weekly) {
                const int days = (weekly ? 7 : 1) * n;
                nextStart = start.addDays(days);
                nextEnd = end.addDays(days);
            } else if (monthly) {
                nextStart = start.addMonths(n);
                nextEnd = end.addMonths(n);
            } else if (yearly) {
                nextStart = start.addYears(n);
                nextEnd = end.addYears(n);
            } else {
                break; // "workdays", empty or unknown: the stored occurrence only
            }
            start = fixOffset(start, nextStart);
            end = fixOffset(end, nextEnd);
            // The stop is tested after each step, so the occurrence already checked above is
            // always the first one at or before the range end.
            if (start > rangeEnd || (limited && start >= limit))
                break;
        }
    }
    result->update(found);
    return result;
}

QSharedPointer<zov::list> scheduler::sortSchedules(QSharedPointer<zov::list> schedules) const
{
    if (!schedules)
        return schedules;
    // Lower profile priority numbers come first, but only when both entries have a profile; then
    // the earlier start, then the earlier end.
    schedules->sort(false, [](const list::itemPtr &left, const list::itemPtr &right) {
        const auto a = left.objectCast<schedule>();
        const auto b = right.objectCast<schedule>();
        // Items that are not schedules count as equal.
        if (!a || !b)
            return false;
        if (a->profile() && b->profile() && a->profile()->priority() != b->profile()->priority())
            return a->profile()->priority() < b->profile()->priority();
        if (a->start() != b->start())
            return a->start() < b->start();
        return a->end() < b->end();
    });
    return schedules;
}

QList<list::itemPtr> scheduler::layoutColumns(const QList<list::itemPtr> &sorted)
{
    // The same half-open overlap test as intersectDates.
    const auto overlaps = [](const schedulePtr &a, const schedulePtr &b) {
        return (a->start() >= b->start() && a->start() < b->end()) ||
               (a->end() > b->start() && a->end() <= b->end()) ||
               (a->start() < b->start() && a->end() > b->start());
    };
    // Each entry goes into the leftmost column where it overlaps nothing. Example: A 9–11, B
    // 10–12, C 11–12 give A and C column 0, B column 1.
    QList<QList<schedulePtr>> columns(1);
    for (const auto &item : sorted) {
        const auto entry = item.objectCast<schedule>();
        if (!entry)
            continue;
        qsizetype target = 0;
        for (; target < columns.size(); ++target) {
            const auto &placed = columns.at(target);
            if (std::none_of(placed.begin(), placed.end(),
                             [&](const schedulePtr &other) { return overlaps(entry, other); }))
                break;
        }
        if (target == columns.size())
            columns.append(QList<schedulePtr>());
        columns[target].append(entry);
    }
    // The second pass widens each entry rightwards over the columns that hold nothing overlapping
    // it; in the example each entry gets width 1, while an entry with column 1 free would get
    // width 2.
    const int count = int(columns.size());
    QList<list::itemPtr> laidOut;
    for (int c = 0; c < count; ++c) {
        for (const auto &entry : columns.at(c)) {
            int d = c + 1;
            for (; d < count; ++d) {
                const auto &right = columns.at(d);
                if (std::any_of(right.begin(), right.end(),
                                [&](const schedulePtr &other) { return overlaps(entry, other); }))
                    break;
            }
            // The layout values go on copies, so the filtered entries themselves keep none.
            auto shown = copyOf(entry);
            shown->setWidth(d - c);
            shown->setColumn(c);
            shown->setColumns(count);
            laidOut << shown;
        }
    }
    return laidOut;
}

void scheduler::updateWeeklyViewModel()
{
    // Emitted first so the dates are current before the cells change.
    emit datesChanged();
    for (int i = 0; i < weekDays; ++i) {
        auto *cell = static_cast<daySchedules *>(m_weekSchedules.at(i).data());
        // Without a chosen week every cell is emptied.
        if (!m_beginOfWeek.isValid()) {
            cell->clear();
            continue;
        }
        const QDateTime dayStart = m_beginOfWeek.addDays(i);
        const QDateTime dayEnd = dayStart.date().endOfDay(zone());
        const auto day = sortSchedules(filterSchedules(dayStart, dayEnd));
        // Only week cells get columns; month cells below are sorted but not laid out.
        cell->schedules()->update(layoutColumns(day->items()));
    }
    emit weekSchedulesReady();
    // Clearing the flag here ends a load cycle, also in routing mode where no request was sent.
    m_requestInFlight = false;
}

void scheduler::updateMonthlyViewModel()
{
    emit datesChanged();
    for (int i = 0; i < gridDays; ++i) {
        auto *cell = static_cast<daySchedules *>(m_monthSchedules.at(i).data());
        if (!m_firstVisibleMonthDay.isValid()) {
            cell->clear();
            continue;
        }
        const QDateTime dayStart = m_firstVisibleMonthDay.addDays(i);
        const QDateTime dayEnd = dayStart.date().endOfDay(zone());
        cell->schedules()->update(sortSchedules(filterSchedules(dayStart, dayEnd))->items());
    }
    emit monthSchedulesReady();
    m_requestInFlight = false;
}

void scheduler::clear()
{
    for (const auto &cell : m_weekSchedules.items())
        static_cast<daySchedules *>(cell.data())->clear();
    for (const auto &cell : m_monthSchedules.items())
        static_cast<daySchedules *>(cell.data())->clear();
    // The registry lists are emptied too, so a later rebuild finds nothing from the former
    // contact.
    m_registry.tbrScheduleList()->clear();
    m_registry.contactScheduleList()->clear();
}

// --- Selection ---------------------------------------------------------------------------------

zov::contact *scheduler::qmlSelectedContact() const
{
    return listItem::lentToQml(m_selectedContact.data());
}

void scheduler::setSelectedContact(const QSharedPointer<zov::contact> &value)
{
    if (m_selectedContact == value)
        return;
    m_selectedContact = value;
    emit selectedContactChanged();
}

void scheduler::qmlSetSelectedContact(zov::contact *value)
{
    if (value == m_selectedContact.data())
        return;
    if (!value) {
        setSelectedContact({});
        return;
    }
    // QML hands over a plain pointer, so the shared one is looked up by id; the own user may be
    // missing from the model and is matched by address. If neither is found, the selection becomes
    // empty.
    auto found = contactsModel::findContactById(value->id());
    if (!found && m_registry.ownUser().data() == value)
        found = m_registry.ownUser();
    setSelectedContact(found);
}

zov::schedule *scheduler::qmlSelectedSchedule() const
{
    return listItem::lentToQml(m_selectedSchedule.data());
}

void scheduler::qmlSetSelectedSchedule(zov::schedule *value)
{
    // Cleared first, so an id found in no cell leaves nothing selected; week cells are searched
    // before month cells and the first match wins. The signal fires in every case.
    m_selectedSchedule.clear();
    if (value) {
        for (const zov::list *view : {&m_weekSchedules, &m_monthSchedules}) {
            for (const auto &cell : view->items()) {
                const auto found = static_cast<daySchedules *>(cell.data())
                                       ->schedules()
                                       ->find(value->id())
                                       .objectCast<schedule>();
                if (found) {
                    m_selectedSchedule = found;
                    break;
                }
            }
            if (m_selectedSchedule)
                break;
        }
    }
    emit selectedScheduleChanged();
}

void scheduler::setSelectedSchedule(const QSharedPointer<zov::schedule> &value)
{
    if (m_selectedSchedule == value)
        return;
    m_selectedSchedule = value;
    emit selectedScheduleChanged();
}

// --- Creating and editing ----------------------------------------------------------------------

void scheduler::sendCreate(zov::profile *profile, const QDateTime &from, const QDateTime &to,
                           const QDateTime &till, const QString &repeat, int repeatEvery,
                           const QString &description, std::function<void()> created)
{
    // A null profile has no calendar and ends here with the warning.
    const auto calendar = profile ? profile->apiCalendar() : nullptr;
    // Without the profile's own calendar there is no path to make the entry under.
    if (!calendar || calendar->id().isEmpty()) {
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("schedule not created: no calendar"),
                                    profile ? profile->id() : QString());
        return;
    }
    // Example: a 45-character description is cut to its first 30 characters; a name equal to the
    // profile's name is sent empty.
    QString name = description.size() > 30 ? description.left(30) : description;
    if (name == profile->name())
        name.clear();
    QByteArray body = "start=" + utcText(from) + "&end=" + utcText(to) +
                      "&repeat_every=" + QByteArray::number(repeatEvery) +
                      "&repeat=" + utility::escape(repeat) + "&name=" + utility::escape(name);
    // The repeat end is sent only when given; without it the entry repeats without limit.
    if (till.isValid())
        body += "&repeat_every_end=" + utcText(till);
    const QString path = QStringLiteral("/calendar/") +
                         contactsEnvironment::segment(calendar->id()) +
                         QStringLiteral("/schedule");
    if (!created) {
        // Without a callback the answer is not awaited; the feed's create event brings the new
        // entry.
        serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation, path, body);
        return;
    }
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation, path, body,
                        serverRequest::answerHandler([created](const sessionAnswer &answer) {
                            // The callback runs only on success.
                            if (!answer.failed())
                                created();
                        }));
}

void scheduler::qmlCreateSchedule(zov::profile *profile, const QDateTime &from,
                                  const QDateTime &to, const QDateTime &till,
                                  const QString &repeat, int repeatEvery,
                                  const QString &description)
{
    sendCreate(profile, from, to, till, repeat, repeatEvery, description, {});
}

void scheduler::qmlEditSchedule(zov::profile *profile, const QDateTime &from, const QDateTime &to,
                                const QDateTime &till, const QString &repeat, int repeatEvery,
                                const QString &description)
{
    // Held as a strong pointer, so the old entry outlives a change of selection while the create
    // is under way.
    const schedulePtr old = m_selectedSchedule;
    if (!old) {
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("schedule not changed: none selected"));
        return;
    }
    // The old entry is deleted only after the new one was created; a failed create leaves it as it
    // was.
    sendCreate(profile, from, to, till, repeat, repeatEvery, description, [old] { old->remove(); });
}

} // namespace zov
