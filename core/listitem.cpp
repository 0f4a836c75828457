#include "listitem.h"

#include <QJSEngine>

namespace zov {

listItem::listItem(QObject *parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

listItem::~listItem() = default;

QString listItem::id() const
{
    return m_id;
}

QString listItem::displayText() const
{
    return {};
}

listItem *listItem::copy()
{
    return nullptr;
}

void listItem::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    emit dataChanged();
}

void listItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit dataChanged();
}

void listItem::setDisplayIconName(const QString &name)
{
    if (m_displayIconName == name)
        return;
    m_displayIconName = name;
    emit dataChanged();
}

void listItem::removeFromSourceModel()
{
    emit selfRemoveItem();
}

} // namespace zov
