/*
 * Keeps the registry's recordings list filled page by page, newest first. init empties the list
 * and asks for the first page, and each requestNextRows asks for the next 50 from the list's
 * current size, but only while no request is under way and the list holds fewer rows than the last
 * reported total. A change of search text empties the list and restarts a single-shot timer, whose
 * timeout asks for the first page of the new search. Every emptying advances m_runs, so the guard
 * drops a page answered for an earlier run or search. Feed events add new recordings at the top
 * and set the unread counter.
 */
#include "recordings.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "recording.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>

namespace zov {

recordings::recordings(restAPIManager &rest, models &registry, websocket &feed, settings &store,
                       notifier &desktop, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_settings(store)
    , m_desktop(desktop)
    , m_links{&rest, &registry, nullptr}
{
    // The timer restarts on each change of search text, so several changes within two seconds send
    // one request, two seconds after the last change.
    m_searchTimer.setInterval(2000);
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &recordings::requestNextRows);
    connect(&feed, &websocket::unreadCountEvent, this, &recordings::unreadCounts);
    connect(&feed, &websocket::recordingEvent, this, &recordings::recordingArrived);
    // Every new search text goes through reset: the list is emptied at once, while the request
    // waits for the timer.
    connect(this, &recordings::searchTextChanged, this, &recordings::reset);
}

void recordings::setSearchText(const QString &text)
{
    // Setting the same text again neither empties the list nor restarts the delay.
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void recordings::emptyList()
{
    // Advancing the run makes the guard drop any page still in flight. Clearing m_requesting lets
    // the new run ask at once instead of waiting for that dropped answer.
    m_runs.next();
    m_requesting = false;
    m_registry.recordings()->clear();
    // Resetting the total to one page size lets the first request pass the size check in
    // requestNextRows, since 0 rows is below 50.
    m_allRowsCount = pageSize;
}

void recordings::init()
{
    // When the list already held rows, the unread counter is cleared before the reload; an empty
    // list leaves it for the first page's unread_count.
    if (m_registry.recordings()->count() > 0)
        m_registry.setUnreadRecordingsCount(0);
    emptyList();
    m_initialised = true;
    requestNextRows();
}

void recordings::stop()
{
    // Unlike emptyList, this keeps the rows. It only drops this run's answers and cancels a
    // pending search request.
    m_runs.next();
    m_requesting = false;
    m_searchTimer.stop();
}

void recordings::reset()
{
    emptyList();
    emit allRowsCountChanged();
    m_searchTimer.start();
}

void recordings::requestNextRows()
{
    list *rows = m_registry.recordings();
    // Example: with 50 rows shown and a reported total of 120, the request goes out with
    // limit_from=50. After the third page the list holds 120 rows, and further calls return here.
    if (!m_initialised || m_requesting || rows->count() >= m_allRowsCount)
        return;
    m_requesting = true;
    // The offset is the list's own size, so a row added at the top or removed must move the total
    // too, as recordingArrived and the removal callback do.
    const QString path = QStringLiteral("/user/recordings?limit=%1&order=DESC&limit_from=%2&search=")
                             .arg(pageSize)
                             .arg(rows->count()) +
                         QString::fromLatin1(utility::escape(m_searchText));
    serverRequest::get(m_rest, this, path, m_runs.guard([this, rows](const sessionAnswer &answer) {
        // This is cleared before the failure check, so a failed page can be asked for again on the
        // next call; the total stays as it was.
        m_requesting = false;
        if (answer.failed())
            return;
        const QJsonObject page = QJsonDocument::fromJson(answer.body).object();
        if (page.contains(u"unread_count"))
            m_registry.setUnreadRecordingsCount(utility::parseInt(page.value(u"unread_count"), -1));
        // parseInt is given -1 as its fallback, so a page without a readable count leaves a
        // negative total, and no further page is asked for.
        m_allRowsCount = utility::parseInt(page.value(u"count"), -1);
        QList<QSharedPointer<listItem>> batch;
        for (const QJsonValue &value : page.value(u"recordings").toArray()) {
            auto item = QSharedPointer<recording>::create(m_links);
            item->parseFromJSON(value.toObject());
            batch.append(item);
        }
        // One insertion per page.
        rows->insert(rows->count(), batch);
        emit allRowsCountChanged();
    }));
}

void recordings::qmlRemoveRecording(recording *item)
{
    if (!item)
        return;
    // removeRow gets a getter for the list rather than the list itself. Its last callback moves
    // the total by the delta it reports, so allRowsCount follows the row that is taken out or put
    // back.
    removeRow(this, m_rest, m_runs, [this] { return m_registry.recordings(); }, item->id(),
              QStringLiteral("/recording/stored/") + QString::fromLatin1(utility::escape(item->id())),
              QStringLiteral("Error occurred while removing recording"), [this](int delta) {
                  m_allRowsCount += delta;
                  emit allRowsCountChanged();
              });
}

void recordings::qmlResetUnreadRecordingsCounter()
{
    // The counter is cleared from the answer's handler, not before the request goes out.
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/unread/recording/all"), {},
                        [this](const QJsonDocument &) { m_registry.setUnreadRecordingsCount(0); });
}

void recordings::qmlRemoveAll()
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/user/recordings"), {}, [this](const sessionAnswer &answer) {
                            // Success needs nothing more: the list was already emptied when the
                            // request went out.
                            if (!answer.failed())
                                return;
                            logger::instance()->error(
                                moduleName(this),
                                QStringLiteral("Error occurred while removing all recordings"),
                                QString());
                            // The service kept them: show what it holds.
                            m_registry.updateUnreadCounters();
                            // Reloading from the first page replaces the empty list with what the
                            // service still holds.
                            emptyList();
                            emit allRowsCountChanged();
                            requestNextRows();
                        });
    // The list and the counter are cleared at once, before any answer; a refusal later reloads
    // them.
    emptyList();
    m_registry.setUnreadRecordingsCount(0);
    emit allRowsCountChanged();
}

void recordings::unreadCounts(const QJsonObject &object)
{
    if (object.contains(u"recording"))
        m_registry.setUnreadRecordingsCount(utility::parseInt(object.value(u"recording"), -1));
}

void recordings::recordingArrived(const QJsonObject &object)
{
    // The event is parsed into a full recording first, because the duration check reads the parsed
    // value.
    auto item = QSharedPointer<recording>::create(m_links);
    item->parseFromJSON(object);
    // No readable length: not a stored recording.
    if (!object.contains(u"duration") || item->duration() < 0)
        return;
    // New recordings go to the top, matching the newest-first order of the pages.
    m_registry.recordings()->insert(0, item);
    m_registry.setUnreadRecordingsCount(m_registry.unreadRecordingsCount() + 1);
    // A desktop notification is shown only when a user is selected and that user's notification
    // settings ask for new recordings.
    const auto shared = m_settings.selectedUserShared();
    if (shared && shared->notifications()->newRecording()) {
        m_desktop.showNotification(QStringLiteral("recording") + item->id(),
                                   QStringLiteral("default"), 7000,
                                   QJsonObject{{"itemId", item->id()},
                                               {"itemType", "recording"},
                                               {"headerText", tr("Recording")},
                                               {"subHeaderText", item->remoteNameOrNumber()},
                                               {"iconName", "voicemail.svg"},
                                               {"buttonName", ""}});
    }
    // The total grows with each row added at the top, so the next page's offset, the list size,
    // still lines up with the service's rows: 50 rows and a total of 120 become 51 and 121.
    ++m_allRowsCount;
    emit allRowsCountChanged();
}

} // namespace zov
