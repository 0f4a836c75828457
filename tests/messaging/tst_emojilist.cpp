/*
 * Tests zov::emojiList through Qt Test. It checks the eight category maps that categories()
 * returns, each with a name, an icon and an item model of emoji. It checks that find() accepts
 * only text that is a single whole emoji of the list, and that withEmojiFont() wraps emoji runs in
 * a font span only for a list built with a font family. It also compares the picker's entries
 * against Unicode's installed data files. All slots share the default-built m_list, and the
 * category() and text() helpers fetch a category's model and read one role by its name.
 */
#include "emojilist.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The chat screens' emoji, made from Unicode's list when the program is built.
class tst_emojilist : public QObject
{
    Q_OBJECT

    zov::emojiList m_list;

    // Reads the "zov_emoticons" entry of the given category map and casts its QObject to a model,
    // so the result is null if that entry holds no model; index must lie within
    // categories().size().
    QAbstractItemModel *category(int index) const
    {
        return qobject_cast<QAbstractItemModel *>(
            m_list.categories().at(index).toMap().value(u"zov_emoticons"_s).value<QObject *>());
    }
    static QString text(QAbstractItemModel *model, int row, const QByteArray &role)
    {
        // Finds the role number by its name in roleNames(); an unknown name gives the hash's
        // default key 0, which is Qt::DisplayRole, so a misspelt role reads the display text
        // rather than failing.
        return model->data(model->index(row, 0), model->roleNames().key(role)).toString();
    }

private slots:
    void eightCategoriesOfSixteenHundred_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("count");
        // The eight counts add up to 1600: 361+178+104+107+125+198+259+268, which is the total the
        // slot's name refers to.
        QTest::newRow("0") << 0 << u"Smileys & People"_s << u"smileysAndPeopleIcon"_s << 361;
        QTest::newRow("1") << 1 << u"Animals & Nature"_s << u"animalsAndNatureIcon"_s << 178;
        QTest::newRow("2") << 2 << u"Food & Drink"_s << u"foodAndDrinkIcon"_s << 104;
        QTest::newRow("3") << 3 << u"Activity"_s << u"activityIcon"_s << 107;
        QTest::newRow("4") << 4 << u"Travel & Places"_s << u"travelAndPlacesIcon"_s << 125;
        QTest::newRow("5") << 5 << u"Objects"_s << u"objectsIcon"_s << 198;
        QTest::newRow("6") << 6 << u"Symbols"_s << u"symbolsIcon"_s << 259;
        QTest::newRow("7") << 7 << u"Flags"_s << u"flagsIcon"_s << 268;
    }
    void eightCategoriesOfSixteenHundred()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QFETCH(int, count);
        QCOMPARE(m_list.categories().size(), 8);
        const QVariantMap head = m_list.categories().at(index).toMap();
        QCOMPARE(head.value(u"zov_categoryName"_s).toString(), name);
        QCOMPARE(head.value(u"zov_categoryIcon"_s).toString(), icon);
        QAbstractItemModel *emoji = category(index);
        QVERIFY(emoji);
        // The tester checks the model's structural consistency when it is created and on the
        // model's signals while it is in scope.
        QAbstractItemModelTester tester(emoji);
        QCOMPARE(emoji->rowCount(), count);
        // Each row is one emoji of the list with its English name; none comes twice.
        QSet<QString> seen;
        // Looping to count is sound because rowCount() was just compared equal to it.
        for (int row = 0; row < count; ++row) {
            const QString shown = text(emoji, row, "zov_icon");
            // qPrintable puts the offending emoji in the failure message.
            QVERIFY2(m_list.find(shown), qPrintable(shown));
            QVERIFY(!text(emoji, row, "zov_note").isEmpty());
            QVERIFY(!seen.contains(shown));
            seen.insert(shown);
        }
    }

    void namesAreUnicodesInTitleCase_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("note");
        QTest::newRow("first") << 0 << u"😀"_s << u"Grinning Face"_s;
        QTest::newRow("small words") << 0 << u"😂"_s << u"Face With Tears of Joy"_s;
        QTest::newRow("hyphen") << 1 << u"🦖"_s << u"T-Rex"_s;
        QTest::newRow("weather is nature") << 1 << u"☀️"_s << u"Sun"_s;
        QTest::newRow("sports people are activity") << 3 << u"🚴"_s << u"Person Biking"_s;
        QTest::newRow("hearts are symbols") << 6 << u"❤️"_s << u"Red Heart"_s;
        QTest::newRow("country flag") << 7 << u"🇸🇪"_s << u"Flag: Sweden"_s;
    }
    void namesAreUnicodesInTitleCase()
    {
        QFETCH(int, index);
        QFETCH(QString, emoji);
        QFETCH(QString, note);
        QAbstractItemModel *model = category(index);
        // A linear scan that stops at the first matching row, so only that row's note is compared.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (text(model, row, "zov_icon") == emoji) {
                QCOMPARE(text(model, row, "zov_note"), note);
                return;
            }
        }
        // Reached only when no row of the category shows the expected emoji.
        QFAIL("not in its category");
    }

    // A message is shown large only when it is exactly one emoji of the list.
    void findTakesOneWholeEmoji_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("emoji") << u"👍"_s << true;
        // Leading and trailing blanks, including the newline, must not stop a match.
        QTest::newRow("blanks around") << u" 🎉\n"_s << true;
        QTest::newRow("sequence") << u"🏳️‍🌈"_s << true;
        QTest::newRow("keycap") << u"*️⃣"_s << true;
        QTest::newRow("with a word") << u"👍 ok"_s << false;
        QTest::newRow("two emoji") << u"👍👍"_s << false;
        // The toned form counts as not found even though its base emoji alone is found, so find()
        // matches whole entries and not prefixes.
        QTest::newRow("skin tone") << u"👍🏽"_s << false;
        QTest::newRow("letter") << u"a"_s << false;
        // A null string stands for an empty message and must not count as an emoji.
        QTest::newRow("empty") << QString() << false;
    }
    void findTakesOneWholeEmoji()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(m_list.find(text), found);
    }

    // A message's emoji are set in the colour emoji font, run by run; the text around them, the
    // tags and a link's address stay as they are.
    void messagesSetEmojiInTheEmojiFont_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        const QString open = uR"(<span style="font-family:'Noto Color Emoji'">)"_s;
        const QString close = u"</span>"_s;
        QTest::newRow("text") << u"Hello &lt;b&gt;"_s << u"Hello &lt;b&gt;"_s;
        QTest::newRow("emoji in text") << u"ok 👍 fine"_s << u"ok "_s + open + u"👍"_s + close + u" fine"_s;
        QTest::newRow("one run") << u"🙂🎉"_s << open + u"🙂🎉"_s + close;
        QTest::newRow("presentation selector") << u"I ❤️ it"_s << u"I "_s + open + u"❤️"_s + close + u" it"_s;
        QTest::newRow("presented without selector") << u"⌚ now"_s << open + u"⌚"_s + close + u" now"_s;
        // © and ❤ without a selector are expected to stay unwrapped, unlike ⌚, which the next case
        // above wraps without any selector.
        QTest::newRow("text presentation") << u"© 2024, ❤"_s << u"© 2024, ❤"_s;
        QTest::newRow("joined sequence") << u"🏳️‍🌈!"_s << open + u"🏳️‍🌈"_s + close + u"!"_s;
        QTest::newRow("skin tone") << u"👍🏽"_s << open + u"👍🏽"_s + close;
        QTest::newRow("keycap") << u"press 1️⃣"_s << u"press "_s + open + u"1️⃣"_s + close;
        QTest::newRow("flag") << u"🇸🇪<br/>"_s << open + u"🇸🇪"_s + close + u"<br/>"_s;
        // The emoji inside the href attribute must stay untouched, and only the element's visible
        // text is wrapped.
        QTest::newRow("link") << uR"(<a href="https://x.se/🙂">🙂</a>)"_s
                              << uR"(<a href="https://x.se/🙂">)"_s + open + u"🙂"_s + close + u"</a>"_s;
    }
    void messagesSetEmojiInTheEmojiFont()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        // Only this instance is built with a font family; the shared m_list has none, which gives
        // the unchanged case below.
        const zov::emojiList withFont(u"Noto Color Emoji"_s);
        QCOMPARE(withFont.fontFamily(), u"Noto Color Emoji"_s);
        QCOMPARE(withFont.withEmojiFont(html), shown);
        // Without a colour emoji font the text stays as it is.
        QCOMPARE(m_list.withEmojiFont(html), html);
    }

    // An emoji whose character reads as text unless a presentation selector follows it carries
    // the selector wherever Unicode's variation sequences list one.
    void pickerEmojiCarryThePresentationSelector()
    {
        QFile sequences(u"/usr/share/unicode/emoji/emoji-variation-sequences.txt"_s);
        QFile properties(u"/usr/share/unicode/emoji/emoji-data.txt"_s);
        // The test is skipped if either file fails to open, so it only runs where the Unicode data
        // package is installed.
        if (!sequences.open(QIODevice::ReadOnly | QIODevice::Text) ||
            !properties.open(QIODevice::ReadOnly | QIODevice::Text))
            QSKIP("Unicode's emoji data (unicode-data) is not installed");
        // "2764 FE0F ; emoji style ; ..."
        QSet<char32_t> listed;
        for (const QByteArray &line : sequences.readAll().split('\n')) {
            // Keeps only FE0F emoji-style lines and parses the first hex field, ending at the
            // first space, so "2764 FE0F ; emoji style" yields 0x2764.
            if (line.contains("FE0F") && line.contains("emoji style"))
                listed.insert(line.left(line.indexOf(' ')).toUInt(nullptr, 16));
        }
        // "231A..231B    ; Emoji_Presentation ..." : drawn as emoji without a selector.
        QSet<char32_t> presented;
        for (const QByteArray &line : properties.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(';');
            // Lines with fewer than two fields, such as blanks, are skipped, as are properties
            // other than Emoji_Presentation.
            if (fields.size() < 2 || !fields.at(1).trimmed().startsWith("Emoji_Presentation"))
                continue;
            // Splitting "231A..231B" on '.' gives "231A", "" and "231B", so first() and last() are
            // the range bounds; a single code point gives one part and a one-point range.
            const QList<QByteArray> range = fields.at(0).trimmed().split('.');
            const uint first = range.first().toUInt(nullptr, 16);
            for (uint point = first; point <= range.last().toUInt(nullptr, 16); ++point)
                presented.insert(point);
        }
        // Guards against a parse that silently finds nothing, which would let every entry pass.
        QVERIFY(listed.contains(0x2764));
        QStringList bare;
        for (int index = 0; index < m_list.categories().size(); ++index) {
            QAbstractItemModel *model = category(index);
            for (int row = 0; row < model->rowCount(); ++row) {
                const QList<uint> points = text(model, row, "zov_icon").toUcs4();
                // An entry is flagged when its first code point has an emoji-style sequence, does
                // not show as emoji by default, and is not followed directly by FE0F.
                if (listed.contains(points.first()) && !presented.contains(points.first()) &&
                    (points.size() < 2 || points.at(1) != 0xFE0F))
                    bare << text(model, row, "zov_icon");
            }
        }
        // Joining the flagged entries into one string makes a failure print every emoji lacking
        // its selector; an empty string means none lack it.
        QCOMPARE(bare.join(u' '), QString());
    }
};

// Runs the tests under a QCoreApplication without a GUI, which is enough because only models and
// strings are checked.
QTEST_GUILESS_MAIN(tst_emojilist)
#include "tst_emojilist.moc"
