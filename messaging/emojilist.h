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
 *
 * `fontFamily` is the colour emoji font that the picker and the messages draw emoji with (empty
 * when none is installed): left to the text font's fallback, most emoji come out as black outlines
 * of a monochrome font, and neighbours in one grid from different fonts.
 */
class emojiList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit emojiList(const QString &fontFamily = {}, QObject *parent = nullptr);

    QVariantList categories() const { return m_categories; }
    QString fontFamily() const { return m_fontFamily; }
    // Whether the text, without the blanks around it, is one emoji of the list.
    Q_INVOKABLE bool find(const QString &text) const;
    // The rich text with each run of emoji set in `fontFamily` (as it is without one). Only the
    // text between the tags is read, so a link's address stays as it is.
    Q_INVOKABLE QString withEmojiFont(const QString &html) const;

private:
    bool startsEmoji(char32_t point, char32_t next) const;

    QVariantList m_categories;
    QString m_fontFamily;
    // Every emoji of the list, made at the first look-up.
    mutable QSet<QString> m_all;
    // The characters below the emoji planes that are drawn as emoji without a presentation
    // selector after them (the list's first characters of that kind), made at the first use.
    mutable QSet<char32_t> m_presented;
};

} // namespace zov
