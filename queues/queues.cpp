/*
 * Loads the user's queues and keeps them, their callers and their call records current during a
 * session. init fetches all queues in one request. parseQueues builds fresh queue objects, sorts
 * them by the user's stored order and replaces the registry's list. Feed events then update single
 * queues or add and change history rows. A one-second timer advances waiting times, call times and
 * long-wait notices. Note drafts of refused follow-ups are kept per call until stop.
 */
#include "queues.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "notifier.h"
#include "queue.h"
#include "queuecaller.h"
#include "queuehistory.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QSet>
#include <algorithm>

namespace zov {

queues::queues(restAPIManager &rest, models &registry, websocket &feed, settings &store,
               notifier &desktop, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_settings(store)
    , m_environment{&rest, &registry, &store, &desktop}
{
    m_tick.setInterval(std::chrono::milliseconds(1000));
    connect(&m_tick, &QTimer::timeout, this, &queues::updateData);
    // The visible-queues proxy asks queuesFilter about each row of the registry's queues.
    m_registry.visibleQueues()->setFilterFunction([this](int row) { return queuesFilter(row); });
    connect(&feed, &websocket::queueEvent, this, &queues::queueEvent);
    connect(&feed, &websocket::queueCdrHandledEvent, this, &queues::queueCdrHandledEvent);
    connect(&feed, &websocket::queueCdrEvent, this, &queues::queueCdrEvent);
    // Moving queues in the list stores the new order at once.
    connect(m_registry.queues(), &list::itemsMoved, this, &queues::storeOrder);
    // Rows read this counter when they send a follow-up and pass the value back on a refusal, so
    // that the check below can compare it with the current session.
    m_environment.sessions = &m_sessions;
    m_environment.handledRefused = [this](int session, const QString &callId,
                                          const QString &message, const QString &note) {
        // After a logout the refusal is no one's to hear: the next person at the desk must not
        // be told of it, nor find its note.
        if (m_sessions.isCurrent(session))
            handledRefused(callId, message, note);
    };
}

queues::~queues()
{
    // The filter function captures this, so it is removed before the manager goes. The lists this
    // manager filled are then emptied.
    m_registry.visibleQueues()->setFilterFunction({});
    m_registry.setSelectedQueue(nullptr);
    m_registry.allQueuesHistory()->clear();
    m_registry.queuesCallers()->clear();
    m_registry.queues()->clear();
}

void queues::init()
{
    // A new run starts before the request, and the reply handler is guarded by m_runs.
    m_runs.next();
    m_inSession = true;
    m_registry.setSelectedQueue(nullptr);
    serverRequest::get(*m_environment.rest, this,
                       QStringLiteral("/combifetch?browse_queues[]=access"
                                      "&browse_queues[]=members&browse_queues[]=callers"
                                      "&browse_queues[]=webchats&browse_queues[]=tbr"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           const QJsonObject object = reply.object();
                           // A reply without a queues key leaves the current queues as they are.
                           if (object.contains(u"queues"))
                               parseQueues(object.value(u"queues").toArray());
                       }));
    m_tick.start();
}

void queues::stop()
{
    // Advancing m_sessions means refusals of follow-ups sent before this point are no longer
    // passed on. The drafts of this session are dropped with it.
    m_runs.next();
    m_sessions.next();
    m_inSession = false;
    m_noteDrafts.clear();
    m_noteDraftOrder.clear();
}

void queues::keepNoteDraft(const QString &callId, const QString &note)
{
    // Drafts are kept only during a session and only for a non-empty call id; otherwise the note
    // is discarded.
    if (callId.isEmpty() || !m_inSession)
        return;
    // The call moves to the end of the order, the newest place. Once more than noteDraftLimit
    // calls have drafts, the oldest are removed until the count is back at the limit.
    m_noteDraftOrder.removeOne(callId);
    m_noteDraftOrder.append(callId);
    m_noteDrafts.insert(callId, note);
    while (m_noteDraftOrder.size() > noteDraftLimit)
        m_noteDrafts.remove(m_noteDraftOrder.takeFirst());
}

QVariant queues::noteDraft(const QString &callId) const
{
    const auto found = m_noteDrafts.constFind(callId);
    // An invalid QVariant means no draft, which lets a caller tell a missing draft from an empty
    // note.
    return found == m_noteDrafts.constEnd() ? QVariant() : QVariant(*found);
}

void queues::dropNoteDraft(const QString &callId)
{
    if (m_noteDrafts.remove(callId))
        m_noteDraftOrder.removeOne(callId);
}

void queues::handledRefused(const QString &callId, const QString &message, const QString &note)
{
    // A draft already kept for the call is not overwritten by the refused note.
    if (!m_noteDrafts.contains(callId))
        keepNoteDraft(callId, note);
    emit handledUpdateFailed(callId, message);
}

bool queues::queueOrderLessThan(const QSharedPointer<zov::queue> &a,
                                const QSharedPointer<zov::queue> &b,
                                const QJsonArray &order) const
{
    // A stored order counts only when its first entry is an object. The queue whose id comes first
    // in it sorts first, and listed queues come before unlisted ones. Two unlisted queues compare
    // equal, so stable_sort keeps their reply order.
    if (!order.isEmpty() && order.first().isObject()) {
        for (const QJsonValue &entry : order) {
            const QString id = utility::parseString(entry.toObject().value(u"id"));
            if (id == a->id())
                return true;
            if (id == b->id())
                return false;
        }
        return false;
    }
    // Without a stored order, queues the user is logged into come first, then by name. A logged-in
    // "Support" thus comes before a logged-out "Billing".
    if (a->loggedIn() != b->loggedIn())
        return a->loggedIn();
    return a->name() < b->name();
}

void queues::parseQueues(const QJsonArray &array)
{
    QList<QSharedPointer<zov::queue>> parsed;
    parsed.reserve(array.size());
    for (const QJsonValue &value : array) {
        auto entry = QSharedPointer<zov::queue>::create(&m_environment);
        entry->parseFromJSON(value.toObject());
        parsed.append(entry);
    }
    const auto user = m_settings.selectedUserShared();
    const QJsonArray order = user ? user->queuesOrder() : QJsonArray();
    std::stable_sort(parsed.begin(), parsed.end(), [this, &order](const auto &a, const auto &b) {
        return queueOrderLessThan(a, b, order);
    });
    zov::list sorted;
    sorted.update(QList<list::itemPtr>(parsed.begin(), parsed.end()));
    m_registry.queues()->reset(sorted);
    dropCallersOfOtherQueues(parsed);
    // The all-queues history outlives a reload: its rows name the new queue with their id.
    for (const auto &item : m_registry.allQueuesHistory()->items())
        if (const auto row = item.objectCast<queueHistory>())
            row->setQueue(row->queueId(), *m_registry.queues());
    for (const auto &entry : parsed)
        entry->requestNextCdrRows();
    // The first queue of the order becomes the selected one, or none when the reply held no
    // queues.
    m_registry.setSelectedQueue(parsed.isEmpty() ? nullptr : parsed.first());
    // A user without a stored order has the order just built stored, so later loads keep it.
    if (user && user->queuesOrder().isEmpty())
        initNewQueuesOrder();
    // The callers of all queues changed hands: the own-callers view asks each queue again.
    m_registry.queuesOwnCallers()->invalidate();
    for (const auto &entry : parsed)
        emit queueCreated(entry);
}

void queues::dropCallersOfOtherQueues(const QList<QSharedPointer<zov::queue>> &current)
{
    // Each queue of the reply took its own callers; the rest waited in a queue that is gone
    // (or no longer the user's) and would go on ticking in the list for the whole session.
    QSet<const zov::queue *> owners;
    // Ownership is by object identity, so a caller of a queue from an earlier load is dropped even
    // when a new queue has the same id.
    for (const auto &entry : current)
        owners.insert(entry.data());
    zov::list &all = *m_registry.queuesCallers();
    // Rows are walked from the end so that a removal does not shift the rows still to check. An
    // item that is not a caller is removed too.
    for (int row = all.count() - 1; row >= 0; --row) {
        const auto caller = all.at(row).objectCast<queueCaller>();
        if (caller && owners.contains(caller->queue().data()))
            continue;
        all.remove(row);
        if (caller)
            m_environment.desktop->removeNotification(QStringLiteral("queueCaller") + caller->id());
    }
}

void queues::storeOrder()
{
    const auto user = m_settings.selectedUserShared();
    if (!user)
        return;
    QJsonArray order;
    for (const auto &item : m_registry.queues()->items()) {
        const auto entry = item.objectCast<zov::queue>();
        if (entry)
            order.append(QJsonObject{{"id", entry->id()},
                                     {"isHidden", entry->isHidden()},
                                     {"sortMembersBy", int(entry->sortMembersBy())}});
    }
    user->setQueuesOrder(order);
}

void queues::initNewQueuesOrder()
{
    storeOrder();
}

void queues::setAllQueuesIsHidden(bool yes)
{
    for (const auto &item : m_registry.queues()->items())
        if (const auto entry = item.objectCast<zov::queue>())
            entry->setIsHiddenQuiet(yes);
    storeOrder();
    m_registry.visibleQueues()->invalidate();
}

void queues::resetQueuesOrdering()
{
    // With the stored order cleared, the reload sorts by login state and name, and parseQueues
    // stores that as the new order.
    if (const auto user = m_settings.selectedUserShared())
        user->setQueuesOrder({});
    init();
}

bool queues::queuesFilter(int row) const
{
    const auto entry = m_registry.queues()->at(row).objectCast<zov::queue>();
    if (!entry)
        return false;
    // Blanks alone are no search: a stray blank must not show the hidden queues.
    const QStringList words = m_registry.searchText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // With no search words, only queues that are not hidden are shown. With words, any queue that
    // contains one of them is shown, hidden or not.
    if (words.isEmpty())
        return !entry->isHidden();
    return std::any_of(words.begin(), words.end(),
                       [&entry](const QString &word) { return entry->containsText(word); });
}

QSharedPointer<zov::queue> queues::findWithOmnigroupId(const QString &omnigroupId) const
{
    for (const auto &item : m_registry.queues()->items()) {
        const auto entry = item.objectCast<zov::queue>();
        if (entry && entry->pbxOmnigroupId() == omnigroupId)
            return entry;
    }
    return {};
}

QString queues::nextQueueId(const QString &id) const
{
    const listProxy &visible = *m_registry.visibleQueues();
    if (visible.count() == 0)
        return {};
    // An empty id starts at the first visible queue. An id that is not visible gives no id.
    if (id.isEmpty())
        return visible.at(0)->id();
    const int row = visible.findIndex(id);
    if (row < 0)
        return {};
    // The index wraps: with three visible queues, row 2 goes on to row 0.
    return visible.at((row + 1) % visible.count())->id();
}

QString queues::prevQueueId(const QString &id) const
{
    const listProxy &visible = *m_registry.visibleQueues();
    if (visible.count() == 0)
        return {};
    if (id.isEmpty())
        return visible.at(0)->id();
    const int row = visible.findIndex(id);
    if (row < 0)
        return {};
    // Adding the count before the modulo keeps the index non-negative: with three queues, row 0
    // goes back to row 2.
    return visible.at((row + visible.count() - 1) % visible.count())->id();
}

void queues::updateData()
{
    {
        // A waiting time neither filters nor orders the callers: the views of the list need not
        // hear of it (each caller still tells the screens), which spares every queue's view a
        // pass per caller and second.
        const QSignalBlocker quiet(m_registry.queuesCallers());
        for (const auto &item : m_registry.queuesCallers()->items())
            if (const auto caller = item.objectCast<queueCaller>())
                caller->setWaitTime(caller->waitTime() + 1);
    }

    const auto user = m_settings.selectedUserShared();
    const bool warn = user && user->notifications()->callersWaiting();
    const QDateTime now = m_environment.now();
    const qint64 nowMsecs = now.toMSecsSinceEpoch();
    for (const auto &item : m_registry.queues()->items()) {
        const auto entry = item.objectCast<zov::queue>();
        if (!entry)
            continue;
        int longest = 0;
        int highestWait = 0;
        const listProxy &callers = *entry->callers();
        for (int row = 0; row < callers.count(); ++row) {
            const auto caller = callers.at(row).objectCast<queueCaller>();
            if (!caller)
                continue;
            highestWait = std::max(highestWait, caller->waitTime());
            // The longest wait comes from when the caller was added, not from the counted wait
            // time. A caller added 90.5 seconds ago counts 90, and a time in the future counts 0.
            if (const auto added = caller->addedMsecs())
                longest = std::max(longest, int(std::clamp<qint64>((nowMsecs - *added) / 1000,
                                                                   0, INT_MAX)));
        }
        // The longest wait stays what it is, also over the service level: that is when the
        // screens must show it.
        entry->setLongestWaitingSecs(longest);
        // A notice needs the callers-waiting switch, the user's own membership in the queue and a
        // longest wait above its service level time.
        if (warn && entry->ownMember() && longest > entry->serviceLevelTime()) {
            const QDateTime last = m_lastLongWaitNotice.value(entry->id());
            // Notices of one queue are spaced by longWaitNoticeSpacing. The unsigned cast turns a
            // negative gap, after the clock went back, into a large one, so a notice is then
            // shown.
            if (!last.isValid() ||
                quint32(last.secsTo(now)) >= quint32(longWaitNoticeSpacing.count())) {
                m_environment.desktop->showNotification(
                    QStringLiteral("queue_") + entry->id(), QStringLiteral("default"), 7000,
                    {{"itemId", QString()},
                     {"itemType", QStringLiteral("notification")},
                     {"headerText", tr("Long wait time")},
                     {"subHeaderText", tr("In %1").arg(entry->name())},
                     {"iconName", QStringLiteral("error.svg")},
                     {"buttonName", QString()}});
                m_lastLongWaitNotice.insert(entry->id(), now);
            }
        }
        for (const auto &memberItem : entry->members()->items()) {
            const auto member = memberItem.objectCast<queueMember>();
            if (!member)
                continue;
            // A negative time means no call: an idle member gets no running call time.
            if (member->durBridged() >= 0)
                member->setDurBridged(member->durBridged() + 1);
            // lastCall counts up only once it is positive; a zero stays zero.
            if (member->lastCall() > 0)
                member->setLastCall(member->lastCall() + 1);
        }
        // waitLongest only grows: a lower highest wait in a later tick never lowers it.
        if (entry->waitLongest() < highestWait)
            entry->setWaitLongest(highestWait);
    }
}

void queues::notificationAnswered(const QString &itemId, const QString &itemType,
                                  const QJsonObject &)
{
    // Only notices of queue calls are acted on. The item id is looked up among the callers of all
    // queues.
    if (itemType != QLatin1String("queueCall"))
        return;
    if (const auto caller = m_registry.queuesCallers()->find(itemId).objectCast<queueCaller>())
        caller->answer();
}

void queues::queueEvent(const QJsonObject &event)
{
    const QJsonObject object = event.value(u"queue").toObject();
    // Only what the event is about: callers' numbers stay out of the log files.
    if (logger::instance()->logWebsocketQueuesEvents())
        logger::instance()->info(moduleName(this), QStringLiteral("websocket event Queue"),
                                 utility::parseString(object.value(u"id")));
    if (object.isEmpty()) {
        logger::instance()->error(moduleName(this), QStringLiteral("Could not find queue info"),
                                  QString());
        return;
    }
    const auto entry =
        m_registry.queues()->find(utility::parseString(object.value(u"id"))).objectCast<zov::queue>();
    // Events for a queue id that is not in the list are ignored.
    if (!entry)
        return;
    const bool wasMember = entry->loggedIn();
    entry->parseFromWebsocketJSON(event);
    // The own callers are those of the user's queues: they change with the membership.
    if (entry->loggedIn() != wasMember)
        m_registry.queuesOwnCallers()->invalidate();
    // webchatSessionsMerged is emitted only when the event's queue object carries web chats.
    if (object.contains(u"webchats"))
        emit webchatSessionsMerged();
}

void queues::queueCdrHandledEvent(const QJsonObject &event)
{
    if (logger::instance()->logWebsocketQueuesEvents())
        logger::instance()->info(moduleName(this), QStringLiteral("websocket event QueueCdr"),
                                 utility::parseString(event.value(u"queue_id")));
    // Both ids are needed: queue_id picks the queue and cdr_queue_id picks the row.
    if (!event.contains(u"queue_id") || !event.contains(u"cdr_queue_id")) {
        logger::instance()->error(moduleName(this), QStringLiteral("Could not find queue"),
                                  QString());
        return;
    }
    const QString rowId = utility::parseString(event.value(u"cdr_queue_id"));
    const auto entry = m_registry.queues()
                           ->find(utility::parseString(event.value(u"queue_id")))
                           .objectCast<zov::queue>();
    if (!entry)
        return;
    // Either history may lack the row, and each copy that is found takes the event.
    if (const auto row = entry->history()->find(rowId).objectCast<queueHistory>())
        row->takeHandledEvent(event);
    // The all-queues page shows its own copy of the row.
    if (const auto row = m_registry.allQueuesHistory()->find(rowId).objectCast<queueHistory>())
        row->takeHandledEvent(event);
}

void queues::queueCdrEvent(const QJsonObject &event)
{
    const auto entry = m_registry.queues()
                           ->find(utility::parseString(event.value(u"ast_queue_id")))
                           .objectCast<zov::queue>();
    if (!entry)
        return;
    // The record goes to the top of both histories as two separate objects. The copy takes every
    // field, the id and the queue through update(), so each list holds its own row.
    auto row = QSharedPointer<queueHistory>::create(&m_environment);
    row->parseFromJSON(event);
    row->setQueue(entry);
    m_registry.allQueuesHistory()->insert(0, row);
    auto copy = QSharedPointer<queueHistory>::create(&m_environment);
    copy->update(row);
    entry->history()->insert(0, copy);
}

} // namespace zov
