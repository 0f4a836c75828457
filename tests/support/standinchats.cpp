#include "standinchats.h"

#include <QDateTime>
#include <QUrlQuery>

namespace zov::test {

namespace {
// Sorts by the "created" text, latest first; ISO 8601 strings written in the same zone and format
// compare as text in time order, so no date parsing is needed.
void sortNewestFirst(QList<QJsonObject> &messages)
{
    std::sort(messages.begin(), messages.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(u"created").toString() > b.value(u"created").toString();
    });
}
} // namespace

standInChats::standInChats(standInExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
{
    // Routes are installed at once, so a new instance answers without further setup.
    serve();
}

void standInChats::serve()
{
    // Rooms come out in first-added order, each with the newest-message fields that roomObject
    // derives.
    m_exchange.setHandler("GET", QStringLiteral("/user/chat/rooms"), [this](const recordedRequest &) {
        QJsonArray rooms;
        for (const QString &id : std::as_const(m_roomOrder))
            rooms.append(roomObject(id));
        return cannedReply::json(rooms);
    });
    m_exchange.setHandler("GET", QStringLiteral("/chat/room/<arg>"),
                          [this](const recordedRequest &request) {
                              // Segment 2 of "/chat/room/<id>" is the room id.
                              const QString id = request.segments().value(2);
                              if (!m_rooms.contains(id))
                                  return cannedReply::json(QJsonObject{}, 404);
                              return cannedReply::json(roomObject(id));
                          });
    m_exchange.setHandler(
        "GET", QStringLiteral("/chat/room/<arg>/messages"), [this](const recordedRequest &request) {
            const QString id = request.segments().value(2);
            const QUrlQuery query(request.query);
            // A missing "limit" or "limit_from" reads as 0, so a request without "limit" gets an
            // empty page. Example: 5 messages, limit_from 2 and limit 2 give indices 2 and 3, the
            // third and fourth newest, with "count" 5.
            const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
            const int from = query.queryItemValue(QStringLiteral("limit_from")).toInt();
            // The non-const lookup adds an empty list for an unknown room, so that room answers an
            // empty page and count 0 rather than 404.
            const QList<QJsonObject> &all = m_messages[id];
            QJsonArray page;
            for (int i = from; i < qMin(int(all.size()), from + limit); ++i)
                page.append(all.at(i));
            return cannedReply::json(
                QJsonObject{{"messages", page}, {"count", int(all.size())}});
        });
    m_exchange.setHandler("GET", QStringLiteral("/chat/message/<arg>"),
                          [this](const recordedRequest &request) {
                              const QString id = request.segments().value(2);
                              // The message id is searched across every room, and the first match
                              // is returned.
                              for (const auto &messages : std::as_const(m_messages)) {
                                  for (const QJsonObject &one : messages) {
                                      if (one.value(u"id").toString() == id)
                                          return cannedReply::json(one);
                                  }
                              }
                              return cannedReply::json(QJsonObject{}, 404);
                          });
    m_exchange.setHandler("POST", QStringLiteral("/chat/room/<arg>/message"),
                          [this](const recordedRequest &request) {
                              // The form field "message" is fully decoded, and post stores it as
                              // sent by m_ownUserId and pushes "ChatMessageCreate".
                              const QString text = QUrlQuery(QString::fromUtf8(request.body))
                                                       .queryItemValue(QStringLiteral("message"),
                                                                       QUrl::FullyDecoded);
                              const QJsonObject sent =
                                  post(request.segments().value(2), m_ownUserId, text);
                              return cannedReply::json(sent);
                          });
    m_exchange.setHandler(
        "PATCH", QStringLiteral("/chat/message/<arg>"), [this](const recordedRequest &request) {
            const QString id = request.segments().value(2);
            const QString text = QUrlQuery(QString::fromUtf8(request.body))
                                     .queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
            // Non-const references edit the stored copy in place; only "message" is replaced, and
            // the whole message is pushed as "ChatMessageUpdate" and returned.
            for (auto &messages : m_messages) {
                for (QJsonObject &one : messages) {
                    if (one.value(u"id").toString() == id) {
                        one.insert(u"message", text);
                        m_exchange.pushEvent(QStringLiteral("ChatMessageUpdate"), one);
                        return cannedReply::json(one);
                    }
                }
            }
            return cannedReply::json(QJsonObject{}, 404);
        });
    m_exchange.setHandler("DELETE", QStringLiteral("/chat/message/<arg>"),
                          [this](const recordedRequest &request) {
                              // take removes the message from whichever room holds it, and the
                              // removed message itself becomes the "ChatMessageDelete" payload.
                              const QJsonObject gone = take(request.segments().value(2));
                              if (gone.isEmpty())
                                  return cannedReply::json(QJsonObject{}, 404);
                              m_exchange.pushEvent(QStringLiteral("ChatMessageDelete"), gone);
                              return cannedReply::json(QJsonObject{});
                          });
    m_exchange.setHandler("POST", QStringLiteral("/chat/room"), [this](const recordedRequest &request) {
        QStringList members;
        // Every form pair with exactly one '=' adds its decoded value as a member, whatever its
        // key.
        for (const QByteArray &field : request.body.split('&')) {
            const QList<QByteArray> pair = field.split('=');
            if (pair.size() == 2)
                members.append(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.at(1))));
        }
        // The room gets "r" plus the shared counter, so creating a room also moves message ids on;
        // it is unnamed, owned by the own user, and no event is pushed.
        const QString id = QStringLiteral("r%1").arg(m_nextId++);
        addRoom(id, QString(), members, m_ownUserId);
        return cannedReply::json(roomObject(id));
    });
    // These routes answer an empty object and change no state.
    for (const char *route : {"/chat/room/<arg>/write-status", "/unread/chatroom/<arg>",
                              "/chat/room/<arg>/user/<arg>"})
        m_exchange.setReply("POST", QLatin1String(route), cannedReply::json(QJsonObject{}));
    m_exchange.setReply("DELETE", QStringLiteral("/chat/room/<arg>/user/<arg>"),
                        cannedReply::json(QJsonObject{}));
    m_exchange.setReply("PATCH", QStringLiteral("/chat/room/<arg>"), cannedReply::json(QJsonObject{}));
}

// Re-adding an id replaces the room but keeps its place in the order and its messages. "created"
// is the current UTC time, and an empty name or owner leaves that key out.
void standInChats::addRoom(const QString &id, const QString &name, const QStringList &members,
                           const QString &owner)
{
    QJsonArray users;
    for (const QString &member : members)
        users.append(QJsonObject{{"pbx_user_id", member}});
    QJsonObject room{{"id", id},
                     {"created", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                     {"users", users},
                     {"unread_count", 0}};
    if (!name.isEmpty())
        room.insert(u"name", name);
    if (!owner.isEmpty())
        room.insert(u"pbx_user_id", owner);
    if (!m_rooms.contains(id))
        m_roomOrder.append(id);
    m_rooms.insert(id, room);
    // Makes sure the room has a message list, leaving any existing messages untouched.
    m_messages[id];
}

QJsonObject standInChats::roomObject(const QString &id) const
{
    // Works on a copy. The last_pbx_message_* fields are derived on each call from the first
    // stored message, the newest, and are left out for a room without messages; an unknown id
    // gives an empty object.
    QJsonObject room = m_rooms.value(id);
    const QList<QJsonObject> messages = m_messages.value(id);
    if (!messages.isEmpty()) {
        const QJsonObject newest = messages.constFirst();
        room.insert(u"last_pbx_message_id", newest.value(u"id"));
        room.insert(u"last_pbx_message_message", newest.value(u"message"));
        room.insert(u"last_pbx_message_created", newest.value(u"created"));
        room.insert(u"last_pbx_message_pbx_user_id", newest.value(u"pbx_user_id"));
    }
    return room;
}

QJsonObject standInChats::room(const QString &roomId) const
{
    return roomObject(roomId);
}

QJsonObject standInChats::message(const QString &roomId, const QString &userId,
                                  const QString &text, const QDateTime &created)
{
    // Ids are decimal strings of the counter, for example "1000" and then "1001".
    return {{"id", QString::number(m_nextId++)},
            {"pbx_chat_room_id", roomId},
            {"pbx_user_id", userId},
            {"message", text},
            {"created", created.toString(Qt::ISODate)}};
}

void standInChats::fillRoom(const QString &roomId, int count, const QDateTime &newest, int step)
{
    // Senders cycle through the room's members; a room without members, or an unknown room, falls
    // back to the own user.
    QStringList members;
    for (const QJsonValue &user : m_rooms.value(roomId).value(u"users").toArray())
        members.append(user.toObject().value(u"pbx_user_id").toString());
    if (members.isEmpty())
        members.append(m_ownUserId);
    QList<QJsonObject> &messages = m_messages[roomId];
    // Counts down so the oldest message is built first. Example: with count 3 and step 60, i=2
    // gives "Message 1" at newest minus 120 s from members[2 % n], and i=0 gives "Message 3" at
    // newest.
    for (int i = count - 1; i >= 0; --i) {
        const QString sender = members.at(i % members.size());
        messages.append(message(roomId, sender, QStringLiteral("Message %1").arg(count - i),
                                newest.addSecs(-qint64(i) * step)));
    }
    // Sorting merges the new messages with any already there into newest-first order.
    sortNewestFirst(messages);
}

void standInChats::addRooms(const QJsonArray &rooms)
{
    for (const QJsonValue &value : rooms) {
        QJsonObject room = value.toObject();
        const QString id = room.value(u"id").toString();
        QList<QJsonObject> &messages = m_messages[id];
        // take strips "messages" from the room, so the stored room does not carry them; each
        // message is tagged with its room id.
        for (const QJsonValue &one : room.take(u"messages").toArray()) {
            QJsonObject message = one.toObject();
            message.insert(u"pbx_chat_room_id", id);
            messages.append(message);
        }
        sortNewestFirst(messages);
        if (!m_rooms.contains(id))
            m_roomOrder.append(id);
        m_rooms.insert(id, room);
    }
}

QJsonObject standInChats::post(const QString &roomId, const QString &userId, const QString &text)
{
    const QJsonObject sent =
        message(roomId, userId, text, QDateTime::currentDateTimeUtc());
    // Prepended because a message stamped now is taken as the newest.
    m_messages[roomId].prepend(sent);
    m_exchange.pushEvent(QStringLiteral("ChatMessageCreate"), sent);
    return sent;
}

QJsonObject standInChats::take(const QString &messageId)
{
    // The first match in any room is removed and returned; the default empty object tells callers
    // nothing was found.
    for (auto &messages : m_messages) {
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (messages.at(i).value(u"id").toString() == messageId)
                return messages.takeAt(i);
        }
    }
    return {};
}

int standInChats::messageCount(const QString &roomId) const
{
    // value() adds no entry, so an unknown room counts 0.
    return int(m_messages.value(roomId).size());
}

} // namespace zov::test
