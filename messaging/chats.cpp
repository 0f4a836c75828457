/*
 * Runs every chat room of a session: it loads the room list, opens existing rooms or creates new
 * ones, sends, edits and removes messages, and applies feed events (new, edited and removed
 * messages, typing, members, names, unread counts) to the rooms held in the registry. The
 * constructor installs the shared room environment, the messages' REST client, the sort and filter
 * of the visible list and the filter of the unread list; the destructor takes them back. init and
 * stop each advance the run counter that guards replies. When a send fails, its text is held per
 * room until takeUnsent collects it. Rooms where the user types are tracked in m_typingIn, so
 * typing can be switched off when the selection or screen changes.
 */
#include "chats.h"

#include "chat.h"
#include "chatmessage.h"
#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "notifications.h"
#include "notifier.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonDocument>
#include <QUrl>

namespace zov {

namespace {
// The id is encoded as one segment, so path("/chat/room/", "a/b", "/message") gives
// "/chat/room/a%2Fb/message".
QString path(const char *prefix, const QString &id, const char *suffix = "")
{
    return QLatin1String(prefix) + chatSegment(id) + QLatin1String(suffix);
}
} // namespace

chats::chats(restAPIManager &rest, models &registry, websocket &feed, settings &store,
             notifier &desktop, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_store(store)
    , m_desktop(desktop)
    , m_previews(rest, registry)
{
    // The rooms' member pickers are the contacts model's popup.
    chat::setEnvironment({&rest, &registry, &m_previews,
                          [&registry](bool membersOnly, const QList<QSharedPointer<contact>> &members) {
                              // This callback is the rooms' showMemberPicker: it sets the
                              // members-only flag and the member list on the contacts model's
                              // popup.
                              registry.contactsModel()->setPopupShowMembersOnly(membersOnly);
                              registry.contactsModel()->setPopupMembersModel(members);
                          }});
    // chatMessage::answer uses this same client, so replies from a notification and from the view
    // go through one REST manager.
    chatMessage::setRestClient(&rest);

    // The visible list's sort and filter call back into this object; the destructor clears both
    // before the object is gone.
    listProxy *visible = m_registry.visibleChats();
    visible->setLessThanFunction([this](const QModelIndex &left, const QModelIndex &right) {
        return chatLessThan(left, right);
    });
    visible->setFilterFunction([this](int row) { return chatsFilter(row); });

    // This proxy reads the full room list, not the visible one, so a search does not hide unread
    // rooms. unreadCount() turns an unknown -1 into 0, so such rooms stay out.
    m_unreadChats.setSourceModel(m_registry.chats());
    m_unreadChats.setFilterFunction([this](int row) {
        const auto room = chatAt(row);
        return room && room->unreadCount() > 0;
    });

    // The first two run in this order for one "ChatMessageCreate".
    connect(&feed, &websocket::chatMessageUpdateEvent, this, &chats::chatMessageUpdate,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatMessageRemoveEvent, this, &chats::chatMessageRemove,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatMessageCreateEvent, this, &chats::chatMessageCreate,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatWrittingStatusEvent, this, &chats::chatWrittingStatus,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatMemberAddEvent, this, &chats::chatMemberAdd,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatMemberRemoveEvent, this, &chats::chatMemberRemove,
            Qt::UniqueConnection);
    connect(&feed, &websocket::chatUpdateEvent, this, &chats::chatUpdate, Qt::UniqueConnection);
    connect(&m_registry, &models::selectedChatChanged, this, &chats::setChatsRead,
            Qt::UniqueConnection);
    connect(&m_registry, &models::selectedChatChanged, this, &chats::selectionChanged,
            Qt::UniqueConnection);
    connect(this, &chats::isModuleVisibleChanged, this, &chats::setChatsRead,
            Qt::UniqueConnection);
    connect(&feed, &websocket::unreadCountEvent, this, &chats::unreadCount);
}

chats::~chats()
{
    // The lambdas capture this; clearing them keeps the registry's proxy from calling a destroyed
    // object.
    m_registry.visibleChats()->setFilterFunction({});
    m_registry.visibleChats()->setLessThanFunction({});
    // The environment is reset only if it is still this instance's, found by its preview fetcher.
    if (chat::environment().previews == &m_previews)
        chat::setEnvironment({});
    chatMessage::setRestClient(nullptr);
}

QString chats::notificationToneSource() const
{
    return QUrl::fromLocalFile(utility::assetsDir() +
                               QStringLiteral("/tones/notificationNewChatMessage.wav"))
        .toString();
}

QSharedPointer<chat> chats::room(const QString &id) const
{
    return m_registry.chats()->find(id).objectCast<chat>();
}

QSharedPointer<chat> chats::chatAt(int row) const
{
    return m_registry.chats()->at(row).objectCast<chat>();
}

void chats::setIsModuleVisible(bool visible)
{
    // Setting the same value again emits nothing and leaves typing untouched.
    if (m_isModuleVisible == visible)
        return;
    m_isModuleVisible = visible;
    // Another screen: the chat view and its input are gone, the user types nowhere.
    if (!visible)
        stopTyping();
    emit isModuleVisibleChanged();
}

void chats::connectRoom(const QSharedPointer<chat> &room)
{
    // UniqueConnection keeps a room connected at most once, so one change of its typing flag sends
    // one request.
    connect(room.data(), &chat::writtingChanged, this, &chats::writtingChanged,
            Qt::UniqueConnection);
}

// --- Rooms ------------------------------------------------------------------------------------

void chats::init()
{
    // A new run starts before the request; the reply handler is tied to that run by the guard.
    m_runs.next();
    serverRequest::get(m_rest, this, QStringLiteral("/user/chat/rooms"),
                       m_runs.guard([this](const QJsonDocument &reply) { takeRooms(reply); }));
}

void chats::takeRooms(const QJsonDocument &reply)
{
    // A reload (a token refresh, a reconnection) keeps the room the user has open: the new list's
    // room of the same id takes its place. None open, or no longer listed: the first room.
    const auto open = m_registry.selectedChat();
    const QString openId = open ? open->id() : QString();
    // Clearing the selection first fires selectionChanged with no room, so typing stops in every
    // room of the old list before that list is cleared.
    m_registry.setSelectedChat({});
    list *rooms = m_registry.chats();
    rooms->clear();
    QList<list::itemPtr> loaded;
    for (const QJsonValue &value : reply.array()) {
        auto room = QSharedPointer<chat>::create();
        room->parseFromJSON(value.toObject());
        connectRoom(room);
        loaded.append(room);
    }
    // The parsed rooms enter the emptied list in one update rather than one append per room.
    rooms->update(loaded);
    // The start chain runs the rooms only once the contacts are in: the assistant starts now,
    // once per reply, never by a connection that would outlive it.
    if (m_startAssistant)
        m_startAssistant();
    if (const auto kept = openId.isEmpty() ? nullptr : room(openId))
        m_registry.setSelectedChat(kept);
    else if (rooms->count() > 0)
        m_registry.setSelectedChat(chatAt(0));
    refreshUnreadChats();
}

void chats::qmlStartChatWithSingleUser(const QString &contactId)
{
    qmlStartChatWithUsers(QJsonArray{contactId});
}

void chats::qmlStartChatWithUsers(const QJsonArray &usersIds)
{
    // Contact ids carry a suffix after "_"; the service wants only the part before it, so
    // "12_user" is sent as "12".
    const auto own = m_registry.ownUser();
    QStringList memberIds;
    QStringList serviceIds;
    bool ownIncluded = false;
    for (const QJsonValue &value : usersIds) {
        const QString id = value.toString();
        // Empty and repeated ids are skipped: ["12_user", "12_user", ""] gives one member.
        if (id.isEmpty() || memberIds.contains(id))
            continue;
        memberIds.append(id);
        serviceIds.append(id.section(QLatin1Char('_'), 0, 0));
        ownIncluded = ownIncluded || (own && id == own->id());
    }
    // Without any valid id there is no room to open or create.
    if (memberIds.isEmpty())
        return;
    // The own user is added when missing, so the membership compared below and the one sent both
    // include them.
    if (own && !ownIncluded) {
        serviceIds.append(own->baseId());
        memberIds.append(own->id());
    }
    // A room that is not the bot room and has exactly these members is reused: it is selected and
    // shown, and no request is sent.
    for (const auto &item : m_registry.chats()->items()) {
        const auto existing = item.objectCast<chat>();
        if (existing && !existing->isBot() && existing->containUsers(memberIds)) {
            m_registry.setSelectedChat(existing);
            emit openView();
            return;
        }
    }
    // For ids 12 and 7 the body is "users[][pbx_user_id]=12&users[][pbx_user_id]=7".
    QByteArray body;
    for (const QString &id : std::as_const(serviceIds)) {
        if (!body.isEmpty())
            body += '&';
        // The key's brackets go as they are; the id is escaped like every value.
        body += "users[][pbx_user_id]=" + utility::escape(id);
    }
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::PostOperation, QStringLiteral("/chat/room"), body,
        m_runs.guard([this, memberIds](const QJsonDocument &reply) {
            // Members, owner and creation time are set first; parseFromJSON runs last, so whatever
            // the reply carries is applied over them.
            auto created = QSharedPointer<chat>::create();
            for (const QString &id : memberIds)
                created->addMember(id);
            created->setOwner(m_registry.ownUser());
            created->setCreated(QDateTime::currentDateTime());
            created->parseFromJSON(reply.object());
            m_registry.chats()->append(created);
            m_registry.setSelectedChat(created);
            // The new room must be sorted and filtered into the visible list before the view
            // opens.
            m_registry.visibleChats()->invalidate();
            connectRoom(created);
            emit openView();
        }));
}

void chats::qmlSendMessage(chat *target, const QString &content)
{
    // Surrounding whitespace is dropped, and a text that is empty after trimming is not sent.
    const QString text = content.trimmed();
    if (!target || text.isEmpty())
        return;
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::PostOperation,
        path("/chat/room/", target->id(), "/message"),
        serverRequest::form({{QLatin1String("message"), text}}),
        refusalTeller(target,
                      {tr("Your message to %1 could not be sent."),
                       tr("Your message could not be sent."),
                       tr("Its text waits in the chat's message box.")},
                      text));
}

void chats::qmlUpdateMessage(const QString &messageId, const QString &content)
{
    const QString text = content.trimmed();
    if (messageId.isEmpty() || text.isEmpty())
        return;
    // The chat view edits in the room it shows; the message may be gone from it by now.
    auto target = roomOfMessage(messageId);
    // When the message is no longer in any loaded room, the selected room stands in, so a failure
    // can still name a room and keep the text there.
    if (!target)
        target = m_registry.selectedChat();
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::CustomOperation, path("/chat/message/", messageId),
        serverRequest::form({{QLatin1String("message"), text}}),
        refusalTeller(target.data(),
                      {tr("Your change to a message in %1 could not be saved."),
                       tr("Your change to a message could not be saved."),
                       tr("Its text waits in the chat's message box as a new message.")},
                      text));
}

void chats::qmlRemoveMessage(const QString &messageId)
{
    if (messageId.isEmpty())
        return;
    // No text is passed, so a failed removal only reports itself and holds nothing.
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        path("/chat/message/", messageId), {},
                        refusalTeller(roomOfMessage(messageId).data(),
                                      {tr("Your message in %1 could not be removed."),
                                       tr("Your message could not be removed.")}));
}

serverRequest::answerHandler chats::refusalTeller(const chat *target, const refusalTexts &told,
                                                  const QString &text)
{
    // Only the id and name are copied into the handler; the room object itself is looked up again
    // when the answer comes.
    const QString roomId = target ? target->id() : QString();
    const QString name = target ? target->name() : QString();
    // The handler is guarded by the session counter, which stop() advances.
    return m_sessions.guard(serverRequest::answerHandler(
        [this, roomId, name, told, text](const sessionAnswer &answer) {
            if (!answer.failed())
                return; // the feed's echo shows the change
            // The room as it is called now; a reload may have replaced it. A room the user
            // left meanwhile is not shown again: nothing waits for it.
            const auto current = room(roomId);
            const bool kept = current && holdUnsent(roomId, text);
            const QString shownName = current ? current->name() : name;
            // For a room called "Team", a failed send reads "Your message to Team could not be
            // sent.", followed by the kept-text sentence when the text was held.
            QString message = shownName.isEmpty() ? told.unnamed : told.named.arg(shownName);
            if (kept)
                message += u' ' + told.kept;
            emit messageFailed(message);
        }));
}

QSharedPointer<chat> chats::roomOfMessage(const QString &messageId) const
{
    // This is a linear search over the loaded messages of every room; a message found in none
    // gives a null room.
    for (const auto &item : m_registry.chats()->items()) {
        const auto candidate = item.objectCast<chat>();
        if (candidate && candidate->messages()->find(messageId))
            return candidate;
    }
    return {};
}

bool chats::holdUnsent(const QString &roomId, const QString &text)
{
    if (roomId.isEmpty() || text.isEmpty())
        return false;
    // Several texts for one room: every text stays, the older first.
    QString &held = m_unsent[roomId];
    // Texts "a" then "b" for one room are held as "a\nb".
    held = held.isEmpty() ? text : held + u'\n' + text;
    emit unsentWaiting(roomId);
    return true;
}

QString chats::takeUnsent(const QString &roomId)
{
    // take() removes the entry, so a held text is handed out once; a room with nothing held gives
    // an empty string.
    return m_unsent.take(roomId);
}

void chats::stop()
{
    // Both counters advance, and held texts and typing state are dropped together, so no part of
    // the ended session carries over.
    m_runs.next();
    m_sessions.next();
    m_unsent.clear();
    // The session's token is gone: the service ends the typing of a session that ended.
    m_typingIn.clear();
    emit unsentDropped();
    // The next session's rooms open at the first, not at the room this one left open.
    m_registry.setSelectedChat({});
}

void chats::writtingChanged()
{
    // sender() is the room that emitted writtingChanged; a direct call has no sender and sends
    // nothing.
    const auto *source = qobject_cast<chat *>(sender());
    if (source)
        sendTyping(source->id(), source->writting());
}

void chats::sendTyping(const QString &roomId, bool typing)
{
    // The set is updated before the request and whatever its outcome, so stopTyping relies on what
    // was asked, not on what the service confirmed.
    if (typing)
        m_typingIn.insert(roomId);
    else
        m_typingIn.remove(roomId);
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        path("/chat/room/", roomId, "/write-status"),
                        typing ? QByteArray("status=1") : QByteArray("status=0"));
}

bool chats::stopTyping()
{
    // The return value tells whether any room was marked as typing before the stop.
    const bool typing = !m_typingIn.isEmpty();
    stopTypingBut({});
    return typing;
}

void chats::stopTypingBut(const QString &roomId)
{
    // The loop works on a copy because sendTyping removes ids from m_typingIn while it runs.
    const QSet<QString> typing = m_typingIn;
    for (const QString &id : typing) {
        if (id == roomId)
            continue;
        // The room's own state goes too, so that its next text tells the service again.
        if (const auto left = room(id); left && left->writting())
            left->setWritting(false);
        else
            sendTyping(id, false);
    }
}

void chats::selectionChanged()
{
    // The input shows the selected room now; a reload selects none first, so every room of
    // the old list is left.
    const auto selected = m_registry.selectedChat();
    stopTypingBut(selected ? selected->id() : QString());
}

bool chats::chatsFilter(int sourceRow) const
{
    // A case-insensitive substring test; an empty search text matches every room, because every
    // string contains the empty string.
    const auto room = chatAt(sourceRow);
    return room && room->name().contains(m_registry.searchText(), Qt::CaseInsensitive);
}

bool chats::chatLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Order: the bot room first, then folders in descending order, then rooms with members before
    // those without, then the newest last message first, with rooms that have no last message
    // after those that have one.
    const auto l = chatAt(left.row());
    const auto r = chatAt(right.row());
    if (!l || !r)
        return false;
    if (l->isBot() != r->isBot())
        return l->isBot();
    if (l->folder() != r->folder())
        return l->folder() > r->folder();
    const bool lHasMembers = l->members()->rowCount() > 0;
    if (lHasMembers != (r->members()->rowCount() > 0))
        return lHasMembers;
    const QDateTime lTime = l->lastMessageCreated();
    const QDateTime rTime = r->lastMessageCreated();
    if (lTime.isValid() && rTime.isValid())
        return lTime > rTime;
    return lTime.isValid();
}

QString chats::nextChatId(const QString &id) const
{
    const listProxy *visible = m_registry.visibleChats();
    const int rows = visible->rowCount();
    if (rows == 0)
        return {};
    // With no current id, both directions start at the first visible row.
    if (id.isEmpty())
        return visible->at(0)->id();
    // The walk wraps around: after the last row comes the first. An id not in the visible list
    // gives an empty id.
    for (int row = 0; row < rows; ++row) {
        if (visible->at(row)->id() == id)
            return visible->at(row == rows - 1 ? 0 : row + 1)->id();
    }
    return {};
}

QString chats::prevChatId(const QString &id) const
{
    const listProxy *visible = m_registry.visibleChats();
    const int rows = visible->rowCount();
    if (rows == 0)
        return {};
    if (id.isEmpty())
        return visible->at(0)->id();
    // The mirror of nextChatId: before the first row comes the last.
    for (int row = 0; row < rows; ++row) {
        if (visible->at(row)->id() == id)
            return visible->at(row == 0 ? rows - 1 : row - 1)->id();
    }
    return {};
}

// --- Events -----------------------------------------------------------------------------------

bool chats::isOpenAndSeen(const QSharedPointer<chat> &target) const
{
    // A room counts as seen only when it is selected, the chat screen is shown and the window has
    // focus.
    return target && m_registry.selectedChat() == target && m_isModuleVisible &&
           m_desktop.isWindowActive();
}

void chats::refreshUnreadChats()
{
    m_unreadChats.invalidate();
    m_unreadChats.submit();
}

void chats::chatMessageCreate(const QJsonObject &event)
{
    // The message is parsed first, because its room id is known only from the event.
    auto message = QSharedPointer<chatMessage>::create();
    message->parseFromJSON(event);
    const auto target = room(message->chatId());
    // For an unknown room the message is not stored; the room is fetched, and its summary comes
    // from its own last-message id.
    if (!target) {
        fetchRoom(message->chatId());
        return;
    }
    // The service's total grows by one, so the paging count stays in step with the new row.
    target->setAllRowsCount(target->allRowsCount() + 1);
    list *messages = target->messages();
    // Row 0 holds the newest message; the old head becomes the new message's older neighbour.
    message->setPrevMessage(messages->at(0).objectCast<chatMessage>());
    messages->insert(0, message);
    m_registry.visibleChats()->invalidate();
    target->setLastMessageId(message->id());
    // The list shows the summary as rich text: the escaped form, never the text as written.
    target->setLastMessageInfo(message->htmlContent(), message->created());

    const auto own = m_registry.ownUser();
    // This compares contact objects, not ids, so it relies on the registry handing out one object
    // per contact.
    const bool fromOwnUser = own && message->contact() == own;
    const auto shared = m_store.selectedUserShared();
    zovPref::notifications *switches = shared ? shared->notifications() : nullptr;
    // A desktop notification needs a message from someone else, a notification switch that is on
    // (or no settings at all) and a window without focus.
    if (!fromOwnUser && (!switches || switches->newChatMessage()) && !m_desktop.isWindowActive()) {
        const auto sender = message->contact();
        m_desktop.showNotification(QStringLiteral("chatMessage") + message->id(),
                                   QStringLiteral("withTextInput"), 7000,
                                   {{"itemId", target->id()},
                                    {"itemType", "chatMessage"},
                                    {"headerText", tr("Chat message")},
                                    {"subHeaderText", sender ? sender->fullName() : QString()},
                                    {"contentText", message->htmlContent()},
                                    {"html", true},
                                    {"iconName", "chat.svg"}});
    }
    const bool unread = !fromOwnUser && !isOpenAndSeen(target);
    if (unread) {
        // Counted whatever the sound switch says; the switch is only about the sound.
        target->setUnreadCount(target->unreadCount() + 1);
        if ((!switches || switches->playSoundOnNewChatMessage()) && m_playSound)
            m_playSound(notificationToneSource());
    } else if (fromOwnUser) {
        // The user's own message marks the room read.
        target->setUnreadCount(0);
    }
    refreshUnreadChats();
    if (unread)
        emit unreadMessageReceived();
    checkLinks(target, message);
}

void chats::fetchRoom(const QString &roomId)
{
    if (roomId.isEmpty())
        return;
    serverRequest::get(
        m_rest, this, path("/chat/room/", roomId),
        m_runs.guard([this, roomId](const QJsonDocument &reply) {
            // Several messages of a new room ask for it; it is added once.
            if (room(roomId) || !reply.isObject())
                return;
            auto added = QSharedPointer<chat>::create();
            added->parseFromJSON(reply.object());
            if (added->id().isEmpty() || room(added->id()))
                return;
            m_registry.chats()->append(added);
            // The new room's summary comes from a separate request for its last message.
            if (!added->lastMessageId().isEmpty())
                checkLastMessage(added);
            connectRoom(added);
            // The open chat stays open: the new room only joins the list, unless none is open.
            if (!m_registry.selectedChat())
                m_registry.setSelectedChat(chatAt(0));
            m_registry.visibleChats()->invalidate();
        }));
}

void chats::checkLastMessage(const QSharedPointer<chat> &target)
{
    if (!target)
        return;
    serverRequest::get(m_rest, this, path("/chat/message/", target->lastMessageId()),
                       [this](const QJsonDocument &reply) {
                           // A temporary message is enough: only its room, text and time are used.
                           chatMessage last;
                           last.parseFromJSON(reply.object());
                           if (const auto found = room(last.chatId()))
                               found->setLastMessageInfo(last.htmlContent(), last.created());
                       });
}

void chats::checkLinks(const QSharedPointer<chat> &target,
                       const QSharedPointer<chatMessage> &message)
{
    if (target)
        m_previews.fetch(target->id(), message);
}

void chats::chatMessageUpdate(const QJsonObject &event)
{
    auto edited = QSharedPointer<chatMessage>::create();
    edited->parseFromJSON(event);
    const auto target = room(edited->chatId());
    if (!target)
        return;
    // Only messages already loaded are edited; an edit of an older, unloaded message is ignored.
    const auto existing = target->messages()->find(edited->id()).objectCast<chatMessage>();
    if (!existing)
        return;
    existing->update(edited);
    // The previews follow the edited text: fetched anew.
    existing->webPreviews()->clear();
    existing->webImages()->clear();
    refreshUnreadChats();
    checkLinks(target, existing);
    // The room's summary follows the edit only when the edited message is the room's last one.
    if (target->lastMessageId() == existing->id())
        target->setLastMessageInfo(existing->htmlContent(), existing->created());
}

void chats::chatMessageRemove(const QJsonObject &event)
{
    chatMessage removed;
    removed.parseFromJSON(event);
    const auto target = room(removed.chatId());
    if (!target)
        return;
    // The total shrinks even when the removed message is not among the loaded rows.
    target->setAllRowsCount(target->allRowsCount() - 1);
    list *messages = target->messages();
    const int row = messages->findIndex(removed.id());
    if (row < 0)
        return;
    // The newer message now follows the one before the deleted message.
    if (row > 0) {
        const auto newer = messages->at(row - 1).objectCast<chatMessage>();
        newer->setPrevMessage(messages->at(row + 1).objectCast<chatMessage>());
    }
    messages->remove(row);
}

void chats::chatWrittingStatus(const QJsonObject &event)
{
    const auto target = room(utility::parseString(event.value(u"pbx_chat_room_id")));
    if (!target || !event.contains(u"status"))
        return;
    // A true status names the typist, and the service's user id gets the "_user" suffix to find
    // the contact; any other status clears the typist.
    if (utility::parseBool(event.value(u"status"))) {
        target->setWrittingContact(contactsModel::findContactById(
            utility::parseString(event.value(u"pbx_user_id")) + QStringLiteral("_user")));
    } else {
        target->setWrittingContact({});
    }
}

void chats::chatMemberAdd(const QJsonObject &event)
{
    if (const auto target = room(utility::parseString(event.value(u"pbx_chat_room_id"))))
        target->addMember(utility::parseString(event.value(u"pbx_user_id")) +
                          QStringLiteral("_user"));
}

void chats::chatMemberRemove(const QJsonObject &event)
{
    if (const auto target = room(utility::parseString(event.value(u"pbx_chat_room_id"))))
        target->removeMember(utility::parseString(event.value(u"pbx_user_id")) +
                             QStringLiteral("_user"));
}

void chats::chatUpdate(const QJsonObject &event)
{
    // Both keys are required, so an update without a name cannot blank a room's name.
    if (!event.contains(u"id") || !event.contains(u"name"))
        return;
    if (const auto target = room(utility::parseString(event.value(u"id"))))
        target->setName(utility::parseString(event.value(u"name")));
}

void chats::unreadCount(const QJsonObject &event)
{
    if (event.contains(u"chatmessage")) {
        // A "chatmessage" key carries the total across all rooms; a value that cannot be read is
        // stored as -1.
        m_registry.setUnreadChatMessagesCount(utility::parseInt(event.value(u"chatmessage"), -1));
        return;
    }
    if (!event.contains(u"chatroom"))
        return;
    const QJsonObject counted = event.value(u"chatroom").toObject();
    const int count = utility::parseInt(counted.value(u"count"), -1);
    const auto target = room(utility::parseString(counted.value(u"id")));
    if (!target)
        return;
    // For a room that is open and seen, the count is not raised; a positive count only makes the
    // room ask the service to reset it.
    if (isOpenAndSeen(target)) {
        if (count > 0)
            target->requestUnreadCountReset();
    } else {
        target->setUnreadCount(count);
    }
    refreshUnreadChats();
}

void chats::setChatsRead()
{
    const auto selected = m_registry.selectedChat();
    // All three conditions are needed; any one missing leaves the count as it is, but the unread
    // list is still refreshed.
    if (selected && m_isModuleVisible && m_desktop.isWindowActive())
        selected->setUnreadCount(0);
    refreshUnreadChats();
}

void chats::notificationAnswered(const QString &itemId, const QString &itemType,
                                 const QJsonObject &data)
{
    // Only chat notifications that carry typed text are answered.
    if (itemType != QLatin1String("chatMessage") || !data.contains(u"inputText"))
        return;
    if (const auto target = room(itemId))
        qmlSendMessage(target.data(), utility::parseString(data.value(u"inputText")));
}

} // namespace zov
