#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class restAPIManager;

// The user's details page: avatars, fields and tags of the users.
class userDetails : public QObject
{
    Q_OBJECT

public:
    explicit userDetails(restAPIManager &rest, QObject *parent = nullptr);

public slots:
    // Asks for the users' avatars; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

private:
    restAPIManager &m_rest;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
