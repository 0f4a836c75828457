#pragma once

#include "standinexchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace zov::test {

/*
 * The chat rooms of the stand-in exchange. It answers the rooms list, one room, a page of a
 * room's messages (newest first, "limit" and "limit_from"), one message and the room creation,
 * and echoes what the client sends as the service does: a sent, edited or deleted message comes
 * back as a "ChatMessageCreate", "ChatMessageUpdate" or "ChatMessageDelete" event on the feed.
 * Typing, unread resets and member changes are only recorded (the exchange's request log).
 */
class standInChats : public QObject
{
    Q_OBJECT

public:
    explicit standInChats(standInExchange &exchange, QObject *parent = nullptr);
    void serve();

    // The user whose messages the client sends ("pbx_user_id").
    void setOwnUserId(const QString &id) { m_ownUserId = id; }
    // A room with its members (pbx user ids) and owner; no messages yet.
    void addRoom(const QString &id, const QString &name, const QStringList &members,
                 const QString &owner = {});
    // Rooms as the service lists them, each with its "messages" (the service's message objects
    // without their room, in any order), as a company file keeps them; nothing is pushed.
    void addRooms(const QJsonArray &rooms);
    // `count` messages from the members in turn, oldest first, `step` seconds apart and ending
    // at `newest`; nothing is pushed.
    void fillRoom(const QString &roomId, int count, const QDateTime &newest, int step = 60);
    // A message as it arrives from someone: stored and pushed as "ChatMessageCreate".
    QJsonObject post(const QString &roomId, const QString &userId, const QString &text);
    // Takes a message out of its room without telling anyone; empty when there is none.
    QJsonObject take(const QString &messageId);
    int messageCount(const QString &roomId) const;
    QJsonObject room(const QString &roomId) const;

private:
    QJsonObject message(const QString &roomId, const QString &userId, const QString &text,
                        const QDateTime &created);
    QJsonObject roomObject(const QString &id) const;

    standInExchange &m_exchange;
    QString m_ownUserId = QStringLiteral("101");
    QStringList m_roomOrder;
    QMap<QString, QJsonObject> m_rooms;
    // Per room, newest first.
    QMap<QString, QList<QJsonObject>> m_messages;
    int m_nextId = 1000;
};

} // namespace zov::test
