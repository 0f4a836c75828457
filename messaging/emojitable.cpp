// Builds the chat picker's emoji table from Unicode's emoji-test.txt (Debian: unicode-data):
//
//     zov_emojitable <emoji-test.txt> <output .inc>
//
// Only fully-qualified emoji without a skin tone are taken. Unicode's groups and subgroups are
// mapped onto the picker's eight categories; a category that finds more emoji than it holds keeps
// the oldest (the lowest emoji version, then the earlier line), so the newest, which older fonts
// draw as empty boxes, go first. Each category keeps Unicode's order. The names are Unicode's
// short names in title case. A file that cannot fill a category fails the build.
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>
#include <QVersionNumber>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

struct category
{
    const char *name;
    const char *icon;
    qsizetype count;
};

constexpr category categories[] = {
    {"Smileys & People", "smileysAndPeopleIcon", 361},
    {"Animals & Nature", "animalsAndNatureIcon", 178},
    {"Food & Drink", "foodAndDrinkIcon", 104},
    {"Activity", "activityIcon", 107},
    {"Travel & Places", "travelAndPlacesIcon", 125},
    {"Objects", "objectsIcon", 198},
    {"Symbols", "symbolsIcon", 259},
    {"Flags", "flagsIcon", 268},
};

// The category of a Unicode group and subgroup; -1 for none (the skin tone and hair components).
// Hearts and emotion marks count as symbols, the weather as nature, sports people as activity and
// clothing with the people who wear it.
int categoryOf(const QString &group, const QString &subgroup)
{
    if (subgroup == u"heart" || subgroup == u"emotion")
        return 6;
    if (subgroup == u"sky & weather")
        return 1;
    if (subgroup == u"person-sport")
        return 3;
    if (subgroup == u"clothing")
        return 0;
    static const QStringList groups = {u"Smileys & Emotion"_s, u"People & Body"_s,
                                       u"Animals & Nature"_s,  u"Food & Drink"_s,
                                       u"Activities"_s,        u"Travel & Places"_s,
                                       u"Objects"_s,           u"Symbols"_s,
                                       u"Flags"_s};
    static const int mapped[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    const qsizetype index = groups.indexOf(group);
    return index < 0 ? -1 : mapped[index];
}

// "face with tears of joy" -> "Face With Tears of Joy": each word's first letter rises, and so does
// one after a hyphen or an opening bracket; short joining words after the first stay lower case.
QString titleCase(const QString &name)
{
    static const QStringList small = {u"a"_s,  u"an"_s, u"and"_s, u"at"_s, u"by"_s, u"for"_s,
                                      u"in"_s, u"of"_s, u"on"_s,  u"or"_s, u"the"_s, u"to"_s};
    QStringList words = name.split(u' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString &word = words[i];
        if (word.isEmpty() || (i > 0 && small.contains(word)))
            continue;
        for (qsizetype at = 0; at < word.size(); ++at) {
            if (at == 0 || word.at(at - 1) == u'-' || word.at(at - 1) == u'(')
                word[at] = word.at(at).toUpper();
        }
    }
    return words.join(u' ');
}

// A C string literal of the text's UTF-8 bytes; octal escapes cannot run into the next character.
QByteArray literal(const QString &text)
{
    QByteArray out = "\"";
    for (const char byte : text.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        if (value == '"' || value == '\\')
            out += '\\' + QByteArray(1, byte);
        else if (value < 0x20 || value >= 0x7F)
            out += '\\' + QByteArray::number(value, 8).rightJustified(3, '0');
        else
            out += byte;
    }
    return out + '"';
}

struct entry
{
    int line;
    QVersionNumber version;
    QString emoji;
    QString name;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <emoji-test.txt> <output>\n", argv[0]);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "emojitable: cannot read %s\n", argv[1]);
        return 1;
    }
    // "1F600 ; fully-qualified # 😀 E1.0 grinning face"
    static const QRegularExpression row(
        uR"(^([0-9A-F ]+?)\s*;\s*fully-qualified\s*#\s*(\S+)\s+E(\d+\.\d+)\s+(.+)$)"_s);
    QList<entry> found[std::size(categories)];
    QString group;
    QString subgroup;
    int line = 0;
    QTextStream lines(&input);
    while (!lines.atEnd()) {
        const QString text = lines.readLine().trimmed();
        ++line;
        if (text.startsWith(u"# group:")) {
            group = text.mid(8).trimmed();
            continue;
        }
        if (text.startsWith(u"# subgroup:")) {
            subgroup = text.mid(11).trimmed();
            continue;
        }
        const QRegularExpressionMatch match = row.match(text);
        if (!match.hasMatch())
            continue;
        const QStringList points = match.captured(1).split(u' ', Qt::SkipEmptyParts);
        const bool toned = std::any_of(points.begin(), points.end(), [](const QString &point) {
            const uint code = point.toUInt(nullptr, 16);
            return code >= 0x1F3FB && code <= 0x1F3FF;
        });
        const int index = categoryOf(group, subgroup);
        if (toned || index < 0)
            continue;
        found[index].append({line, QVersionNumber::fromString(match.captured(3)),
                             match.captured(2), titleCase(match.captured(4))});
    }

    QByteArray table;
    QByteArray heads;
    qsizetype first = 0;
    for (std::size_t index = 0; index < std::size(categories); ++index) {
        QList<entry> &kept = found[index];
        const category &wanted = categories[index];
        if (kept.size() < wanted.count) {
            std::fprintf(stderr, "emojitable: %s has %lld emoji, not %lld\n", wanted.name,
                         static_cast<long long>(kept.size()), static_cast<long long>(wanted.count));
            return 1;
        }
        std::stable_sort(kept.begin(), kept.end(), [](const entry &a, const entry &b) {
            return a.version < b.version;
        });
        kept.resize(wanted.count);
        std::sort(kept.begin(), kept.end(),
                  [](const entry &a, const entry &b) { return a.line < b.line; });
        for (const entry &emoji : kept)
            table += "    {" + literal(emoji.emoji) + ", " + literal(emoji.name) + "},\n";
        heads += "    {" + literal(QString::fromLatin1(wanted.name)) + ", " +
                 literal(QString::fromLatin1(wanted.icon)) + ", " + QByteArray::number(first) +
                 ", " + QByteArray::number(wanted.count) + "},\n";
        first += wanted.count;
    }

    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "emojitable: cannot write %s\n", argv[2]);
        return 1;
    }
    output.write("// Made by zov_emojitable from Unicode's emoji-test.txt when the program is built.\n"
                 "static constexpr emojiEntry emojiTable[] = {\n" +
                 table + "};\nstatic constexpr emojiHead emojiHeads[] = {\n" + heads + "};\n");
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
