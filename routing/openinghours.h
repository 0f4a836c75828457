#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The user's time-based routings with their opening hours and exceptions.
class openingHours : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isModuleVisible READ isModuleVisible WRITE setIsModuleVisible NOTIFY
                   isModuleVisibleChanged)

public:
    openingHours(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    // Whether the opening hours, the scheduler or the exception editor is shown.
    bool isModuleVisible() const { return m_isModuleVisible; }
    void setIsModuleVisible(bool visible);

public slots:
    // (Re)loads the time-based routings; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

signals:
    void isModuleVisibleChanged();

private:
    bool m_isModuleVisible = false;
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
