#pragma once

#include "callenvironment.h"
#include "generation.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zov {

class callHistory;
class models;
class notifier;
class permissions;
class restAPIManager;
class settings;
class websocket;

/*
 * The user's own call history in the registry's callHistory list, newest first: loaded page by
 * page for the chosen filter ("all", "outgoing", "incoming", "missed", "internal") and search
 * text, which the service applies; a change of either reloads from the first page after a pause,
 * so typing asks once. Finished calls reported by the feed join the list at their date. It keeps
 * the missed-calls counter, notifies each missed call (whose "Call" button calls back), and
 * deletes one record or all of them once the service has done so.
 */
class history : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int allRowsCount READ allRowsCount NOTIFY allRowsCountChanged)
    Q_PROPERTY(QString showType READ showType WRITE setShowType NOTIFY showTypeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    static constexpr int pageSize = 50;
    static constexpr int missedNumbersKept = 50;

    history(restAPIManager &rest, models &registry, websocket &feed, settings &store,
            notifier &desktop, permissions &rights, QObject *parent = nullptr);

    int allRowsCount() const { return m_allRowsCount; }
    QString showType() const { return m_showType; }
    void setShowType(const QString &value);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &value);
    bool requestInProgress() const { return m_requestInProgress; }

    // How a number is called back from a missed-call notification (the calls manager's call).
    void setDialer(std::function<void(const QString &number)> dial) { m_dial = std::move(dial); }
    // The pause after a change of filter or search before the first page is asked for.
    void setReloadDelay(std::chrono::milliseconds delay) { m_reloadTimer.setInterval(delay); }
    // What each row reaches for its path and automations.
    const callEnvironment &environment() const { return m_environment; }

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop();
    // The next page, when the list holds fewer rows than the service has.
    void requestNextRows();
    void qmlRemoveCallHistory(zov::callHistory *row);
    // Tells the service that the missed calls are seen; the counter follows its report.
    void qmlResetMissedCallsCounter();
    void qmlRemoveAll();
    // The user's answer to a notification: "Call" on a missed call calls its number back.
    void notificationUiEvent(const QString &itemId, const QString &itemType,
                             const QJsonObject &data);
    // Feed events: "UnreadCount" and "Cdr" (a finished call).
    void unreadCountEvent(const QJsonObject &event);
    void cdrEvent(const QJsonObject &event);

signals:
    void allRowsCountChanged();
    void showTypeChanged();
    void searchTextChanged();

private slots:
    void reset();

private:
    bool shownByFilter(const callHistory &row) const;
    // Inserts before the first row that is not newer; a row older than every loaded one belongs
    // to a page not loaded yet. True when inserted.
    bool addToModel(const QSharedPointer<callHistory> &row);
    void takePage(const QJsonObject &reply, int run);
    void setAllRowsCount(int value);

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_settings;
    notifier &m_desktop;
    callEnvironment m_environment;
    std::function<void(const QString &)> m_dial;
    // Each init, stop and reset starts a new run: pages asked for before are dropped.
    generation m_runs;
    int m_allRowsCount = pageSize;
    bool m_requestInProgress = false;
    bool m_ready = false;
    // The session has ended: answers still on their way change nothing.
    bool m_stopped = false;
    QString m_showType = QStringLiteral("all");
    QString m_searchText;
    QTimer m_reloadTimer;
    // Records of the feed shown by the filter that had no place in the loaded rows yet.
    QList<QSharedPointer<callHistory>> m_unplaced;
    // The numbers of the last notified missed calls (row id, number), so "Call" works for a
    // row the current filter does not list. A notice is up for seconds: the oldest go once
    // there are more than missedNumbersKept, else a long session would keep every one.
    QList<std::pair<QString, QString>> m_missedNumbers;
};

} // namespace zov
