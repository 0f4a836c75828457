#pragma once

#include "listproxy.h"
#include "webchatlistitem.h"

#include <QEnableSharedFromThis>
#include <QSharedPointer>

namespace zov {

class contact;
class webchatMessage;

// What the sessions manager tells a session before it reads the session's object.
struct webchatSessionJsonParserConfig
{
    // The state of an input that names none.
    QString defaultInputState;
};

/*
 * One live web chat between a visitor of the company's web site and the agents of the queue
 * that serves its omni-channel group: the visitor's inputs, the agent it is assigned to, the
 * reservation (reserve, return to the queue, end), the own user's typing state, and its
 * messages with their pages, unread count and delivery marks.
 *
 * Requests only ask: the assignment, the return to the queue and the end come back through the
 * event feed (the sessions manager calls assign, unassign and setSessionEnded). Reply handlers
 * are bound to the session and dropped with it.
 */
class webchatSession : public webchatListItem, public QEnableSharedFromThis<webchatSession>
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY dataChanged)
    Q_PROPERTY(QString language READ language CONSTANT)
    Q_PROPERTY(bool isTyping READ isTyping WRITE setIsTyping NOTIFY isTypingChanged)
    Q_PROPERTY(bool isReserved READ isReserved WRITE setIsReserved NOTIFY isReservedChanged)
    Q_PROPERTY(bool isReserveRequested READ isReserveRequested WRITE setReserveRequested NOTIFY
                   reserveRequestedChanged)
    Q_PROPERTY(zov::contact *assignedAgent READ qmlAssignedAgent NOTIFY dataChanged)
    Q_PROPERTY(zov::list *messages READ messages CONSTANT)
    Q_PROPERTY(zov::listProxy *unreadMessages READ unreadMessages NOTIFY dataChanged)
    Q_PROPERTY(zov::list *inputs READ inputs CONSTANT)
    Q_PROPERTY(zov::listProxy *partialInputs READ partialInputs CONSTANT)
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName NOTIFY channelNameChanged)
    Q_PROPERTY(QString remoteName READ remoteName CONSTANT)
    Q_PROPERTY(QString remoteEmail READ remoteEmail CONSTANT)
    Q_PROPERTY(QString remotePhonenumber READ remotePhonenumber CONSTANT)
    Q_PROPERTY(QString remoteCustomerId READ remoteCustomerId CONSTANT)
    Q_PROPERTY(QString tabColor READ tabColor WRITE setTabColor NOTIFY tabColorChanged)
    Q_PROPERTY(
        bool remoteIsTyping READ remoteIsTyping WRITE setRemoteIsTyping NOTIFY remoteIsTypingChanged)
    Q_PROPERTY(int unreadMessageCount READ unreadMessageCount WRITE setUnreadMessageCount NOTIFY
                   unreadMessageCountChanged)

public:
    static constexpr int pageSize = 100;

    webchatSession();
    ~webchatSession() override;

    QString messageText() const { return m_messageText; }
    void setMessageText(const QString &value);
    QString language() const { return m_language; }
    bool isTyping() const { return m_isTyping; }
    // Sends the "typing" or "idle" status on each change.
    void setIsTyping(bool value);
    bool isReserved() const { return m_isReserved; }
    void setIsReserved(bool value);
    bool isReserveRequested() const { return m_isReserveRequested; }
    void setReserveRequested(bool value);
    QSharedPointer<zov::contact> assignedAgent() const { return m_assignedAgent; }
    zov::contact *qmlAssignedAgent() const { return m_assignedAgent.data(); }
    zov::list *messages() { return &m_messages; }
    zov::listProxy *unreadMessages() { return &m_unreadMessages; }
    zov::list *inputs() { return &m_inputs; }
    zov::listProxy *partialInputs() { return &m_partialInputs; }
    QString channelName() const { return m_channelName; }
    void setChannelName(const QString &value);
    QString remoteName() const { return m_remoteName; }
    QString remoteEmail() const { return m_remoteEmail; }
    QString remotePhonenumber() const { return m_remotePhonenumber; }
    QString remoteCustomerId() const { return m_remoteCustomerId; }
    QString tabColor() const { return m_tabColor; }
    void setTabColor(const QString &value);
    bool remoteIsTyping() const { return m_remoteIsTyping; }
    void setRemoteIsTyping(const bool &value);
    // The server's count while it is 1 or more, else the messages not yet read.
    int unreadMessageCount() const;
    void setUnreadMessageCount(int value);
    void resetExplicitUnreadMessageCount();

    QString omnigroupId() const { return m_omnigroupId; }
    void setOmnigroupId(const QString &value);
    int totalMessageCount() const { return m_totalMessageCount; }
    bool messagesRequested() const { return m_messagesRequested; }
    bool deliveredUpdatePending() const { return m_deliveredUpdatePending; }
    void setJsonParserConfig(const QSharedPointer<webchatSessionJsonParserConfig> &config)
    {
        m_jsonParserConfig = config;
    }

    // Ends the session once: a later end report changes nothing.
    void setSessionEnded(const QDateTime &when, const QString &endedBy,
                         const QString &reasonText);
    // Assigns the agent with that user id (the own user, or a user of the contacts).
    void assign(const QString &agentId);
    void assign(const QSharedPointer<zov::contact> &agent);
    // Returns the session to waiting when that agent holds it.
    void unassign(const QString &agentId);
    QSharedPointer<zov::contact> findAgent(const QString &agentId) const;
    bool isAssignedToMe() const;
    bool iAmMemberOfQueue() const;
    bool isMemberOfQueue(const QString &userId) const;

    // Adds a message from a page, the feed or the own user; one with a known id updates it.
    void addMessage(const QSharedPointer<zov::webchatMessage> &message);
    void markAllMessagesAsRead();
    void updateDeliveredStatusForSentMessages(const QSharedPointer<zov::webchatMessage> &delivered);
    void
    updateDeliveryStatusForReceivedMessages(const QSharedPointer<zov::webchatMessage> &delivered);
    void updateEditingStatusForMessages(const QSharedPointer<zov::webchatMessage> &edited,
                                        const bool &editing);

    // Reads "session_id", "omnigroup_id", "unread_message_count", "created_utc",
    // "terminated_utc", "language", "pbx_user_id" and "input" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes the newer object's reading of the same session.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // The next page of messages (oldest first), unless one is under way or all are held.
    void fetchMessages();
    bool isOldestMessage(const QString &messageId) const;
    // Sends the text; the local copy takes the server's id from the answer.
    void sendMessage(const QString &message);
    void updateDeliveredStatusForLatestReceivedMessage();
    void setStatus(const QString &status);
    void reserve();
    void unreserve();
    // Asks the service to end the session; an ended session is only taken out of the list.
    void terminate();

signals:
    void isTypingChanged();
    void remoteIsTypingChanged();
    void isReservedChanged();
    void reserveRequestedChanged();
    void unreadMessageCountChanged();
    void channelNameChanged();
    void tabColorChanged();

protected:
    void onIsSelectedChanged(const bool &value) override;
    void onIsExpandedChanged(const bool &value) override;

private:
    // Inserts at `row` (-1: at the end) unless a message with the id is held, which it updates.
    void addMessage(const QSharedPointer<zov::webchatMessage> &message, int row);
    void assignKnownInputValue(const QSharedPointer<zov::webchatSessionData> &input);
    // Re-filters the unread messages and announces a change of the count.
    void refreshUnread();
    // A POST with an empty body to the session's `action`, guarded by `pending`.
    void sendAction(const QString &action, const QString &description, bool &pending,
                    const std::function<void(bool failed)> &done);
    QString path(const QString &rest) const;

    zov::list m_messages;
    zov::listProxy m_unreadMessages;
    zov::list m_inputs;
    zov::listProxy m_partialInputs;
    QSharedPointer<webchatSessionJsonParserConfig> m_jsonParserConfig;
    QSharedPointer<zov::contact> m_assignedAgent;
    QString m_messageText;
    QString m_language;
    QString m_channelName;
    QString m_remoteName;
    QString m_remoteEmail;
    QString m_remotePhonenumber;
    QString m_remoteCustomerId;
    QString m_tabColor = QStringLiteral("#F3E0CC");
    QString m_omnigroupId;
    bool m_isTyping = false;
    bool m_isReserved = false;
    bool m_isReserveRequested = false;
    bool m_remoteIsTyping = false;
    bool m_messagesRequested = false;
    bool m_reservePending = false;
    bool m_unreservePending = false;
    bool m_terminatePending = false;
    bool m_deliveredUpdatePending = false;
    int m_explicitUnreadMessageCount = 0;
    int m_totalMessageCount = -1;
    // Messages that came in pages: the offset of the next page, and the rows they fill at the
    // front of the list (messages of the feed and the own user's come after them).
    int m_pagedCount = 0;
    int m_pagedRows = 0;
    int m_shownUnreadCount = 0;
};

} // namespace zov
