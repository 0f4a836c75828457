#pragma once

#include "generation.h"
#include "linkpreviews.h"
#include "listproxy.h"
#include "serverrequest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <functional>

namespace zov {

class chat;
class chatMessage;
class models;
class notifier;
class restAPIManager;
class settings;
class websocket;

/*
 * The chat module: loads the user's rooms (and then starts the AI assistant's bot room), opens
 * or creates a room with chosen colleagues, sends, edits and deletes messages, reports the own
 * user's typing, and orders, filters and walks the room list. It keeps the rooms in step with
 * the chat events of the feed, keeps their unread counts, marks the open room read while the
 * user looks at it, and tells the user of a new message with a desktop notification (with a
 * reply field), a sound and the chats tab's animation.
 *
 * Sent, edited and deleted messages change the lists only when the feed echoes them. A message,
 * edit or delete the service refuses is told; the text of a refused message or edit waits,
 * per room, until the room's input takes it back, and so does what the input held when it
 * left a room, so that nothing typed is lost while the program runs. A waiting text comes back
 * as a new message's text: an edit ends with its request or when its room is left.
 *
 * The service hears that the own user types in a room for as long as the room's input holds
 * what the user typed there: leaving the room (another room, another screen, the program's
 * end) tells it the user stopped.
 */
class chats : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::listProxy *unreadChats READ unreadChats CONSTANT)
    Q_PROPERTY(bool isModuleVisible READ isModuleVisible WRITE setIsModuleVisible NOTIFY
                   isModuleVisibleChanged)

public:
    chats(restAPIManager &rest, models &registry, websocket &feed, settings &store,
          notifier &desktop, QObject *parent = nullptr);
    ~chats() override;

    zov::listProxy *unreadChats() { return &m_unreadChats; }
    linkPreviews *previews() { return &m_previews; }

    // Whether the chat screen is shown; the window writes it.
    bool isModuleVisible() const { return m_isModuleVisible; }
    void setIsModuleVisible(bool visible);

    // Starts the AI assistant's bot room; called after each rooms reply.
    void setAssistantStarter(std::function<void()> start) { m_startAssistant = std::move(start); }
    // Plays the new-message sound (the file's local address); unset, nothing sounds.
    void setSoundPlayer(std::function<void(const QString &source)> play)
    {
        m_playSound = std::move(play);
    }
    QString notificationToneSource() const;

    // Filter of the registry's visible chats: the name contains the search text.
    bool chatsFilter(int sourceRow) const;
    // Order of the visible chats: bots first, then the greater folder, then rooms with visible
    // members, then the latest message first.
    bool chatLessThan(const QModelIndex &left, const QModelIndex &right) const;

    void checkLinks(const QSharedPointer<zov::chat> &room,
                    const QSharedPointer<zov::chatMessage> &message);
    void checkLastMessage(const QSharedPointer<zov::chat> &room);

    // Keeps `text` for the input of room `roomId` until it takes it (takeUnsent), after what
    // already waits there; what the input held when it left the room or took a message to
    // edit. An empty text, or no room, keeps nothing; returns whether the text was kept.
    Q_INVOKABLE bool holdUnsent(const QString &roomId, const QString &text);
    // The text of the room's refused messages and edits, and what its input held, taken once
    // for its input as a new message's text; empty when nothing waits.
    Q_INVOKABLE QString takeUnsent(const QString &roomId);

    // Tells the service that the own user no longer types in any room it was told of; true when
    // there was one.
    bool stopTyping();

public slots:
    // (Re)loads the chat rooms; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way, what the user had not sent and the open room: the
    // session has ended.
    void stop();
    void qmlStartChatWithSingleUser(const QString &contactId);
    void qmlStartChatWithUsers(const QJsonArray &usersIds);
    QString nextChatId(const QString &id) const;
    QString prevChatId(const QString &id) const;
    // Sends the text, trimmed; an empty text sends nothing.
    void qmlSendMessage(zov::chat *chat, const QString &content);
    void qmlRemoveMessage(const QString &messageId);
    void qmlUpdateMessage(const QString &messageId, const QString &content);
    // The user's answer to a desktop notification.
    void notificationAnswered(const QString &itemId, const QString &itemType,
                              const QJsonObject &data);

signals:
    // A room was chosen for the user: the window shows the chat view.
    void openView();
    void isModuleVisibleChanged();
    // A message counts as unread: the window animates the chats tab.
    void unreadMessageReceived();
    // The service refused a message, an edit or a delete, or could not be reached: nothing
    // changed there. `message` tells the user.
    void messageFailed(const QString &message);
    // A text waits for the input of room `roomId` (takeUnsent).
    void unsentWaiting(const QString &roomId);
    // The session ended and the waiting texts are dropped: an input keeps nothing of what it
    // holds now for the next session.
    void unsentDropped();

private slots:
    void writtingChanged();
    void chatMessageCreate(const QJsonObject &event);
    void chatMessageUpdate(const QJsonObject &event);
    void chatMessageRemove(const QJsonObject &event);
    void chatWrittingStatus(const QJsonObject &event);
    void chatMemberAdd(const QJsonObject &event);
    void chatMemberRemove(const QJsonObject &event);
    void chatUpdate(const QJsonObject &event);
    void unreadCount(const QJsonObject &event);
    void setChatsRead();

private:
    QSharedPointer<zov::chat> room(const QString &id) const;
    QSharedPointer<zov::chat> chatAt(int row) const;
    void takeRooms(const QJsonDocument &reply);
    void fetchRoom(const QString &roomId);
    void connectRoom(const QSharedPointer<zov::chat> &room);
    bool isOpenAndSeen(const QSharedPointer<zov::chat> &room) const;
    void refreshUnreadChats();
    QSharedPointer<zov::chat> roomOfMessage(const QString &messageId) const;
    // What the user is told of a refused request about `room`: `named` with the room's name as
    // %1, `unnamed` for a room without a name; then `kept` where its text waits.
    struct refusalTexts
    {
        QString named;
        QString unnamed;
        QString kept = {};
    };
    // The answer handler of a message request: a refusal is told and `text`, when given, waits
    // for the room's input, and the user is told so.
    serverRequest::answerHandler refusalTeller(const zov::chat *room, const refusalTexts &told,
                                               const QString &text = {});
    void sendTyping(const QString &roomId, bool typing);
    // Every room the service was told the user types in, but `roomId`, hears that the user
    // stopped.
    void stopTypingBut(const QString &roomId);
    // The input of the room shown now is the only one the user types in.
    void selectionChanged();

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_store;
    notifier &m_desktop;
    linkPreviews m_previews;
    listProxy m_unreadChats;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
    // Each session's refused texts are its own: a refusal that comes after the session ended
    // is dropped.
    generation m_sessions;
    // By room id; rooms are rebuilt on every reload, their ids stay.
    QHash<QString, QString> m_unsent;
    // The rooms the service was last told that the own user types in, by id.
    QSet<QString> m_typingIn;
    bool m_isModuleVisible = false;
    std::function<void()> m_startAssistant;
    std::function<void(const QString &)> m_playSound;
};

} // namespace zov
