#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The company's call queues with their members, callers and web chats.
class queues : public QObject
{
    Q_OBJECT

public:
    // Sets the filter of the registry's visible queues, and takes it back when it goes.
    queues(restAPIManager &rest, models &registry, QObject *parent = nullptr);
    ~queues() override;

    // Filter of the registry's visible queues: a hidden queue shows only while the user
    // searches; otherwise a queue shows when one space-separated part of the search text is
    // in it.
    bool queuesFilter(int row) const;

public slots:
    // (Re)loads the queues; each run of the session start chain calls it.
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
