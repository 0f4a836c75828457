#pragma once

#include "generation.h"

#include <QObject>
#include <QSharedPointer>

namespace zov {

class models;
class omnigroup;
class restAPIManager;

/*
 * The user's omni-channel groups that have a web-chat channel, in the registry's list. Each init
 * (after the login and every reconnection) brings the list in step with the reply, so a group is
 * listed once however often the session restarts, and announces every group it holds.
 */
class omnigroups : public QObject
{
    Q_OBJECT

public:
    omnigroups(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

signals:
    // A group with a web-chat channel was read and is in the list.
    void omnigroupCreated(QSharedPointer<zov::omnigroup> omnigroup);

private:
    void omnigroupConfigReceived(const QJsonDocument &reply);

    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
