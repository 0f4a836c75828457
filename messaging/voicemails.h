#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The user's voicemails, from every mailbox the user can read.
class voicemails : public QObject
{
    Q_OBJECT

public:
    voicemails(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    // Empties the list and loads the mailboxes, then their voicemails.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

private:
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped, so that a
    // mailbox's page never lands twice.
    generation m_runs;
};

} // namespace zov
