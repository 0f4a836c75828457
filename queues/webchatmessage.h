#pragma once

#include "list.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QWeakPointer>

namespace zov {

class contact;
class webchatHistory;
class webchatSession;

/*
 * One message of a web chat, of a live session or of a finished one in the history: who wrote it
 * (the own user, another user of the exchange, or the visitor, whose author id is "0"), its plain
 * text, its delivery, edit and delete marks, the short time text and whether it opens a group of
 * one author's messages. It sends the own user's edit and delete and the delivery receipt of a
 * visitor's message.
 *
 * A message only looks at its conversation and at the message before it: those references are
 * weak, so a closed session and its messages are freed with the last list that holds them.
 * The text is the visitor's own input and is shown as plain text.
 */
class webchatMessage : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_MOC_INCLUDE("webchatsession.h")
    Q_MOC_INCLUDE("webchathistory.h")
    Q_PROPERTY(int seqno READ seqno CONSTANT)
    Q_PROPERTY(bool isFirst READ isFirst WRITE setIsFirst NOTIFY dataChanged)
    Q_PROPERTY(bool isDelivered READ isDelivered WRITE setIsDelivered NOTIFY dataChanged)
    Q_PROPERTY(bool isDeleted READ isDeleted WRITE setIsDeleted NOTIFY dataChanged)
    Q_PROPERTY(bool isEditing READ isEditing WRITE setIsEditing NOTIFY dataChanged)
    Q_PROPERTY(bool isEdited READ isEdited WRITE setIsEdited NOTIFY dataChanged)
    Q_PROPERTY(bool isSendFailed READ isSendFailed NOTIFY dataChanged)
    Q_PROPERTY(QDateTime created READ created WRITE setCreated NOTIFY dataChanged)
    Q_PROPERTY(
        QString createdWhenText READ createdWhenText WRITE setCreatedWhenText NOTIFY dataChanged)
    Q_PROPERTY(QString eventType READ eventType WRITE setEventType NOTIFY dataChanged)
    Q_PROPERTY(QString textContent READ textContent WRITE setTextContent NOTIFY dataChanged)
    Q_PROPERTY(QString pbxUserId READ pbxUserId NOTIFY dataChanged)
    Q_PROPERTY(zov::webchatMessage *previousMessage READ qmlPreviousMessage NOTIFY dataChanged)
    Q_PROPERTY(zov::webchatSession *session READ qmlSession NOTIFY dataChanged)
    Q_PROPERTY(zov::webchatHistory *history READ qmlHistory NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact READ qmlContact NOTIFY dataChanged)
    Q_PROPERTY(bool isOwn READ isOwn NOTIFY dataChanged)

public:
    explicit webchatMessage(QObject *parent = nullptr);
    ~webchatMessage() override;

    int seqno() const { return m_seqno; }
    bool isFirst() const { return m_isFirst; }
    void setIsFirst(const bool &value);
    bool isDelivered() const { return m_isDelivered; }
    void setIsDelivered(bool value);
    bool isDeleted() const { return m_isDeleted; }
    void setIsDeleted(const bool &value);
    bool isEditing() const { return m_isEditing; }
    // As setIsEditing(value, true).
    void setIsEditing(const bool &value);
    // With `propagate`, a change makes this the one own message of the session being edited.
    void setIsEditing(const bool &value, bool propagate);
    bool isEdited() const { return m_isEdited; }
    void setIsEdited(const bool &value);
    // The service refused the own message, or could not be reached: it was not sent.
    bool isSendFailed() const { return m_isSendFailed; }
    void setIsSendFailed(bool value);
    QDateTime created() const { return m_created; }
    // Also refreshes the time text and the group mark.
    void setCreated(const QDateTime &value);
    QString createdWhenText() const { return m_createdWhenText; }
    void setCreatedWhenText(const QString &value);
    QString eventType() const { return m_eventType; }
    void setEventType(const QString &value);
    QString textContent() const { return m_textContent; }
    void setTextContent(const QString &value);
    QString pbxUserId() const { return m_pbxUserId; }
    // Also decides whether the message is the own user's and finds the author among the users.
    void setPbxUserId(const QString &value);
    bool isOwn() const { return m_isOwn; }
    void setIsOwn(const bool &value);
    QString sessionId() const { return m_sessionId; }
    bool haveBeenRead() const { return m_haveBeenRead; }
    // A plain mark without a signal.
    void setHaveBeenRead(bool value) { m_haveBeenRead = value; }

    QSharedPointer<zov::webchatMessage> previousMessage() const { return m_previousMessage.toStrongRef(); }
    void setPreviousMessage(const QSharedPointer<zov::webchatMessage> &value);
    QSharedPointer<zov::webchatSession> session() const { return m_session.toStrongRef(); }
    void setSession(const QSharedPointer<zov::webchatSession> &value);
    QSharedPointer<zov::webchatHistory> history() const { return m_history.toStrongRef(); }
    void setHistory(const QSharedPointer<zov::webchatHistory> &value);
    QSharedPointer<zov::contact> contact() const { return m_contact; }

    zov::webchatMessage *qmlPreviousMessage() const { return m_previousMessage.toStrongRef().data(); }
    zov::webchatSession *qmlSession() const;
    zov::webchatHistory *qmlHistory() const;
    zov::contact *qmlContact() const { return m_contact.data(); }

    // A message made on this side: id "0", undelivered, own when the author is the own user.
    void init(const QString &eventType, const QString &pbxUserId, const QString &text);
    // Recomputes isFirst against the previous message.
    void updateIsFirst();

    bool parseFromJSON(const QJsonObject &json) override;
    // Takes every field of the other message, its references included.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    void requestUpdate(const QString &messageText);
    void requestDelete();
    void requestDelivered();
    void updateMessageCreatedWhenText();

private:
    bool ownUser(const QString &authorId) const;
    void findAuthor();

    QWeakPointer<zov::webchatMessage> m_previousMessage;
    QWeakPointer<zov::webchatSession> m_session;
    QWeakPointer<zov::webchatHistory> m_history;
    QSharedPointer<zov::contact> m_contact;
    bool m_isOwn = false;
    QDateTime m_created;
    QString m_createdWhenText;
    QString m_sessionId;
    int m_seqno = 0;
    bool m_isFirst = false;
    bool m_isDelivered = false;
    bool m_isEditing = false;
    bool m_isEdited = false;
    bool m_isDeleted = false;
    bool m_isSendFailed = false;
    QString m_textContent;
    QString m_pbxUserId;
    QString m_eventType;
    bool m_haveBeenRead = false;
};

} // namespace zov
