#pragma once

#include "generation.h"
#include "mailboxlinks.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zov {

class models;
class notifier;
class recording;
class restAPIManager;
class settings;
class websocket;

/*
 * The recordings tab's manager: pages the user's call recordings, newest first, into the
 * registry's list, searches them with a delay, removes one or all, keeps the unread counter and
 * follows the event feed's new recordings (with a desktop notification) and unread counts.
 * A new search or a removal of all starts a new run of the list: a page asked before is dropped.
 */
class recordings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int allRowsCount READ allRowsCount NOTIFY allRowsCountChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    static constexpr int pageSize = 50;

    recordings(restAPIManager &rest, models &registry, websocket &feed, settings &store,
               notifier &desktop, QObject *parent = nullptr);

    int allRowsCount() const { return m_allRowsCount; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // Tests shorten the search delay.
    void setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer.setInterval(delay); }

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop();
    void requestNextRows();
    // Takes the recording out of the list and deletes it on the service; a refusal puts it back.
    void qmlRemoveRecording(zov::recording *recording);
    void qmlResetUnreadRecordingsCounter();
    // Deletes every recording; a refusal loads the list again.
    void qmlRemoveAll();

signals:
    void allRowsCountChanged();
    void searchTextChanged();

private:
    // Empties the list for a new run: pages asked before are dropped.
    void emptyList();
    void reset();
    void recordingArrived(const QJsonObject &object);
    void unreadCounts(const QJsonObject &object);

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_settings;
    notifier &m_desktop;
    mailboxLinks m_links;
    int m_allRowsCount = pageSize;
    bool m_requesting = false;
    bool m_initialised = false;
    QString m_searchText;
    QTimer m_searchTimer;
    generation m_runs;
};

} // namespace zov
