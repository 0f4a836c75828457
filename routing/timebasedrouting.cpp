/*
 * Keeps one time-based routing as a list item and drives its exceptions on the service. State
 * arrives from two sources: parseFromJSON for the full object and parseFromWsJSON for partial
 * updates. Each records in m_carried which parts it actually held, and update copies only those
 * parts into the existing item. The request methods build paths with exceptionPath from this
 * routing's id; they load the week's exceptions into the registry's schedule list and the allowed
 * destinations into m_exceptions, and they create, change or remove exceptions, each returning
 * without a request when its environment or path is missing.
 */
#include "timebasedrouting.h"

#include "generation.h"
#include "models.h"
#include "schedule.h"
#include "scheduler.h"
#include "serverrequest.h"
#include "sounddownload.h"
#include "soundfile.h"
#include "tbrexception.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

timeBasedRouting::timeBasedRouting(const tbrEnvironment *environment)
    : m_env(environment)
{
    m_visibleExceptions.setSourceModel(&m_exceptions);
    // Same search as for the sound files: empty text shows all rows; otherwise the exception name
    // must contain the text, ignoring case.
    m_visibleExceptions.setFilterFunction([this](int row) {
        if (m_searchText.isEmpty())
            return true;
        const auto exception = m_exceptions.at(row).objectCast<tbrException>();
        return exception && exception->name().contains(m_searchText, Qt::CaseInsensitive);
    });
}

void timeBasedRouting::setSearchText(const QString &value)
{
    if (m_searchText == value)
        return;
    m_searchText = value;
    emit searchTextChanged();
    m_visibleExceptions.invalidate();
}

void timeBasedRouting::readActiveSchedule(const QJsonObject &active)
{
    auto entry = QSharedPointer<schedule>::create();
    entry->parseFromJSON(active);
    // The schedule, its display name and its end move together; setting openUntil in m_carried
    // makes update copy all three.
    m_state.activeSchedule = entry;
    m_state.activeScheduleName = entry->displayName();
    m_state.openUntil = entry->end();
    m_carried.openUntil = true;
}

bool timeBasedRouting::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    // The flags record whether the key was read, so update leaves the existing name and color
    // alone when the key was missing.
    m_carried.name = readString(json, u"name", m_state.name);
    m_carried.color = readString(json, u"pbx_color_hex", m_state.colorHex);
    const QJsonObject active = json.value(u"active_schedule").toObject();
    if (!active.isEmpty())
        readActiveSchedule(active);
    // Any routing with a linked_queues key, even an empty array, gets the queue section name.
    if (json.contains(u"linked_queues")) {
        m_sectionName = tr("Queue opening hours");
        const QJsonArray queues = json.value(u"linked_queues").toArray();
        if (!queues.isEmpty()) {
            const QJsonObject first = queues.first().toObject();
            readString(first, u"ast_queue_id", m_linkedQueueId);
            // Or-ed because an active schedule above may already have set the flag; when present,
            // the queue's open_until overrides the schedule's end.
            m_carried.openUntil |= readDateTime(first, u"open_until", m_state.openUntil);
            m_carried.nextOpen = readDateTime(first, u"next_open", m_state.nextOpen);
        }
    } else {
        m_sectionName = tr("Opening hours");
    }
    emit dataChanged();
    return true;
}

bool timeBasedRouting::parseFromWsJSON(const QJsonObject &json)
{
    if (json.value(u"queue").isObject())
        readString(json.value(u"queue").toObject(), u"ast_queue_id", m_linkedQueueId);
    // A present but empty or non-object active_schedule means closed; an absent key leaves the
    // schedule state and its flag untouched.
    if (json.contains(u"active_schedule")) {
        const QJsonObject active = json.value(u"active_schedule").toObject();
        if (active.isEmpty()) {
            // Closed now: no active schedule, no end of it.
            m_state.activeScheduleName.clear();
            m_state.openUntil = {};
            m_state.activeSchedule.reset();
            m_carried.openUntil = true;
        } else {
            readActiveSchedule(active);
            // The message may name the routing by pbx_app_tbr_id inside the schedule, so the id is
            // taken from there.
            readId(active, u"pbx_app_tbr_id");
        }
    }
    if (json.contains(u"next_schedule")) {
        const QJsonObject next = json.value(u"next_schedule").toObject();
        // Set even for an empty next_schedule, so that update also clears the next opening.
        m_carried.nextOpen = true;
        if (next.isEmpty()) {
            m_state.nextOpen = {};
        } else {
            readId(next, u"pbx_app_tbr_id");
            readDateTime(next, u"start", m_state.nextOpen);
        }
    }
    if (json.value(u"open_hours").isObject()) {
        const QJsonObject hours = json.value(u"open_hours").toObject();
        readId(hours);
        // Or-ed so that a field read earlier in this message stays marked even if open_hours lacks
        // it.
        m_carried.name |= readString(hours, u"name", m_state.name);
        m_carried.openUntil |= readDateTime(hours, u"open_until", m_state.openUntil);
        m_carried.nextOpen |= readDateTime(hours, u"next_open", m_state.nextOpen);
    }
    m_carried.color |= readString(json, u"pbx_color_hex", m_state.colorHex);
    emit dataChanged();
    return true;
}

bool timeBasedRouting::update(const QSharedPointer<zov::listItem> &other)
{
    // Any other item type is refused with false, and nothing changes.
    const auto newer = other.objectCast<timeBasedRouting>();
    if (!newer)
        return false;
    // Only carried, non-empty names and colors replace the current ones; an empty one is never
    // copied.
    if (newer->m_carried.name && !newer->m_state.name.isEmpty())
        m_state.name = newer->m_state.name;
    if (newer->m_carried.color && !newer->m_state.colorHex.isEmpty())
        m_state.colorHex = newer->m_state.colorHex;
    // The three active-schedule fields are copied as one, including a cleared schedule from a
    // closed message.
    if (newer->m_carried.openUntil) {
        m_state.activeScheduleName = newer->m_state.activeScheduleName;
        m_state.openUntil = newer->m_state.openUntil;
        m_state.activeSchedule = newer->m_state.activeSchedule;
    }
    if (newer->m_carried.nextOpen)
        m_state.nextOpen = newer->m_state.nextOpen;
    emit dataChanged();
    return true;
}

QByteArray timeBasedRouting::formDateTime(const QDateTime &value)
{
    // The time is converted to UTC, written to whole seconds with a literal Z, and escaped for a
    // form body.
    return utility::escape(value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                           QLatin1Char('Z'));
}

QString timeBasedRouting::exceptionPath(const QString &exceptionId) const
{
    // Only a null id gives the collection path. An empty but non-null id becomes an empty segment,
    // so path returns an empty text and callers stop.
    if (exceptionId.isNull())
        return soundDownload::path(
            {QStringLiteral("user"), QStringLiteral("tbr"), id(), QStringLiteral("exception")});
    return soundDownload::path({QStringLiteral("user"), QStringLiteral("tbr"), id(),
                                QStringLiteral("exception"), exceptionId});
}

void timeBasedRouting::requestScheduleDetails()
{
    // exceptionPath() is empty when this routing has no usable id, so no request is built.
    if (!m_env || !m_env->rest || !m_env->registry || exceptionPath().isEmpty())
        return;
    zov::list &week = *m_env->registry->tbrScheduleList();
    scheduler *calendar = m_env->calendar;
    auto apply = [this, &week, calendar](const QJsonDocument &reply) {
        QList<list::itemPtr> entries;
        for (const QJsonValue &value : reply.array()) {
            const QJsonObject element = value.toObject();
            if (!element.contains(u"schedule"))
                continue;
            auto entry = QSharedPointer<schedule>::create();
            entry->parseFromJSON(element.value(u"schedule").toObject());
            // The entry's own id, which the service may send as a number.
            entry->setId(utility::parseString(element.value(u"id")));
            entry->setParentId(id());
            const QString condition = utility::parseString(element.value(u"condition_type"));
            // Only exceptions of condition type "temp" may be edited in the week view.
            entry->setEditable(condition == QLatin1String("temp"));
            entry->setConditionType(condition);
            entry->setPriority(utility::parseInt(element.value(u"priority"), 0));
            const QString color = utility::parseString(element.value(u"pbx_color_hex"));
            // An entry without a color gets the same fixed fallback as tbrException.
            entry->setColor(color.isEmpty() ? QStringLiteral("#AAB0B2") : color);
            entries << entry;
        }
        week.update(entries);
        if (calendar)
            calendar->updateWeeklyViewModel();
    };
    if (m_env->scheduleRuns) {
        // A new run drops the answers of any earlier schedule request still pending; without
        // scheduleRuns, every answer is applied.
        m_env->scheduleRuns->next();
        serverRequest::get(*m_env->rest, this, exceptionPath(), m_env->scheduleRuns->guard(apply));
    } else {
        serverRequest::get(*m_env->rest, this, exceptionPath(), apply);
    }
    // The week view stays empty while the answer is under way.
    if (calendar) {
        calendar->refreshWeek();
        calendar->clear();
    } else {
        week.clear();
    }
}

void timeBasedRouting::requestExceptions()
{
    if (!m_env || !m_env->rest || exceptionPath().isEmpty())
        return;
    serverRequest::get(*m_env->rest, this, exceptionPath() + QStringLiteral("/allowed"),
                       [this](const QJsonDocument &reply) {
                           QList<list::itemPtr> allowed;
                           for (const QJsonValue &value : reply.array()) {
                               const QJsonObject element = value.toObject();
                               // Compared as a JSON value, so a missing or non-string
                               // condition_type is skipped too.
                               if (element.value(u"condition_type") !=
                                   QJsonValue(QStringLiteral("standard")))
                                   continue;
                               auto exception = QSharedPointer<tbrException>::create();
                               exception->parseFromJSON(element);
                               allowed << exception;
                           }
                           m_exceptions.update(allowed);
                       });
}

void timeBasedRouting::requestCreateException(const QDateTime &startDate, const QDateTime &endDate,
                                              int exceptionIndex)
{
    if (!m_env || !m_env->rest || !m_env->registry ||
        !m_env->registry->selectedTimeBasedRouting() || exceptionPath().isEmpty())
        return;
    // The index is a row of the filtered view, meaning the list as the user sees it with the
    // search applied.
    const auto exception = m_visibleExceptions.at(exceptionIndex).objectCast<tbrException>();
    if (!exception)
        return;
    // The form body is assembled by hand: names and ids go through utility::escape, and the times
    // go through formDateTime.
    const QByteArray body =
        "name=" + utility::escape(exception->name()) + "&start=" + formDateTime(startDate) +
        "&end=" + formDateTime(endDate) +
        "&pbx_destination_id=" + utility::escape(exception->destinationPbxDestinationId());
    serverRequest::send(*m_env->rest, this, QNetworkAccessManager::PostOperation, exceptionPath(),
                        body);
}

void timeBasedRouting::requestCreateSoundFileException(const QDateTime &startDate,
                                                       const QDateTime &endDate, int soundFileIndex)
{
    if (!m_env || !m_env->rest || !m_env->soundFiles || exceptionPath().isEmpty())
        return;
    // A row of m_env->soundFiles; an item there that is not a sound file sends nothing.
    const auto sound = m_env->soundFiles->at(soundFileIndex).objectCast<soundFile>();
    if (!sound)
        return;
    const QByteArray body = "name=" + utility::escape(sound->name()) +
                            "&start=" + formDateTime(startDate) + "&end=" + formDateTime(endDate) +
                            "&pbx_soundfile_id=" + utility::escape(sound->id());
    serverRequest::send(*m_env->rest, this, QNetworkAccessManager::PostOperation, exceptionPath(),
                        body);
}

void timeBasedRouting::requestUpdateException(const QDateTime &startDate, const QDateTime &endDate)
{
    if (!m_env || !m_env->rest || !m_env->registry || !m_env->registry->selectedTimeBasedRouting())
        return;
    const auto selected = m_env->registry->selectedTbrSchedule();
    // The exception changed is the registry's selected schedule entry, and its id becomes the last
    // path segment.
    const QString path = selected ? exceptionPath(selected->id()) : QString();
    // An exception without an id would be sent to the whole collection.
    if (!selected || selected->id().isEmpty() || path.isEmpty())
        return;
    const QByteArray body = "start=" + formDateTime(startDate) + "&end=" + formDateTime(endDate);
    serverRequest::send(*m_env->rest, this, QNetworkAccessManager::CustomOperation, path, body);
}

void timeBasedRouting::requestRemoveException(const QString &exceptionId)
{
    const QString path = exceptionPath(exceptionId);
    // isEmpty also catches a null id, which exceptionPath would turn into the collection path, so
    // a DELETE never targets all exceptions.
    if (!m_env || !m_env->rest || exceptionId.isEmpty() || path.isEmpty())
        return;
    // No answer handler is passed, and no list is refreshed here.
    serverRequest::send(*m_env->rest, this, QNetworkAccessManager::DeleteOperation, path);
}

} // namespace zov
