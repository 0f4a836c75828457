#pragma once

#include "autom.h"
#include "list.h"

#include <QObject>
#include <QSharedPointer>

namespace zov {

class settings;

// The editor behind the automation screens. It holds the automation being edited, which is a
// separate copy (of a stored automation, or a new one) until it is saved into the automations of
// the settings' selected local user. The list itself changes only here; the settings write it
// back with their regular saves.
class automations : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zovPref::autom *selectedAutomation READ selectedAutomation WRITE
                   qmlSetSelectedAutomation NOTIFY selectedAutomationChanged)

public:
    // The settings are first used when a slot runs, so they may be handed over before they are
    // built.
    explicit automations(settings *source, QObject *parent = nullptr);

    zovPref::autom *selectedAutomation() const { return m_selected.data(); }

public slots:
    // Selects a new automation with the defaults and the next id.
    void qmlCreateAutomation();
    // Selects a copy of the stored automation at that row; a row outside the list changes nothing.
    void qmlEditAutomation(int itemIndex);
    // Selects a copy of the stored automation with the given one's id; an id that is not stored
    // changes nothing.
    void qmlSetSelectedAutomation(zovPref::autom *automation);
    // Copies an edited automation onto the stored one with its id, or appends a new one. A new
    // automation whose id a stored one already carries gets a fresh id first, so it never
    // overwrites that one. After a new one is appended it stays selected, so further edits go
    // straight into the stored object.
    void qmlSaveSelectedAutomation();
    // Removes the stored automation with the selection's id; a new, unsaved one removes nothing.
    void qmlRemoveSelectedAutomation();
    void qmlRemoveAutomation(int itemIndex);

signals:
    void selectedAutomationChanged();

private:
    list *stored() const;
    void selectCopyOf(const list::itemPtr &automation);
    void select(const QSharedPointer<zovPref::autom> &automation, bool isNew);

    settings *m_settings;
    QSharedPointer<zovPref::autom> m_selected;
    // Not appended yet: its id was drawn from the run's counter, not taken from the list.
    bool m_selectedIsNew = true;
};

} // namespace zov
