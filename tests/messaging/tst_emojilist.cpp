#include "emojilist.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The chat screens' emoji, made from Unicode's list when the program is built.
class tst_emojilist : public QObject
{
    Q_OBJECT

    zov::emojiList m_list;

    QAbstractItemModel *category(int index) const
    {
        return qobject_cast<QAbstractItemModel *>(
            m_list.categories().at(index).toMap().value(u"zov_emoticons"_s).value<QObject *>());
    }
    static QString text(QAbstractItemModel *model, int row, const QByteArray &role)
    {
        return model->data(model->index(row, 0), model->roleNames().key(role)).toString();
    }

private slots:
    void eightCategoriesOfSixteenHundred_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("count");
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
        QAbstractItemModelTester tester(emoji);
        QCOMPARE(emoji->rowCount(), count);
        // Each row is one emoji of the list with its English name; none comes twice.
        QSet<QString> seen;
        for (int row = 0; row < count; ++row) {
            const QString shown = text(emoji, row, "zov_icon");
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
        for (int row = 0; row < model->rowCount(); ++row) {
            if (text(model, row, "zov_icon") == emoji) {
                QCOMPARE(text(model, row, "zov_note"), note);
                return;
            }
        }
        QFAIL("not in its category");
    }

    // A message is shown large only when it is exactly one emoji of the list.
    void findTakesOneWholeEmoji_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("emoji") << u"👍"_s << true;
        QTest::newRow("blanks around") << u" 🎉\n"_s << true;
        QTest::newRow("sequence") << u"🏳️‍🌈"_s << true;
        QTest::newRow("keycap") << u"*️⃣"_s << true;
        QTest::newRow("with a word") << u"👍 ok"_s << false;
        QTest::newRow("two emoji") << u"👍👍"_s << false;
        QTest::newRow("skin tone") << u"👍🏽"_s << false;
        QTest::newRow("letter") << u"a"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void findTakesOneWholeEmoji()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(m_list.find(text), found);
    }
};

QTEST_GUILESS_MAIN(tst_emojilist)
#include "tst_emojilist.moc"
