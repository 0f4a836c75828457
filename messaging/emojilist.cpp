#include "emojilist.h"

#include <iterator>

namespace zov {

namespace {
#include "emojitable.inc"
} // namespace

emojiCategory::emojiCategory(const emojiHead &head, QObject *parent)
    : QAbstractListModel(parent)
    , m_first(emojiTable + head.first)
    , m_count(head.count)
{}

int emojiCategory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant emojiCategory::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const emojiEntry &entry = m_first[index.row()];
    if (role == Icon || role == Qt::DisplayRole)
        return QString::fromUtf8(entry.icon);
    if (role == Note)
        return QString::fromUtf8(entry.note);
    return {};
}

QHash<int, QByteArray> emojiCategory::roleNames() const
{
    return {{Icon, "zov_icon"}, {Note, "zov_note"}};
}

emojiList::emojiList(QObject *parent)
    : QObject(parent)
{
    for (const emojiHead &head : emojiHeads) {
        m_categories.append(QVariantMap{
            {QStringLiteral("zov_categoryName"), QString::fromUtf8(head.name)},
            {QStringLiteral("zov_categoryIcon"), QString::fromUtf8(head.icon)},
            {QStringLiteral("zov_emoticons"),
             QVariant::fromValue<QObject *>(new emojiCategory(head, this))}});
    }
}

bool emojiList::find(const QString &text) const
{
    if (m_all.isEmpty()) {
        m_all.reserve(qsizetype(std::size(emojiTable)));
        for (const emojiEntry &entry : emojiTable)
            m_all.insert(QString::fromUtf8(entry.icon));
    }
    return m_all.contains(text.trimmed());
}

} // namespace zov
