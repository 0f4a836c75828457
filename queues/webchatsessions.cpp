/*
 * Keeps the user's live web chats in the registry's session list, fed by one load of the open
 * channels per init and then by the feed's web-chat events. Each event parses its JSON into a
 * fresh object, finds the listed session or message with the same id and hands the news to it, so
 * the objects the screens already hold stay in place. After an assignment, return or removal it
 * re-filters the reserved, unreserved and per-queue views, picks the next waiting session and
 * recounts the sessions with unread messages. It also raises the desktop notices for waiting chats
 * and visitor messages, routes a reply typed into a notice back to its session, and pages the
 * ended-chat history. Each server answer is guarded by the current run, which init and stop
 * advance.
 */
#include "webchatsessions.h"

#include "contact.h"
#include "logger.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "omnigroup.h"
#include "omnigroups.h"
#include "queue.h"
#include "queuemember.h"
#include "queues.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "webchathistory.h"
#include "webchatmessage.h"
#include "websocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace zov {

namespace {
const QString moduleName = QStringLiteral("webchatsessions");

// Row of the full session list; a row whose item is not a webchatSession gives a null pointer,
// which every caller checks.
QSharedPointer<webchatSession> sessionAt(models &registry, int row)
{
    return registry.webchatSessions()->at(row).objectCast<webchatSession>();
}

QSharedPointer<webchatSession> reservedAt(models &registry, int row)
{
    return registry.reservedWebchatSessions()->at(row).objectCast<webchatSession>();
}

// Base-10 parse where anything unparsable counts as 0, so "17" gives 17 while "" or "abc" give 0.
int numberOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Single-line JSON text, used only for log data.
QString compact(const QJsonObject &json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The session's queue lists only waiting sessions: an assignment changes what every list shows.
void refilter(models &registry)
{
    registry.reservedWebchatSessions()->invalidate();
    registry.unreservedWebchatSessions()->invalidate();
    for (const auto &item : registry.queues()->items())
        if (const auto one = item.objectCast<queue>())
            one->webchatSessions()->invalidate();
}
} // namespace

// Fills the environment that the web-chat items call back into before installing it, so that no
// item can reach a half-set environment.
webchatSessions::webchatSessions(restAPIManager &rest, models &registry, websocket &feed,
                                 settings &store, notifier &desktop, queues &queueManager,
                                 omnigroups &groups, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_store(store)
    , m_desktop(desktop)
    , m_queues(queueManager)
{
    m_environment.rest = &rest;
    m_environment.registry = &registry;
    m_environment.findQueue = [this](const QString &omnigroupId) {
        return m_queues.findWithOmnigroupId(omnigroupId);
    };
    m_environment.unreadMessagesChanged = [this] { updateUnreadMessagesCount(); };
    m_environment.unloadSession = [this](const QSharedPointer<webchatSession> &session) {
        unloadSession(session);
    };
    webchatEnvironment::install(&m_environment);

    // Session creation and participant state run on the feed's own call, not queued, so a notice
    // is raised with the session as the event left it.
    connect(&feed, &websocket::webchatSessionCreatedEvent, this, [this](const QJsonObject &json) {
        triggerNewQueueSessionNotification(webchatSessionCreated(json));
    });
    connect(&feed, &websocket::webchatSessionParticipantStateChangedEvent, this,
            [this](const QJsonObject &json) {
                const auto changed = webchatSessionParticipantStateChanged(json);
                // Only a session that went back to waiting is news; a typing visitor is not.
                if (utility::parseInt(json.value(u"status"), 0) == 6)
                    triggerNewQueueSessionNotification(changed);
            });
    connect(&feed, &websocket::webchatSessionTerminatedEvent, this,
            &webchatSessions::webchatSessionTerminated, Qt::QueuedConnection);
    connect(&feed, &websocket::webchatMessageCreatedEvent, this,
            &webchatSessions::webchatMessageCreated, Qt::QueuedConnection);
    connect(&feed, &websocket::webchatMessageUpdatedEvent, this,
            &webchatSessions::webchatMessageUpdated, Qt::QueuedConnection);
    connect(&feed, &websocket::webchatMessageDeletedEvent, this,
            &webchatSessions::webchatMessageDeleted, Qt::QueuedConnection);
    connect(&feed, &websocket::webchatMessageDeliveredEvent, this,
            &webchatSessions::webchatMessageDelivered, Qt::QueuedConnection);
    connect(&feed, &websocket::webchatErrorEvent, this, &webchatSessions::webchatErrorReceived,
            Qt::QueuedConnection);
    connect(&feed, &websocket::webchatChannelUpdatedEvent, this,
            &webchatSessions::webchatChannelUpdated, Qt::QueuedConnection);
    // The group's names are applied one event-loop turn later, after the emitter and other
    // receivers have finished with the signal.
    connect(&groups, &omnigroups::omnigroupCreated, this,
            [this](const QSharedPointer<zov::omnigroup> &group) {
                QMetaObject::invokeMethod(
                    this, [this, group] { omnigroupCreated(group); }, Qt::QueuedConnection);
            });
    connect(&queueManager, &queues::queueCreated, this, [this] {
        QMetaObject::invokeMethod(this, &webchatSessions::queueCreated, Qt::QueuedConnection);
    });
    // Sessions that a queue's event merged wait like those of a new queue.
    connect(&queueManager, &queues::webchatSessionsMerged, this, &webchatSessions::queueCreated);
}

// Uninstalls only its own environment, so another manager's environment installed since is left in
// place.
webchatSessions::~webchatSessions()
{
    if (&webchatEnvironment::current() == &m_environment)
        webchatEnvironment::install(nullptr);
}

// Each of these setters emits its change signal only when the value actually differs.
void webchatSessions::setIsInitialized(const bool &value)
{
    if (m_isInitialized == value)
        return;
    m_isInitialized = value;
    emit isInitializedChanged();
}

void webchatSessions::setAllHistoryRowsCount(int value)
{
    if (m_allHistoryRowsCount == value)
        return;
    m_allHistoryRowsCount = value;
    emit allHistoryRowsCountChanged();
}

void webchatSessions::setIsLoadingHistory(const bool &value)
{
    if (m_isLoadingHistory == value)
        return;
    m_isLoadingHistory = value;
    emit isLoadingHistoryChanged();
}

void webchatSessions::setIsDisplayingHistory(const bool &value)
{
    if (m_isDisplayingHistory == value)
        return;
    m_isDisplayingHistory = value;
    emit isDisplayingHistoryChanged();
}

// A local-file URL string, which is the form the tone player is handed.
QString webchatSessions::toneSource() const
{
    return QUrl::fromLocalFile(utility::assetsDir() +
                               QStringLiteral("/tones/notificationNewChatMessage.wav"))
        .toString();
}

QSharedPointer<webchatSession> webchatSessions::session(const QString &id) const
{
    return m_registry.webchatSessions()->find(id).objectCast<webchatSession>();
}

void webchatSessions::warn(const QString &description, const QString &data) const
{
    logger::instance()->warning(moduleName, description, data);
}

// Advancing the run first makes any channel list still on its way from the previous run be
// dropped. isInitialized stays false until the new list has been applied.
void webchatSessions::init()
{
    m_runs.next();
    logger::instance()->info(QStringLiteral("webchatSessions"),
                             QStringLiteral("initiating webchatSessions"));
    setIsInitialized(false);
    serverRequest::get(m_rest, this, QStringLiteral("/user/webchat/channel"),
                       m_runs.guard(serverRequest::replyHandler(
                           [this](const QJsonDocument &reply) { webchatChannelsReceived(reply); })));
}

// The list is rebuilt from scratch: every session in every channel's "sessions" array is created
// anew, and any session absent from the reply simply disappears.
void webchatSessions::webchatChannelsReceived(const QJsonDocument &reply)
{
    const auto selected = m_registry.selectedWebchatSession();
    const QString selectedId = selected ? selected->id() : QString();
    m_registry.webchatSessions()->clear();
    const QJsonObject object = reply.object();
    if (object.contains(u"items")) {
        const QJsonArray channels =
            object.value(u"items").toObject().value(u"channels").toArray();
        for (const QJsonValue &channel : channels)
            for (const QJsonValue &one : channel.toObject().value(u"sessions").toArray())
                webchatSessionCreated(one.toObject());
    }
    // The objects are new: the session the user had open is the new one with its id.
    if (selected)
        m_registry.selectWebchatSession(session(selectedId));
    refilter(m_registry);
    updateLongestWaitingSession();
    updateUnreadMessagesCount();
    setIsInitialized(true);
}

// Sessions built here start with input state "start". A missing creation time falls back to the
// event's meta timestamp.
QSharedPointer<webchatSession> webchatSessions::webchatSessionCreated(const QJsonObject &json)
{
    auto config = QSharedPointer<webchatSessionJsonParserConfig>::create();
    config->defaultInputState = QStringLiteral("start");
    auto created = QSharedPointer<webchatSession>::create();
    created->setJsonParserConfig(config);
    created->parseFromJSON(json);
    if (!created->createdWhen().isValid()) {
        const QJsonObject meta = json.value(u"meta").toObject();
        if (meta.contains(u"timestamp"))
            created->setCreatedWhen(utility::parseDateTime(meta.value(u"timestamp")));
    }
    return loadSession(created);
}

// Returns the object that is in the list after the call: either the existing one, now updated, or
// the argument itself. A null argument gives null and changes nothing.
QSharedPointer<webchatSession>
webchatSessions::loadSession(const QSharedPointer<zov::webchatSession> &session)
{
    if (!session)
        return {};
    QSharedPointer<webchatSession> listed = this->session(session->id());
    if (listed) {
        // The listed object stays (the screens and its messages hold it) and takes the news.
        listed->update(session);
    } else {
        m_registry.webchatSessions()->append(session);
        listed = session;
    }
    refilter(m_registry);
    updateLongestWaitingSession();
    return listed;
}

// The session is flagged unloaded before it leaves the list, so holders of the pointer can tell
// that it is gone. It is then unselected and removed by id, and it is cleared as the next waiting
// session if it was that one.
void webchatSessions::unloadSession(const QSharedPointer<zov::webchatSession> &session)
{
    if (!session)
        return;
    session->setIsUnloaded(true);
    m_registry.unselectWebchatSession(session);
    m_registry.webchatSessions()->remove(session->id());
    if (m_registry.nextWaitingWebchatSession() == session)
        m_registry.setNextWaitingWebchatSession(nullptr);
    updateLongestWaitingSession();
    updateUnreadMessagesCount();
    // A long chat frees thousands of small blocks, which the allocator would keep resident.
    m_trimmer.release();
}

// Picks the waiting session (not reserved, in one of the user's queues) with the lowest numeric
// id. For ids "12", "7" and "30" it picks "7". An unparsable id counts as 0 and so wins. On equal
// numbers the earlier list entry stays, because the comparison is strict. With no candidate, the
// next waiting session is set to null.
void webchatSessions::updateLongestWaitingSession()
{
    QSharedPointer<webchatSession> next;
    int nextNumber = 0;
    for (const auto &item : m_registry.webchatSessions()->items()) {
        const auto candidate = item.objectCast<webchatSession>();
        if (!candidate || candidate->isReserved() || !candidate->iAmMemberOfQueue())
            continue;
        const int number = numberOf(candidate->id());
        if (!next || number < nextNumber) {
            next = candidate;
            nextNumber = number;
        }
    }
    m_registry.setNextWaitingWebchatSession(next);
}

// Counts sessions, not messages: three unread messages in one of the user's reserved tabs add 1.
void webchatSessions::updateUnreadMessagesCount()
{
    int count = 0;
    for (const auto &item : m_registry.webchatSessions()->items()) {
        const auto one = item.objectCast<webchatSession>();
        if (one && one->isReserved() && one->isAssignedToMe() && one->unreadMessageCount() > 0)
            ++count;
    }
    m_registry.setUnreadWebchatMessagesCount(count);
}

// Only reserved entries are touched. Each one is selected exactly when it is `session`, so a null
// `session` deselects all of them, while the selection flags of unreserved entries are left as
// they were.
void webchatSessions::selectSession(const zov::list &sessions,
                                    const QSharedPointer<zov::webchatSession> &session)
{
    for (const auto &item : sessions.items()) {
        const auto entry = item.objectCast<webchatSession>();
        if (entry && entry->isReserved())
            entry->setIsSelected(entry == session);
    }
}

// Both filters index the full session list, so `row` is a row of registry.webchatSessions(), not
// of the filtered view.
bool webchatSessions::reservedSessionsFilter(models &registry, int row)
{
    const auto session = sessionAt(registry, row);
    return session && session->isReserved() && session->isAssignedToMe();
}

bool webchatSessions::unreservedSessionsFilter(models &registry, int row)
{
    const auto session = sessionAt(registry, row);
    return session && session->iAmMemberOfQueue() && !session->isReserved();
}

// The event object is parsed only to learn the id and the end time, falling back to the meta
// timestamp when the end time is absent. An unknown id changes no session, but the history is
// still reloaded.
void webchatSessions::webchatSessionTerminated(const QJsonObject &json)
{
    auto ended = QSharedPointer<webchatSession>::create();
    ended->parseFromJSON(json);
    if (!ended->endedWhen().isValid()) {
        const QJsonObject meta = json.value(u"meta").toObject();
        if (meta.contains(u"timestamp"))
            ended->setEndedWhen(utility::parseDateTime(meta.value(u"timestamp")));
    }
    if (const auto found = session(ended->id())) {
        const QString cause =
            utility::parseStringOrDefault(json, QStringLiteral("cause_text"), QString());
        found->setSessionEnded(ended->endedWhen(), cause, QString());
        // Only the own user's tab stays, ended, until the user closes it; a chat another agent
        // held goes like any other.
        const bool staysOpen = found->isReserved() && found->isAssignedToMe() &&
                               cause != QLatin1String("AGENT");
        if (!staysOpen)
            unloadSession(found);
    }
    // An ended chat belongs at the top of the history, so a visible history is fetched again from
    // its newest page.
    if (m_isDisplayingHistory)
        getHistory(true);
}

// A missing or unparsable session_id gives 0 and is rejected with a log. The actor is the meta
// pbx_user_id as a string, and it may be empty.
QSharedPointer<webchatSession>
webchatSessions::webchatSessionParticipantStateChanged(const QJsonObject &json)
{
    const int sessionId = utility::parseInt(json.value(u"session_id"), 0);
    const int status = utility::parseInt(json.value(u"status"), 0);
    const QString actor = utility::parseStringFromIntOrDefault(
        json.value(u"meta").toObject(), QStringLiteral("pbx_user_id"), QString());
    if (sessionId == 0) {
        warn(QStringLiteral("webchat session data: "), compact(json));
        warn(QStringLiteral("webchat session participant state changed()"),
             QStringLiteral("no session id specified in event data"));
        return {};
    }
    const QString id = QString::number(sessionId);
    const auto found = session(id);
    if (!found) {
        warn(QStringLiteral("webchat session data: "), compact(json));
        warn(QStringLiteral("webchat session participant state changed information received for "
                            "unknown session: ") +
                 id,
             QString());
        // Status 6 for a session not yet listed fetches that session from the server so it can be
        // listed.
        if (status == 6)
            requestGetSession(sessionId);
        return {};
    }
    const auto agent = found->assignedAgent();
    // The state comes from the other party when there is no actor, when the actor is "0", or when
    // it differs from the assigned agent's base id. For example, with an agent of base id "41", a
    // typing state from actor "41" is the user's own and is ignored. With no assigned agent and a
    // real actor, the state counts as one's own.
    const bool otherParty = actor.isEmpty() || actor == QLatin1String("0") ||
                            (agent && agent->baseId() != actor);
    switch (status) {
    // Status 1 assigns the session to the actor and status 6 returns it. Both change which views
    // the session belongs to, so the next waiting session, the filters and the unread count are
    // refreshed.
    case 1:
        found->assign(actor);
        updateLongestWaitingSession();
        refilter(m_registry);
        updateUnreadMessagesCount();
        break;
    case 2:
    case 3:
        break;
    case 4:
        if (otherParty)
            found->setRemoteIsTyping(false);
        break;
    case 5:
        if (otherParty)
            found->setRemoteIsTyping(true);
        break;
    case 6:
        found->unassign(actor);
        updateLongestWaitingSession();
        refilter(m_registry);
        updateUnreadMessagesCount();
        break;
    default:
        warn(QStringLiteral("webchat session participant state changed() : unsupported status "
                            "code received: ") +
                 QString::number(status),
             QString());
        warn(QStringLiteral("webchat session participant state changed()"), compact(json));
        break;
    }
    return found;
}

// A pair of nulls comes back when either the session or the message id is not listed. Callers test
// only the message, which is non-null only when the session is too.
std::pair<QSharedPointer<webchatSession>, QSharedPointer<webchatMessage>>
webchatSessions::storedMessage(const QSharedPointer<zov::webchatMessage> &message) const
{
    const auto owner = session(message->sessionId());
    if (!owner)
        return {};
    const auto stored = owner->messages()->find(message->id()).objectCast<webchatMessage>();
    if (!stored)
        return {};
    return {owner, stored};
}

// Messages for a session that is not listed are dropped. Each new message updates the delivered
// state of the latest received message and may raise a notice.
void webchatSessions::webchatMessageCreated(const QJsonObject &json)
{
    auto message = QSharedPointer<webchatMessage>::create();
    message->parseFromJSON(json);
    const auto owner = session(message->sessionId());
    if (!owner)
        return;
    owner->addMessage(message);
    owner->updateDeliveredStatusForLatestReceivedMessage();
    triggerNewWebchatMessageNotification(owner, message);
}

// An edit counts as read, so it never adds to the unread count, and it is marked edited.
void webchatSessions::webchatMessageUpdated(const QJsonObject &json)
{
    auto message = QSharedPointer<webchatMessage>::create();
    message->parseFromJSON(json);
    message->setHaveBeenRead(true);
    message->setIsEdited(true);
    const auto [owner, stored] = storedMessage(message);
    if (!stored)
        return;
    // The stored message keeps its conversation, its place in its group and its time.
    message->setSession(stored->session());
    message->setHistory(stored->history());
    message->setPreviousMessage(stored->previousMessage());
    if (message->pbxUserId().isEmpty())
        message->setPbxUserId(stored->pbxUserId());
    message->setCreated(stored->created());
    message->setIsFirst(stored->isFirst());
    stored->update(message);
    // The session's unread view and the global count are refreshed because the update set the
    // message as read.
    owner->unreadMessages()->invalidate();
    updateUnreadMessagesCount();
}

// A deleted message stays in its session as an empty entry flagged deleted, so its place in the
// conversation remains.
void webchatSessions::webchatMessageDeleted(const QJsonObject &json)
{
    auto message = QSharedPointer<webchatMessage>::create();
    message->parseFromJSON(json);
    const auto [owner, stored] = storedMessage(message);
    if (!stored)
        return;
    stored->setTextContent(QString());
    stored->setIsDeleted(true);
}

// The stored message is marked first, and then the session updates its sent messages relative to
// it.
void webchatSessions::webchatMessageDelivered(const QJsonObject &json)
{
    auto message = QSharedPointer<webchatMessage>::create();
    message->parseFromJSON(json);
    message->setIsDelivered(true);
    const auto [owner, stored] = storedMessage(message);
    if (!stored)
        return;
    stored->setIsDelivered(true);
    owner->updateDeliveredStatusForSentMessages(stored);
}

void webchatSessions::webchatErrorReceived(const QJsonObject &json)
{
    logger::instance()->error(moduleName, QStringLiteral("webchat error received"), compact(json));
}

// Only events naming one of the user's queues, through its omnigroup, are applied. A missing or
// negative webchats_taken (parsed with a default of -1) leaves the member's count unchanged, and
// agents not in the queue are skipped.
void webchatSessions::webchatChannelUpdated(const QJsonObject &json)
{
    const QString group =
        utility::parseStringOrDefault(json, QStringLiteral("omnigroup_id"), QString());
    if (group.isEmpty())
        return;
    const auto serving = m_queues.findWithOmnigroupId(group);
    if (!serving)
        return;
    for (const QJsonValue &value : json.value(u"agents").toArray()) {
        const QJsonObject agent = value.toObject();
        const QString userId =
            utility::parseStringOrDefault(agent, QStringLiteral("pbx_user_id"), QString());
        if (userId.isEmpty())
            continue;
        const auto member = serving->findMemberWithUserId(userId);
        if (!member)
            continue;
        const int taken = utility::parseInt(agent.value(u"webchats_taken"), -1);
        if (taken >= 0)
            member->setWebchatsTaken(taken);
    }
    // Every entry of session_history is handed to the queue, which loads it into its own web-chat
    // history.
    for (const QJsonValue &value : json.value(u"session_history").toArray()) {
        auto item = QSharedPointer<webchatHistory>::create();
        item->parseFromJSON(value.toObject());
        serving->loadWebchatHistoryItem(item);
    }
}

// A new queue can turn existing sessions into waiting ones for the user, so the views and the next
// waiting session are recomputed.
void webchatSessions::queueCreated()
{
    refilter(m_registry);
    updateLongestWaitingSession();
}

// Only empty channel names are filled, in both the live sessions and the history, so a name
// already received is never overwritten.
void webchatSessions::omnigroupCreated(const QSharedPointer<zov::omnigroup> &group)
{
    if (!group)
        return;
    for (const auto &item : m_registry.webchatSessions()->items()) {
        const auto one = item.objectCast<webchatSession>();
        if (one && one->omnigroupId() == group->id() && one->channelName().isEmpty())
            one->setChannelName(group->name());
    }
    for (const auto &item : m_registry.webchatSessionHistory()->items()) {
        const auto one = item.objectCast<webchatHistory>();
        if (one && one->omnigroupId() == group->id() && one->channelName().isEmpty())
            one->setChannelName(group->name());
    }
}

// The reply is loaded like a created session: it is appended, or it updates a listed one with the
// same id.
void webchatSessions::requestGetSession(int sessionId)
{
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/webchat/session/%1").arg(sessionId),
                       m_runs.guard(serverRequest::replyHandler([this](const QJsonDocument &reply) {
                           webchatSessionCreated(reply.object());
                       })));
}

// At most one page is requested at a time. An m_allHistoryRowsCount of -1 means the total is
// unknown, so paging continues. For example, with a total of 40 and 40 rows already held, nothing
// is sent.
void webchatSessions::getHistory(bool forceLoadFromStart)
{
    if (m_isLoadingHistory)
        return;
    zov::list &history = *m_registry.webchatSessionHistory();
    if (m_allHistoryRowsCount >= 0 && history.count() >= m_allHistoryRowsCount)
        return;
    setIsLoadingHistory(true);
    QString path = QStringLiteral("/user/webchat/history?limit=%1").arg(historyPageSize);
    // Later pages start from the last row, which is the oldest because rows are kept newest first.
    // The id is percent-encoded for the query string.
    if (!forceLoadFromStart && history.count() > 0) {
        const auto oldest = history.at(history.count() - 1).objectCast<webchatHistory>();
        if (oldest)
            path += QStringLiteral("&from_session_id=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(oldest->sessionId()));
    }
    m_environment.logRequest(
        moduleName, QStringLiteral("Sending request to get history for session: ["), path);
    serverRequest::get(
        m_rest, this, path,
        m_runs.guard(serverRequest::answerHandler([this](const sessionAnswer &answer) {
            // Sessions already held by id are skipped, so repeating the first page adds only new
            // ones. The loading flag is cleared whether the request succeeded or failed.
            if (!answer.failed()) {
                const QJsonObject items =
                    QJsonDocument::fromJson(answer.body).object().value(u"items").toObject();
                for (const QJsonValue &value : items.value(u"sessions").toArray()) {
                    auto item = QSharedPointer<webchatHistory>::create();
                    item->parseFromJSON(value.toObject());
                    if (!m_registry.webchatSessionHistory()->contains(item->id()))
                        loadHistoryItem(item);
                }
            }
            setIsLoadingHistory(false);
        })));
}

// Inserts before the first row whose end time is not later than the item's, which keeps the list
// ordered newest first. For example, with rows ended at 10:05, 10:03 and 10:01, an item ended at
// 10:03 goes to row 1, ahead of the equal one. A null row also stops the search.
void webchatSessions::loadHistoryItem(const QSharedPointer<zov::webchatHistory> &item)
{
    zov::list &history = *m_registry.webchatSessionHistory();
    int row = 0;
    for (; row < history.count(); ++row) {
        const auto one = history.at(row).objectCast<webchatHistory>();
        if (!one || !(one->endedWhen() > item->endedWhen()))
            break;
    }
    history.insert(row, item);
}

// The user counts as seeing a session only when it is selected, expanded and the window is active;
// any of these failing lets notices through.
bool webchatSessions::isLookingAt(const QSharedPointer<zov::webchatSession> &session) const
{
    return session && m_registry.selectedWebchatSession() == session && session->isExpanded() &&
           m_desktop.isWindowActive();
}

// `preference` is a pointer to a getter of the preferences object, called on the signed-in user's
// notifications.
bool webchatSessions::noticeWanted(bool (zovPref::notifications::*preference)() const) const
{
    // Without a signed-in user's preferences every notice is on, as the preferences' defaults.
    const auto shared = m_store.selectedUserShared();
    return !shared || (shared->notifications()->*preference)();
}

// A notice is raised only for a session that is still waiting and not ended, in a queue the user
// serves, not in view, and with the queue-session preference on. Its id is derived from the
// session id, so each session's notices share one id.
void webchatSessions::triggerNewQueueSessionNotification(
    const QSharedPointer<zov::webchatSession> &session)
{
    if (!session || session->isReserved() || session->isEnded())
        return;
    const auto serving = m_queues.findWithOmnigroupId(session->omnigroupId());
    if (!serving || isLookingAt(session) ||
        !noticeWanted(&zovPref::notifications::newWebchatQueueSession))
        return;
    m_desktop.showNotification(QStringLiteral("webchatSession") + session->id(),
                               QStringLiteral("default"), notificationTimeout,
                               {{"itemId", session->id()},
                                {"itemType", "queueWebchatChat"},
                                {"headerText", QObject::tr("New Live chat in queue")},
                                {"subHeaderText", serving->name()},
                                {"contentText", QString()},
                                {"iconName", "chat.svg"},
                                {"buttonName", QString()}});
}

// Only messages from others, in sessions assigned to the user, are announced.
void webchatSessions::triggerNewWebchatMessageNotification(
    const QSharedPointer<zov::webchatSession> &session,
    const QSharedPointer<zov::webchatMessage> &message)
{
    if (!session || !message || !session->isAssignedToMe() || message->isOwn())
        return;
    // Switched off, the user gets neither the notice nor its tone.
    if (isLookingAt(session) || !noticeWanted(&zovPref::notifications::newWebchatMessage))
        return;
    // The tone needs both the message preference and the sound preference, and also a tone player
    // to be set.
    if (noticeWanted(&zovPref::notifications::playSoundOnNewChatMessage) && m_playTone)
        m_playTone(toneSource());
    // The visitor is named by name, then by email, and otherwise as Anonymous.
    const QString subHeader = !session->remoteName().isEmpty()    ? session->remoteName()
                              : !session->remoteEmail().isEmpty() ? session->remoteEmail()
                                                                  : tr("Anonymous");
    m_desktop.showNotification(QStringLiteral("webchatMessage") + message->id(),
                               QStringLiteral("withTextInput"), notificationTimeout,
                               {{"itemId", session->id()},
                                {"itemType", "webchatMessage"},
                                {"headerText", QObject::tr("Live chat message")},
                                {"subHeaderText", subHeader},
                                {"contentText", message->textContent()},
                                {"iconName", "chat.svg"}});
}

// itemId is the session id placed in the message notice above. Answers of any other type, or
// without inputText, are ignored, as are answers for a session that is no longer listed.
void webchatSessions::notificationAnswered(const QString &itemId, const QString &itemType,
                                           const QJsonObject &data)
{
    if (itemType != QLatin1String("webchatMessage") || !data.contains(u"inputText"))
        return;
    if (const auto target = session(itemId))
        target->sendMessage(utility::parseString(data.value(u"inputText")));
}

// The indexes are rows of the reserved view, given as strings. Fewer than two, or a first index of
// 0 or below, count nothing. For example, visible ["3","5"] counts the sessions with unread
// messages among rows 0 to 2.
int webchatSessions::unreadMessagesCountLeftOfSessionView(
    const QStringList &visibleSessionsIndexes) const
{
    if (visibleSessionsIndexes.size() < 2)
        return 0;
    const int first = numberOf(visibleSessionsIndexes.first());
    if (first <= 0)
        return 0;
    const int rows = m_registry.reservedWebchatSessions()->rowCount();
    int count = 0;
    for (int row = 0; row < first && row < rows; ++row)
        if (const auto one = reservedAt(m_registry, row); one && one->unreadMessageCount() > 0)
            ++count;
    return count;
}

// Counts from the last visible row to the end of the reserved view. For example, visible ["3","5"]
// with 8 rows checks rows 5 to 7, and a last index at or beyond the row count gives 0.
int webchatSessions::unreadMessagesCountRightOfSessionView(
    const QStringList &visibleSessionsIndexes) const
{
    if (visibleSessionsIndexes.size() < 2)
        return 0;
    const int last = numberOf(visibleSessionsIndexes.last());
    const int rows = m_registry.reservedWebchatSessions()->rowCount();
    if (last >= rows)
        return 0;
    int count = 0;
    for (int row = last; row < rows; ++row)
        if (const auto one = reservedAt(m_registry, row); one && one->unreadMessageCount() > 0)
            ++count;
    return count;
}

} // namespace zov
