/*
 * Implements the list model: a QList of shared items shown as rows, where insertion, removal,
 * moves, sorts and whole-list replacement each run inside the matching begin/end model
 * notifications. Look-ups by id or by item go through an index built on demand. It records the
 * first row per id and per item, plus each row's id at build time. Row-shifting changes drop it,
 * and appending extends it. Items entering through insert get Full connections, while items from
 * replaceItems get only an id watch when the index is next built. release cuts the connections of
 * items that have left and are not held in another row.
 */
#include "list.h"

#include <QJSEngine>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>

namespace zov {

list::list(const itemPtr &parent)
    : QAbstractListModel(parent.data())
{}

list::~list() = default;

int list::rowCount(const QModelIndex &parent) const
{
    // A flat list: items have no children, which tree-aware views and selections rely on.
    return parent.isValid() ? 0 : count();
}

QVariant list::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return {};
    const itemPtr &item = m_items.at(index.row());
    switch (role) {
    case ListItemRole:
        return QVariant::fromValue(item.data());
    case DisplayTextRole:
        return item->displayText();
    default:
        return {};
    }
}

QHash<int, QByteArray> list::roleNames() const
{
    // Only ListItemRole gets a QML name; DisplayTextRole is still served by data() to callers that
    // ask by number.
    return {{ListItemRole, "listItem"}};
}

void list::insert(int row, const QList<itemPtr> &items)
{
    // Empty input or a row outside 0..count() is ignored; row == count() appends.
    if (items.isEmpty() || row < 0 || row > count())
        return;
    const bool appending = row == count();
    beginInsertRows({}, row, row + int(items.size()) - 1);
    if (appending)
        m_items.append(items);
    else if (items.size() == 1)
        m_items.insert(row, items.first());
    else
        m_items = m_items.mid(0, row) + items + m_items.mid(row);
    // connectItem ignores a kind already made, so inserting the same item twice connects it once.
    for (const itemPtr &item : items)
        connectItem(item.data(), Full);
    // Appending moves no earlier row, so a built index stays valid and only the new rows are
    // entered, with an existing id keeping its lower row. For example, with "a" indexed at row 0,
    // appending another "a" at row 3 leaves m_firstRowById["a"] at 0.
    if (appending && m_indexed) {
        for (int r = row; r < count(); ++r) {
            const listItem *item = m_items.at(r).data();
            const QString id = item->id();
            if (!m_firstRowById.contains(id))
                m_firstRowById.insert(id, r);
            if (!m_firstRowByItem.contains(item))
                m_firstRowByItem.insert(item, r);
            m_indexedIds.append(id);
        }
    } else {
        // Inserting in the middle shifts rows, so the index is dropped and rebuilt by the next
        // look-up.
        dropIndex();
    }
    endInsertRows();
    emit countChanged();
}

void list::insert(int row, const itemPtr &item)
{
    insert(row, QList<itemPtr>{item});
}

void list::append(const itemPtr &item)
{
    insert(count(), item);
}

list::itemPtr list::take(const QString &id)
{
    // Takes the lowest row with the id, or returns null when none has it.
    const int row = findIndex(id);
    return row < 0 ? itemPtr() : take(row);
}

list::itemPtr list::take(int row)
{
    if (!isRow(row))
        return {};
    beginRemoveRows({}, row, row);
    itemPtr item = m_items.takeAt(row);
    dropIndex();
    endRemoveRows();
    // Runs after the row is gone, so the scan in release sees only the remaining rows; an item
    // still held in another row keeps its connections.
    release({item});
    emit countChanged();
    return item;
}

bool list::remove(const QString &id)
{
    return !take(id).isNull();
}

bool list::remove(int row)
{
    return !take(row).isNull();
}

void list::remove(int row, int count)
{
    // The whole range must lie inside the list, or nothing is removed.
    if (row < 0 || count < 1 || row + count > this->count())
        return;
    beginRemoveRows({}, row, row + count - 1);
    const QList<itemPtr> gone = m_items.mid(row, count);
    m_items.remove(row, count);
    dropIndex();
    endRemoveRows();
    release(gone);
    emit countChanged();
}

bool list::removeAll(const QString &id)
{
    const int before = count();
    // A reset is used because matching rows may be scattered; it happens even when nothing
    // matches, so views are rebuilt anyway.
    beginResetModel();
    QList<itemPtr> gone;
    // The loop walks from the end so that takeAt shifts only rows already visited.
    for (int row = count() - 1; row >= 0; --row) {
        if (m_items.at(row)->id() == id)
            gone.append(m_items.takeAt(row));
    }
    dropIndex();
    endResetModel();
    release(gone);
    if (count() != before)
        emit countChanged();
    return count() != before;
}

void list::clear()
{
    const bool wasEmpty = m_items.isEmpty();
    beginResetModel();
    // Not clear(): that keeps the rows' storage for the next fill.
    const QList<itemPtr> gone = std::exchange(m_items, {});
    dropIndex();
    endResetModel();
    release(gone);
    if (!wasEmpty)
        emit countChanged();
}

bool list::deprecateAll()
{
    // setDeprecated emits nothing, so this costs no signals or view updates and always returns
    // true.
    for (int row = count() - 1; row >= 0; --row)
        m_items.at(row)->setDeprecated(true);
    return true;
}

bool list::removeDeprecated()
{
    const int before = count();
    // The loop walks backwards so each remove(row) leaves unvisited rows in place; every removal
    // already emits rowsRemoved and its own countChanged, and one more follows at the end.
    for (int row = count() - 1; row >= 0; --row) {
        if (m_items.at(row)->deprecated())
            remove(row);
    }
    if (count() != before)
        emit countChanged();
    return count() != before;
}

void list::replaceItems(const QList<itemPtr> &items)
{
    beginResetModel();
    // The new rows are not connected here; m_unwatchedItems makes the next buildIndex give each
    // one an IdWatch connection only, so their dataChanged refreshes no row and their
    // selfRemoveItem reaches no list.
    const QList<itemPtr> gone = std::exchange(m_items, items);
    dropIndex();
    m_unwatchedItems = true;
    endResetModel();
    // Items present in both the old and new lists keep their connections, because release checks
    // the new m_items.
    release(gone);
}

void list::update(const list &other)
{
    // Both lists then hold the same item pointers.
    update(other.m_items);
}

void list::update(const QList<itemPtr> &items)
{
    const int before = count();
    replaceItems(items);
    if (count() != before)
        emit countChanged();
}

void list::reset(const list &other)
{
    // Unlike update, this emits countChanged even when the count is unchanged.
    replaceItems(other.m_items);
    emit countChanged();
}

list &list::operator=(const list &other)
{
    // The self-check avoids resetting the model for nothing; no countChanged is emitted here.
    if (this != &other)
        replaceItems(other.m_items);
    return *this;
}

void list::move(int sourceIndex, int destinationIndex)
{
    if (sourceIndex == destinationIndex || !isRow(sourceIndex) || !isRow(destinationIndex))
        return;
    // Qt counts the destination before the move: one further when moving down.
    const int qtDestination =
        destinationIndex > sourceIndex ? destinationIndex + 1 : destinationIndex;
    // For example, moving row 1 to row 3: Qt is told 4, and QList::move(1, 3) leaves the item at
    // row 3.
    beginMoveRows({}, sourceIndex, sourceIndex, {}, qtDestination);
    m_items.move(sourceIndex, destinationIndex);
    dropIndex();
    endMoveRows();
    // itemsMoved follows the model's own rowsMoved signal.
    emit itemsMoved();
}

void list::sort(bool resetModel, const lessThanFunction &lessThan)
{
    if (resetModel) {
        beginResetModel();
        std::stable_sort(m_items.begin(), m_items.end(), lessThan);
        dropIndex();
        endResetModel();
        return;
    }
    // Without a reset the views keep their state, but they must hear that rows moved: a proxy
    // that keeps its old mapping would show (and act on) other items than it names.
    QList<int> order(m_items.size());
    // order[i] becomes the old row that ends up at row i; an identity order means the sort would
    // change nothing, so no layout signals are sent.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this, &lessThan](int a, int b) {
        return lessThan(m_items.at(a), m_items.at(b));
    });
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<itemPtr> sorted;
    sorted.reserve(m_items.size());
    QList<int> newRow(m_items.size());
    for (int row = 0; row < order.size(); ++row) {
        sorted.append(m_items.at(order.at(row)));
        // newRow is the inverse map. For items c, a, b, order is 1, 2, 0 and newRow is 2, 0, 1, so
        // a persistent index on old row 0 (c) moves to row 2.
        newRow[order.at(row)] = row;
    }
    m_items = std::move(sorted);
    dropIndex();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRow.at(index.row()), index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void list::buildIndex() const
{
    const int n = count();
    m_firstRowById.clear();
    m_firstRowByItem.clear();
    m_firstRowById.reserve(n);
    m_firstRowByItem.reserve(n);
    // m_indexedIds records each row's id at build time; checkIndexedSender compares against it to
    // notice an id that changed since.
    m_indexedIds.resize(n);
    // From the last row up, so the lowest row of a duplicate is written last and wins.
    for (int row = n - 1; row >= 0; --row) {
        const listItem *item = m_items.at(row).data();
        m_indexedIds[row] = item->id();
        m_firstRowById.insert(m_indexedIds.at(row), row);
        m_firstRowByItem.insert(item, row);
    }
    if (m_unwatchedItems) {
        // Connecting is bookkeeping of the index, which const look-ups build on demand.
        for (const itemPtr &item : m_items)
            const_cast<list *>(this)->connectItem(item.data(), IdWatch);
        m_unwatchedItems = false;
    }
    m_indexed = true;
}

int list::checkIndexedSender(const listItem *sender) const
{
    const int row = m_firstRowByItem.value(sender, -1);
    // On a mismatch the index is dropped, but the row is still returned, because rows have not
    // moved.
    if (row >= 0 && sender->id() != m_indexedIds.at(row))
        dropIndex();
    return row;
}

int list::findIndex(const QString &id) const
{
    if (!m_indexed)
        buildIndex();
    int row = m_firstRowById.value(id, -1);
    // Only the found row is checked, which catches an item whose id changed away from the one
    // looked up.
    if (row >= 0 && m_items.at(row)->id() != id) {
        // An id changed without dataChanged: look again from scratch.
        buildIndex();
        row = m_firstRowById.value(id, -1);
    }
    return row;
}

list::itemPtr list::find(const QString &id) const
{
    const int row = findIndex(id);
    return row < 0 ? itemPtr() : m_items.at(row);
}

bool list::contains(const QString &id) const
{
    return findIndex(id) >= 0;
}

bool list::contains(const itemPtr &item) const
{
    if (!m_indexed)
        buildIndex();
    // Compares by object address, so a different item with the same id does not count.
    return m_firstRowByItem.contains(item.data());
}

list::itemPtr list::at(int row) const
{
    return isRow(row) ? m_items.at(row) : itemPtr();
}

list::itemPtr list::nextTo(int row) const
{
    return at(row + 1);
}

list::itemPtr list::prevTo(int row) const
{
    return at(row - 1);
}

QObject *list::qmlGetByIndex(int index) const
{
    // Marked for C++ ownership so that QML's collector never deletes an item the list still
    // shares; returns null out of range.
    return listItem::lentToQml(at(index).data());
}

QObject *list::qmlGetById(const QString &id) const
{
    return listItem::lentToQml(find(id).data());
}

QString list::qmlGetIdByIndex(int index) const
{
    return isRow(index) ? m_items.at(index)->id() : QString();
}

QString list::displayText(int index) const
{
    return isRow(index) ? m_items.at(index)->displayText() : QString();
}

listItem *list::copyAt(int row)
{
    listItem *copy = isRow(row) ? m_items.at(row)->copy() : nullptr;
    // Nobody else holds the copy: QML's garbage collector frees it once unused.
    if (copy)
        QJSEngine::setObjectOwnership(copy, QJSEngine::JavaScriptOwnership);
    return copy;
}

void list::connectItem(listItem *item, connection kind)
{
    // The value is a bitmask of the kinds already made; operator[] inserts 0 for a new item.
    int &made = m_connections[item];
    if (made == 0)
        connect(item, &QObject::destroyed, this, [this, item] {
            // A table never shrinks on removal: once the last item is gone it is given back.
            if (m_connections.remove(item) && m_connections.isEmpty())
                m_connections.clear();
        });
    // Full covers what IdWatch gives, because emitDataChanged also checks the sender's id, so a
    // Full item never gains IdWatch. An IdWatch item can still gain Full later, and then it holds
    // both.
    if (made & (Full | kind))
        return;
    made |= kind;
    if (kind == IdWatch) {
        connect(item, &listItem::dataChanged, this, [this, item] {
            if (m_indexed)
                checkIndexedSender(item);
        });
        return;
    }
    connect(item, &listItem::dataChanged, this, [this, item] { emitDataChanged(item); });
    connect(item, &listItem::selfRemoveItem, this,
            [this, item] { selfRemoveItem(QPointer<listItem>(item)); });
}

void list::release(const QList<itemPtr> &gone)
{
    // One item leaves by a look along the rows; many at once by a set of those that stay, made
    // only when one of them is connected at all.
    QSet<const listItem *> staying;
    bool stayingKnown = false;
    const auto stays = [&](const listItem *item) {
        if (gone.size() == 1)
            return std::any_of(m_items.cbegin(), m_items.cend(),
                               [item](const itemPtr &row) { return row.data() == item; });
        if (!stayingKnown) {
            staying.reserve(m_items.size());
            for (const itemPtr &row : std::as_const(m_items))
                staying.insert(row.data());
            stayingKnown = true;
        }
        return staying.contains(item);
    };
    for (const itemPtr &item : gone) {
        // Items never connected, or still in another row, are left alone.
        if (!item || !m_connections.contains(item.data()) || stays(item.data()))
            continue;
        // Removing the entry makes a later insert connect the item from scratch, including its
        // destroyed handler.
        m_connections.remove(item.data());
        // This cuts every connection from the item to this list, the destroyed handler too.
        disconnect(item.data(), nullptr, this, nullptr);
    }
    // A table never shrinks on removal: an emptied one is given back.
    if (m_connections.isEmpty())
        m_connections.clear();
}

void list::emitDataChanged(const listItem *item)
{
    if (!m_indexed)
        buildIndex();
    // Returns -1 when the item is no longer in the list, and then no row signal is sent; an empty
    // role list means all roles.
    const int row = checkIndexedSender(item);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {});
}

void list::selfRemoveItem(const QPointer<listItem> &item)
{
    // Removal runs after the emitting code has returned; by then the item may be gone.
    QMetaObject::invokeMethod(
        this,
        [this, item] {
            if (item)
                take(item->id());
        },
        Qt::QueuedConnection);
}

} // namespace zov
