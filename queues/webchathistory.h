#pragma once

#include "listproxy.h"
#include "webchatlistitem.h"

#include <QEnableSharedFromThis>
#include <QJsonObject>
#include <QSharedPointer>

namespace zov {

class contact;

// One recorded event of a finished web chat (a message, a join, a transfer ...).
class webchatHistoryEvent : public webchatListItem
{
    Q_OBJECT

public:
    webchatHistoryEvent() = default;

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &value);
    QString pbxUserId() const { return m_pbxUserId; }
    void setPbxUserId(const QString &value);
    QString eventType() const { return m_eventType; }
    void setEventType(const QString &value);
    QString messageState() const { return m_messageState; }
    void setMessageState(const QString &value);
    QString messageText() const { return m_messageText; }
    void setMessageText(const QString &value);

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_sessionId;
    QString m_pbxUserId;
    QString m_eventType;
    QString m_messageState;
    QString m_messageText;
};

/*
 * A finished web chat as the history lists show it: the visitor from the inputs, the group it
 * came through, the agent who answered it (or none: a missed chat), and when it started and
 * ended. Opened, it pages through the chat's recorded events, newest first, and makes read-only
 * messages of the text events.
 */
class webchatHistory : public webchatListItem, public QEnableSharedFromThis<webchatHistory>
{
    Q_OBJECT
    Q_MOC_INCLUDE("contact.h")
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY dataChanged)
    Q_PROPERTY(QString phonenumber READ phonenumber WRITE setPhonenumber NOTIFY dataChanged)
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY dataChanged)
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *assignedAgent READ qmlAssignedAgent NOTIFY dataChanged)
    Q_PROPERTY(bool haveName READ haveName NOTIFY dataChanged)
    Q_PROPERTY(bool haveEmail READ haveEmail NOTIFY dataChanged)
    Q_PROPERTY(bool haveMore READ haveMore NOTIFY dataChanged)
    Q_PROPERTY(QString sectionName READ section NOTIFY dataChanged)
    Q_PROPERTY(QString section READ section NOTIFY dataChanged)
    Q_PROPERTY(zov::list *events READ events CONSTANT)
    Q_PROPERTY(zov::list *messages READ messages CONSTANT)
    Q_PROPERTY(zov::listProxy *partialInputs READ partialInputs CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString handledStatus READ handledStatus WRITE setHandledStatus NOTIFY dataChanged)
    Q_PROPERTY(QString disposition READ disposition WRITE setDisposition NOTIFY dataChanged)

public:
    static constexpr int eventsPageSize = 25;

    webchatHistory();
    ~webchatHistory() override;

    QString channelName() const { return m_channelName; }
    // Also adds a "groupname" input with the new name.
    void setChannelName(const QString &value);
    QString name() const { return m_name; }
    void setName(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString phonenumber() const { return m_phonenumber; }
    void setPhonenumber(const QString &value);
    QString customerId() const { return m_customerId; }
    void setCustomerId(const QString &value);
    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &value);
    QString handledStatus() const { return m_handledStatus; }
    void setHandledStatus(const QString &value);
    QString disposition() const { return m_disposition; }
    void setDisposition(const QString &value);
    QSharedPointer<zov::contact> assignedAgent() const { return m_assignedAgent; }
    zov::contact *qmlAssignedAgent() const { return m_assignedAgent.data(); }
    bool haveName() const { return !m_name.isEmpty(); }
    bool haveEmail() const { return !m_email.isEmpty(); }
    bool haveMore() const { return m_haveMore; }
    QString section() const { return m_section; }
    zov::list *events() { return &m_events; }
    zov::list *messages() { return &m_messages; }
    zov::list *inputs() { return &m_inputs; }
    zov::listProxy *partialInputs() { return &m_partialInputs; }
    QString type() const { return QStringLiteral("webchathistory"); }
    QString omnigroupId() const { return m_omnigroupId; }
    QString language() const { return m_language; }
    QDateTime lastActivity() const { return m_lastActivity; }

    void assign(const QString &agentId);
    void assign(const QSharedPointer<zov::contact> &agent);

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // The next page of events, unless one is under way or the last page was short.
    void getMoreEvents();
    // Writes the entry's object to the debug output, the visitor's inputs left out.
    void print() const;

protected:
    void onCreatedWhenChanged() override;

private:
    void assignKnownInputValue(const QSharedPointer<zov::webchatSessionData> &input);
    void addGroupNameInput(const QString &name);

    zov::list m_events;
    zov::list m_messages;
    zov::list m_inputs;
    zov::listProxy m_partialInputs;
    QSharedPointer<zov::contact> m_assignedAgent;
    QJsonObject m_json;
    QString m_channelName;
    QString m_name;
    QString m_email;
    QString m_phonenumber;
    QString m_customerId;
    QString m_sessionId;
    QString m_handledStatus = QStringLiteral("handled");
    QString m_disposition;
    QString m_section;
    QString m_omnigroupId;
    QString m_language;
    QDateTime m_lastActivity;
    bool m_haveMore = true;
};

} // namespace zov
