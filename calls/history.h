#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The user's call history and the missed-call counter.
class history : public QObject
{
    Q_OBJECT

public:
    history(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    // Tells the service that the missed calls are seen.
    void qmlResetMissedCallsCounter();

private:
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
