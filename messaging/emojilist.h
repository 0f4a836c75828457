#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QVariantList>

namespace zov {

// One emoji of the table made from Unicode's list when the program is built (UTF-8 texts).
struct emojiEntry
{
    const char *icon;
    const char *note;
};
// One category of that table: its name, icon name and its entries' place in the table.
struct emojiHead
{
    const char *name;
    const char *icon;
    int first;
    int count;
};

// The emoji of one category of the picker: roles `zov_icon` (the emoji) and `zov_note` (its
// English name). The texts are read from the table only for the rows a view shows.
class emojiCategory : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { Icon = Qt::UserRole + 1, Note };

    emojiCategory(const emojiHead &head, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const emojiEntry *m_first;
    int m_count;
};

/*
 * The standard emoji that the chat screens offer: about 1600 in eight categories, each a map with
 * `zov_categoryName`, `zov_categoryIcon` and `zov_emoticons` (an emojiCategory). The table is
 * made from Unicode's emoji-test.txt when the program is built. `find` tells whether a text is
 * exactly one of them (a chat message of a single emoji is shown large).
 */
class emojiList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)

public:
    explicit emojiList(QObject *parent = nullptr);

    QVariantList categories() const { return m_categories; }
    // Whether the text, without the blanks around it, is one emoji of the list.
    Q_INVOKABLE bool find(const QString &text) const;

private:
    QVariantList m_categories;
    // Every emoji of the list, made at the first look-up.
    mutable QSet<QString> m_all;
};

} // namespace zov
