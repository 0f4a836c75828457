#pragma once

#include "generation.h"
#include "webchatsession.h"

#include <QObject>
#include <QSharedPointer>

namespace zov {

class models;
class restAPIManager;

// The web-chat sessions of the user's queues: reserving, answering and closing them.
class webchatSessions : public QObject
{
    Q_OBJECT

public:
    webchatSessions(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    // Marks `session` as the selected one among the reserved sessions of `sessions`.
    static void selectSession(const zov::list &sessions,
                              const QSharedPointer<zov::webchatSession> &session);
    // Filters of the registry's views: reserved by the own user, and open in one of the user's
    // queues.
    static bool reservedSessionsFilter(models &registry, int row);
    static bool unreservedSessionsFilter(models &registry, int row);

public slots:
    // Asks for the web-chat channels; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

private:
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
