/*
 * Keeps the client-side state of one web chat session. It reads the session object from JSON,
 * merges newer readings into the listed object, pages messages in from the REST service, sends own
 * messages, and posts status, reserve, unreserve and terminate requests. Two proxies sit over the
 * session's own lists: one keeps the unread messages and one filters and sorts the visitor's open
 * inputs; refreshUnread ties the announced unread count to the first. Assignment, ending and
 * selection arrive from outside through assign, unassign, setSessionEnded and the selection hooks,
 * and these decide the reservation flags and when messages are fetched and marked read. The shared
 * webchatEnvironment supplies the REST connection, the registry and the own user id, and most
 * requests are skipped when the connection is missing.
 */
#include "webchatsession.h"

#include "contact.h"
#include "contactsmodel.h"
#include "logger.h"
#include "models.h"
#include "omnigroup.h"
#include "queue.h"
#include "queuemember.h"
#include "serverrequest.h"
#include "utility.h"
#include "webchatenvironment.h"
#include "webchatmessage.h"

namespace zov {

namespace {
// Module tag passed to the logger for every request logged here.
const QString moduleName = QStringLiteral("webchatsession");

// Ranks the known input keys for the partial-input list: name 1, callbacknumber 2, email 3,
// customerid 4. Any other key gets 5 (list size 4 plus 1), so unknown keys sort after the known
// ones. For example, "email" has index 2 and gets rank 3.
int inputRank(const QString &key)
{
    // A function-local static, so the list is built on first use and shared by every session.
    static const QStringList order = {QStringLiteral("name"), QStringLiteral("callbacknumber"),
                                      QStringLiteral("email"), QStringLiteral("customerid")};
    const qsizetype rank = order.indexOf(key);
    return rank < 0 ? int(order.size()) + 1 : int(rank) + 1;
}

// Gives the item at `row` as a webchatMessage, or an empty pointer when the item is another type.
QSharedPointer<webchatMessage> messageAt(const zov::list &messages, int row)
{
    return messages.at(row).objectCast<webchatMessage>();
}
} // namespace

webchatSession::webchatSession()
    : m_messages(nullptr)
    , m_inputs(nullptr)
{
    // The unread proxy keeps the rows whose item is a webchatMessage not yet read. Items of any
    // other type are filtered out.
    m_unreadMessages.setSourceModel(&m_messages);
    m_unreadMessages.setFilterFunction([this](int row) {
        const auto message = messageAt(m_messages, row);
        return message && !message->haveBeenRead();
    });
    // The partial inputs are those in state "start", except the name, which assignKnownInputValue
    // keeps in remoteName instead.
    m_partialInputs.setSourceModel(&m_inputs);
    m_partialInputs.setDynamicSortFilter(true);
    m_partialInputs.setFilterFunction([this](int row) {
        const auto input = m_inputs.at(row).objectCast<webchatSessionData>();
        return input && input->state() == QLatin1String("start") &&
               input->key() != QLatin1String("name");
    });
    // Sorts by inputRank, and equal ranks keep source row order. Items that are not session data
    // rank 6, after unknown keys (5). For example, email at row 0 (rank 3) and callbacknumber at
    // row 2 (rank 2) show callbacknumber first.
    m_partialInputs.setLessThanFunction([this](const QModelIndex &a, const QModelIndex &b) {
        const auto left = m_inputs.at(a.row()).objectCast<webchatSessionData>();
        const auto right = m_inputs.at(b.row()).objectCast<webchatSessionData>();
        const int leftRank = left ? inputRank(left->key()) : 6;
        const int rightRank = right ? inputRank(right->key()) : 6;
        return leftRank != rightRank ? leftRank < rightRank : a.row() < b.row();
    });
    // Starts sorting on column 0. The comparison looks only at rows, so the column number does not
    // matter beyond starting the sort.
    m_partialInputs.sort(0);
    // The filter reads each input's state and key, so it is re-run whenever the number of inputs
    // changes.
    connect(&m_inputs, &list::countChanged, &m_partialInputs, &listProxy::invalidate);
    // A change in the number of unread rows is passed on as a possible change of the announced
    // count.
    connect(&m_unreadMessages, &listProxy::countChanged, this, &webchatSession::refreshUnread);
}

webchatSession::~webchatSession() = default;

// Every caller passes a `rest` that starts with a slash. For example, path("/message") gives
// "/user/webchat/session/<id segment>/message".
QString webchatSession::path(const QString &rest) const
{
    return QStringLiteral("/user/webchat/session/") + webchatEnvironment::segment(id()) + rest;
}

void webchatSession::setMessageText(const QString &value)
{
    // listItem::assign returns whether the field changed. Here, as in the other setters, signals
    // fire only on a change, so writing an equal value stays silent.
    if (listItem::assign(m_messageText, value))
        emit dataChanged();
}

void webchatSession::setIsTyping(bool value)
{
    if (!listItem::assign(m_isTyping, value))
        return;
    emit isTypingChanged();
    // Each real change is also posted to the server: true sends "typing" and false sends "idle".
    setStatus(value ? QStringLiteral("typing") : QStringLiteral("idle"));
}

void webchatSession::setIsReserved(bool value)
{
    if (!listItem::assign(m_isReserved, value))
        return;
    // Both signals fire because QML reads the flag through isReservedChanged and other bindings
    // listen to dataChanged.
    emit isReservedChanged();
    emit dataChanged();
}

void webchatSession::setReserveRequested(bool value)
{
    if (listItem::assign(m_isReserveRequested, value))
        emit reserveRequestedChanged();
}

void webchatSession::setChannelName(const QString &value)
{
    if (listItem::assign(m_channelName, value))
        emit channelNameChanged();
}

void webchatSession::setTabColor(const QString &value)
{
    if (listItem::assign(m_tabColor, value))
        emit tabColorChanged();
}

void webchatSession::setRemoteIsTyping(const bool &value)
{
    if (listItem::assign(m_remoteIsTyping, value))
        emit remoteIsTypingChanged();
}

void webchatSession::setOmnigroupId(const QString &value)
{
    if (listItem::assign(m_omnigroupId, value))
        emit dataChanged();
}

int webchatSession::unreadMessageCount() const
{
    // The server's count wins while it is 1 or more; 0 or below falls back to the proxy's rows.
    // For example, an explicit 3 with two unread messages held gives 3, and after the reset it
    // gives 2.
    return m_explicitUnreadMessageCount >= 1 ? m_explicitUnreadMessageCount
                                             : m_unreadMessages.rowCount();
}

void webchatSession::setUnreadMessageCount(int value)
{
    // Any value is stored, and 0 or a negative value means "use the held messages".
    m_explicitUnreadMessageCount = value;
    refreshUnread();
}

void webchatSession::resetExplicitUnreadMessageCount()
{
    // Nothing to announce when the count is already cleared.
    if (m_explicitUnreadMessageCount == 0)
        return;
    m_explicitUnreadMessageCount = 0;
    refreshUnread();
}

void webchatSession::refreshUnread()
{
    // The read flags change inside the messages without the list changing, so the filter has to be
    // re-run before counting.
    m_unreadMessages.invalidate();
    const int count = unreadMessageCount();
    // The signal fires only when the count differs from the last one announced. That value starts
    // at 0, so a first count of 0 stays silent.
    if (count == m_shownUnreadCount)
        return;
    m_shownUnreadCount = count;
    emit unreadMessageCountChanged();
}

void webchatSession::setSessionEnded(const QDateTime &when, const QString &endedBy,
                                     const QString &reasonText)
{
    // The first end report wins: its time, ender and reason are kept.
    if (isEnded())
        return;
    setIsEnded(true);
    setEndedWhen(when);
    // An invalid time would have cleared the mark again.
    setIsEnded(true);
    setEndedBy(endedBy);
    setEndedReasonText(reasonText);
}

QSharedPointer<zov::contact> webchatSession::findAgent(const QString &agentId) const
{
    return webchatEnvironment::current().findAgent(agentId);
}

void webchatSession::assign(const QString &agentId)
{
    // When the same agent is already held, the lookup is skipped.
    if (m_assignedAgent && m_assignedAgent->baseId() == agentId)
        return;
    assign(findAgent(agentId));
}

void webchatSession::assign(const QSharedPointer<zov::contact> &agent)
{
    // Agents are compared by pointer. Passing the held pointer again changes nothing and sends no
    // signal.
    if (m_assignedAgent == agent)
        return;
    m_assignedAgent = agent;
    emit dataChanged();
    // Any assignment marks the session reserved, whoever the agent is.
    setIsReserved(true);
    // Another agent's chat is not the user's open one.
    if (!isAssignedToMe() && isSelected())
        setIsSelected(false);
    // Without an own reserve request under way, the selection is left as the step above set it.
    if (!m_isReserveRequested)
        return;
    // The own request was answered: the session comes forward when it is the own user's. Taken
    // by another agent, the request is over and the session must not pop up.
    if (isAssignedToMe())
        setIsSelected(true);
    else
        setReserveRequested(false);
}

void webchatSession::unassign(const QString &agentId)
{
    // Only the agent who holds the session can release it. An unassign for another id, or while no
    // agent is held, is ignored.
    if (!m_assignedAgent || m_assignedAgent->baseId() != agentId)
        return;
    // The selection and both reservation flags are cleared before the agent is dropped, so
    // listeners to those signals still see the agent.
    setIsSelected(false);
    setIsReserved(false);
    setReserveRequested(false);
    m_assignedAgent.reset();
    emit dataChanged();
}

bool webchatSession::isAssignedToMe() const
{
    const QString own = webchatEnvironment::current().ownUserId();
    // An empty own user id never matches, so the session cannot count as the user's before that id
    // is known.
    return m_assignedAgent && !own.isEmpty() && m_assignedAgent->baseId() == own;
}

bool webchatSession::iAmMemberOfQueue() const
{
    const QString own = webchatEnvironment::current().ownUserId();
    return !own.isEmpty() && isMemberOfQueue(own);
}

bool webchatSession::isMemberOfQueue(const QString &userId) const
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    // findQueue is an optional hook of the environment. Without it, or without a queue for the
    // omnigroup, nobody counts as a member.
    const auto serving = environment.findQueue ? environment.findQueue(m_omnigroupId) : nullptr;
    if (!serving)
        return false;
    // The own member entry is checked first, then every listed member.
    if (const auto own = serving->ownMember(); own && own->userId() == userId)
        return true;
    for (const auto &item : serving->members()->items()) {
        const auto member = item.objectCast<queueMember>();
        if (member && member->userId() == userId)
            return true;
    }
    return false;
}

void webchatSession::assignKnownInputValue(const QSharedPointer<zov::webchatSessionData> &input)
{
    // Only inputs in state "start" fill the visitor fields. A later input with the same key
    // overwrites an earlier one, and unknown keys are ignored.
    if (!input || input->state() != QLatin1String("start"))
        return;
    const QString key = input->key();
    if (key == QLatin1String("name"))
        m_remoteName = input->value();
    else if (key == QLatin1String("email"))
        m_remoteEmail = input->value();
    else if (key == QLatin1String("customerid"))
        m_remoteCustomerId = input->value();
    else if (key == QLatin1String("callbacknumber"))
        m_remotePhonenumber = input->value();
}

bool webchatSession::parseFromJSON(const QJsonObject &json)
{
    // A null config leaves input states exactly as parsed.
    const auto config = m_jsonParserConfig;
    readId(json, u"session_id");
    readString(json, u"omnigroup_id", m_omnigroupId);
    // Only a positive count is stored. A count of 0, or one that does not parse, keeps the
    // previous explicit count.
    if (json.contains(u"unread_message_count")) {
        const int count = utility::parseInt(json.value(u"unread_message_count"), 0);
        if (count > 0)
            m_explicitUnreadMessageCount = count;
    }
    // The time is taken only when the key is present and parses to a valid time, and it is kept in
    // local time.
    if (const QDateTime created = utility::parseDateTime(json.value(u"created_utc"));
        json.contains(u"created_utc") && created.isValid())
        setCreatedWhen(created.toLocalTime());
    // Only the end time is taken here; the ender and the reason are not read from this object.
    if (const QDateTime ended = utility::parseDateTime(json.value(u"terminated_utc"));
        json.contains(u"terminated_utc") && ended.isValid())
        setEndedWhen(ended.toLocalTime());
    readString(json, u"language", m_language);
    const QString agent =
        utility::parseStringOrDefault(json, QStringLiteral("pbx_user_id"), QString());
    // Empty and "0" both mean no agent. Any other id goes through assign, which looks the agent up
    // and marks the session reserved.
    if (!agent.isEmpty() && agent != QLatin1String("0"))
        assign(agent);
    if (json.contains(u"input")) {
        // Values that are not objects still make an input, parsed from an empty object.
        for (const QJsonValue &value : json.value(u"input").toArray()) {
            auto input = QSharedPointer<webchatSessionData>::create();
            input->parseFromJSON(value.toObject());
            // The default state fills in only when the config names one and the input names none.
            if (config && !config->defaultInputState.isEmpty() && input->state().isEmpty())
                input->setState(config->defaultInputState);
            m_inputs.append(input);
            assignKnownInputValue(input);
        }
    }
    // The channel name comes from the registry's omnigroup. If no name is found, the current name
    // is kept.
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!m_omnigroupId.isEmpty() && environment.registry) {
        const auto group =
            environment.registry->omnigroups()->find(m_omnigroupId).objectCast<omnigroup>();
        const QString name = group ? group->name() : QString();
        if (!name.isEmpty())
            m_channelName = name;
    }
    // The proxies are refreshed once after all inputs and counts are read. The method always
    // reports success.
    m_partialInputs.invalidate();
    refreshUnread();
    emit dataChanged();
    return true;
}

bool webchatSession::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<webchatSession>();
    // Something that is not a session, or the session itself, brings nothing to merge, so
    // listeners are only told to refresh.
    if (!newer || newer.data() == this) {
        emit dataChanged();
        return true;
    }
    // The listed object stays the one the screens and the messages hold; it takes what the
    // newer reading says of the session.
    if (!newer->m_omnigroupId.isEmpty())
        setOmnigroupId(newer->m_omnigroupId);
    if (!newer->m_language.isEmpty())
        m_language = newer->m_language;
    if (newer->createdWhen().isValid())
        setCreatedWhen(newer->createdWhen());
    // The end goes through setSessionEnded, so a session that has already ended keeps its first
    // end report.
    if (newer->endedWhen().isValid())
        setSessionEnded(newer->endedWhen(), newer->endedBy(), newer->endedReasonText());
    // Empty strings, invalid times, counts of 0 or below, an empty input list and a missing agent
    // in the newer reading all leave the current values untouched.
    if (newer->m_explicitUnreadMessageCount > 0)
        setUnreadMessageCount(newer->m_explicitUnreadMessageCount);
    // The inputs are merged, while the visitor fields are copied as they are, empty ones included.
    if (newer->m_inputs.count() > 0) {
        m_inputs.update(newer->m_inputs.items());
        m_remoteName = newer->m_remoteName;
        m_remoteEmail = newer->m_remoteEmail;
        m_remotePhonenumber = newer->m_remotePhonenumber;
        m_remoteCustomerId = newer->m_remoteCustomerId;
        m_partialInputs.invalidate();
    }
    if (!newer->m_channelName.isEmpty())
        setChannelName(newer->m_channelName);
    if (newer->m_assignedAgent)
        assign(newer->m_assignedAgent);
    emit dataChanged();
    return true;
}

void webchatSession::fetchMessages()
{
    // Only one page is under way at a time. A message being sent also sets the loading flag and
    // holds paging back.
    if (isLoading())
        return;
    // A total of -1 means unknown, so fetching goes on. For example, with 250 messages the offsets
    // are 0, 100 and 200, and after the third page of 50, 250 reaches 250 and fetching stops.
    if (m_totalMessageCount >= 0 && m_pagedCount >= m_totalMessageCount)
        return;
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    // Marked before the request so that selecting the session does not start a second one. It is
    // cleared again on failure so a later selection retries.
    m_messagesRequested = true;
    setIsLoading(true);
    // The offset counts what the pages brought: messages of the feed and the own ones are not
    // on the server's earlier pages.
    const QString request = path(QStringLiteral("/message?limit=%1&limit_from=%2")
                                     .arg(pageSize)
                                     .arg(m_pagedCount));
    environment.logRequest(moduleName,
                           QStringLiteral("Sending request to fetchMessages for session: ["),
                           request);
    serverRequest::get(
        *environment.rest, this, request,
        serverRequest::answerHandler([this](const sessionAnswer &answer) {
            if (answer.failed()) {
                setIsLoading(false);
                m_messagesRequested = false;
                return;
            }
            const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            // Only the first successful reply sets the total; later counts are ignored. A reply
            // without a count reads as 0.
            const int count = utility::parseInt(reply.value(u"count"), 0);
            if (m_totalMessageCount < 0)
                m_totalMessageCount = count;
            if (reply.contains(u"messages")) {
                // Once messages arrive, the held messages decide the unread count instead of the
                // server's number.
                resetExplicitUnreadMessageCount();
                const QJsonArray page = reply.value(u"messages").toArray();
                for (const QJsonValue &value : page) {
                    auto message = QSharedPointer<webchatMessage>::create();
                    message->parseFromJSON(value.toObject());
                    const int before = m_messages.count();
                    // Page messages go in at m_pagedRows, ahead of the feed's and the own user's
                    // messages. The row count grows only when a row was really inserted, not when
                    // a known id was updated. For example, with 3 paged rows and 2 feed rows, a
                    // page message goes to row 3.
                    addMessage(message, std::min(m_pagedRows, m_messages.count()));
                    if (m_messages.count() > before)
                        ++m_pagedRows;
                }
                // The offset advances by the full page, duplicates included, so it follows the
                // server's paging while m_pagedRows follows the list.
                m_pagedCount += int(page.size());
                // An empty page while fewer are held: the server has no more.
                if (page.isEmpty())
                    m_totalMessageCount = m_pagedCount;
                // After a page, the newest received message may still need its delivered mark.
                updateDeliveredStatusForLatestReceivedMessage();
            }
            setIsLoading(false);
            refreshUnread();
            emit dataChanged();
        }));
}

bool webchatSession::isOldestMessage(const QString &messageId) const
{
    // An empty list holds no oldest message, so the answer is false.
    return m_messages.count() > 0 && m_messages.at(0)->id() == messageId;
}

void webchatSession::addMessage(const QSharedPointer<zov::webchatMessage> &message)
{
    addMessage(message, -1);
}

void webchatSession::addMessage(const QSharedPointer<zov::webchatMessage> &message, int row)
{
    if (!message)
        return;
    // Messages with id "0" are kept only when they are text.
    if (message->id() == QLatin1String("0") && message->eventType() != QLatin1String("text"))
        return;
    // A message with a known id is updated at its own row, and `row` is then ignored. Otherwise it
    // is inserted at `row`, or at the end when `row` is negative.
    const int existingRow = m_messages.findIndex(message->id());
    const int at = existingRow >= 0 ? existingRow
                   : row < 0        ? m_messages.count()
                                    : row;
    // The previous-message link points at the row just before the message's place; row 0 has none.
    QSharedPointer<webchatMessage> previous;
    if (existingRow >= 0)
        previous = existingRow > 0 ? messageAt(m_messages, existingRow - 1) : nullptr;
    else if (at > 0)
        previous = messageAt(m_messages, at - 1);
    message->setPreviousMessage(previous);
    // Messages that arrive while the session is expanded count as read at once.
    message->setHaveBeenRead(isExpanded());
    message->setSession(sharedFromThis());
    if (const auto known = messageAt(m_messages, existingRow)) {
        known->update(message);
    } else {
        m_messages.insert(at, message);
        // The message that followed the new one's place follows it now.
        if (const auto next = messageAt(m_messages, at + 1))
            next->setPreviousMessage(message);
    }
    refreshUnread();
    emit dataChanged();
    // The environment's hook is told of each added message, when the hook is set.
    if (const auto &changed = webchatEnvironment::current().unreadMessagesChanged)
        changed();
}

void webchatSession::sendMessage(const QString &message)
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    // The loading flag stays set until the answer arrives or the send fails.
    setIsLoading(true);
    auto local = QSharedPointer<webchatMessage>::create();
    local->init(QStringLiteral("text"), environment.ownUserId(), message);
    // The local copy is shown at once, under the own user's id.
    addMessage(local);
    if (!environment.rest) {
        // Without a REST connection, the message is shown as not sent straight away.
        local->setIsSendFailed(true);
        setIsLoading(false);
        return;
    }
    const QString request = path(QStringLiteral("/message"));
    environment.logRequest(moduleName,
                           QStringLiteral("Sending request to send message to session: ["),
                           request);
    serverRequest::sendJson(
        *environment.rest, this, QNetworkAccessManager::PostOperation, request,
        QJsonObject{{"text_msg", local->textContent()}},
        [this, local](const sessionAnswer &answer) {
            if (answer.failed()) {
                // Shown as not sent: the text is not lost without a word.
                local->setIsSendFailed(true);
                setIsLoading(false);
                return;
            }
            // The answer gives the local copy the server's id and content.
            local->parseFromJSON(QJsonDocument::fromJson(answer.body).object());
            // Own messages are counted by id once the local copy holds the server's id. Two or
            // more means the same message is held twice.
            int sameId = 0;
            for (int row = m_messages.count() - 1; row >= 0; --row) {
                const auto item = messageAt(m_messages, row);
                if (item && item->isOwn() && item->id() == local->id())
                    ++sameId;
            }
            if (sameId > 1 && m_messages.contains(local)) {
                // The feed brought the message first: the local copy goes.
                const int row = m_messages.items().indexOf(local);
                // The message after the local copy is linked to the one before it, so the chain
                // stays whole once the copy is removed.
                if (const auto next = messageAt(m_messages, row + 1))
                    next->setPreviousMessage(messageAt(m_messages, row - 1));
                local->setDeprecated(true);
                m_messages.removeDeprecated();
            }
            setIsLoading(false);
        });
}

void webchatSession::markAllMessagesAsRead()
{
    // An explicit server count of 1 or more still wins over these read marks until it is reset.
    for (const auto &item : m_messages.items())
        if (const auto message = item.objectCast<webchatMessage>())
            message->setHaveBeenRead(true);
    refreshUnread();
    emit dataChanged();
    if (const auto &changed = webchatEnvironment::current().unreadMessagesChanged)
        changed();
}

void webchatSession::updateDeliveredStatusForLatestReceivedMessage()
{
    // The mark is sent only while the user can see the session. Otherwise it waits for the next
    // expansion, which onIsExpandedChanged picks up.
    if (!isSelected() || !isExpanded()) {
        m_deliveredUpdatePending = true;
        logger::instance()->debug(moduleName,
                                  QStringLiteral("sessionId: ") + id() +
                                      QStringLiteral(" scheduling update of delivered status for "
                                                     "next time the session is expanded."),
                                  QString());
        return;
    }
    m_deliveredUpdatePending = false;
    // The walk goes from newest to oldest and stops at the first received message. Only that one
    // is asked for, and only if it is not yet delivered.
    for (int row = m_messages.count() - 1; row >= 0; --row) {
        const auto message = messageAt(m_messages, row);
        if (!message || message->isOwn())
            continue;
        if (!message->isDelivered())
            message->requestDelivered();
        return;
    }
}

void webchatSession::updateDeliveredStatusForSentMessages(
    const QSharedPointer<zov::webchatMessage> &delivered)
{
    // Own messages are marked from the oldest up to and including the one with this id. When no
    // own message has the id, all own messages are marked.
    const QString deliveredId = delivered ? delivered->id() : QString();
    for (const auto &item : m_messages.items()) {
        const auto message = item.objectCast<webchatMessage>();
        if (!message || !message->isOwn())
            continue;
        message->setIsDelivered(true);
        if (message->id() == deliveredId)
            return;
    }
}

void webchatSession::updateDeliveryStatusForReceivedMessages(
    const QSharedPointer<zov::webchatMessage> &delivered)
{
    // Ids are read as base-10 numbers, and ids that are not numbers count as 0.
    const auto number = [](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        return ok ? value : 0;
    };
    const int newest = delivered ? number(delivered->id()) : 0;
    // The walk goes from newest to oldest over received messages and stops at the first one
    // already delivered. For example, with the delivered id "42" and received ids 45, 41 and 40
    // (delivered), 45 is skipped, 41 is marked and the walk stops at 40.
    for (int row = m_messages.count() - 1; row >= 0; --row) {
        const auto message = messageAt(m_messages, row);
        if (!message || message->isOwn())
            continue;
        if (message->isDelivered())
            return;
        if (number(message->id()) <= newest)
            message->setIsDelivered(true);
    }
}

void webchatSession::updateEditingStatusForMessages(
    const QSharedPointer<zov::webchatMessage> &edited, const bool &editing)
{
    const QString editedId = edited ? edited->id() : QString();
    // At most the own message with the edited id is flagged, and only while editing is true; every
    // other own message is cleared.
    for (const auto &item : m_messages.items()) {
        const auto message = item.objectCast<webchatMessage>();
        if (message && message->isOwn())
            message->setIsEditing(editing && message->id() == editedId, false);
    }
}

void webchatSession::setStatus(const QString &status)
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    // The status is passed through segment before it joins the path. No answer is awaited.
    const QString request = path(QStringLiteral("/status/") + webchatEnvironment::segment(status));
    environment.logRequest(
        moduleName, QStringLiteral("Sending request to set status for session: ["), request);
    serverRequest::send(*environment.rest, this, QNetworkAccessManager::PostOperation, request);
}

void webchatSession::sendAction(const QString &action, const QString &description,
                                bool &pending, const std::function<void(bool)> &done)
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    // The pending flag is set before the request, and the caller's `done` clears it. Without a
    // REST connection the flag is left alone and `done` is never called.
    pending = true;
    const QString request = path(QStringLiteral("/action/") + action);
    environment.logRequest(moduleName, description, request);
    serverRequest::send(*environment.rest, this, QNetworkAccessManager::PostOperation, request,
                        {}, serverRequest::answerHandler([done](const sessionAnswer &answer) {
                            done(answer.failed());
                        }));
}

void webchatSession::reserve()
{
    if (m_reservePending || !webchatEnvironment::current().rest)
        return;
    // The request flag is set before the answer. The assignment that the feed brings later settles
    // it in assign, and a failed request clears it here.
    setReserveRequested(true);
    sendAction(QStringLiteral("reserve"), QStringLiteral("Sending request to reserve session: ["),
               m_reservePending, [this](bool failed) {
                   if (failed)
                       setReserveRequested(false);
                   m_reservePending = false;
               });
}

void webchatSession::unreserve()
{
    // Whatever the answer, only the pending flag is cleared; the actual release arrives through
    // unassign.
    if (m_unreservePending)
        return;
    sendAction(QStringLiteral("unreserve"),
               QStringLiteral("Sending request to unreserve session: ["), m_unreservePending,
               [this](bool) { m_unreservePending = false; });
}

void webchatSession::terminate()
{
    // For an ended session, the registry's shared object with this id is looked up and handed to
    // the unload hook.
    if (isEnded()) {
        const webchatEnvironment &environment = webchatEnvironment::current();
        if (!environment.registry || !environment.unloadSession)
            return;
        const auto listed =
            environment.registry->webchatSessions()->find(id()).objectCast<webchatSession>();
        if (listed)
            environment.unloadSession(listed);
        return;
    }
    if (m_terminatePending)
        return;
    // A running session is asked to end. The end itself arrives later through setSessionEnded.
    sendAction(QStringLiteral("terminate"),
               QStringLiteral("Sending request to terminate session: ["), m_terminatePending,
               [this](bool) { m_terminatePending = false; });
}

void webchatSession::onIsSelectedChanged(const bool &value)
{
    if (models *registry = webchatEnvironment::current().registry) {
        if (value)
            registry->qmlSelectWebchatSession(this);
        else
            registry->qmlUnselectWebchatSession(this);
    }
    // The first selection loads the first page; later selections do not fetch again.
    if (value && !m_messagesRequested)
        fetchMessages();
    // Expansion follows selection, so selecting the session also marks its messages read.
    setIsExpanded(value);
}

void webchatSession::onIsExpandedChanged(const bool &value)
{
    if (!value)
        return;
    markAllMessagesAsRead();
    // A delivered mark that waited for the session to be open is sent now.
    if (m_deliveredUpdatePending)
        updateDeliveredStatusForLatestReceivedMessage();
}

} // namespace zov
