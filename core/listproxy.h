#pragma once

#include "list.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <climits>
#include <functional>

namespace zov {

// A sorted and filtered view of one zov::list. The owner gives it a filter function and a
// less-than function written against the source list; QML uses it like the list itself.
// `count` is announced when the source changes, not when the filter is replaced.
class listProxy : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int countLimit READ countLimit WRITE setCountLimit NOTIFY countLimitChanged)

public:
    using filterFunction = std::function<bool(int sourceRow)>;
    using lessThanFunction = std::function<bool(QModelIndex, QModelIndex)>;

    explicit listProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setFilterFunction(filterFunction filter);
    void setLessThanFunction(lessThanFunction lessThan);

    int count() const { return rowCount(); }
    int countLimit() const { return m_countLimit; }
    // Applies to rows filtered from now on, not to the rows already shown or hidden.
    void setCountLimit(int limit);

    list::itemPtr at(int row) const;
    list::itemPtr findItem(const QString &id) const;
    list::itemPtr last() const;
    bool contains(const list::itemPtr &item) const;
    Q_INVOKABLE int findIndex(const QString &id) const;
    Q_INVOKABLE QString qmlGetIdByIndex(int row) const;
    Q_INVOKABLE QString displayText(int row) const;
    // The item shown at the row, for QML (null out of range).
    Q_INVOKABLE zov::listItem *qmlGetByIndex(int row) const
    {
        return listItem::lentToQml(at(row).data());
    }

signals:
    void countChanged();
    void countLimitChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private slots:
    void onListChanged();
    void onListCountChanged();

private:
    void announceCount();

    QPointer<list> m_list;
    QMetaObject::Connection m_dataChangedConnection;
    QMetaObject::Connection m_countChangedConnection;
    filterFunction m_filter;
    lessThanFunction m_lessThan;
    int m_countLimit = INT_MAX;
    int m_visibleCount = 0;
};

} // namespace zov
