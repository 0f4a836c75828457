/*
 * Schedule entries are read from the service's JSON, completed from the registry's profile, colour
 * and icon catalogues, and asked which of their occurrences holds the current moment.
 * parseFromJSON resolves the references and falls back first to the schedule's profile, then to an
 * embedded profile, then to the default colour and icon. update copies the fields one by one, and
 * makeCopy builds on it so that each occurrence it hands out is a separate schedule with moved
 * times. advance steps start and end by calendar units in the user's time zone; findOccurrence
 * uses it and is shared by isActive and activeOrNextOccurence.
 */
#include "schedule.h"

#include "calendar.h"
#include "color.h"
#include "contactsenvironment.h"
#include "icon.h"
#include "logger.h"
#include "logmodulename.h"
#include "profile.h"
#include "serverrequest.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace zov {

schedule::schedule() = default;
schedule::~schedule() = default;

QString schedule::displayName() const
{
    // The comparison ignores case, so "CLOSED" or "closed" also shows the translated text.
    if (m_name.compare(QLatin1String("Closed"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("zov::schedule", "Closed");
    return m_name;
}

bool schedule::isRepeatable() const
{
    // An empty repeat counts as not repeating, the same as "no-repeat".
    return !m_repeat.isEmpty() && m_repeat != QLatin1String("no-repeat");
}

int schedule::secondsToStart() const
{
    const QDateTime now = contactsEnvironment::now();
    // Before the start the count runs to the start, during the entry to the end: for 10:00–11:00,
    // now 09:00 gives 3600 and now 10:30 gives 1800.
    if (now < m_start)
        return int(now.secsTo(m_start));
    if (now > m_end)
        return -1;
    return int(now.secsTo(m_end));
}

qint64 schedule::duration() const
{
    // Negative when the end lies before the start; Qt gives 0 when either time is invalid.
    return m_start.msecsTo(m_end);
}

QString schedule::colorHex() const
{
    return m_color ? m_color->hex() : QString();
}

void schedule::setColor(const QString &hex)
{
    m_color = color::createColor(hex);
}

void schedule::setEditable(bool value)
{
    if (m_editable == value)
        return;
    m_editable = value;
    emit editableChanged();
}

bool schedule::parseFromJSON(const QJsonObject &json)
{
    {
        // Signals emitted while the id is read are held back, so listeners hear of the change only
        // through the dataChanged at the end, once every field is filled.
        const QSignalBlocker quiet(this);
        readId(json);
    }
    readDateTime(json, u"start", m_start);
    readDateTime(json, u"end", m_end);
    readDateTime(json, u"repeat_every_end", m_repeatEveryEnd);
    readInt(json, u"repeat_every", m_repeatEvery);
    readString(json, u"repeat", m_repeat);
    readString(json, u"name", m_name);
    readString(json, u"origin", m_origin);
    readString(json, u"pbx_calendar_id", m_calendarId);
    readString(json, u"pbx_color_id", m_colorId);
    readString(json, u"pbx_icon_id", m_iconId);
    readString(json, u"pbx_profile_id", m_profileId);
    readInt(json, u"pbx_profile_priority", m_profilePriority);
    readString(json, u"pbx_user_id", m_userId);

    // A catalogue may be null; findIn then yields a null pointer and the fallbacks below take
    // over.
    const list *profiles = contactsEnvironment::profiles();
    const list *colors = contactsEnvironment::colors();
    const list *icons = contactsEnvironment::icons();
    const auto findIn = [](const list *catalogue, const QString &id) {
        return catalogue ? catalogue->find(id) : list::itemPtr();
    };
    m_profile = findIn(profiles, m_profileId).objectCast<zov::profile>();
    m_color = findIn(colors, m_colorId).objectCast<zov::color>();
    m_icon = findIn(icons, m_iconId).objectCast<zov::icon>();

    // Values given in the JSON win; the profile fills only what is missing. INT_MAX is the default
    // of the priority and so means it was not given.
    if (m_profile) {
        if (!m_icon)
            m_icon = m_profile->icon();
        if (!m_color)
            m_color = color::findByHex(m_profile->color());
        if (m_profilePriority == INT_MAX)
            m_profilePriority = m_profile->priority();
        if (m_name.isEmpty())
            m_name = m_profile->name();
    } else if (json.contains(u"pbx_profile")) {
        // A profile of another user that the catalogue does not hold: borrow what it shows.
        zov::profile embedded;
        embedded.parseFromJSON(json.value(u"pbx_profile").toObject());
        if (m_name.isEmpty())
            m_name = embedded.name();
        // When either one is missing, both are taken from the embedded profile's ids; whatever is
        // not found there is left to the defaults below.
        if (!m_icon || !m_color) {
            m_icon = findIn(icons, embedded.iconId()).objectCast<zov::icon>();
            m_color = findIn(colors, embedded.colorId()).objectCast<zov::color>();
        }
    }
    // With no reference resolved at all, views still get a colour and an icon.
    if (!m_color)
        m_color = color::defaultColor();
    if (!m_icon)
        m_icon = icon::defaultIcon();
    emit dataChanged();
    return true;
}

bool schedule::update(const QSharedPointer<zov::listItem> &other)
{
    // Returns false for an item that is not a schedule, leaving this one unchanged.
    const auto from = other.objectCast<schedule>();
    if (!from)
        return false;
    setDeprecated(from->deprecated());
    setId(from->id());
    m_start = from->m_start;
    m_end = from->m_end;
    m_repeatEveryEnd = from->m_repeatEveryEnd;
    m_repeatEvery = from->m_repeatEvery;
    m_repeat = from->m_repeat;
    m_name = from->m_name;
    m_origin = from->m_origin;
    m_conditionType = from->m_conditionType;
    m_priority = from->m_priority;
    m_calendarId = from->m_calendarId;
    m_colorId = from->m_colorId;
    m_iconId = from->m_iconId;
    m_profileId = from->m_profileId;
    m_profilePriority = from->m_profilePriority;
    m_userId = from->m_userId;
    m_profile = from->m_profile;
    m_color = from->m_color;
    m_icon = from->m_icon;
    m_width = from->m_width;
    m_column = from->m_column;
    m_columns = from->m_columns;
    m_editable = from->m_editable;
    emit dataChanged();
    return true;
}

QSharedPointer<schedule> schedule::makeCopy()
{
    // The copy is made through QSharedPointer so it can in turn be copied; sharedFromThis needs
    // this schedule itself to be owned by a QSharedPointer.
    auto copied = QSharedPointer<schedule>::create();
    copied->update(sharedFromThis());
    return copied;
}

bool schedule::advance(QDateTime &start, QDateTime &end, qint64 steps) const
{
    // Occurrences repeat on the wall clock of the user's time zone, across summer time.
    const QTimeZone zone(contactsEnvironment::timeZoneId().toUtf8());
    // With an invalid zone id the times stay in their own time spec.
    if (zone.isValid()) {
        start = start.toTimeZone(zone);
        end = end.toTimeZone(zone);
    }
    // A step below 1 would never move on.
    const qint64 step = qMax(1, m_repeatEvery) * steps;
    if (m_repeat == QLatin1String("workdays")) {
        logger::instance()->warning(
            moduleName(this), QStringLiteral("this schedule-repeat type doesn't work on www yet"));
        return false;
    }
    if (m_repeat == QLatin1String("daily")) {
        start = start.addDays(step);
        end = end.addDays(step);
    } else if (m_repeat == QLatin1String("weekly")) {
        start = start.addDays(7 * step);
        end = end.addDays(7 * step);
    } else if (m_repeat == QLatin1String("monthly")) {
        // Qt clamps to the month's last day, so 31 January plus one month is the end of February.
        start = start.addMonths(int(step));
        end = end.addMonths(int(step));
    } else if (m_repeat == QLatin1String("yearly")) {
        start = start.addYears(int(step));
        end = end.addYears(int(step));
    } else {
        logger::instance()->error(moduleName(this), QStringLiteral("unknown schedule-repeat type"));
        return false;
    }
    // Example: a repeat end of 1 June 00:00 and a moved start of exactly 1 June 00:00 give false.
    return !m_repeatEveryEnd.isValid() || start < m_repeatEveryEnd;
}

QSharedPointer<schedule> schedule::activeOrNextOccurenceHelper()
{
    if (!isRepeatable())
        return {};
    QDateTime start = m_start;
    QDateTime end = m_end;
    // The step is taken from the stored occurrence, not from now.
    if (!advance(start, end, 1))
        return {};
    auto next = makeCopy();
    next->m_start = start;
    next->m_end = end;
    return next;
}

bool schedule::findOccurrence(QDateTime &start, QDateTime &end) const
{
    const QDateTime now = contactsEnvironment::now();
    const bool repeatable = isRepeatable();
    // A single entry already over, or a repeat that ended before now, has no occurrence left.
    if (!repeatable && m_end < now)
        return false;
    if (repeatable && m_repeatEveryEnd.isValid() && m_repeatEveryEnd < now)
        return false;
    start = m_start;
    end = m_end;
    if (!start.isValid() || !end.isValid())
        return false;
    // Daily and weekly entries of long ago jump close to now at once instead of walking every
    // occurrence; the same calendar steps, so the result is the same.
    const qint64 periodDays = m_repeat == QLatin1String("daily")    ? qMax(1, m_repeatEvery)
                              : m_repeat == QLatin1String("weekly") ? 7 * qMax(1, m_repeatEvery)
                                                                    : 0;
    // Example: daily every 2 days, end 10 days before now: 10 / 2 - 1 = 4 steps, 8 days, leaving
    // the end 2 days behind. The minus one stops short of now, so the loop still meets the
    // occurrence that holds now.
    if (periodDays > 0 && end < now) {
        const qint64 behind = end.daysTo(now) / periodDays - 1;
        if (behind > 0 && !advance(start, end, behind))
            return false;
    }
    for (;;) {
        // The first occurrence not wholly before now wins: either still to come or running, end
        // included.
        if (now < start || now <= end)
            return true;
        // The walk stops when the entry does not repeat or advance refuses: the repeat end is
        // reached or the kind is unsupported.
        if (!repeatable || !advance(start, end, 1))
            return false;
    }
}

QSharedPointer<schedule> schedule::activeOrNextOccurence()
{
    QDateTime start;
    QDateTime end;
    if (!findOccurrence(start, end))
        return {};
    // The copy keeps the resolved profile, colour and icon; only its times are set to the found
    // occurrence.
    auto occurrence = makeCopy();
    occurrence->m_start = start;
    occurrence->m_end = end;
    return occurrence;
}

bool schedule::isActive() const
{
    QDateTime start;
    QDateTime end;
    if (!findOccurrence(start, end))
        return false;
    const QDateTime now = contactsEnvironment::now();
    // An occurrence that is still to come makes this false.
    return start <= now && now <= end;
}

void schedule::remove()
{
    // An entry without its own calendar id is deleted under its profile's api calendar.
    QString calendar = m_calendarId;
    if (calendar.isEmpty() && m_profile && m_profile->apiCalendar())
        calendar = m_profile->apiCalendar()->id();
    restAPIManager *rest = contactsEnvironment::rest();
    // Without a calendar there is no path to delete the entry under.
    if (calendar.isEmpty() || !rest)
        return;
    serverRequest::send(
        *rest, this, QNetworkAccessManager::DeleteOperation,
        QStringLiteral("/calendar/%1/schedule/%2")
            .arg(contactsEnvironment::segment(calendar), contactsEnvironment::segment(id())));
}

} // namespace zov
