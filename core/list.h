#pragma once

#include "listitem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <functional>

namespace zov {

// A list model of shared items with the one role "listItem", which hands QML the item object
// itself. Ids need not be unique: every look-up by id takes the item with the lowest row.
//
// Look-ups by id and by item go through an index that is built on demand and dropped when rows
// move; appending keeps it. An item that changes its id must say so with dataChanged.
class list : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using itemPtr = QSharedPointer<listItem>;
    using lessThanFunction = std::function<bool(const itemPtr &, const itemPtr &)>;

    enum roles { ListItemRole = Qt::UserRole + 1, DisplayTextRole };

    explicit list(const itemPtr &parent = {});
    ~list() override;

    int count() const { return int(m_items.size()); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void insert(int row, const QList<itemPtr> &items);
    void insert(int row, const itemPtr &item);
    void append(const itemPtr &item);
    itemPtr take(const QString &id);
    itemPtr take(int row);
    Q_INVOKABLE bool remove(const QString &id);
    Q_INVOKABLE bool remove(int row);
    void remove(int row, int count);
    Q_INVOKABLE bool removeAll(const QString &id);
    void clear();

    // Bringing a list in step with a server reply: deprecateAll, then find and update or append
    // each item of the reply, then removeDeprecated.
    bool deprecateAll();
    bool removeDeprecated();

    void update(const list &other);
    void update(const QList<itemPtr> &items);
    void reset(const list &other);
    list &operator=(const list &other);

    Q_INVOKABLE void move(int sourceIndex, int destinationIndex);
    using QAbstractListModel::sort;
    // Stable sort, inside a model reset with resetModel; otherwise as a layout change (none when
    // the order stays).
    void sort(bool resetModel, const lessThanFunction &lessThan);

    itemPtr find(const QString &id) const;
    Q_INVOKABLE int findIndex(const QString &id) const;
    bool contains(const QString &id) const;
    bool contains(const itemPtr &item) const;
    itemPtr at(int row) const;
    itemPtr nextTo(int row) const;
    itemPtr prevTo(int row) const;
    const QList<itemPtr> &items() const { return m_items; }

    Q_INVOKABLE QObject *qmlGetByIndex(int index) const;
    Q_INVOKABLE QObject *qmlGetById(const QString &id) const;
    Q_INVOKABLE QString qmlGetIdByIndex(int index) const;
    Q_INVOKABLE QString displayText(int index) const;
    Q_INVOKABLE zov::listItem *copyAt(int row);

signals:
    void countChanged();
    void itemsMoved();

private:
    // Connections are made once per item and cut when it leaves the list: an item taken out
    // (and kept elsewhere) must neither refresh nor remove the rows of others with its id. They
    // carry the item itself, since QObject::sender() walks every connection of the list and
    // gets slow with many items.
    enum connection { Full = 1, IdWatch = 2 };
    void connectItem(listItem *item, connection kind);
    // Cuts the connections of those of `gone` that are no longer in the list.
    void release(const QList<itemPtr> &gone);
    void emitDataChanged(const listItem *item);
    void selfRemoveItem(const QPointer<listItem> &item);
    bool isRow(int row) const { return row >= 0 && row < m_items.size(); }
    void replaceItems(const QList<itemPtr> &items);
    void dropIndex() const { m_indexed = false; }
    void buildIndex() const;
    // Row of the sender in the index, or -1; drops the index when the sender's id changed.
    int checkIndexedSender(const listItem *sender) const;

    // Declared before the items: items that die with the list still find it here.
    mutable QHash<const listItem *, int> m_connections;
    QList<itemPtr> m_items;

    mutable bool m_indexed = false;
    // Items that entered through update/reset carry no connection yet that reports id changes.
    mutable bool m_unwatchedItems = false;

    mutable QHash<QString, int> m_firstRowById;
    mutable QHash<const listItem *, int> m_firstRowByItem;
    mutable QList<QString> m_indexedIds;
};

} // namespace zov
