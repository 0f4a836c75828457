#include "history.h"

#include "callhistory.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>

namespace zov {

history::history(restAPIManager &rest, models &registry, websocket &feed, settings &store,
                 notifier &desktop, permissions &rights, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_settings(store)
    , m_desktop(desktop)
{
    m_environment.rest = &rest;
    m_environment.registry = &registry;
    m_environment.store = &store;
    m_environment.rights = &rights;
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(std::chrono::milliseconds(2000));
    connect(&m_reloadTimer, &QTimer::timeout, this, &history::requestNextRows);
    connect(&feed, &websocket::unreadCountEvent, this, &history::unreadCountEvent);
    connect(&feed, &websocket::cdrEvent, this, &history::cdrEvent);
    connect(this, &history::showTypeChanged, this, &history::reset);
    connect(this, &history::searchTextChanged, this, &history::reset);
}

void history::setShowType(const QString &value)
{
    if (m_showType == value)
        return;
    m_showType = value;
    emit showTypeChanged();
}

void history::setSearchText(const QString &value)
{
    if (m_searchText == value)
        return;
    m_searchText = value;
    emit searchTextChanged();
}

void history::setAllRowsCount(int value)
{
    m_allRowsCount = value;
    emit allRowsCountChanged();
}

void history::init()
{
    m_runs.next();
    m_unplaced.clear();
    if (m_registry.callHistory()->count() > 0) {
        m_registry.setUnreadMissedCallsCount(0);
        m_registry.callHistory()->clear();
    }
    // Every run asks for the first page again, also after an empty history.
    setAllRowsCount(pageSize);
    m_requestInProgress = false;
    m_ready = true;
    m_stopped = false;
    // This first page takes the place of a reload that a filter or search set before asked for.
    m_reloadTimer.stop();
    requestNextRows();
}

void history::stop()
{
    m_stopped = true;
    m_runs.next();
    m_requestInProgress = false;
    m_reloadTimer.stop();
}

void history::reset()
{
    // A page asked for under the old filter or search would add its rows to the new list.
    m_runs.next();
    m_unplaced.clear();
    m_registry.callHistory()->clear();
    m_requestInProgress = false;
    setAllRowsCount(pageSize);
    m_reloadTimer.stop();
    m_reloadTimer.start();
}

void history::requestNextRows()
{
    list *rows = m_registry.callHistory();
    if (!m_ready || m_requestInProgress || rows->count() >= m_allRowsCount)
        return;
    m_requestInProgress = true;
    const QString path =
        QStringLiteral("/user/call/history?limit=%1&order=DESC&limit_from=%2&show=%3&search=%4")
            .arg(pageSize)
            .arg(rows->count())
            .arg(QString::fromLatin1(utility::escape(m_showType)),
                 QString::fromLatin1(utility::escape(m_searchText)));
    serverRequest::get(m_rest, this, path,
                       [this, run = m_runs.value()](const sessionAnswer &answer) {
                           if (answer.failed()) {
                               if (m_runs.isCurrent(run))
                                   m_requestInProgress = false;
                               return;
                           }
                           takePage(QJsonDocument::fromJson(answer.body).object(), run);
                       });
}

void history::takePage(const QJsonObject &reply, int run)
{
    // The counter is the service's whatever the page; only a session that ended drops it.
    if (reply.contains(u"unread_count") && !m_stopped)
        m_registry.setUnreadMissedCallsCount(utility::parseInt(reply.value(u"unread_count"), -1));
    // A page asked for before a reset (another filter, another search, a reload) would add its
    // rows a second time or to the wrong list.
    if (!m_runs.isCurrent(run))
        return;
    m_requestInProgress = false;
    if (utility::parseString(reply.value(u"show")) != m_showType)
        return;
    list *rows = m_registry.callHistory();
    QList<QSharedPointer<listItem>> page;
    const QJsonArray calls = reply.value(u"calls").toArray();
    for (const QJsonValue &value : calls) {
        auto row = QSharedPointer<callHistory>::create(true, &m_environment);
        row->parseFromJSON(value.toObject());
        // A record that the feed added meanwhile shifts the pages by one: it comes again.
        if (!row->id().isEmpty() && rows->contains(row->id()))
            continue;
        page.append(row);
    }
    rows->insert(rows->count(), page);
    // Records of the feed that had no place yet: the page may have brought them, or a place.
    for (auto it = m_unplaced.begin(); it != m_unplaced.end();) {
        if (rows->contains((*it)->id()) || addToModel(*it))
            it = m_unplaced.erase(it);
        else
            ++it;
    }
    const QJsonValue count = reply.value(u"count");
    const int total = utility::parseInt(count, -1);
    if (total >= 0) {
        setAllRowsCount(total);
    } else {
        // Without a usable count a full page says there may be more; a short one is the end.
        logger::instance()->warning(moduleName(this), QStringLiteral("history page without count"),
                                    QString::fromUtf8(QJsonDocument(QJsonObject{{"count", count}})
                                                          .toJson(QJsonDocument::Compact)));
        setAllRowsCount(rows->count() + (calls.size() >= pageSize ? 1 : 0));
    }
}

bool history::shownByFilter(const callHistory &row) const
{
    if (m_showType == QLatin1String("all"))
        return true;
    if (m_showType == QLatin1String("outgoing"))
        return row.direction() == QLatin1String("OUT");
    if (m_showType == QLatin1String("incoming"))
        return row.direction() == QLatin1String("IN");
    if (m_showType == QLatin1String("missed"))
        return row.isMissed();
    if (m_showType == QLatin1String("internal"))
        return row.isInternal();
    return false;
}

bool history::addToModel(const QSharedPointer<callHistory> &row)
{
    list *rows = m_registry.callHistory();
    for (int i = 0; i < rows->count(); ++i) {
        const auto listed = rows->at(i).objectCast<callHistory>();
        if (listed && !(listed->callDate() > row->callDate())) {
            rows->insert(i, row);
            return true;
        }
    }
    return false;
}

void history::cdrEvent(const QJsonObject &event)
{
    auto row = QSharedPointer<callHistory>::create(true, &m_environment);
    row->parseFromJSON(event);
    const bool shown = shownByFilter(*row);
    // A record older than every loaded row, or one that comes before the first page, waits
    // for the page it belongs to: that page may have been made before the record. With every
    // record of the service loaded (an empty history too) no page is to come: it goes last.
    if (shown && !addToModel(row)) {
        list *rows = m_registry.callHistory();
        if (!m_requestInProgress && rows->count() >= m_allRowsCount)
            rows->append(row);
        else
            m_unplaced.append(row);
    }
    if (row->isMissed()) {
        m_registry.setUnreadMissedCallsCount(m_registry.unreadMissedCallsCount() + 1);
        const auto user = m_settings.selectedUserShared();
        if (user && user->notifications()->missedCall()) {
            m_missedNumbers.append({row->id(), row->remoteNumber()});
            if (m_missedNumbers.size() > missedNumbersKept)
                m_missedNumbers.removeFirst();
            m_desktop.showNotification(QStringLiteral("missedCall") + row->id(),
                                       QStringLiteral("default"), 7000,
                                       {{"itemId", row->id()},
                                        {"itemType", QStringLiteral("callHistory")},
                                        {"headerText", tr("Missed call")},
                                        {"subHeaderText", row->contactNameAndNumber()},
                                        {"iconName", QStringLiteral("call_missed.svg")},
                                        {"buttonName", tr("Call")}});
        }
    }
    // The service holds the record whether or not its page is loaded.
    if (shown)
        setAllRowsCount(m_allRowsCount + 1);
}

void history::unreadCountEvent(const QJsonObject &event)
{
    if (event.contains(u"callhistory"))
        m_registry.setUnreadMissedCallsCount(utility::parseInt(event.value(u"callhistory"), -1));
}

void history::notificationUiEvent(const QString &itemId, const QString &itemType,
                                  const QJsonObject &)
{
    if (itemType != QLatin1String("callHistory") || !m_dial)
        return;
    QString number;
    if (const auto row = m_registry.callHistory()->find(itemId).objectCast<callHistory>())
        number = row->remoteNumber();
    else
        for (const auto &[id, missed] : m_missedNumbers)
            if (id == itemId)
                number = missed;
    if (!number.isEmpty())
        m_dial(number);
}

void history::qmlRemoveCallHistory(zov::callHistory *row)
{
    if (!row)
        return;
    const QString id = row->id();
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::DeleteOperation,
        QStringLiteral("/call/history/") + QString::fromLatin1(utility::escape(id)), {},
        m_runs.guard([this, id](const sessionAnswer &answer) {
            // The list changes only when the service has deleted the record.
            if (answer.failed())
                return;
            if (m_registry.callHistory()->remove(id))
                setAllRowsCount(m_allRowsCount - 1);
        }));
}

void history::qmlResetMissedCallsCounter()
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/unread/callhistory/all"));
}

void history::qmlRemoveAll()
{
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/user/call/history"), {},
                        m_runs.guard([this](const sessionAnswer &answer) {
                            if (answer.failed())
                                return;
                            // A page under way would bring back deleted rows.
                            m_runs.next();
                            m_unplaced.clear();
                            m_registry.callHistory()->clear();
                            m_requestInProgress = false;
                            m_registry.setUnreadMissedCallsCount(0);
                            setAllRowsCount(pageSize);
                        }));
}

} // namespace zov
