/*
 * Serves the build-time emoji table to the picker and to chat text. Each category model reads its
 * own slice of the one table by offset and count. `find` and `startsEmoji` fill their look-up sets
 * from the whole table on their first call; the sets are mutable so these const methods can fill
 * them. `withEmojiFont` walks the code points of rich text and wraps each run it judges to be
 * emoji in a span set in the emoji font.
 */
#include "emojilist.h"

#include <QStringView>

#include <iterator>

namespace zov {

namespace {
#include "emojitable.inc"
} // namespace

// Rows are read from this pointer into the static table, so `head.first + head.count` must stay
// within the table.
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
    // Invalid indexes, rows out of range and child indexes are rejected before `m_first` is
    // indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const emojiEntry &entry = m_first[index.row()];
    // The display role gives the emoji too, so a plain view without role names still shows it.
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

emojiList::emojiList(const QString &fontFamily, QObject *parent)
    : QObject(parent)
    , m_fontFamily(fontFamily)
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
        // The set is built only on the first call. The comparison is exact after trimming: " 😀 "
        // matches, but two emoji in a row do not.
        m_all.reserve(qsizetype(std::size(emojiTable)));
        for (const emojiEntry &entry : emojiTable)
            m_all.insert(QString::fromUtf8(entry.icon));
    }
    return m_all.contains(text.trimmed());
}

namespace {

constexpr char32_t presentationSelector = 0xFE0F;
constexpr char32_t zeroWidthJoiner = 0x200D;

// The code points of a text, each with the place after it.
QList<std::pair<char32_t, qsizetype>> codePoints(QStringView text)
{
    QList<std::pair<char32_t, qsizetype>> points;
    for (qsizetype i = 0; i < text.size();) {
        char32_t point = text[i].unicode();
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        i += length;
        points.append({point, i});
    }
    return points;
}

// What continues an emoji: the presentation selector, the joiner, the keycap, skin tones and
// the tags of subdivision flags.
bool continuesEmoji(char32_t point)
{
    return point == presentationSelector || point == zeroWidthJoiner || point == 0x20E3 ||
           (point >= 0x1F3FB && point <= 0x1F3FF) || (point >= 0xE0020 && point <= 0xE007F);
}

} // namespace

bool emojiList::startsEmoji(char32_t point, char32_t next) const
{
    // A presentation selector after any character, or any code point from U+1F000 to U+1FAFF,
    // starts an emoji without looking at the table.
    if (next == presentationSelector || (point >= 0x1F000 && point <= 0x1FAFF))
        return true;
    if (m_presented.isEmpty()) {
        for (const emojiEntry &entry : emojiTable) {
            const auto points = codePoints(QString::fromUtf8(entry.icon));
            // A table entry whose second code point is the selector is skipped, so its first
            // character counts as an emoji only when a selector follows it in the text.
            if (points.size() == 1 || points.at(1).first != presentationSelector)
                m_presented.insert(points.first().first);
        }
    }
    // Code points at or below 0x7F never start a run here, so plain ASCII text stays in the text
    // font unless a selector follows.
    return point > 0x7F && m_presented.contains(point);
}

QString emojiList::withEmojiFont(const QString &html) const
{
    if (m_fontFamily.isEmpty())
        return html;
    const QString open = QStringLiteral("<span style=\"font-family:'%1'\">")
                             .arg(m_fontFamily.toHtmlEscaped());
    const auto points = codePoints(html);
    QString result;
    result.reserve(html.size());
    bool inTag = false;
    bool inEmoji = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t point = points.at(i).first;
        const char32_t next = i + 1 < points.size() ? points.at(i + 1).first : 0;
        // A point right after a joiner continues the run, as in man, joiner, laptop.
        const bool joined = i > 0 && points.at(i - 1).first == zeroWidthJoiner;
        // Nothing inside a tag counts as emoji, so attribute values are copied unchanged.
        const bool emoji = !inTag && (startsEmoji(point, next) ||
                                      (inEmoji && (continuesEmoji(point) || joined)));
        // When `<` ends a run, the closing span is written before the `<` is copied.
        if (emoji != inEmoji)
            result += emoji ? open : QStringLiteral("</span>");
        inEmoji = emoji;
        if (point == u'<')
            inTag = true;
        else if (point == u'>')
            inTag = false;
        // Copies the point's one or two UTF-16 units from the original text, using the end offsets
        // that `codePoints` returns.
        result += QStringView(html).sliced(from, points.at(i).second - from);
        from = points.at(i).second;
    }
    // Closes a run that reaches the end of the text.
    if (inEmoji)
        result += QStringLiteral("</span>");
    return result;
}

} // namespace zov
