#include "support/standinitems.h"

void standInItem::activate(bool yes)
{
    m_activations << yes;
    emit dataChanged();
}

void standInItem::nextCall(bool yes)
{
    m_nextCalls << yes;
    emit dataChanged();
}

void standInItem::confirm()
{
    m_confirmed = true;
    emit dataChanged();
}

void standInList::add(zov::listItem *item)
{
    append(itemPtr(item, [](zov::listItem *) {}));
}
