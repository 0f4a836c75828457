#pragma once

#include "generation.h"
#include "listproxy.h"
#include "timebasedrouting.h"

#include <QJsonObject>
#include <QObject>

namespace zov {

class models;
class restAPIManager;
class websocket;

/*
 * The company's time-based routings (the screens' opening hours) in the registry's
 * `timeBasedRoutings` list, offered sorted and searchable, and kept in step with the feed: a
 * routing's state changes in place, and the call queue that uses a routing shows its state
 * (name, open until, next opening, colour). While the opening-hours screens are shown, a change
 * of the selected routing's exceptions reloads its week view.
 */
class openingHours : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isModuleVisible READ isModuleVisible WRITE setIsModuleVisible NOTIFY
                   isModuleVisibleChanged)
    Q_PROPERTY(zov::listProxy *visibleTimeBasedRoutings READ visibleTimeBasedRoutings CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    openingHours(restAPIManager &rest, models &registry, websocket &feed,
                 QObject *parent = nullptr);

    // The searchable sound files, which an exception may play.
    void setSoundFiles(listProxy *soundFiles) { m_env.soundFiles = soundFiles; }
    // The calendar that shows the selected routing's week.
    void setScheduler(scheduler *calendar) { m_env.calendar = calendar; }

    // Whether the opening hours, the scheduler or the exception editor is shown.
    bool isModuleVisible() const { return m_isModuleVisible; }
    void setIsModuleVisible(bool visible);
    zov::listProxy *visibleTimeBasedRoutings() { return &m_visibleTimeBasedRoutings; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &value);

    // Routings with a linked queue first, then by name regardless of case.
    bool tbrLessThan(const QModelIndex &left, const QModelIndex &right) const;

public slots:
    // (Re)loads the time-based routings; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

signals:
    void isModuleVisibleChanged();
    void searchTextChanged();

private:
    // An exception of some routing was created, changed or deleted.
    void updateTbrSchedules(const QJsonObject &object);
    // The state of a routing changed.
    void updateTbr(const QJsonObject &object);
    // The selected routing's week view is reloaded while the screens show it.
    void reloadIfShown(const QSharedPointer<timeBasedRouting> &routing);

    bool m_isModuleVisible = false;
    restAPIManager &m_rest;
    models &m_registry;
    tbrEnvironment m_env;
    generation m_scheduleRuns;
    listProxy m_visibleTimeBasedRoutings;
    QString m_searchText;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
