/*
 * A queue of the service as a list item. It holds its statistics and tbr data from the server, its
 * members, its share of the registry's callers and web-chat sessions through two filtered views,
 * and its own paged call and web-chat history. parseFromJSON and parseFromWebsocketJSON feed this
 * state. parseCallers and parseWebchatSessions write into registry-wide lists shared by every
 * queue, and the view filters pick the rows whose queue id or omnigroup id matches this queue. The
 * per-user settings (hidden, member sort order) live in the signed-in user's shared queuesOrder
 * array: they are read on each parse and written back when they change.
 */
#include "queue.h"

#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "notifier.h"
#include "queuecaller.h"
#include "queuehistory.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "webchathistory.h"
#include "webchatsession.h"

#include <QUrl>

namespace zov {

namespace {
QString escaped(const QString &value)
{
    // Percent-encodes a value so that an id can go into a request path or query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The shared preferences of the signed-in user, or null before a login.
zovPref::user *sharedUser(const queueEnvironment *environment)
{
    // Null when there is no environment or no store, as well as before a login.
    return environment && environment->store ? environment->store->selectedUserShared().data()
                                              : nullptr;
}
} // namespace

queue::queue(const queueEnvironment *environment)
    : m_environment(environment)
{
    // The callers view keeps only the registry callers that belong to this queue and orders them
    // with callerLessThan.
    m_callers.setFilterFunction([this](int row) { return callersFilter(row); });
    m_callers.setLessThanFunction(
        [this](const QModelIndex &a, const QModelIndex &b) { return callerLessThan(a, b); });
    m_webchatSessions.setFilterFunction([this](int row) {
        // Without an omnigroup id or a registry, no session shows. Otherwise the view shows this
        // omnigroup's sessions that are not reserved.
        if (m_server.pbxOmnigroupId.isNull() || !m_environment || !m_environment->registry)
            return false;
        const auto session =
            m_environment->registry->webchatSessions()->at(row).objectCast<webchatSession>();
        return session && session->omnigroupId() == m_server.pbxOmnigroupId &&
               !session->isReserved();
    });
    // Without a registry, neither view gets a source model.
    if (m_environment && m_environment->registry) {
        m_callers.setSourceModel(m_environment->registry->queuesCallers());
        // Sorting on column 0 makes the view order the callers through callerLessThan, by their
        // position.
        m_callers.sort(0);
        m_webchatSessions.setSourceModel(m_environment->registry->webchatSessions());
    }
}

queue::~queue() = default;

void queue::setName(const QString &value) { set(m_server.name, value); }
void queue::setStrategy(const QString &value) { set(m_server.strategy, value); }
void queue::setNumber(const QString &value) { set(m_server.number, value); }
void queue::setType(const QString &value) { set(m_server.type, value); }
void queue::setPbxOmnigroupId(const QString &value) { set(m_server.pbxOmnigroupId, value); }
void queue::setWebchatChannelId(const QString &value) { set(m_webchatChannelId, value); }
void queue::setMaxLen(int value) { set(m_server.maxLen, value); }
void queue::setWaiting(int value) { set(m_server.waiting, value); }
void queue::setCompleted(int value) { set(m_server.completed, value); }
void queue::setTotal(int value) { set(m_server.total, value); }
void queue::setAbandoned(int value) { set(m_server.abandoned, value); }
void queue::setTalkTime(int value) { set(m_server.talkTime, value); }
void queue::setHoldTime(int value) { set(m_server.holdTime, value); }
void queue::setMemberTotal(int value) { set(m_server.memberTotal, value); }
void queue::setMemberAvailable(int value) { set(m_server.memberAvailable, value); }
void queue::setWaitLongest(int value) { set(m_server.waitLongest, value); }
void queue::setLongestWaitingSecs(int value) { set(m_server.longestWaitingSecs, value); }
void queue::setWaitAvg(int value) { set(m_server.waitAvg, value); }
void queue::setServiceLevelTime(int value) { set(m_server.serviceLevelTime, value); }
void queue::setServiceLevel(double value) { set(m_server.serviceLevel, value); }
void queue::setNoticeLevel(int value) { set(m_server.noticeLevel, value); }
void queue::setWarningLevel(int value) { set(m_server.warningLevel, value); }
void queue::setCriticalLevel(int value) { set(m_server.criticalLevel, value); }
void queue::setTbrName(const QString &value) { set(m_server.tbrName, value); }
void queue::setTbrColorHex(const QString &value) { set(m_server.tbrColorHex, value); }
void queue::setTbrNextOpen(const QDateTime &value) { set(m_server.tbrNextOpen, value); }
void queue::setTbrOpenUntil(const QDateTime &value) { set(m_server.tbrOpenUntil, value); }
void queue::setOwnMember(const QSharedPointer<zov::queueMember> &member)
{
    set(m_server.ownMember, member);
}

// Unlike setIsHiddenQuiet, this stores the choice in the user's settings and refreshes the
// visible-queues view. It returns early when assign reports no change.
void queue::setIsHidden(bool value)
{
    if (!assign(m_server.isHidden, value))
        return;
    updateQueueSettings();
    emit dataChanged();
}

// Changes the value without writing it to the user's settings.
void queue::setIsHiddenQuiet(bool value)
{
    set(m_server.isHidden, value);
}

// A new sort choice is saved to the settings and the members are resorted with a model reset, so
// the views redraw them in the new order.
void queue::setSortMembersBy(SortMembersType value)
{
    if (!assign(m_server.sortMembersBy, value))
        return;
    updateQueueSettings();
    sortMembers(true);
    emit dataChanged();
}

void queue::resortMembers()
{
    sortMembers(true);
}

void queue::sortMembers(bool resetModel)
{
    m_members.sort(resetModel, [this](const list::itemPtr &a, const list::itemPtr &b) {
        return membersLessThan(a, b);
    });
}

// Matches a search text against the name or the number, ignoring case.
bool queue::containsText(const QString &text) const
{
    return m_server.name.contains(text, Qt::CaseInsensitive) ||
           m_server.number.contains(text, Qt::CaseInsensitive);
}

bool queue::membersLessThan(const QSharedPointer<zov::listItem> &a,
                            const QSharedPointer<zov::listItem> &b) const
{
    const auto left = a.objectCast<queueMember>();
    const auto right = b.objectCast<queueMember>();
    // If either item is not a member, the two compare as equal.
    if (!left || !right)
        return false;
    const auto byName = [&] { return left->name().compare(right->name(), Qt::CaseInsensitive) < 0; };
    switch (m_server.sortMembersBy) {
    case Name:
        return byName();
    case Status:
        // Status order puts active members before inactive ones and orders each group by name.
        if (left->active() != right->active())
            return left->active();
        return byName();
    // Any other choice orders by ascending priority. Ties are not ordered here; the stable_sort in
    // parseMembers keeps their server order.
    default:
        return left->priority() < right->priority();
    }
}

bool queue::callersFilter(int sourceRow) const
{
    if (!m_environment || !m_environment->registry)
        return false;
    const auto caller =
        m_environment->registry->queuesCallers()->at(sourceRow).objectCast<queueCaller>();
    return caller && caller->queueId() == id();
}

bool queue::callerLessThan(const QModelIndex &a, const QModelIndex &b) const
{
    const auto callerOf = [](const QModelIndex &index) {
        return qobject_cast<queueCaller *>(index.data(list::ListItemRole).value<QObject *>());
    };
    const queueCaller *first = callerOf(a);
    const queueCaller *second = callerOf(b);
    // If either index has no caller, neither one counts as less.
    return first && second && first->position() < second->position();
}

void queue::readWaitColors(const QJsonObject &colors)
{
    // The keys are seconds as text and the values are level names. Example:
    // {"30":"notice","60":"warning"} sets noticeLevel to 30 and warningLevel to 60. A key that is
    // not a number gives 0, and an unknown level name is ignored.
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        const QString level = it.value().toString();
        bool ok = false;
        int seconds = it.key().toInt(&ok, 10);
        if (!ok)
            seconds = 0;
        if (level == QLatin1String("notice"))
            m_server.noticeLevel = seconds;
        else if (level == QLatin1String("warning"))
            m_server.warningLevel = seconds;
        else if (level == QLatin1String("critical"))
            m_server.criticalLevel = seconds;
    }
}

void queue::readQueueSettings()
{
    // Defaults come first, so a queue without a saved entry, or with no signed-in user, shows and
    // sorts by priority.
    m_server.isHidden = false;
    m_server.sortMembersBy = Priority;
    const zovPref::user *user = sharedUser(m_environment);
    if (!user)
        return;
    for (const QJsonValue &value : user->queuesOrder()) {
        const QJsonObject entry = value.toObject();
        // Entries are matched to this queue by their id read as text.
        if (utility::parseString(entry.value(u"id")) != id())
            continue;
        m_server.isHidden = entry.value(u"isHidden").toBool(false);
        m_server.sortMembersBy = SortMembersType(entry.value(u"sortMembersBy").toInt(0));
        return;
    }
}

void queue::updateQueueSettings()
{
    zovPref::user *user = sharedUser(m_environment);
    if (!user)
        return;
    // QJsonArray is a value, so the copy is edited and then written back whole with
    // setQueuesOrder.
    QJsonArray order = user->queuesOrder();
    bool found = false;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QJsonObject entry = order.at(i).toObject();
        if (utility::parseString(entry.value(u"id")) != id())
            continue;
        entry.insert(u"isHidden", m_server.isHidden);
        entry.insert(u"sortMembersBy", int(m_server.sortMembersBy));
        order.replace(i, entry);
        found = true;
        break;
    }
    // A queue without a saved entry yet gets one appended with its current values.
    if (!found)
        order.append(QJsonObject{{"id", id()},
                                 {"isHidden", m_server.isHidden},
                                 {"sortMembersBy", int(m_server.sortMembersBy)}});
    user->setQueuesOrder(order);
    // m_environment is not null here, because sharedUser returned a user. Invalidating the
    // visible-queues view makes a change to isHidden show at once.
    if (m_environment->registry)
        m_environment->registry->visibleQueues()->invalidate();
}

bool queue::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_server.name);
    readString(json, u"strategy", m_server.strategy);
    readString(json, u"pbx_queue_number", m_server.number);
    readString(json, u"pbx_queue_type", m_server.type);
    readString(json, u"pbx_omnigroup_id", m_server.pbxOmnigroupId);
    readInt(json, u"maxlen", m_server.maxLen);
    readInt(json, u"waiting", m_server.waiting);
    readInt(json, u"completed", m_server.completed);
    readInt(json, u"abandoned", m_server.abandoned);
    readInt(json, u"total", m_server.total);
    readInt(json, u"talktime", m_server.talkTime);
    readInt(json, u"holdtime", m_server.holdTime);
    readInt(json, u"member_total", m_server.memberTotal);
    readInt(json, u"member_available", m_server.memberAvailable);
    readInt(json, u"wait_longest", m_server.waitLongest);
    readInt(json, u"wait_avg", m_server.waitAvg);
    readDouble(json, u"service_level", m_server.serviceLevel);
    readInt(json, u"service_level_time", m_server.serviceLevelTime);
    readString(json, u"webchat_channel_id", m_webchatChannelId);
    if (json.contains(u"transcription")) {
        // The service writes "1" as a text or as a number; both mean on.
        const QJsonValue enabled = json.value(u"transcription").toObject().value(u"enabled");
        m_transcriptionEnabled = utility::parseString(enabled) == QLatin1String("1") ||
                                 (enabled.isBool() && enabled.toBool());
    }
    if (json.contains(u"wait_colors"))
        readWaitColors(json.value(u"wait_colors").toObject());
    if (json.contains(u"access"))
        m_permissions.parseFromJSON(json.value(u"access").toObject());
    if (json.contains(u"callers"))
        parseCallers(json.value(u"callers").toArray());
    if (json.contains(u"webchats"))
        parseWebchatSessions(json.value(u"webchats").toArray());
    // The tbr id and name are always overwritten through parseString; the three other tbr fields
    // go through the read helpers.
    if (json.contains(u"tbr")) {
        const QJsonObject tbr = json.value(u"tbr").toObject();
        m_server.tbrId = utility::parseString(tbr.value(u"id"));
        m_server.tbrName = utility::parseString(tbr.value(u"name"));
        readDateTime(tbr, u"open_until", m_server.tbrOpenUntil);
        readDateTime(tbr, u"next_open", m_server.tbrNextOpen);
        readString(tbr, u"pbx_color_hex", m_server.tbrColorHex);
    }
    // Runs after readId, because it matches entries by id(), and before parseMembers, so that
    // membersLessThan sorts by the saved order.
    readQueueSettings();
    if (json.contains(u"members"))
        parseMembers(json.value(u"members").toArray());
    // Only the first queue object asks for the first pages; later ones (every queue event
    // carries one) leave further pages to the user's scrolling.
    if (!m_firstPagesAsked) {
        m_firstPagesAsked = true;
        requestNextCdrRows();
        requestNextWebchatRows();
    }
    emit dataChanged();
    return true;
}

bool queue::update(const QSharedPointer<zov::listItem> &other)
{
    // Returns false and copies nothing if the other item is not a queue.
    const auto newer = other.objectCast<queue>();
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    // Copies every server field at once, including the three history filter flags and ownMember.
    m_server = newer->m_server;
    m_members.reset(newer->m_members);
    // Permissions are taken only when the newer object parsed an access block, so an object
    // without one keeps the known permissions.
    if (newer->m_permissions.parsed())
        m_permissions = newer->m_permissions;
    emit dataChanged();
    return true;
}

// A queue event may carry any of a queue object, a members array and a callers array; each part is
// applied only when it is present with the right type.
bool queue::parseFromWebsocketJSON(const QJsonObject &event)
{
    if (event.value(u"queue").isObject())
        parseFromJSON(event.value(u"queue").toObject());
    if (event.value(u"members").isArray())
        parseMembers(event.value(u"members").toArray());
    if (event.value(u"callers").isArray())
        parseCallers(event.value(u"callers").toArray());
    emit dataChanged();
    return true;
}

QString queue::notificationCallerName(const queueCaller &caller) const
{
    // Matches "anonymous" in any case. Otherwise the contact name is used, or the number when
    // there is no contact name.
    if (caller.number().toLower() == QLatin1String("anonymous"))
        return tr("Anonymous");
    const QString contactName = caller.contactName();
    return contactName.isEmpty() ? caller.number() : contactName;
}

void queue::parseCallers(const QJsonArray &callers)
{
    if (!m_environment || !m_environment->registry)
        return;
    zov::list &all = *m_environment->registry->queuesCallers();
    const auto self = sharedFromThis();
    // The ids in this snapshot of the queue's callers. Any caller of this queue not among them has
    // left.
    QSet<QString> listed;
    listed.reserve(callers.size());
    for (const QJsonValue &value : callers)
        listed.insert(utility::parseString(value.toObject().value(u"id")));
    // Walking backwards keeps a removal from shifting rows that are still to be visited.
    for (int row = all.count() - 1; row >= 0; --row) {
        const auto caller = all.at(row).objectCast<queueCaller>();
        // Only this queue's callers that are missing from the snapshot are removed, together with
        // their desktop notification.
        if (!caller || caller->queueId() != id() || listed.contains(caller->id()))
            continue;
        all.remove(row);
        if (m_environment->desktop)
            m_environment->desktop->removeNotification(QStringLiteral("queueCaller") +
                                                       caller->id());
    }
    zovPref::user *user = sharedUser(m_environment);
    // A new caller is announced only when the user wants notifications for new queue calls, the
    // user is a member of this queue and a desktop notifier exists.
    const bool announce = user && user->notifications()->newCallInQueue() &&
                          m_server.ownMember && m_environment->desktop;
    for (const QJsonValue &value : callers) {
        const QJsonObject json = value.toObject();
        // A caller already listed (under any queue) takes the newer values in place.
        if (const auto known =
                all.find(utility::parseString(json.value(u"id"))).objectCast<queueCaller>()) {
            known->takeNewer(json, self);
            continue;
        }
        // The new caller is created with this queue as its owner.
        auto caller = QSharedPointer<queueCaller>::create(self);
        caller->parseFromJSON(json);
        all.append(caller);
        if (!announce)
            continue;
        // The notification id "queueCaller" + caller id matches the one removed above, so the
        // notification closes when the caller leaves.
        m_environment->desktop->showNotification(
            QStringLiteral("queueCaller") + caller->id(), QStringLiteral("default"), 10000,
            {{"itemId", caller->id()},
             {"itemType", QStringLiteral("queueCall")},
             {"headerText", tr("Queue call")},
             {"subHeaderText", tr("%1 in %2").arg(notificationCallerName(*caller), m_server.name)},
             {"contentText", QString()},
             {"iconName", QStringLiteral("group.svg")},
             {"buttonName", tr("Pick up")}});
    }
}

void queue::parseWebchatSessions(const QJsonArray &sessions)
{
    if (!m_environment || !m_environment->registry)
        return;
    zov::list &all = *m_environment->registry->webchatSessions();
    // Sessions are merged by id: a known session takes the new values in place and a new one is
    // appended. Sessions are never removed here.
    for (const QJsonValue &value : sessions) {
        auto session = QSharedPointer<webchatSession>::create();
        session->parseFromJSON(value.toObject());
        if (const auto known = all.find(session->id()))
            known->update(session);
        else
            all.append(session);
    }
    // An updated session may have changed omnigroup or reserved state, so this queue's view and
    // both registry-wide reserved and unreserved views are refiltered.
    m_webchatSessions.invalidate();
    m_environment->registry->reservedWebchatSessions()->invalidate();
    m_environment->registry->unreservedWebchatSessions()->invalidate();
}

void queue::parseMembers(const QJsonArray &members)
{
    const auto ownUser =
        m_environment && m_environment->registry ? m_environment->registry->ownUser() : nullptr;
    // Without a known own user, the member list stays as it is.
    if (!ownUser)
        return;
    QSharedPointer<queueMember> own;
    QList<list::itemPtr> listed;
    for (const QJsonValue &value : members) {
        auto member = QSharedPointer<queueMember>::create(m_environment);
        member->parseFromJSON(value.toObject());
        // Only members with a contact are listed, but the own member is found even when it has no
        // contact.
        if (member->contact())
            listed.append(member);
        if (member->userId() == ownUser->baseId())
            own = member;
    }
    // ownMember becomes null when the signed-in user is not in this snapshot, which also turns off
    // new-caller notifications.
    setOwnMember(own);
    // The snapshot is sorted before the comparison, so it is compared with m_members in the same
    // order.
    std::stable_sort(listed.begin(), listed.end(),
                     [this](const list::itemPtr &a, const list::itemPtr &b) {
                         return membersLessThan(a, b);
                     });
    // Same ids in the same order means each row is updated in place, which keeps the objects and
    // rows. Example: held [a,b] and snapshot [a,b] update in place; snapshot [b,a] or [a,b,c]
    // replaces the list through update.
    bool sameRows = listed.size() == m_members.count();
    for (qsizetype row = 0; sameRows && row < listed.size(); ++row)
        sameRows = listed.at(row)->id() == m_members.at(int(row))->id();
    if (sameRows) {
        for (qsizetype row = 0; row < listed.size(); ++row)
            m_members.at(int(row))->update(listed.at(row));
    } else {
        m_members.update(listed);
    }
}

QSharedPointer<zov::queueMember> queue::findMemberByContactId(const QString &contactId) const
{
    // Linear search; an empty pointer when no member has that contact.
    for (const auto &item : m_members.items()) {
        const auto member = item.objectCast<queueMember>();
        if (member && member->contact() && member->contact()->id() == contactId)
            return member;
    }
    return {};
}

QSharedPointer<zov::queueMember> queue::findMemberWithUserId(const QString &userId) const
{
    for (const auto &item : m_members.items()) {
        const auto member = item.objectCast<queueMember>();
        if (member && member->userId() == userId)
            return member;
    }
    return {};
}

void queue::loadWebchatHistoryItem(const QSharedPointer<zov::webchatHistory> &item)
{
    // Inserted at row 0, so the newest item shows on top, ahead of the pages already loaded.
    m_webchatHistory.insert(0, item);
}

void queue::requestJoinMe()
{
    // Without a known own user there is nobody to add.
    if (m_environment && m_environment->registry && m_environment->registry->ownUser())
        requestJoinMember(m_environment->registry->ownUser()->id());
}

void queue::requestJoinMember(const QString &userId)
{
    requestJoinMembers(QJsonArray{userId});
}

void queue::requestJoinMembers(const QJsonArray &userIds)
{
    if (!m_environment || !m_environment->rest)
        return;
    // Each id is looked up as a contact, and unknown ids are skipped. One POST per contact sends
    // the contact's baseId as pbx_user_id.
    for (const QJsonValue &value : userIds) {
        const auto contact = contactsModel::findContactById(value.toString());
        if (!contact)
            continue;
        serverRequest::send(*m_environment->rest, this, QNetworkAccessManager::PostOperation,
                            QStringLiteral("/queue/%1/member").arg(escaped(id())),
                            serverRequest::form({{QLatin1String("pbx_user_id"), contact->baseId()}}));
    }
}

void queue::requestRemoveMember(const QString &userId)
{
    // The id is matched against the members' contact ids. Nothing happens when no member has that
    // contact.
    if (const auto member = findMemberByContactId(userId))
        member->remove();
}

void queue::updateMembersPriority()
{
    if (!m_environment || !m_environment->rest)
        return;
    QByteArray body;
    // The body lists the member ids in their current order. Example: members x and y give
    // "order[0]=x&order[1]=y".
    for (int row = 0; row < m_members.count(); ++row) {
        if (row > 0)
            body += '&';
        body += "order[" + QByteArray::number(row) + "]=" + utility::escape(m_members.at(row)->id());
    }
    serverRequest::send(*m_environment->rest, this, QNetworkAccessManager::CustomOperation,
                        QStringLiteral("/queue/%1/member/order").arg(escaped(id())), body);
}

void queue::initMembersPopupModel()
{
    // The member picker offers everybody and marks the members, whose contacts it takes here.
    QList<QSharedPointer<zov::contact>> contacts;
    for (const auto &item : m_members.items()) {
        const auto member = item.objectCast<queueMember>();
        if (member && member->contact())
            contacts.append(member->contact());
    }
    // The contacts are gathered first, but nothing is passed on without a registry.
    if (!m_environment || !m_environment->registry)
        return;
    contactsModel *picker = m_environment->registry->contactsModel();
    picker->setPopupShowMembersOnly(false);
    picker->setPopupMembersModel(contacts);
}

void queue::resetHistory()
{
    // Back to the page size rather than zero, so the next request passes the guards in the request
    // methods.
    m_allCdrRowsCount = historyPageSize;
    m_allWebchatsRowsCount = historyPageSize;
    m_history.clear();
    m_webchatHistory.clear();
}

void queue::requestNextCdrRows()
{
    if (m_cdrLoading || m_history.count() >= m_allCdrRowsCount)
        return;
    if (!m_environment || !m_environment->rest)
        return;
    // Same paging as in allCallers, limited to this queue by queues[] and with the same precedence
    // among the filters.
    QString path = QStringLiteral("/queue/cdr?queues[]=%1&limit=%2&limit_from=%3&order=DESC")
                       .arg(escaped(id()))
                       .arg(historyPageSize)
                       .arg(m_history.count());
    if (m_server.filterAnswered)
        path += QLatin1String("&disposition=ANSWERED");
    else if (m_server.filterMissedHandled)
        path += QLatin1String("&disposition=NOANSWERED&handled_status=handled");
    else if (m_server.filterMissedUnhandled)
        path += QLatin1String("&disposition=NOANSWERED&handled_status=new");
    m_cdrLoading = true;
    serverRequest::send(
        *m_environment->rest, this, QNetworkAccessManager::GetOperation, path, {},
        m_historyRuns.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            m_cdrLoading = false;
            if (answer.failed())
                return;
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            // A missing count falls back to 0, which stops further pages.
            m_allCdrRowsCount = utility::parseInt(reply.value(u"count"), 0);
            QList<list::itemPtr> rows;
            const auto self = sharedFromThis();
            for (const QJsonValue &value : reply.value(u"cdr").toArray()) {
                auto row = QSharedPointer<queueHistory>::create(m_environment);
                row->parseFromJSON(value.toObject());
                // Each row is linked to this queue directly by a shared pointer, with no lookup in
                // the registry.
                row->setQueue(self);
                rows.append(row);
            }
            m_history.insert(m_history.count(), rows);
            emit allCdrRowsCountChanged();
        })));
}

void queue::requestNextWebchatRows()
{
    // A queue without a web-chat channel never asks for web-chat history.
    if (m_webchatChannelId.isEmpty())
        return;
    if (m_webchatLoading || m_webchatHistory.count() >= m_allWebchatsRowsCount)
        return;
    if (!m_environment || !m_environment->rest)
        return;
    const QString path =
        QStringLiteral("/webchat/history?channelIds[]=%1&limit=%2&limit_from=%3&order=DESC")
            .arg(escaped(m_webchatChannelId))
            .arg(historyPageSize)
            .arg(m_webchatHistory.count());
    m_webchatLoading = true;
    serverRequest::send(
        *m_environment->rest, this, QNetworkAccessManager::GetOperation, path, {},
        m_historyRuns.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            m_webchatLoading = false;
            if (answer.failed())
                return;
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            m_allWebchatsRowsCount = utility::parseInt(reply.value(u"total_session_count"), 0);
            QList<list::itemPtr> items;
            for (const QJsonValue &value : reply.value(u"sessions").toArray()) {
                auto item = QSharedPointer<zov::webchatHistory>::create();
                item->parseFromJSON(value.toObject());
                items.append(item);
            }
            m_webchatHistory.insert(m_webchatHistory.count(), items);
            emit allWebchatsRowsCountChanged();
        })));
}

void queue::filtersChanged()
{
    // A page under way belongs to the old filter: its answer is dropped, and the new filter's
    // first page is asked for at once.
    m_historyRuns.next();
    // Dropped handlers never clear their loading flags, so they are cleared here; otherwise no
    // page would be asked for again. Unlike in allCallers, both kinds of history are requested
    // again.
    m_cdrLoading = false;
    m_webchatLoading = false;
    resetHistory();
    requestNextCdrRows();
    requestNextWebchatRows();
    emit dataChanged();
}

void queue::setHistoryFilterMissedHandled(bool value)
{
    // The history is refilled only when the flag really changes.
    if (assign(m_server.filterMissedHandled, value))
        filtersChanged();
}

void queue::setHistoryFilterMissedUnhandled(bool value)
{
    if (assign(m_server.filterMissedUnhandled, value))
        filtersChanged();
}

void queue::setHistoryFilterAnswered(bool value)
{
    if (assign(m_server.filterAnswered, value))
        filtersChanged();
}

// All three flags are set without comparing them to the old values, so the history is always
// refilled, once.
void queue::updateFilters(bool answered, bool handled, bool unhandled)
{
    m_server.filterAnswered = answered;
    m_server.filterMissedHandled = handled;
    m_server.filterMissedUnhandled = unhandled;
    filtersChanged();
}

} // namespace zov
