/*
 * Pages the call records and web-chat history of all queues into the registry's two all-queues
 * lists, newest first, pageSize rows per request. Each request method asks for the page that
 * starts at the list's current row count, sets a loading flag so that only one page of each kind
 * is in flight, and appends the parsed rows when the answer comes. The total in each answer
 * decides whether another page may be asked for. The filter setters and updateFilters go through
 * filtersChanged, which calls stop to drop older answers and empty both lists, then asks for the
 * first call-record page again.
 */
#include "allcallers.h"

#include "models.h"
#include "queueenvironment.h"
#include "queuehistory.h"
#include "serverrequest.h"
#include "utility.h"
#include "webchathistory.h"

namespace zov {

allCallers::allCallers(models &registry, const queueEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_environment(environment)
{
    // Both lists start empty, while the totals start at pageSize, so the first request gets past
    // the guard in requestNextCdrRows.
    m_registry.allQueuesHistory()->clear();
    m_registry.allQueuesWebchatsHistory()->clear();
}

void allCallers::resetHistory()
{
    // The totals go back to pageSize rather than zero. With an empty list, 0 < 20 lets the next
    // request through; a total of 0 would meet the guard's 0 <= 0 and block it.
    m_allCdrRowsCount = pageSize;
    m_allWebchatsRowsCount = pageSize;
    m_registry.allQueuesHistory()->clear();
    m_registry.allQueuesWebchatsHistory()->clear();
}

void allCallers::requestNextCdrRows()
{
    zov::list &rows = *m_registry.allQueuesHistory();
    // Returns while a page is under way, when the list already holds the reported total, or
    // without a REST manager. Example: with a total of 45 and 40 rows, 45 > 40, so one more page
    // is asked for from row 40; once it brings 5 rows, 45 <= 45 and requests stop.
    if (m_cdrLoading || m_allCdrRowsCount <= rows.count() || !m_environment.rest)
        return;
    // limit_from is the number of rows already held, so successive pages start at rows 0, 20, 40
    // and follow each other without overlap.
    QString path = QStringLiteral("/queue/cdr?limit=%1&limit_from=%2&order=DESC")
                       .arg(pageSize)
                       .arg(rows.count());
    // Only one disposition goes into the query. If several flags are set, answered wins over
    // missed-and-handled, which wins over missed-and-unhandled.
    if (m_filterAnswered)
        path += QLatin1String("&disposition=ANSWERED");
    else if (m_filterMissedHandled)
        path += QLatin1String("&disposition=NOANSWERED&handled_status=handled");
    else if (m_filterMissedUnhandled)
        path += QLatin1String("&disposition=NOANSWERED&handled_status=new");
    // The flag is cleared first thing in the handler, even on failure, so a failed page can be
    // asked for again.
    m_cdrLoading = true;
    serverRequest::send(
        *m_environment.rest, this, QNetworkAccessManager::GetOperation, path, {},
        m_runs.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            m_cdrLoading = false;
            if (answer.failed())
                return;
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            // If the count cannot be read, the fallback of -1 is below any row count, so the guard
            // stops further pages.
            m_allCdrRowsCount = utility::parseInt(reply.value(u"count"), -1);
            QList<list::itemPtr> fresh;
            for (const QJsonValue &value : reply.value(u"cdr").toArray()) {
                auto row = QSharedPointer<queueHistory>::create(&m_environment);
                row->parseFromJSON(value.toObject());
                // Links each row to its queue by looking up the row's queue id in the registry's
                // queue list.
                row->setQueue(row->queueId(), *m_registry.queues());
                fresh.append(row);
            }
            // The list is fetched again inside the handler because the handler runs later, when
            // the answer arrives. Inserting at count() appends the page after the rows already
            // shown.
            zov::list &rows = *m_registry.allQueuesHistory();
            rows.insert(rows.count(), fresh);
            emit allCdrRowsCountChanged();
        })));
}

void allCallers::requestNextWebchatRows()
{
    zov::list &items = *m_registry.allQueuesWebchatsHistory();
    // Same guard as the call records: one page at a time, and none once the held rows reach the
    // reported total.
    if (m_webchatLoading || m_allWebchatsRowsCount <= items.count() || !m_environment.rest)
        return;
    const QString path = QStringLiteral("/webchat/history?limit=%1&limit_from=%2&order=DESC")
                             .arg(pageSize)
                             .arg(items.count());
    m_webchatLoading = true;
    serverRequest::send(
        *m_environment.rest, this, QNetworkAccessManager::GetOperation, path, {},
        m_runs.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            m_webchatLoading = false;
            if (answer.failed())
                return;
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            // A missing total falls back to 0, which also stops further pages.
            m_allWebchatsRowsCount = utility::parseInt(reply.value(u"total_session_count"), 0);
            QList<list::itemPtr> fresh;
            for (const QJsonValue &value : reply.value(u"sessions").toArray()) {
                auto item = QSharedPointer<webchatHistory>::create();
                item->parseFromJSON(value.toObject());
                fresh.append(item);
            }
            zov::list &items = *m_registry.allQueuesWebchatsHistory();
            items.insert(items.count(), fresh);
            emit allWebchatsRowsCountChanged();
        })));
}

void allCallers::stop()
{
    // Advancing the run drops any answer still on its way. Dropped handlers never clear their
    // loading flags, so the next two lines clear them here; otherwise the next request would never
    // be sent.
    m_runs.next();
    m_cdrLoading = false;
    m_webchatLoading = false;
    resetHistory();
}

void allCallers::filtersChanged()
{
    // A page under way was asked for under the old filter: its answer is dropped.
    stop();
    // Only the call records are asked for again. The filters apply to them alone, and the web-chat
    // list stays empty until requestNextWebchatRows is called.
    requestNextCdrRows();
    emit filterChanged();
}

void allCallers::setHistoryFilterMissedHandled(bool value)
{
    // Setting the same value again changes nothing and sends no request.
    if (m_filterMissedHandled == value)
        return;
    m_filterMissedHandled = value;
    filtersChanged();
}

void allCallers::setHistoryFilterMissedUnhandled(bool value)
{
    if (m_filterMissedUnhandled == value)
        return;
    m_filterMissedUnhandled = value;
    filtersChanged();
}

void allCallers::setHistoryFilterAnswered(bool value)
{
    if (m_filterAnswered == value)
        return;
    m_filterAnswered = value;
    filtersChanged();
}

// Sets all three flags without comparing them to the old values, so the lists are always refilled,
// and filtersChanged runs once instead of up to three times.
void allCallers::updateFilters(bool answered, bool handled, bool unhandled)
{
    m_filterAnswered = answered;
    m_filterMissedHandled = handled;
    m_filterMissedUnhandled = unhandled;
    filtersChanged();
}

} // namespace zov
