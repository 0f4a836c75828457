/*
 * A QSortFilterProxyModel over a zov::list whose filtering and ordering come from functions
 * supplied by the owner, falling back to the base class plus a row limit. It keeps the visible row
 * count in m_visibleCount and emits countChanged only when that number differs, checking after
 * source data or count changes. The row helpers map proxy rows to source rows and read items from
 * the zov::list; at() returns null when the source is some other model.
 */
#include "listproxy.h"

#include <QThread>

namespace zov {

namespace {

// The proxy's mappings and bindings are not guarded: it is set up in the thread it lives in,
// and an owner that hands it to another thread does so after setting it up.
void mustBeInOwnThread(const QObject *proxy)
{
    Q_ASSERT_X(proxy->thread() == QThread::currentThread(), "listProxy",
               "set up from a thread other than its own");
    Q_UNUSED(proxy);
}

} // namespace

listProxy::listProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Keeps the proxy re-filtering and re-sorting when the source's rows or data change.
    setDynamicSortFilter(true);
}

void listProxy::setSourceModel(QAbstractItemModel *source)
{
    mustBeInOwnThread(this);
    // Old connections are cut first so that a previous source no longer drives this proxy.
    disconnect(m_dataChangedConnection);
    disconnect(m_countChangedConnection);
    QSortFilterProxyModel::setSourceModel(source);
    m_list = qobject_cast<list *>(source);
    if (source)
        m_dataChangedConnection =
            connect(source, &QAbstractItemModel::dataChanged, this, &listProxy::onListChanged);
    if (m_list)
        m_countChangedConnection =
            connect(m_list, &list::countChanged, this, &listProxy::onListCountChanged);
    invalidateFilter();
    // Sets the baseline count without emitting, so the next announceCount compares against this
    // source.
    m_visibleCount = rowCount();
}

void listProxy::setFilterFunction(filterFunction filter)
{
    mustBeInOwnThread(this);
    m_filter = std::move(filter);
    invalidate();
}

void listProxy::setLessThanFunction(lessThanFunction lessThan)
{
    mustBeInOwnThread(this);
    m_lessThan = std::move(lessThan);
    // Sorting on column 0 switches sorting on; the order itself comes from lessThan().
    sort(0, Qt::AscendingOrder);
}

void listProxy::setCountLimit(int limit)
{
    if (m_countLimit == limit)
        return;
    m_countLimit = limit;
    emit countLimitChanged();
}

bool listProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // A filter function replaces both the limit and the base filter, so m_countLimit then has no
    // effect.
    if (m_filter)
        return m_filter(sourceRow);
    // The limit is by source row: with a limit of 3, only source rows 0, 1 and 2 can pass.
    return sourceRow < m_countLimit &&
           QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool listProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_lessThan)
        return m_lessThan(left, right);
    return QSortFilterProxyModel::lessThan(left, right);
}

void listProxy::onListChanged()
{
    // Re-sorts on every source data change while a custom order is set, and only while dynamic
    // sorting is on.
    if (m_lessThan && dynamicSortFilter())
        sort(0, Qt::AscendingOrder);
    announceCount();
}

void listProxy::onListCountChanged()
{
    announceCount();
}

void listProxy::announceCount()
{
    const int rows = rowCount();
    if (rows != m_visibleCount) {
        m_visibleCount = rows;
        emit countChanged();
    }
}

list::itemPtr listProxy::at(int row) const
{
    if (!m_list || row < 0 || row >= rowCount())
        return {};
    // The proxy row is mapped to its source row before reading the item from the list.
    return m_list->at(mapToSource(index(row, 0)).row());
}

list::itemPtr listProxy::findItem(const QString &id) const
{
    const int row = findIndex(id);
    return row < 0 ? list::itemPtr() : at(row);
}

list::itemPtr listProxy::last() const
{
    return at(rowCount() - 1);
}

bool listProxy::contains(const list::itemPtr &item) const
{
    // A linear scan over the shown rows, each mapped through at(); rows hidden by the filter are
    // not found.
    for (int row = 0; row < rowCount(); ++row) {
        if (at(row) == item)
            return true;
    }
    return false;
}

int listProxy::findIndex(const QString &id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (at(row)->id() == id)
            return row;
    }
    return -1;
}

QString listProxy::qmlGetIdByIndex(int row) const
{
    const list::itemPtr item = at(row);
    return item ? item->id() : QString();
}

QString listProxy::displayText(int row) const
{
    const list::itemPtr item = at(row);
    return item ? item->displayText() : QString();
}

} // namespace zov
