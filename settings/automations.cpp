/*
 * Keeps one selected automation for the editor and moves it to and from the stored list of the
 * settings' selected local user. Every selection goes through select, which records whether the
 * object is new and emits selectedAutomationChanged. Editing starts from a copy, so a stored item
 * changes only when the selection is saved.
 */
#include "automations.h"

#include "settings.h"

namespace zov {

automations::automations(settings *source, QObject *parent)
    : QObject(parent)
    , m_settings(source)
    , m_selected(QSharedPointer<zovPref::autom>::create())
{}

list *automations::stored() const
{
    return m_settings->qmlSelectedUserLocal()->automations();
}

void automations::select(const QSharedPointer<zovPref::autom> &automation, bool isNew)
{
    m_selected = automation;
    m_selectedIsNew = isNew;
    emit selectedAutomationChanged();
}

void automations::selectCopyOf(const list::itemPtr &automation)
{
    if (!automation)
        return;
    const auto copy = QSharedPointer<zovPref::autom>::create();
    copy->update(automation);
    select(copy, false);
}

void automations::qmlCreateAutomation()
{
    select(QSharedPointer<zovPref::autom>::create(), true);
}

void automations::qmlEditAutomation(int itemIndex)
{
    // A row the list cannot resolve gives a null item, which selectCopyOf ignores.
    selectCopyOf(stored()->at(itemIndex));
}

void automations::qmlSetSelectedAutomation(zovPref::autom *automation)
{
    if (automation)
        selectCopyOf(stored()->find(automation->id()));
}

void automations::qmlSaveSelectedAutomation()
{
    list *saved = stored();
    if (m_selectedIsNew) {
        // An automation made before the stored ones were read may carry one of their ids.
        while (saved->contains(m_selected->id()))
            m_selected->setId(zovPref::autom::nextId());
        m_selectedIsNew = false;
    } else if (const list::itemPtr found = saved->find(m_selected->id())) {
        found->update(m_selected);
        return;
    }
    saved->append(m_selected);
}

void automations::qmlRemoveSelectedAutomation()
{
    // A new automation is not stored, even when a stored one carries the same id.
    if (!m_selectedIsNew)
        stored()->remove(m_selected->id());
}

void automations::qmlRemoveAutomation(int itemIndex)
{
    stored()->remove(itemIndex);
}

} // namespace zov
