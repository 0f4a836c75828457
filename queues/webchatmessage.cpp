/*
 * Implements the message items of live and finished web chats: their setters, the parsing of the
 * service's message records, the merging of a newer copy, and the requests about one message.
 * Setters signal dataChanged only on a real change. The setters that change the time, the author
 * or a neighbour recompute the time text and isFirst afterwards. The own-user check, the clock,
 * the REST client and the registry all come from webchatEnvironment::current(), and each request
 * returns quietly when the REST client is absent.
 */
#include "webchatmessage.h"

#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "serverrequest.h"
#include "utility.h"
#include "webchatenvironment.h"
#include "webchathistory.h"
#include "webchatsession.h"

#include <QTime>

namespace zov {

namespace {
const QString moduleName = QStringLiteral("webchatMessage");

// Drops seconds and milliseconds, so 10:15:50 becomes 10:15.
QTime toMinute(const QDateTime &when)
{
    const QTime time = when.time();
    return QTime(time.hour(), time.minute());
}
} // namespace

webchatMessage::webchatMessage(QObject *)
    : listItem(nullptr)
{}

webchatMessage::~webchatMessage() = default;

// Returns a raw pointer for QML. The strong reference lives only for this expression, so the
// pointer stays valid only while another owner keeps the session, and it is null once the session
// is gone.
zov::webchatSession *webchatMessage::qmlSession() const
{
    return m_session.toStrongRef().data();
}

zov::webchatHistory *webchatMessage::qmlHistory() const
{
    return m_history.toStrongRef().data();
}

void webchatMessage::setIsFirst(const bool &value)
{
    if (assign(m_isFirst, value))
        emit dataChanged();
}

void webchatMessage::setIsDelivered(bool value)
{
    if (assign(m_isDelivered, value))
        emit dataChanged();
}

void webchatMessage::setIsDeleted(const bool &value)
{
    if (assign(m_isDeleted, value))
        emit dataChanged();
}

void webchatMessage::setIsEditing(const bool &value) { setIsEditing(value, true); }

void webchatMessage::setIsEditing(const bool &value, bool propagate)
{
    if (!assign(m_isEditing, value))
        return;
    emit dataChanged();
    if (!propagate)
        return;
    // Propagation goes through the registry's live sessions by session id. It acts on the list's
    // copy of this message, found by id, which need not be this object. A message whose session is
    // not in the registry stops here.
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.registry)
        return;
    const auto owner = environment.registry->webchatSessions()->find(m_sessionId)
                           .objectCast<webchatSession>();
    if (!owner)
        return;
    if (const auto found = owner->messages()->find(id()).objectCast<webchatMessage>())
        owner->updateEditingStatusForMessages(found, value);
}

void webchatMessage::setIsEdited(const bool &value)
{
    if (assign(m_isEdited, value))
        emit dataChanged();
}

void webchatMessage::setIsSendFailed(bool value)
{
    if (assign(m_isSendFailed, value))
        emit dataChanged();
}

void webchatMessage::setCreated(const QDateTime &value)
{
    if (!assign(m_created, value))
        return;
    emit dataChanged();
    updateMessageCreatedWhenText();
    updateIsFirst();
}

void webchatMessage::setCreatedWhenText(const QString &value)
{
    if (assign(m_createdWhenText, value))
        emit dataChanged();
}

void webchatMessage::setEventType(const QString &value)
{
    if (assign(m_eventType, value))
        emit dataChanged();
}

void webchatMessage::setTextContent(const QString &value)
{
    if (assign(m_textContent, value))
        emit dataChanged();
}

void webchatMessage::setIsOwn(const bool &value)
{
    if (assign(m_isOwn, value))
        emit dataChanged();
}

bool webchatMessage::ownUser(const QString &authorId) const
{
    // With no own user id known, no author counts as own, not even an empty one.
    const QString own = webchatEnvironment::current().ownUserId();
    return !own.isEmpty() && authorId == own;
}

void webchatMessage::findAuthor()
{
    // Looks up only other users: not the own user, not the visitor's "0", not an empty id, and
    // only while no contact has been found yet. The id "42" is looked up as "42_user".
    if (!m_isOwn && m_pbxUserId != QLatin1String("0") && !m_pbxUserId.isEmpty() && !m_contact)
        m_contact = contactsModel::findContactById(m_pbxUserId + QStringLiteral("_user"));
}

void webchatMessage::setPbxUserId(const QString &value)
{
    if (value == m_pbxUserId)
        return;
    m_pbxUserId = value;
    // isOwn is stored directly, without a signal of its own; the single dataChanged below covers
    // it.
    m_isOwn = ownUser(value);
    findAuthor();
    updateIsFirst();
    emit dataChanged();
}

void webchatMessage::setPreviousMessage(const QSharedPointer<zov::webchatMessage> &value)
{
    if (m_previousMessage == value)
        return;
    m_previousMessage = value;
    emit dataChanged();
    updateIsFirst();
}

void webchatMessage::setSession(const QSharedPointer<zov::webchatSession> &value)
{
    if (m_session == value)
        return;
    m_session = value;
    updateIsFirst();
    emit dataChanged();
}

void webchatMessage::setHistory(const QSharedPointer<zov::webchatHistory> &value)
{
    if (m_history == value)
        return;
    m_history = value;
    updateIsFirst();
    emit dataChanged();
}

void webchatMessage::init(const QString &eventType, const QString &pbxUserId, const QString &text)
{
    setEventType(eventType);
    setPbxUserId(pbxUserId);
    setIsOwn(ownUser(pbxUserId));
    // The id "0" marks a message made on this side that does not yet carry an id from the service.
    setId(QStringLiteral("0"));
    setIsDelivered(false);
    setTextContent(text);
}

void webchatMessage::updateIsFirst()
{
    // A message opens a new group unless the previous one has the same author and ownership. With
    // both times valid, it still opens one when the minutes differ by at least one. 10:15:50 then
    // 10:16:05 compares 10:15 with 10:16, 60 seconds apart, so it is first; 10:15:05 then 10:15:55
    // gives 0 seconds, so it is not. A missing time keeps it in the group.
    const auto previous = m_previousMessage.toStrongRef();
    bool first = true;
    if (previous && previous->m_isOwn == m_isOwn && previous->m_pbxUserId == m_pbxUserId) {
        if (!m_created.isValid() || !previous->m_created.isValid())
            first = false;
        else
            first = toMinute(previous->m_created).secsTo(toMinute(m_created)) >= 60;
    }
    setIsFirst(first);
}

void webchatMessage::updateMessageCreatedWhenText()
{
    QString text;
    if (m_created.isValid()) {
        // Compared against the environment's clock: a time from today gives "hh:mm", another day
        // of this year adds "MM-dd", and an earlier year adds the year too. An invalid time gives
        // an empty text.
        const QDate today = webchatEnvironment::current().now().date();
        const QDate day = m_created.date();
        if (day == today)
            text = m_created.toString(QStringLiteral("hh:mm"));
        else if (day.year() == today.year())
            text = m_created.toString(QStringLiteral("MM-dd hh:mm"));
        else
            text = m_created.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    setCreatedWhenText(text);
}

bool webchatMessage::parseFromJSON(const QJsonObject &json)
{
    const QJsonObject meta = json.value(u"meta").toObject();
    const QString eventType = utility::parseString(json.value(u"event_type"));
    // An empty or missing event_type keeps the current one, so a partial record does not clear it.
    if (!eventType.isEmpty())
        m_eventType = eventType;
    readId(json, u"message_id");
    readString(json, u"session_id", m_sessionId);
    if (json.contains(u"msg_seqno"))
        m_seqno = utility::parseInt(json.value(u"msg_seqno"), -1);
    if (json.contains(u"delivered"))
        m_isDelivered = utility::parseInt(json.value(u"delivered"), 0) == 1;
    if (json.contains(u"created_utc")) {
        const QDateTime created = utility::parseDateTime(json.value(u"created_utc"));
        // Stored in local time. Only a valid, different time updates the text and the group mark,
        // so reparsing an unchanged record leaves them alone.
        if (created.isValid() && created.toLocalTime() != m_created) {
            m_created = created.toLocalTime();
            emit dataChanged();
            updateMessageCreatedWhenText();
            updateIsFirst();
        }
    }
    const QString state = utility::parseString(json.value(u"msg_state"));
    // These marks are only ever set here, never cleared, so a later record without msg_state
    // leaves a deleted or edited message as it was.
    if (state == QLatin1String("deleted"))
        setIsDeleted(true);
    else if (state == QLatin1String("updated"))
        setIsEdited(true);
    // A top-level pbx_user_id wins over the one in meta. With neither, the old author stays, and
    // ownership and author are still checked again below.
    if (json.contains(u"pbx_user_id"))
        m_pbxUserId = utility::parseString(json.value(u"pbx_user_id"));
    else if (meta.contains(u"pbx_user_id"))
        m_pbxUserId = utility::parseString(meta.value(u"pbx_user_id"));
    m_isOwn = ownUser(m_pbxUserId);
    findAuthor();
    QString text;
    // text_msg wins over text, and an empty text keeps the current one.
    if (json.contains(u"text_msg"))
        text = utility::parseString(json.value(u"text_msg"));
    else if (json.contains(u"text"))
        text = utility::parseString(json.value(u"text"));
    if (!text.isEmpty())
        m_textContent = text;
    emit dataChanged();
    return true;
}

bool webchatMessage::update(const QSharedPointer<zov::listItem> &other)
{
    // Only another webchatMessage can be merged; anything else returns false and changes nothing.
    const auto newer = other.objectCast<webchatMessage>();
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    // Directly: the list learns of the new id through the one dataChanged below.
    if (id() != newer->id())
        setId(newer->id());
    // Fields are copied without their setters, so no hook or recomputation runs; isFirst and the
    // time text are taken as the other copy computed them.
    m_sessionId = newer->m_sessionId;
    m_seqno = newer->m_seqno;
    m_isDelivered = newer->m_isDelivered;
    m_isEditing = newer->m_isEditing;
    m_isEdited = newer->m_isEdited;
    m_isDeleted = newer->m_isDeleted;
    m_isSendFailed = newer->m_isSendFailed;
    m_textContent = newer->m_textContent;
    m_pbxUserId = newer->m_pbxUserId;
    m_contact = newer->m_contact;
    m_created = newer->m_created;
    m_createdWhenText = newer->m_createdWhenText;
    m_isFirst = newer->m_isFirst;
    m_isOwn = newer->m_isOwn;
    // A message never becomes its own predecessor.
    m_previousMessage = newer->m_previousMessage.toStrongRef().data() == this
                            ? QWeakPointer<webchatMessage>()
                            : newer->m_previousMessage;
    m_haveBeenRead = newer->m_haveBeenRead;
    m_eventType = newer->m_eventType;
    m_session = newer->m_session;
    m_history = newer->m_history;
    emit dataChanged();
    return true;
}

void webchatMessage::requestUpdate(const QString &messageText)
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    // Sends the new text as text_msg without a reply handler; this method does not change the
    // local text itself.
    if (!environment.rest)
        return;
    const QString path =
        QStringLiteral("/user/webchat/message/%1").arg(webchatEnvironment::segment(id()));
    environment.logRequest(moduleName, QStringLiteral("Sending request to update message: ["),
                           path);
    serverRequest::sendJson(*environment.rest, this, QNetworkAccessManager::PostOperation, path,
                            QJsonObject{{"text_msg", messageText}}, {});
}

void webchatMessage::requestDelete()
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    const QString path =
        QStringLiteral("/user/webchat/message/%1").arg(webchatEnvironment::segment(id()));
    environment.logRequest(moduleName, QStringLiteral("Sending request to delete message: ["),
                           path);
    serverRequest::send(*environment.rest, this, QNetworkAccessManager::DeleteOperation, path);
}

void webchatMessage::requestDelivered()
{
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    const QString path = QStringLiteral("/user/webchat/message/%1/status/delivered")
                             .arg(webchatEnvironment::segment(id()));
    environment.logRequest(
        moduleName, QStringLiteral("Sending request to set message as delivered: ["), path);
    serverRequest::send(
        *environment.rest, this, QNetworkAccessManager::PostOperation, path, {},
        serverRequest::replyHandler([this](const QJsonDocument &) {
            // On reply, the message is looked up again through the registry by session id and
            // message id. The session then updates the delivery marks of its received messages
            // from the copy in its list.
            const webchatEnvironment &now = webchatEnvironment::current();
            if (!now.registry)
                return;
            const auto owner = now.registry->webchatSessions()->find(m_sessionId)
                                   .objectCast<webchatSession>();
            if (!owner)
                return;
            if (const auto found = owner->messages()->find(id()).objectCast<webchatMessage>())
                owner->updateDeliveryStatusForReceivedMessages(found);
        }));
}

} // namespace zov
