#pragma once

#include "chatmessage.h"
#include "list.h"
#include "listproxy.h"
#include "restapimanager.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace zov {

class contact;
class linkPreviews;
class models;
class restAPIManager;

// What every room reaches beyond itself: the REST client, the registry (the rooms, the own user,
// the contacts) and the link-preview fetcher. The chats manager sets it while it lives; a room
// made without it (a probe) sends nothing and shows no members.
struct chatEnvironment
{
    QPointer<restAPIManager> rest;
    models *registry = nullptr;
    linkPreviews *previews = nullptr;
    // The contact picker of the room's members (members only, or everybody with the members
    // as a section); unset, the picker slots only build the list.
    std::function<void(bool membersOnly, const QList<QSharedPointer<zov::contact>> &members)>
        showMemberPicker;
};

/*
 * One chat room: its name and folder, owner and members, its paged history (newest first), the
 * summary of its last message, its unread count, who types, and whether it is the AI
 * assistant's local bot room. It sends the room's own requests: a page of older messages,
 * rename, members, leave and the reset of its unread count.
 */
class chat : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString folder READ folder NOTIFY dataChanged)
    Q_PROPERTY(QString lastMessageContent READ lastMessageContent NOTIFY dataChanged)
    Q_PROPERTY(QDateTime lastMessageCreated READ lastMessageCreated NOTIFY dataChanged)
    Q_PROPERTY(bool writting READ writting WRITE setWritting NOTIFY writtingChanged)
    Q_PROPERTY(bool isOwn READ isOwn NOTIFY dataChanged)
    Q_PROPERTY(bool isBot READ isBot NOTIFY dataChanged)
    Q_PROPERTY(int unreadCount READ unreadCount WRITE setUnreadCount NOTIFY dataChanged)
    Q_PROPERTY(int allRowsCount READ allRowsCount NOTIFY dataChanged)
    Q_PROPERTY(zov::list *messages READ messages CONSTANT)
    Q_PROPERTY(zov::listProxy *members READ members CONSTANT)
    Q_PROPERTY(zov::contact *firstMember READ qmlFirstMember NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *writtingContact READ qmlWrittingContact NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *owner READ qmlOwner NOTIFY dataChanged)

public:
    chat();
    ~chat() override;

    static void setEnvironment(const chatEnvironment &environment);
    static const chatEnvironment &environment();

    QDateTime created() const { return m_created; }
    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    // An unknown count counts none.
    int unreadCount() const { return std::max(0, m_unreadCount); }
    QSharedPointer<zov::contact> owner() const { return m_owner; }
    zov::contact *qmlOwner() const;
    QStringList memberIds() const { return m_memberIds; }
    zov::listProxy *members() { return &m_members; }
    QSharedPointer<zov::contact> firstMember() const { return m_firstMember; }
    zov::contact *qmlFirstMember() const;
    QSharedPointer<zov::contact> writtingContact() const { return m_writtingContact; }
    zov::contact *qmlWrittingContact() const;
    bool writting() const { return m_writting; }
    bool isBot() const { return m_isBot; }
    QString lastMessageId() const { return m_lastMessageId; }
    QString lastMessageUserId() const { return m_lastMessageUserId; }
    QString lastMessageContent() const { return m_lastMessageContent; }
    QDateTime lastMessageCreated() const { return m_lastMessageCreated; }
    zov::list *messages() { return &m_messages; }
    int pageSize() const { return m_pageSize; }
    int allRowsCount() const { return m_allRowsCount; }
    bool requesting() const { return m_requesting; }
    // The owner is the very object of the registry's own user.
    bool isOwn() const;

    void setCreated(const QDateTime &created);
    void setName(const QString &name);
    void setFolder(const QString &folder);
    void setOwner(const QSharedPointer<zov::contact> &owner) { m_owner = owner; }
    void setFirstMember(const QSharedPointer<zov::contact> &contact);
    void setWrittingContact(const QSharedPointer<zov::contact> &contact);
    void setWritting(bool writting);
    void setIsBot(bool isBot);
    void setAllRowsCount(int count);
    void setLastMessageId(const QString &id);
    void setLastMessageInfo(const QString &content, const QDateTime &created);
    // Setting 0 on a room with unread messages, or whose count is unknown (-1, as the service
    // reports it), tells the service the room is read.
    void setUnreadCount(int count);
    void addMember(const QString &userId);
    void removeMember(const QString &userId);
    // Exactly these members (in any order).
    bool containUsers(const QList<QString> &ids) const;
    void requestUnreadCountReset();

    // Reads "id", "created", "name", "unread_count", "pbx_user_id", "users" and the
    // "last_pbx_message_*" keys.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    void changeName(const QString &name);
    // Empties the room (the bot room's clear button): history, summary and counts.
    void clear();
    // Leaves the room.
    void exit();
    void checkLinks(const QSharedPointer<zov::chatMessage> &message);
    void initMembersPopupModel(bool addMembersSection);
    void initMembersPopupModel() { initMembersPopupModel(true); }
    void initMembersOnlyPopupModel();
    void requestJoinMembers(const QJsonArray &usersIds);
    void requestJoinMember(const QString &userId);
    void requestRemoveMember(const QString &userId);
    // Asks for the next page of older messages, one page at a time, while the service has more.
    void requestNextRows();

signals:
    void writtingChanged();

private:
    void refreshMembers();
    void takeLastMessage();
    void takePage(const QJsonDocument &reply);

    QDateTime m_created;
    QString m_name;
    QString m_folder;
    int m_unreadCount = 0; // -1: unknown
    QSharedPointer<zov::contact> m_owner;
    QStringList m_memberIds;
    zov::listProxy m_members;
    QSharedPointer<zov::contact> m_firstMember;
    QSharedPointer<zov::contact> m_writtingContact;
    bool m_writting = false;
    bool m_isBot = false;
    QString m_lastMessageId;
    QString m_lastMessageUserId;
    QString m_lastMessageContent;
    QDateTime m_lastMessageCreated;
    zov::list m_messages;
    int m_pageSize = 50;
    int m_allRowsCount = 50;
    bool m_requesting = false;
};

} // namespace zov
