/*
 * Keeps one chat room: its members, its message pages and its last-message summary, along with the
 * requests that change it on the service. Its collaborators come from a process-wide
 * chatEnvironment. setEnvironment must run before rooms are built, because the constructor binds
 * the member filter to that registry's contacts. parseFromJSON fills the room from a service
 * record. requestNextRows pages older messages into m_messages, and each change in their count
 * refreshes the summary through takeLastMessage. Member, name and unread-count changes go out
 * through serverRequest.
 */
#include "chat.h"

#include "contact.h"
#include "contactsmodel.h"
#include "linkpreviews.h"
#include "models.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serverrequest.h"
#include "utility.h"

#include <QJsonDocument>

namespace zov {

namespace {
chatEnvironment &sharedEnvironment()
{
    // Every room reads this one copy, which setEnvironment replaces as a whole.
    static chatEnvironment environment;
    return environment;
}

QSharedPointer<contact> contactOf(const QString &id)
{
    return contactsModel::findContactById(id);
}

QSharedPointer<chat> roomById(const QString &id)
{
    models *registry = chat::environment().registry;
    // Returns null without a registry or if the room is no longer in the registry's chat list.
    return registry ? registry->chats()->find(id).objectCast<chat>() : QSharedPointer<chat>();
}
} // namespace

void chat::setEnvironment(const chatEnvironment &environment)
{
    sharedEnvironment() = environment;
}

const chatEnvironment &chat::environment()
{
    return sharedEnvironment();
}

chat::chat()
    : m_folder(tr("Most Recent"))
{
    if (models *registry = environment().registry) {
        m_members.setSourceModel(registry->contactsModel()->master());
        list *master = registry->contactsModel()->master();
        // Members are the master-list contacts whose ids are in m_memberIds, excluding the own
        // user. The registry and master are captured as raw pointers, so they must outlive the
        // room.
        m_members.setFilterFunction([this, registry, master](int row) {
            const auto item = master->at(row);
            return item && item != registry->ownUser() && m_memberIds.contains(item->id());
        });
    } else {
        // A room built without a registry never shows members, even if an environment is set
        // later.
        m_members.setFilterFunction([](int) { return false; });
    }
    // Any change in the message count, including clear(), renews the summary.
    connect(&m_messages, &list::countChanged, this, &chat::takeLastMessage);
}

chat::~chat() = default;

contact *chat::qmlOwner() const
{
    return m_owner.data();
}

contact *chat::qmlFirstMember() const
{
    return m_firstMember.data();
}

contact *chat::qmlWrittingContact() const
{
    return m_writtingContact.data();
}

bool chat::isOwn() const
{
    const models *registry = environment().registry;
    // Compared by pointer with the registry's own user; false without a registry.
    return m_owner && registry && m_owner == registry->ownUser();
}

void chat::setCreated(const QDateTime &created)
{
    if (assign(m_created, created))
        emit dataChanged();
}

void chat::setName(const QString &name)
{
    if (assign(m_name, name))
        emit dataChanged();
}

void chat::setFolder(const QString &folder)
{
    if (assign(m_folder, folder))
        emit dataChanged();
}

void chat::setFirstMember(const QSharedPointer<contact> &contact)
{
    if (assign(m_firstMember, contact))
        emit dataChanged();
}

void chat::setWrittingContact(const QSharedPointer<contact> &contact)
{
    if (assign(m_writtingContact, contact))
        emit dataChanged();
}

void chat::setWritting(bool writting)
{
    if (assign(m_writting, writting))
        emit writtingChanged();
}

void chat::setIsBot(bool isBot)
{
    if (assign(m_isBot, isBot))
        emit dataChanged();
}

void chat::setAllRowsCount(int count)
{
    if (assign(m_allRowsCount, count))
        emit dataChanged();
}

void chat::setLastMessageId(const QString &id)
{
    if (assign(m_lastMessageId, id))
        emit dataChanged();
}

void chat::setLastMessageInfo(const QString &content, const QDateTime &created)
{
    // Either part differing replaces both and emits once.
    if (m_lastMessageContent == content && m_lastMessageCreated == created)
        return;
    m_lastMessageContent = content;
    m_lastMessageCreated = created;
    emit dataChanged();
}

void chat::setUnreadCount(int count)
{
    // The service reports an unknown count as -1: it counts none, and the next message counts
    // one, but it is not 0: the room read tells the service so. Only a 0 asked for tells it.
    if (!assign(m_unreadCount, std::max(-1, count)))
        return;
    emit dataChanged();
    // Tests the count as given, not as clamped. For example, -5 is stored as -1 and sends nothing,
    // while 0 sends the reset request.
    if (count == 0)
        requestUnreadCountReset();
}

void chat::refreshMembers()
{
    // Re-runs the member filter against the current m_memberIds.
    m_members.invalidate();
    m_members.submit();
}

void chat::addMember(const QString &userId)
{
    // Duplicates are refused, so containUsers can compare sizes as sets.
    if (m_memberIds.contains(userId))
        return;
    m_memberIds.append(userId);
    refreshMembers();
    emit dataChanged();
}

void chat::removeMember(const QString &userId)
{
    // Removing an id that is not present still refreshes and emits.
    m_memberIds.removeAll(userId);
    refreshMembers();
    emit dataChanged();
}

bool chat::containUsers(const QList<QString> &ids) const
{
    // Order does not matter. Members {a,b} match ids {b,a}, but ids {a,a} fail because b is
    // missing.
    if (ids.size() != m_memberIds.size())
        return false;
    for (const QString &id : m_memberIds) {
        if (!ids.contains(id))
            return false;
    }
    return true;
}

bool chat::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readDateTime(json, u"created", m_created);
    readString(json, u"name", m_name);
    if (json.contains(u"unread_count"))
        m_unreadCount = std::max(-1, utility::parseInt(json.value(u"unread_count"), -1));
    if (json.contains(u"pbx_user_id"))
        m_owner = contactOf(utility::parseString(json.value(u"pbx_user_id")) +
                            QStringLiteral("_user"));
    if (json.contains(u"users")) {
        // A member the room already holds (the new-room reply repeats the members asked for)
        // is not counted twice: a room of the same people must still be found again.
        for (const QJsonValue &user : json.value(u"users").toArray()) {
            const QString member =
                utility::parseString(user.toObject().value(u"pbx_user_id")) + QStringLiteral("_user");
            if (!m_memberIds.contains(member))
                m_memberIds.append(member);
        }
    }
    // The filter must see the new ids before the first member and the fallback name are read from
    // it.
    refreshMembers();
    if (m_members.rowCount() > 0)
        m_firstMember = m_members.at(0).objectCast<contact>();
    // An unnamed room is named after its shown members, joined by ", ". A member list with no
    // contacts gives an empty name.
    if (m_name.isEmpty()) {
        QStringList names;
        for (int row = 0; row < m_members.rowCount(); ++row) {
            if (const auto member = m_members.at(row).objectCast<contact>())
                names.append(member->fullName());
        }
        m_name = names.join(QStringLiteral(", "));
    }
    readString(json, u"last_pbx_message_id", m_lastMessageId);
    // If the record names no last message, the earlier summary fields stay as they were.
    if (!m_lastMessageId.isEmpty()) {
        readDateTime(json, u"last_pbx_message_created", m_lastMessageCreated);
        readString(json, u"last_pbx_message_message", m_lastMessageContent);
        readString(json, u"last_pbx_message_pbx_user_id", m_lastMessageUserId);
        // The summary is shown as rich text: never the raw content.
        chatMessage summary;
        summary.init(m_lastMessageId, id(), m_lastMessageUserId, m_lastMessageContent);
        m_lastMessageContent = summary.htmlContent();
    }
    refreshMembers();
    emit dataChanged();
    // Always reports success; fields missing from the record keep their old values.
    return true;
}

bool chat::update(const QSharedPointer<zov::listItem> &)
{
    // Ignores its argument and only re-emits.
    emit dataChanged();
    return true;
}

void chat::takeLastMessage()
{
    // An empty list clears the text but keeps the time. Otherwise row 0, the newest message,
    // supplies both.
    if (m_messages.count() == 0) {
        m_lastMessageContent.clear();
    } else if (const auto newest = m_messages.at(0).objectCast<chatMessage>()) {
        m_lastMessageContent = newest->htmlContent();
        m_lastMessageCreated = newest->created();
    }
    emit dataChanged();
}

// --- Requests ---------------------------------------------------------------------------------

void chat::requestNextRows()
{
    restAPIManager *rest = environment().rest;
    // Only one page request runs at a time, and none is sent once the held count reaches
    // m_allRowsCount. A count that parsed as -1 therefore stops all paging.
    if (!rest || m_requesting || m_messages.count() >= m_allRowsCount)
        return;
    m_requesting = true;
    const QString roomId = id();
    serverRequest::send(
        *rest, this, QNetworkAccessManager::GetOperation,
        QStringLiteral("/chat/room/%1/messages?limit=%2&order=DEST&limit_from=%3")
            .arg(chatSegment(roomId))
            .arg(m_pageSize)
            .arg(m_messages.count()),
        {}, [this, roomId](const sessionAnswer &answer) {
            // A room that left the list (a reload replaced it) takes nothing.
            const auto room = roomById(roomId);
            if (room.data() != this) {
                m_requesting = false;
                return;
            }
            if (!answer.failed())
                takePage(QJsonDocument::fromJson(answer.body));
            // Cleared on every path, whether the request failed or succeeded, so paging can
            // resume.
            m_requesting = false;
        });
}

void chat::takePage(const QJsonDocument &reply)
{
    const QJsonObject page = reply.object();
    QList<list::itemPtr> older;
    const QJsonArray messages = page.value(u"messages").toArray();
    older.reserve(messages.size());
    for (const QJsonValue &value : messages) {
        auto message = QSharedPointer<chatMessage>::create();
        message->parseFromJSON(value.toObject());
        older.append(message);
    }
    // The service sends each page newest first: appended, the list stays newest first. Only the
    // link across the old end and inside the page changes.
    const int firstNew = m_messages.count();
    m_messages.insert(firstNew, older);
    // Each message is linked to the next older one. Starting at firstNew, or at 1 for the first
    // page, links the old last row to the page's first and then the rest of the page. For example,
    // 20 held plus 20 new links rows 19→20 through 38→39.
    for (int row = qMax(firstNew, 1); row < m_messages.count(); ++row) {
        m_messages.at(row - 1).objectCast<chatMessage>()->setPrevMessage(
            m_messages.at(row).objectCast<chatMessage>());
    }
    // Previews are fetched only for the messages just inserted.
    for (const auto &message : std::as_const(older))
        checkLinks(message.objectCast<chatMessage>());
    // A missing count becomes -1, which ends further paging.
    setAllRowsCount(utility::parseInt(page.value(u"count"), -1));
}

void chat::changeName(const QString &name)
{
    // Only sends the request; m_name is not changed here.
    if (restAPIManager *rest = environment().rest)
        serverRequest::send(*rest, this, QNetworkAccessManager::CustomOperation,
                            QStringLiteral("/chat/room/") + chatSegment(id()),
                            serverRequest::form({{QLatin1String("name"), name}}));
}

void chat::requestJoinMembers(const QJsonArray &usersIds)
{
    restAPIManager *rest = environment().rest;
    if (!rest)
        return;
    // Ids that match no contact are skipped. One POST goes out per member, and each reply handler
    // reopens the picker with the members section.
    for (const QJsonValue &value : usersIds) {
        const auto member = contactOf(value.toString());
        if (!member)
            continue;
        serverRequest::send(*rest, this, QNetworkAccessManager::PostOperation,
                            QStringLiteral("/chat/room/") + chatSegment(id()) +
                                QStringLiteral("/user/") + chatSegment(member->baseId()),
                            {}, [this](const QJsonDocument &) { initMembersPopupModel(true); });
    }
}

void chat::requestJoinMember(const QString &userId)
{
    requestJoinMembers(QJsonArray{userId});
}

void chat::requestRemoveMember(const QString &userId)
{
    restAPIManager *rest = environment().rest;
    const auto member = contactOf(userId);
    if (!rest || !member)
        return;
    serverRequest::send(
        *rest, this, QNetworkAccessManager::DeleteOperation,
        QStringLiteral("/chat/room/") + chatSegment(id()) + QStringLiteral("/user/") +
            chatSegment(member->baseId()),
        {}, [this, userId](const QJsonDocument &) {
            models *registry = environment().registry;
            const auto own = registry ? registry->ownUser() : QSharedPointer<contact>();
            if (!own || userId != own->id())
                return; // the feed reports the change
            // The user left: the room goes, and the selection moves to the first other room.
            const QString roomId = id();
            list *rooms = registry->chats();
            rooms->remove(roomId);
            // The room is removed first, so row 0 is a different room.
            registry->setSelectedChat(rooms->at(0).objectCast<chat>());
        });
}

void chat::exit()
{
    models *registry = environment().registry;
    // Leaving is the removal of the own user; nothing happens without a registry or own user.
    if (registry && registry->ownUser())
        requestRemoveMember(registry->ownUser()->id());
}

void chat::requestUnreadCountReset()
{
    if (restAPIManager *rest = environment().rest)
        serverRequest::send(*rest, this, QNetworkAccessManager::PostOperation,
                            QStringLiteral("/unread/chatroom/") + chatSegment(id()));
}

void chat::checkLinks(const QSharedPointer<chatMessage> &message)
{
    if (linkPreviews *previews = environment().previews)
        previews->fetch(id(), message);
}

void chat::initMembersPopupModel(bool addMembersSection)
{
    QList<QSharedPointer<contact>> shown;
    // Without the members section, the picker gets an empty list.
    if (addMembersSection) {
        for (int row = 0; row < m_members.rowCount(); ++row)
            shown.append(m_members.at(row).objectCast<contact>());
    }
    // The picker is a callback in the environment, and nothing shows without one. The members-only
    // view passes true, this one false.
    if (environment().showMemberPicker)
        environment().showMemberPicker(false, shown);
}

void chat::initMembersOnlyPopupModel()
{
    QList<QSharedPointer<contact>> shown;
    for (int row = 0; row < m_members.rowCount(); ++row)
        shown.append(m_members.at(row).objectCast<contact>());
    if (environment().showMemberPicker)
        environment().showMemberPicker(true, shown);
}

void chat::clear()
{
    // Keeps the id, name and members, and drops the messages, counts and summary. Clearing
    // m_messages also runs takeLastMessage through countChanged if the count changes.
    m_lastMessageId.clear();
    m_lastMessageContent.clear();
    m_lastMessageCreated = QDateTime();
    m_requesting = false;
    m_writting = false;
    m_allRowsCount = 0;
    m_unreadCount = 0;
    m_messages.clear();
    emit dataChanged();
}

} // namespace zov
