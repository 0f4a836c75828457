#pragma once

#include "generation.h"
#include "list.h"
#include "listproxy.h"
#include "queueenvironment.h"
#include "queuemember.h"

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QJsonArray>
#include <QSharedPointer>

namespace zov {

class queueCaller;
class queueHistory;
class webchatHistory;

/*
 * One call queue of the company as the user sees it: the service's statistics, its members
 * (the agents) and its waiting callers, the web-chat sessions of its omni-channel group that
 * wait for an agent, its call and web-chat history read page by page, the own user's rights on
 * it, the state of its time-based routing, and two preferences of the user (hidden, member
 * order) kept in the stored queue order.
 *
 * Queues are made through QSharedPointer by the queues manager, which hands them its
 * environment: a queue hands a shared pointer to itself to each caller it makes. The callers of
 * all queues live in one list of the registry; a queue's array replaces its share of it.
 */
class queue : public listItem, public QEnableSharedFromThis<queue>
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString strategy READ strategy WRITE setStrategy NOTIFY dataChanged)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY dataChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)
    Q_PROPERTY(
        QString pbxOmnigroupId READ pbxOmnigroupId WRITE setPbxOmnigroupId NOTIFY dataChanged)
    Q_PROPERTY(QString webchatChannelId READ webchatChannelId WRITE setWebchatChannelId NOTIFY
                   dataChanged)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY dataChanged)
    Q_PROPERTY(bool isHidden READ isHidden WRITE setIsHidden NOTIFY dataChanged)
    Q_PROPERTY(bool transcriptionEnabled READ transcriptionEnabled NOTIFY dataChanged)
    Q_PROPERTY(SortMembersType sortMembersBy READ sortMembersBy WRITE setSortMembersBy NOTIFY
                   dataChanged)
    Q_PROPERTY(int maxLen READ maxLen WRITE setMaxLen NOTIFY dataChanged)
    Q_PROPERTY(int waiting READ waiting WRITE setWaiting NOTIFY dataChanged)
    Q_PROPERTY(int completed READ completed WRITE setCompleted NOTIFY dataChanged)
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY dataChanged)
    Q_PROPERTY(int abandoned READ abandoned WRITE setAbandoned NOTIFY dataChanged)
    Q_PROPERTY(int talkTime READ talkTime WRITE setTalkTime NOTIFY dataChanged)
    Q_PROPERTY(int holdTime READ holdTime WRITE setHoldTime NOTIFY dataChanged)
    Q_PROPERTY(int memberTotal READ memberTotal WRITE setMemberTotal NOTIFY dataChanged)
    Q_PROPERTY(
        int memberAvailable READ memberAvailable WRITE setMemberAvailable NOTIFY dataChanged)
    Q_PROPERTY(int waitLongest READ waitLongest WRITE setWaitLongest NOTIFY dataChanged)
    Q_PROPERTY(int longestWaitingSecs READ longestWaitingSecs NOTIFY dataChanged)
    Q_PROPERTY(int waitAvg READ waitAvg WRITE setWaitAvg NOTIFY dataChanged)
    Q_PROPERTY(
        int serviceLevelTime READ serviceLevelTime WRITE setServiceLevelTime NOTIFY dataChanged)
    Q_PROPERTY(double serviceLevel READ serviceLevel WRITE setServiceLevel NOTIFY dataChanged)
    Q_PROPERTY(zov::listProxy *callers READ callers CONSTANT)
    Q_PROPERTY(zov::listProxy *webchatSessions READ webchatSessions CONSTANT)
    Q_PROPERTY(zov::list *members READ members CONSTANT)
    Q_PROPERTY(zov::list *history READ history CONSTANT)
    Q_PROPERTY(zov::list *webchatHistory READ webchatHistory CONSTANT)
    Q_PROPERTY(zov::queueMember *ownMember READ qmlOwnMember NOTIFY dataChanged)
    Q_PROPERTY(zov::queuePermissions *permissions READ permissions CONSTANT)
    Q_PROPERTY(QString tbrId READ tbrId NOTIFY dataChanged)
    Q_PROPERTY(QString tbrName READ tbrName NOTIFY dataChanged)
    Q_PROPERTY(QDateTime tbrNextOpen READ tbrNextOpen NOTIFY dataChanged)
    Q_PROPERTY(QDateTime tbrOpenUntil READ tbrOpenUntil NOTIFY dataChanged)
    Q_PROPERTY(QString tbrColorHex READ tbrColorHex NOTIFY dataChanged)
    Q_PROPERTY(int noticeLevel READ noticeLevel WRITE setNoticeLevel NOTIFY dataChanged)
    Q_PROPERTY(int warningLevel READ warningLevel WRITE setWarningLevel NOTIFY dataChanged)
    Q_PROPERTY(int criticalLevel READ criticalLevel WRITE setCriticalLevel NOTIFY dataChanged)
    Q_PROPERTY(int allCdrRowsCount READ allCdrRowsCount NOTIFY allCdrRowsCountChanged)
    Q_PROPERTY(
        int allWebchatsRowsCount READ allWebchatsRowsCount NOTIFY allWebchatsRowsCountChanged)
    Q_PROPERTY(bool historyFilterMissedHandled READ historyFilterMissedHandled WRITE
                   setHistoryFilterMissedHandled NOTIFY dataChanged)
    Q_PROPERTY(bool historyFilterMissedUnhandled READ historyFilterMissedUnhandled WRITE
                   setHistoryFilterMissedUnhandled NOTIFY dataChanged)
    Q_PROPERTY(bool historyFilterAnswered READ historyFilterAnswered WRITE
                   setHistoryFilterAnswered NOTIFY dataChanged)

public:
    enum SortMembersType { Undefined = -1, Priority = 0, Status = 1, Name = 2 };
    Q_ENUM(SortMembersType)

    static constexpr int historyPageSize = 40;

    explicit queue(const queueEnvironment *environment = nullptr);
    ~queue() override;

    const queueEnvironment *environment() const { return m_environment; }

    QString name() const { return m_server.name; }
    QString strategy() const { return m_server.strategy; }
    QString number() const { return m_server.number; }
    QString type() const { return m_server.type; }
    QString pbxOmnigroupId() const { return m_server.pbxOmnigroupId; }
    QString webchatChannelId() const { return m_webchatChannelId; }
    bool loggedIn() const { return !m_server.ownMember.isNull(); }
    bool isHidden() const { return m_server.isHidden; }
    bool transcriptionEnabled() const { return m_transcriptionEnabled; }
    SortMembersType sortMembersBy() const { return m_server.sortMembersBy; }
    int maxLen() const { return m_server.maxLen; }
    int waiting() const { return m_server.waiting; }
    int completed() const { return m_server.completed; }
    int total() const { return m_server.total; }
    int abandoned() const { return m_server.abandoned; }
    int talkTime() const { return m_server.talkTime; }
    int holdTime() const { return m_server.holdTime; }
    int memberTotal() const { return m_server.memberTotal; }
    int memberAvailable() const { return m_server.memberAvailable; }
    int waitLongest() const { return m_server.waitLongest; }
    int longestWaitingSecs() const { return m_server.longestWaitingSecs; }
    int waitAvg() const { return m_server.waitAvg; }
    int serviceLevelTime() const { return m_server.serviceLevelTime; }
    double serviceLevel() const { return m_server.serviceLevel; }
    zov::listProxy *callers() { return &m_callers; }
    zov::listProxy *webchatSessions() { return &m_webchatSessions; }
    zov::list *members() { return &m_members; }
    zov::list *history() { return &m_history; }
    zov::list *webchatHistory() { return &m_webchatHistory; }
    QSharedPointer<zov::queueMember> ownMember() const { return m_server.ownMember; }
    zov::queueMember *qmlOwnMember() const { return m_server.ownMember.data(); }
    zov::queuePermissions *permissions() { return &m_permissions; }
    QString tbrId() const { return m_server.tbrId; }
    QString tbrName() const { return m_server.tbrName; }
    QDateTime tbrNextOpen() const { return m_server.tbrNextOpen; }
    QDateTime tbrOpenUntil() const { return m_server.tbrOpenUntil; }
    QString tbrColorHex() const { return m_server.tbrColorHex; }
    int noticeLevel() const { return m_server.noticeLevel; }
    int warningLevel() const { return m_server.warningLevel; }
    int criticalLevel() const { return m_server.criticalLevel; }
    int allCdrRowsCount() const { return m_allCdrRowsCount; }
    int allWebchatsRowsCount() const { return m_allWebchatsRowsCount; }
    bool historyFilterMissedHandled() const { return m_server.filterMissedHandled; }
    bool historyFilterMissedUnhandled() const { return m_server.filterMissedUnhandled; }
    bool historyFilterAnswered() const { return m_server.filterAnswered; }

    void setName(const QString &value);
    void setStrategy(const QString &value);
    void setNumber(const QString &value);
    void setType(const QString &value);
    void setPbxOmnigroupId(const QString &value);
    void setWebchatChannelId(const QString &value);
    // Writes the stored queue order.
    void setIsHidden(bool value);
    // For the manager, which writes the whole order itself.
    void setIsHiddenQuiet(bool value);
    // Writes the stored queue order and sorts the members.
    void setSortMembersBy(SortMembersType value);
    void setMaxLen(int value);
    void setWaiting(int value);
    void setCompleted(int value);
    void setTotal(int value);
    void setAbandoned(int value);
    void setTalkTime(int value);
    void setHoldTime(int value);
    void setMemberTotal(int value);
    void setMemberAvailable(int value);
    void setWaitLongest(int value);
    void setLongestWaitingSecs(int value);
    void setWaitAvg(int value);
    void setServiceLevelTime(int value);
    void setServiceLevel(double value);
    void setNoticeLevel(int value);
    void setWarningLevel(int value);
    void setCriticalLevel(int value);
    void setOwnMember(const QSharedPointer<zov::queueMember> &member);
    // The opening-hours manager's view of the queue's time-based routing.
    void setTbrName(const QString &value);
    void setTbrColorHex(const QString &value);
    void setTbrNextOpen(const QDateTime &value);
    void setTbrOpenUntil(const QDateTime &value);
    // Each resets both histories and asks for their first pages.
    void setHistoryFilterMissedHandled(bool value);
    void setHistoryFilterMissedUnhandled(bool value);
    void setHistoryFilterAnswered(bool value);

    // The name or the number contains the text, ignoring case.
    bool containsText(const QString &text) const;

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // A "Queue" event: the queue object, then the members, then the callers.
    bool parseFromWebsocketJSON(const QJsonObject &event);
    void parseCallers(const QJsonArray &callers);
    void parseMembers(const QJsonArray &members);
    void parseWebchatSessions(const QJsonArray &sessions);

    bool membersLessThan(const QSharedPointer<zov::listItem> &a,
                         const QSharedPointer<zov::listItem> &b) const;
    bool callersFilter(int sourceRow) const;
    bool callerLessThan(const QModelIndex &a, const QModelIndex &b) const;

    QSharedPointer<zov::queueMember> findMemberByContactId(const QString &contactId) const;
    QSharedPointer<zov::queueMember> findMemberWithUserId(const QString &userId) const;
    void loadWebchatHistoryItem(const QSharedPointer<zov::webchatHistory> &item);
    // Both histories emptied, their counts back to the page size.
    void resetHistory();
    // Writes this queue's entry of the stored queue order.
    void updateQueueSettings();

public slots:
    void resortMembers();
    void requestJoinMe();
    void requestJoinMember(const QString &userId);
    void requestJoinMembers(const QJsonArray &userIds);
    void requestRemoveMember(const QString &userId);
    void updateMembersPriority();
    void initMembersPopupModel();
    void requestNextCdrRows();
    void requestNextWebchatRows();
    void updateFilters(bool answered, bool handled, bool unhandled);

signals:
    void allCdrRowsCountChanged();
    void allWebchatsRowsCountChanged();

private:
    template <class T> void set(T &field, const T &value)
    {
        if (assign(field, value))
            emit dataChanged();
    }
    void readWaitColors(const QJsonObject &colors);
    void readQueueSettings();
    void filtersChanged();
    void sortMembers(bool resetModel);
    QString notificationCallerName(const queueCaller &caller) const;

    // What update() takes over from a newer copy of the queue.
    struct serverFields
    {
        QString name;
        QString strategy;
        QString number;
        QString type;
        QString pbxOmnigroupId;
        bool isHidden = false;
        SortMembersType sortMembersBy = Priority;
        QString tbrId;
        QString tbrName;
        QDateTime tbrNextOpen;
        QDateTime tbrOpenUntil;
        QString tbrColorHex;
        int maxLen = 0;
        int waiting = 0;
        int completed = 0;
        int total = 0;
        int abandoned = 0;
        int talkTime = 0;
        int holdTime = 0;
        int memberTotal = 0;
        int memberAvailable = 0;
        int waitLongest = 0;
        int longestWaitingSecs = 0;
        int waitAvg = 0;
        int serviceLevelTime = 0;
        double serviceLevel = 0.0;
        int noticeLevel = 0;
        int warningLevel = 0;
        int criticalLevel = 0;
        bool filterMissedHandled = false;
        bool filterMissedUnhandled = false;
        bool filterAnswered = false;
        QSharedPointer<zov::queueMember> ownMember;
    } m_server;
    QString m_webchatChannelId;
    bool m_transcriptionEnabled = false;

    const queueEnvironment *m_environment = nullptr;
    zov::list m_members;
    zov::listProxy m_callers;
    zov::listProxy m_webchatSessions;
    zov::list m_history;
    zov::list m_webchatHistory;
    zov::queuePermissions m_permissions;
    int m_allCdrRowsCount = historyPageSize;
    int m_allWebchatsRowsCount = historyPageSize;
    bool m_cdrLoading = false;
    bool m_webchatLoading = false;
    // A filter change or reset starts a new run: a page asked for before it is dropped.
    generation m_historyRuns;
    // Whether the queue object asked for the first pages already: later queue objects do not
    // page on, only the user's scrolling does.
    bool m_firstPagesAsked = false;
};

} // namespace zov
