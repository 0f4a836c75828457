#pragma once

#include "generation.h"

#include <QJsonObject>
#include <QObject>

namespace zov {

class models;
class restAPIManager;
class websocket;

/*
 * Loads the company's call flow controls into the registry's `cfc` list and keeps it in step
 * with the event feed (created, changed and deleted controls). The screens act on the items
 * themselves. A reload keeps the selected control selected: the registry then holds the new
 * object with the same id, or none once the control is gone.
 */
class callFlowControl : public QObject
{
    Q_OBJECT

public:
    callFlowControl(restAPIManager &rest, models &registry, websocket &feed,
                    QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

private:
    void created(const QJsonObject &object);
    void removed(const QJsonObject &object);
    void updated(const QJsonObject &object);

    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
