/*
 * Loads the time-based routings into the registry, offers them through a filtered and sorted
 * proxy, and applies feed events to them and to the queues they are linked to. m_env gives each
 * loaded routing the client, the registry, a shared schedule run counter and, once they are set,
 * the sound files and the calendar. Exception events only reload the selected routing's week, and
 * only while the module is shown. State events update the listed routing in place and copy the
 * values they carry to the linked queue.
 */
#include "openinghours.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "queue.h"
#include "serverrequest.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>

namespace zov {

openingHours::openingHours(restAPIManager &rest, models &registry, websocket &feed, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    m_env.rest = &rest;
    m_env.registry = &registry;
    // Every routing created with m_env sees this same run counter.
    m_env.scheduleRuns = &m_scheduleRuns;

    zov::list &routings = *registry.timeBasedRoutings();
    m_visibleTimeBasedRoutings.setSourceModel(&routings);
    // The filter reads the source list by row. An empty search shows every row; otherwise the name
    // must contain the text regardless of case, for example "sup" matches "Support". A row that is
    // not a routing is hidden while a search is set.
    m_visibleTimeBasedRoutings.setFilterFunction([this, &routings](int row) {
        if (m_searchText.isEmpty())
            return true;
        const auto routing = routings.at(row).objectCast<timeBasedRouting>();
        return routing && routing->name().contains(m_searchText, Qt::CaseInsensitive);
    });
    m_visibleTimeBasedRoutings.setLessThanFunction(
        [this](const QModelIndex &left, const QModelIndex &right) {
            return tbrLessThan(left, right);
        });

    connect(&feed, &websocket::scheduleCreateTbr, this, &openingHours::updateTbrSchedules);
    connect(&feed, &websocket::scheduleUpdateTbr, this, &openingHours::updateTbrSchedules);
    connect(&feed, &websocket::scheduleDeleteTbr, this, &openingHours::updateTbrSchedules);
    connect(&feed, &websocket::tbrScheduledQueue, this, &openingHours::updateTbr);
    connect(&feed, &websocket::tbrScheduled, this, &openingHours::updateTbr);
}

void openingHours::setIsModuleVisible(bool visible)
{
    if (m_isModuleVisible == visible)
        return;
    m_isModuleVisible = visible;
    emit isModuleVisibleChanged();
}

void openingHours::setSearchText(const QString &value)
{
    if (m_searchText == value)
        return;
    m_searchText = value;
    emit searchTextChanged();
    // The filter reads m_searchText, which the proxy cannot observe, so it is run again here.
    m_visibleTimeBasedRoutings.invalidate();
}

bool openingHours::tbrLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const zov::list &routings = *m_registry.timeBasedRoutings();
    const auto a = routings.at(left.row()).objectCast<timeBasedRouting>();
    const auto b = routings.at(right.row()).objectCast<timeBasedRouting>();
    // A row that is not a routing compares as not less in either direction, so it counts as equal
    // to any other.
    if (!a || !b)
        return false;
    if (a->containsLinkedQueues() != b->containsLinkedQueues())
        return a->containsLinkedQueues();
    const QString nameA = a->name().toLower();
    const QString nameB = b->name().toLower();
    if (nameA != nameB)
        return nameA < nameB;
    // Equal names fall back to the source row, so the order stays strict; for example two routings
    // named "Office" keep their list order.
    return left.row() < right.row();
}

void openingHours::init()
{
    m_runs.next();
    serverRequest::get(m_rest, this, QStringLiteral("/user/tbr"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           QList<list::itemPtr> routings;
                           for (const QJsonValue &value : reply.array()) {
                               // Unlike the copy made in updateTbr, each listed routing gets the
                               // environment.
                               auto routing = QSharedPointer<timeBasedRouting>::create(&m_env);
                               routing->parseFromJSON(value.toObject());
                               routings << routing;
                           }
                           m_registry.timeBasedRoutings()->update(routings);
                           // The selection follows the reload, else the week view would show
                           // an object that no exception event reaches any more; exceptions
                           // changed while the feed was away show at once.
                           if (const auto selected = m_registry.selectedTimeBasedRouting()) {
                               const auto reloaded = m_registry.timeBasedRoutings()
                                                         ->find(selected->id())
                                                         .objectCast<timeBasedRouting>();
                               m_registry.setSelectedTimeBasedRouting(reloaded);
                               reloadIfShown(reloaded);
                           }
                       }));
}

void openingHours::reloadIfShown(const QSharedPointer<timeBasedRouting> &routing)
{
    // The routing must be the very object the registry has selected, not just one with the same
    // id.
    if (m_isModuleVisible && routing && routing == m_registry.selectedTimeBasedRouting())
        routing->requestScheduleDetails();
}

void openingHours::updateTbrSchedules(const QJsonObject &object)
{
    // An event without a routing id is ignored, and an unknown id is only logged.
    if (!object.contains(u"pbx_app_tbr_id"))
        return;
    const QString id = utility::parseString(object.value(u"pbx_app_tbr_id"));
    const auto routing = m_registry.timeBasedRoutings()->find(id).objectCast<timeBasedRouting>();
    if (!routing) {
        logger::instance()->debug(moduleName(this), QStringLiteral("tbr id not found:"), id);
        return;
    }
    reloadIfShown(routing);
}

void openingHours::updateTbr(const QJsonObject &object)
{
    // This copy has no environment; it only parses the event, and its values reach the listed
    // routing through update.
    auto newer = QSharedPointer<timeBasedRouting>::create();
    newer->parseFromWsJSON(object);
    if (const auto listed =
            m_registry.timeBasedRoutings()->find(newer->id()).objectCast<timeBasedRouting>()) {
        listed->update(newer);
        reloadIfShown(listed);
    }
    // The linked queue is updated even when the routing itself is not listed.
    if (!newer->containsLinkedQueues())
        return;
    // The event's own values, and only those it carried: a missing name or time leaves the
    // queue's as they were.
    const auto linked = m_registry.queues()->find(newer->linkedQueueId()).objectCast<zov::queue>();
    // A queue id that is not in the registry's queue list ends the handling.
    if (!linked)
        return;
    if (newer->carriesNextOpen())
        linked->setTbrNextOpen(newer->nextOpen());
    if (newer->carriesOpenUntil())
        linked->setTbrOpenUntil(newer->openUntil());
    if (newer->carriesName())
        linked->setTbrName(newer->name());
    if (newer->carriesColor())
        linked->setTbrColorHex(newer->colorHex());
}

} // namespace zov
