#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The user's call recordings and their unread counter.
class recordings : public QObject
{
    Q_OBJECT

public:
    recordings(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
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
