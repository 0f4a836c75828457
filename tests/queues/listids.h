#pragma once

#include "list.h"
#include "listitem.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace zov::test {

// The ids of a list's (or a proxy's) items, in the order it shows them.
inline QStringList ids(const QAbstractItemModel &items)
{
    QStringList result;
    for (int row = 0; row < items.rowCount(); ++row)
        result.append(
            items.index(row, 0).data(zov::list::ListItemRole).value<zov::listItem *>()->id());
    return result;
}

} // namespace zov::test
