#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
struct queueEnvironment;

/*
 * The call records and the web-chat history of all the user's queues, newest first, read page
 * by page into the registry's two all-queues lists as the user scrolls, with three filters on
 * the call records (answered, missed and handled, missed and not handled). A filter change
 * empties both lists and asks for the first page again; a page asked for under the old filter
 * is dropped when it comes. The session's end empties them too.
 */
class allCallers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int allCdrRowsCount READ allCdrRowsCount NOTIFY allCdrRowsCountChanged)
    Q_PROPERTY(
        int allWebchatsRowsCount READ allWebchatsRowsCount NOTIFY allWebchatsRowsCountChanged)
    Q_PROPERTY(bool historyFilterMissedHandled READ historyFilterMissedHandled WRITE
                   setHistoryFilterMissedHandled NOTIFY filterChanged)
    Q_PROPERTY(bool historyFilterMissedUnhandled READ historyFilterMissedUnhandled WRITE
                   setHistoryFilterMissedUnhandled NOTIFY filterChanged)
    Q_PROPERTY(bool historyFilterAnswered READ historyFilterAnswered WRITE
                   setHistoryFilterAnswered NOTIFY filterChanged)

public:
    static constexpr int pageSize = 20;

    // The rows it makes send their follow-up through `environment` (the queues manager's).
    allCallers(models &registry, const queueEnvironment &environment, QObject *parent = nullptr);

    int allCdrRowsCount() const { return m_allCdrRowsCount; }
    int allWebchatsRowsCount() const { return m_allWebchatsRowsCount; }
    bool historyFilterMissedHandled() const { return m_filterMissedHandled; }
    bool historyFilterMissedUnhandled() const { return m_filterMissedUnhandled; }
    bool historyFilterAnswered() const { return m_filterAnswered; }
    void setHistoryFilterMissedHandled(bool value);
    void setHistoryFilterMissedUnhandled(bool value);
    void setHistoryFilterAnswered(bool value);
    // Both totals back to the page size and both lists emptied, without a request.
    void resetHistory();
    // The session has ended: the pages under way are dropped and both lists emptied, so that
    // the next user at the desk sees none of these rows.
    void stop();

public slots:
    void requestNextCdrRows();
    void requestNextWebchatRows();
    void updateFilters(bool answered, bool handled, bool unhandled);

signals:
    void allCdrRowsCountChanged();
    void allWebchatsRowsCountChanged();
    void filterChanged();

private:
    void filtersChanged();

    models &m_registry;
    const queueEnvironment &m_environment;
    int m_allCdrRowsCount = pageSize;
    int m_allWebchatsRowsCount = pageSize;
    bool m_cdrLoading = false;
    bool m_webchatLoading = false;
    bool m_filterMissedHandled = false;
    bool m_filterMissedUnhandled = false;
    bool m_filterAnswered = false;
    // A filter change starts a new run: the pages asked for before it are dropped.
    generation m_runs;
};

} // namespace zov
