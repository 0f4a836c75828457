/*
 * Checks the shared text, number, link, folder, date and file helpers with Qt Test. Most slots
 * come in pairs: a _data slot adds named rows, and its partner fetches the columns and compares
 * the helper's result. Each link row is checked several ways at once. It checks what the desktop
 * is asked to open, with every tried scheme routed to a local catcher, and what the rich-text
 * conversion draws, read back through a QTextDocument. It also checks what the restricted HTML
 * filter keeps. The folder and assets checks need environment variables set before the run, and
 * they restore what they change.
 */
#include "utility.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

using zov::utility;

// QTest finds a test's rows by the _data suffix on its name, so the two halves of each pair must
// keep matching names or QFETCH has no columns to read.
class tst_utility : public QObject
{
    Q_OBJECT

private slots:
    void parseString_data();
    void parseString();
    void typedReaders_data();
    void typedReaders();
    void readersWithKeys();
    void escaping_data();
    void escaping();
    void fixSpecialCharacters();
    void fixLinks();
    void fixEmoji_data();
    void fixEmoji();
    void restrictedHtml_data();
    void restrictedHtml();
    void openLink_data();
    void openLink();

    // Phone helpers: each group tests its own helper; the rows never depend on one another.
    void isPhoneNumber_data();
    void isPhoneNumber();
    void trimCountryCode_data();
    void trimCountryCode();
    void sanitizePhoneNumber_data();
    void sanitizePhoneNumber();
    void numberFromLink_data();
    void numberFromLink();

    // These slots read and change the real environment and folders, so their order within a slot
    // matters more than the data.
    void folders();
    void assetsDir();
    void formatSecs_data();
    void formatSecs();
    void dates();
    void validateFile();
    void smallConversions();
    void qmlSingleton();
};

void tst_utility::parseString_data()
{
    // Every newRow below must stream values in this column order and with these exact types, or
    // QFETCH fails at run time.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");

    // Null, missing, boolean, array and object inputs all expect a null string, not an empty one;
    // parseString below tells the two apart.
    QTest::newRow("null") << QJsonValue() << QString();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("bool") << QJsonValue(true) << QString();
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << QString();
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << QString();
    // Numbers are cut toward zero rather than rounded: 12.9 gives "12" and -7.8 gives "-7".
    QTest::newRow("fraction dropped") << QJsonValue(12.9) << "12";
    QTest::newRow("numeric id") << QJsonValue(1234567890123.0) << "1234567890123";
    QTest::newRow("negative keeps its sign") << QJsonValue(-1) << "-1";
    QTest::newRow("negative fraction") << QJsonValue(-7.8) << "-7";
    // 1.8e19 is above the largest signed 64-bit value (about 9.22e18), yet the row expects its
    // exact digits, so the conversion cannot pass through a signed 64-bit integer.
    QTest::newRow("above signed range") << QJsonValue(1.8e19) << "18000000000000000000";
    QTest::newRow("plain") << QJsonValue("Anna Berg") << "Anna Berg";
    // Percent escapes decode as UTF-8: %C3%A9 is two bytes forming one accented letter, %20 a
    // blank and %2B a plus.
    QTest::newRow("escaped") << QJsonValue("Caf%C3%A9%20%2B1") << "Café +1";
    QTest::newRow("plus stays") << QJsonValue("a+b") << "a+b";
    // These four rows hold a percent sign that does not start valid escaped UTF-8, and each
    // expects its text back unchanged.
    QTest::newRow("percent then blank") << QJsonValue("50% off") << "50% off";
    QTest::newRow("percent at end") << QJsonValue("100%") << "100%";
    QTest::newRow("percent not utf-8") << QJsonValue("50%Cash, 20%ab") << "50%Cash, 20%ab";
    QTest::newRow("percent half hex") << QJsonValue("%4G%4") << "%4G%4";
}

void tst_utility::parseString()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    const QString text = utility::parseString(value);
    QCOMPARE(text, expected);
    // QCOMPARE treats a null and an empty QString as equal, so this line checks separately that
    // null inputs give a null result.
    QCOMPARE(text.isNull(), expected.isNull());
}

void tst_utility::typedReaders_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("asInt");   // parseInt with the default 7
    QTest::addColumn<bool>("asBool"); // parseBool with the default true
    QTest::addColumn<double>("asDouble");

    // Where the int column holds 7, the row expects the supplied default back, meaning the value
    // could not be read as an int.
    QTest::newRow("null") << QJsonValue() << 7 << true << 0.0;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 7 << true << 0.0;
    QTest::newRow("array") << QJsonValue(QJsonArray{}) << 7 << true << 0.0;
    QTest::newRow("object") << QJsonValue(QJsonObject{}) << 7 << true << 0.0;
    QTest::newRow("bool false") << QJsonValue(false) << 7 << false << 0.0;
    QTest::newRow("bool true") << QJsonValue(true) << 7 << true << 0.0;
    QTest::newRow("whole number") << QJsonValue(42) << 42 << true << 42.0;
    QTest::newRow("negative number") << QJsonValue(-3) << -3 << true << -3.0;
    // Zero reads as false in the bool reader; any other number, including a fraction, reads as
    // true.
    QTest::newRow("zero") << QJsonValue(0) << 0 << false << 0.0;
    QTest::newRow("fraction") << QJsonValue(7.5) << 7 << true << 7.5;
    // 3e9 is out of int's range, so the int reader falls back to its default, while the double
    // reader keeps the full value.
    QTest::newRow("beyond int") << QJsonValue(3e9) << 7 << true << 3e9;
    QTest::newRow("text 42") << QJsonValue("42") << 42 << true << 42.0;
    QTest::newRow("text -17") << QJsonValue("-17") << -17 << true << -17.0;
    // Text that is only partly numeric counts as unreadable: int gives the default and double
    // gives 0.0.
    QTest::newRow("text 12abc") << QJsonValue("12abc") << 7 << true << 0.0;
    QTest::newRow("text 2.5") << QJsonValue("2.5") << 7 << true << 2.5;
    QTest::newRow("text beyond int") << QJsonValue("99999999999") << 7 << true << 99999999999.0;
    // Among the text rows, only empty text, "0" and "false" in any case read as false; "no" reads
    // as true.
    QTest::newRow("empty text") << QJsonValue("") << 7 << false << 0.0;
    QTest::newRow("text 0") << QJsonValue("0") << 0 << false << 0.0;
    QTest::newRow("text 1") << QJsonValue("1") << 1 << true << 1.0;
    QTest::newRow("text false") << QJsonValue("false") << 7 << false << 0.0;
    QTest::newRow("text FALSE") << QJsonValue("FALSE") << 7 << false << 0.0;
    QTest::newRow("text true") << QJsonValue("true") << 7 << true << 0.0;
    QTest::newRow("text no") << QJsonValue("no") << 7 << true << 0.0;
}

void tst_utility::typedReaders()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    QFETCH(double, asDouble);
    QCOMPARE(utility::parseInt(value, 7), asInt);
    // Without a default, the int reader must give -1 exactly where the first call gave 7. A row
    // whose real value is 7 would therefore break this line, so no row may hold 7.
    QCOMPARE(utility::parseInt(value), asInt == 7 ? -1 : asInt);
    QCOMPARE(utility::parseBool(value, true), asBool);
    // The double reader takes no default here, and the rows expect 0.0 for anything unreadable.
    QCOMPARE(utility::parseDouble(value), asDouble);
}

void tst_utility::readersWithKeys()
{
    // The object holds a null, a string, a number, a non-numeric string and an ISO date-time, one
    // key for each reader case below.
    const QJsonObject object =
        QJsonDocument::fromJson(
            R"({"nothing": null, "name": "Eva", "count": 5, "code": "x1", "at": "2026-01-31T10:20:30"})")
            .object();
    // A key that is present but null gives a null string, not the fallback; only an absent key
    // gives the fallback, as the third check shows.
    QVERIFY(utility::parseStringOrDefault(object, "nothing", "fallback").isNull());
    QCOMPARE(utility::parseStringOrDefault(object, "name", "fallback"), "Eva");
    QCOMPARE(utility::parseStringOrDefault(object, "absent", "fallback"), "fallback");
    QCOMPARE(utility::parseStringFromIntOrDefault(object, "count"), "5");
    // A present key with non-numeric text gives "-1", the int reader's default as text, rather
    // than the fallback.
    QCOMPARE(utility::parseStringFromIntOrDefault(object, "code", "fallback"), "-1");
    QCOMPARE(utility::parseStringFromIntOrDefault(object, "absent", "fallback"), "fallback");
    QCOMPARE(utility::parseDateTime(object.value("at")),
             QDateTime(QDate(2026, 1, 31), QTime(10, 20, 30)));
    // A string that is no date gives an invalid QDateTime, not a current or zero date.
    QVERIFY(!utility::parseDateTime(object.value("name")).isValid());
}

void tst_utility::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");

    // Letters, digits and the four marks -._~ pass through unescaped.
    QTest::newRow("unreserved") << "Az09-._~" << QByteArray("Az09-._~");
    // A blank becomes %20, not a plus, and the plus and percent sign themselves are escaped.
    QTest::newRow("form characters") << "a b&c=d+e@f%" << QByteArray("a%20b%26c%3Dd%2Be%40f%25");
    // Non-ASCII text is escaped as its UTF-8 bytes: the emoji alone becomes four escaped bytes.
    QTest::newRow("non-ascii") << "Åsa 😀" << QByteArray("%C3%85sa%20%F0%9F%98%80");
}

void tst_utility::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(utility::escape(text), escaped);
    // unescape returns raw bytes, so its result is compared with the UTF-8 form of the original
    // text.
    QCOMPARE(utility::unescape(QString::fromLatin1(escaped)), text.toUtf8());
    // Stored escaped strings read back through the typed reader.
    QCOMPARE(utility::parseString(QJsonValue(QString::fromLatin1(escaped))), text);
}

void tst_utility::fixSpecialCharacters()
{
    // Angle brackets and double quotes become entities, while single quotes and bare ampersands
    // stay. The existing &amp; is left alone, and the line feed becomes <br/>.
    QCOMPARE(utility::fixSpecialCharacters("<b>\"Tom\" & 'Jo'</b>\nbye &amp;"),
             "&lt;b&gt;&quot;Tom&quot; & 'Jo'&lt;/b&gt;<br/>bye &amp;");
}

void tst_utility::fixLinks()
{
    // fixLinks puts this style block before each anchor it emits, so every expected anchor below
    // starts with it.
    const QString style =
        "<style>a:link{color:#1D9BD1;text-decoration:none;background-color:transparent;}</style>";
    // Builds the anchor expected for one link, with the address as both the href and the visible
    // text.
    const auto anchor = [&](const QString &link) {
        return style + QString("<a href=\"%1\" target=\"_blank\">%1</a>").arg(link);
    };

    // Web and e-mail addresses are links; the full stop after an address stays outside it.
    QStringList links;
    // The optional list collects each address that became a link, in the order found.
    QCOMPARE(utility::fixLinks("See https://a.example/x?y=1, or mail eva@b.example.", &links),
             "See " + anchor("https://a.example/x?y=1") + ", or mail " + anchor("eva@b.example") +
                 ".");
    QCOMPARE(links, QStringList({"https://a.example/x?y=1", "eva@b.example"}));

    // A match that QUrl rejects stays text, and the search goes on after it; ftp stays text too.
    links.clear();
    QCOMPARE(utility::fixLinks("http://[oops then ftp://c.example and http://c.example", &links),
             "http://[oops then ftp://c.example and " + anchor("http://c.example"));
    QCOMPARE(links, QStringList({"http://c.example"}));

    // Line breaks stay outside links, whatever their case; line feeds come back as tags.
    QCOMPARE(utility::fixLinks("top<br/>http://d.example<BR/>end\nlast"),
             "top<br/>" + anchor("http://d.example") + "<br/>end<br/>last");
    // Text without any address comes back unchanged, with no style block added.
    QCOMPARE(utility::fixLinks("no links here"), "no links here");

    // Apostrophes and ampersands cannot leave the attribute; entities already in the text stay.
    // An escaped double quote ends the link: no address as written holds one.
    links.clear();
    QCOMPARE(
        utility::fixLinks("go https://e.example/?q=a'onclick='x&b=1&amp;c=&quot;2 now", &links),
        "go " + anchor("https://e.example/?q=a&#39;onclick=&#39;x&amp;b=1&amp;c") + "=&quot;2 now");
    // The collected address is the text as found in the input, before its characters were escaped
    // for the attribute.
    QCOMPARE(links, QStringList({"https://e.example/?q=a'onclick='x&b=1&amp;c"}));

    // Shown as rich text, the link's target is the address as written, "&" and quotes and all.
    QTextDocument shown;
    shown.setHtml(utility::fixLinks(utility::fixSpecialCharacters(
        "go https://e.example/?a=1&b='2'c now")));
    QString target;
    // Walks every block and fragment of the rendered document; only the last anchor's target is
    // kept, so the input must hold exactly one link.
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                target = fragment.fragment().charFormat().anchorHref();
    // Rendering decodes the entities added for the attribute, so the href equals the address as
    // typed.
    QCOMPARE(target, "https://e.example/?a=1&b='2'c");
}

void tst_utility::fixEmoji_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Smileys are matched with and without a nose, each becoming one emoji.
    QTest::newRow("smile") << "hi :) and :-)"
                           << "hi 🙂 and 🙂";
    // The grin matches an upper- or lower-case D.
    QTest::newRow("grin any case") << ":D :-D :d :-d"
                                   << "😀 😀 😀 😀";
    QTest::newRow("sad and wink") << ":( :-( ;) ;-)"
                                  << "😟 😟 😉 😉";
    // A colon between digits, as in a clock time, is not taken for an emoji.
    QTest::newRow("plain") << "time: 10:30"
                           << "time: 10:30";
}

void tst_utility::fixEmoji()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(utility::fixEmoji(text), expected);
}

void tst_utility::restrictedHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    QTest::newRow("plain") << "Calls ring faster"
                           << "Calls ring faster";
    // Allowed tags come out lower-case with every attribute dropped, and <br> is written
    // self-closed.
    QTest::newRow("emphasis kept, attributes dropped")
        << "<B style=\"font-size:90px\">new</B> and <i>better</i><br>too"
        << "<b>new</b> and <i>better</i><br/>too";
    // A web link keeps only its href, with its existing &amp; intact; the onclick handler is
    // removed.
    QTest::newRow("web link kept")
        << "See <a href=\"https://portal.example/n?a=1&amp;b=2\" onclick=\"x\">notes</a>."
        << "See <a href=\"https://portal.example/n?a=1&amp;b=2\">notes</a>.";
    // Links with non-web schemes lose their tags, and only their text stays.
    QTest::newRow("other schemes stay text")
        << "<a href='file:///etc/passwd'>open</a> <a href=smb://host/x>share</a>"
        << "open share";
    // Tags that are not allowed are escaped, so they show as visible text instead of being
    // removed.
    QTest::newRow("image and font escaped")
        << "<img src=\"http://127.0.0.1:9/x.png\"><font size=7>Bank</font>"
        << "&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;&lt;font "
           "size=7&gt;Bank&lt;/font&gt;";
    // Bare comparison signs and ampersands are escaped, while an existing entity is not escaped a
    // second time.
    QTest::newRow("comparisons and entities") << "a < b > c & d &amp; e"
                                              << "a &lt; b &gt; c &amp; d &amp; e";
    // A link left open gets its closing tag added.
    QTest::newRow("unclosed link closed") << "<a href=\"http://a.example\">a"
                                          << "<a href=\"http://a.example\">a</a>";
}

void tst_utility::restrictedHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(zov::webLinks::restrictedHtml(text), html);
}

// Opened links are caught by handlers for every scheme tried, so nothing reaches the desktop.
class linkCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL the handlers were given, in the order received.
    QList<QUrl> opened;

public slots:
    // The slot name must match the "open" string given to setUrlHandler, which invokes the handler
    // by that name.
    void open(const QUrl &url) { opened.append(url); }
};

void tst_utility::openLink_data()
{
    QTest::addColumn<QString>("link");
    // What a click opens; empty when the link is neither drawn nor opened.
    QTest::addColumn<QString>("opened");
    // How the link stands in a message or note ("%1" is the link).
    QTest::addColumn<QString>("written");

    // What a message draws as the link.
    QTest::addColumn<QString>("drawnAs");

    // For ordinary rows, the opened and drawn columns both equal the link when it opens and are
    // empty otherwise. Rows where these differ call newRow directly.
    const auto row = [](const char *name, const QString &link, bool opens,
                        const QString &written = QStringLiteral("see %1 now")) {
        QTest::newRow(name) << link << (opens ? link : QString()) << written
                            << (opens ? link : QString());
    };
    row("https", "https://shop.example/cart?a=1&b=2", true);
    row("http", "http://a.example", true);
    row("upper-case scheme", "HTTPS://a.example/x", true);
    // Non-web schemes never open, even though a handler exists for each in the test.
    row("file", "file:///etc/passwd", false);
    row("smb", "smb://host/share", false);
    row("telephone", "tel:0701", false);
    row("custom", "zoom-us://join", false);
    // An https address with no host is refused.
    row("no host", "https:///path", false);
    // Drawn, the link ends at the blank, and what is drawn opens.
    QTest::newRow("not a url") << "https://a b" << QString() << "see %1 now"
                               << "https://a";
    // Characters a browser takes as they stand, though a strict reading refuses them.
    row("bar", "https://example.com/search?q=a|b", true);
    // Braces, backticks, carets, bars and a bad percent escape still open, and the check below
    // compares them fully encoded.
    row("braces", "https://example.com/{x}", true);
    row("backtick", "https://ex.com/a`b", true);
    row("caret", "https://ex.com/a^b", true);
    row("stray percent", "https://example.com/a%zz", true);
    // E-mail addresses open in the mail program, bare or as "mailto:".
    QTest::newRow("mail address") << "eva@b.example"
                                  << "mailto:eva@b.example"
                                  << "see %1 now"
                                  << "eva@b.example";
    // A mailto link opens as written, with or without a query part.
    row("mailto", "mailto:eva@b.example", true);
    row("mailto with a subject", "mailto:eva@b.example?subject=Hej", true);
    QTest::newRow("mail address in brackets") << "eva@b.example"
                                              << "mailto:eva@b.example"
                                              << "Eva Berg <%1>"
                                              << "eva@b.example";
    // In single quotes, backticks or braces, an address starts after the opening one and ends
    // before the closing one; an apostrophe inside it stays.
    QTest::newRow("mail address in single quotes") << "kim@firm.example"
                                                   << "mailto:kim@firm.example"
                                                   << "'%1' it says"
                                                   << "kim@firm.example";
    QTest::newRow("mail address in backticks") << "x@y.example"
                                               << "mailto:x@y.example"
                                               << "run `%1`."
                                               << "x@y.example";
    QTest::newRow("mail address in braces") << "kim@firm.example"
                                            << "mailto:kim@firm.example"
                                            << "{%1}"
                                            << "kim@firm.example";
    QTest::newRow("apostrophe in a quoted address") << "o'brien@firm.example"
                                                    << "mailto:o'brien@firm.example"
                                                    << "write '%1'"
                                                    << "o'brien@firm.example";
    QTest::newRow("mail address in stars") << "kim@firm.example"
                                           << "mailto:kim@firm.example"
                                           << "*%1*"
                                           << "kim@firm.example";
    // Only an opening quote or bracket is the text's own: other characters a local part may
    // start with stay in the address, or leave it text as the mail program would not take it.
    QTest::newRow("mail address with a plus") << "+46701234567@sms.firm.example"
                                              << "mailto:+46701234567@sms.firm.example"
                                              << "see %1 now"
                                              << "+46701234567@sms.firm.example";
    // A leading # or ? leaves the whole address as text instead of cutting it off.
    row("mail address after a hash", "#team@firm.example", false);
    row("mail address after a question mark", "?kim@firm.example", false);
    // mailto with no @ is not treated as an address.
    row("mailto without an address", "mailto:eva", false);
    // A name before @ followed by a version number is not read as an e-mail domain.
    row("version, not an address", "pkg@1.2.3", false);
    // ftp and news are not handed to the desktop: they stay text.
    row("ftp", "ftp://c.example/file", false);
    row("news", "news://c.example/group", false);
    // A link that ends in a letter beyond ASCII keeps it.
    row("ends in a non-ASCII letter", "https://sv.wikipedia.org/wiki/Malmö", true);
    row("mail to a non-ASCII domain", "mailto:eva@bäck.example", true);
    // Quoted in angle brackets or double quotes, the link ends before the closing one.
    row("in angle brackets", "https://ex.com/a", true, "<%1>");
    row("in double quotes", "https://ex.com/a?b=1", true, "\"%1\" it says");
    row("in backticks", "https://ex.com/a", true, "`%1`");
    row("in brackets then a full stop", "https://ex.com/a", true, "(%1).");
    // Brackets that belong to the address stay in it, while the outer closing bracket and full
    // stop stay outside.
    row("its own brackets", "https://en.example/wiki/Foo_(bar)", true, "(see %1).");
}

void tst_utility::openLink()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(QString, written);
    QFETCH(QString, drawnAs);
    linkCatcher catcher;
    // This list must cover every scheme any row might open, so that no row reaches the real
    // desktop.
    const QStringList schemes = {"http", "https",   "file", "smb", "mailto",
                                 "tel",  "zoom-us", "ftp",  "news"};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    // open returns true exactly for rows that expect something to be opened.
    QCOMPARE(zov::webLinks::open(link), !opened.isEmpty());
    // The handlers point at a local object, so they are removed before it goes out of scope.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // A row opens at most one URL.
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(catcher.opened.at(0).toString(QUrl::FullyEncoded),
                 QUrl(opened).toString(QUrl::FullyEncoded));

    // A message or note draws exactly the link that opens, as its text and its target, and
    // nothing as a link that does not open; the text around it stays as it was.
    QStringList drawn;
    // The row's template gets the link, then is escaped and linked, which is the path message text
    // takes before it is shown.
    const QString html =
        utility::fixLinks(utility::fixSpecialCharacters(written.arg(link)), &drawn);
    QTextDocument shown;
    shown.setHtml(html);
    QStringList targets;
    QStringList texts;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                targets << fragment.fragment().charFormat().anchorHref();
                texts << fragment.fragment().text();
            }
        }
    }
    // Each row draws one link or none.
    const QStringList expected = drawnAs.isEmpty() ? QStringList() : QStringList{drawnAs};
    QCOMPARE(drawn, expected);
    QCOMPARE(targets, expected);
    QCOMPARE(texts, expected);
    // Escaping and anchors add nothing visible: the plain text reads exactly as the template
    // filled with the link.
    QCOMPARE(shown.toPlainText(), written.arg(link));
    // isLink must agree with open for every row.
    QCOMPARE(zov::webLinks::isLink(link), !opened.isEmpty());
    // Whatever is drawn, including a shortened link, must itself count as a link.
    QVERIFY(drawnAs.isEmpty() || zov::webLinks::isLink(drawnAs));
    // The link is placed HTML-escaped in an href, and the filter must keep the anchor only for
    // links that open.
    QCOMPARE(zov::webLinks::restrictedHtml("<a href=\"" + link.toHtmlEscaped() + "\">x</a>")
                 .startsWith("<a "),
             !opened.isEmpty());
}

void tst_utility::isPhoneNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("expected");

    QTest::newRow("international") << "+46701234567" << true;
    // The star and hash of a service code count as dialable.
    QTest::newRow("service code") << "*21#" << true;
    QTest::newRow("digits") << "0701234567" << true;
    QTest::newRow("blank") << "070 123" << false;
    QTest::newRow("dash") << "070-123" << false;
    // A plus is allowed only as the first character, and a plus alone is not a number.
    QTest::newRow("second plus") << "+46+70" << false;
    QTest::newRow("lone plus") << "+" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "07O" << false;
    // A trailing line feed fails, so the whole text must match, not just a prefix.
    QTest::newRow("trailing line feed") << "0701\n" << false;
}

void tst_utility::isPhoneNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, expected);
    QCOMPARE(utility::isPhoneNumber(number), expected);
    // These checks do not depend on the row. A single leading 0 is domestic, while a 00 or +
    // prefix or empty text is not.
    QCOMPARE(utility::isDomesticSwedishNumber("0701"), true);
    QCOMPARE(utility::isDomesticSwedishNumber("0046701"), false);
    QCOMPARE(utility::isDomesticSwedishNumber("+46701"), false);
    QCOMPARE(utility::isDomesticSwedishNumber(""), false);
}

void tst_utility::trimCountryCode_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");

    // The longer code 1939 is removed, though 1 alone is also a code; the one-digit row below
    // shows that only 1 is removed when nothing longer matches.
    QTest::newRow("four-digit code first") << "+19395551234"
                                           << "5551234";
    QTest::newRow("plus 46") << "+46701234567"
                             << "701234567";
    QTest::newRow("00 46") << "0046701234567"
                           << "701234567";
    QTest::newRow("national 0") << "0701234567"
                                << "701234567";
    QTest::newRow("bare digits") << "701234567"
                                 << "701234567";
    // A lone plus gives empty text, and a code that matches nothing only loses its plus.
    QTest::newRow("lone plus") << "+"
                               << "";
    QTest::newRow("no known code") << "+0123"
                                   << "0123";
    QTest::newRow("three-digit code") << "+3581234"
                                      << "1234";
    QTest::newRow("one-digit code") << "+12025550100"
                                    << "2025550100";
}

void tst_utility::trimCountryCode()
{
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QCOMPARE(utility::trimCountryCode(number), expected);
}

void tst_utility::sanitizePhoneNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("allowStar");
    QTest::addColumn<bool>("allowHash");
    QTest::addColumn<QByteArray>("expected");

    // The defaults allow a star but not a hash, so the hash is dropped here.
    QTest::newRow("defaults") << "*12#3" << true << false << QByteArray("*123");
    QTest::newRow("both allowed") << "*12#3" << true << true << QByteArray("*12#3");
    QTest::newRow("digits only") << "*12#3" << false << false << QByteArray("123");
    // The tel: prefix, blanks and dashes are dropped, and the leading plus becomes 00.
    QTest::newRow("tel link") << "tel:+46 70-123" << true << false << QByteArray("004670123");
    QTest::newRow("colon last") << "070 12:" << true << false << QByteArray("07012");
    // Brackets, blanks, dashes and letters, non-ASCII ones included, are all dropped.
    QTest::newRow("punctuation") << " (070) 12-34 ab é" << true << false << QByteArray("0701234");
    // Input with no digits gives an empty byte array.
    QTest::newRow("blank only") << "   " << true << false << QByteArray();
    QTest::newRow("empty") << "" << true << false << QByteArray();
}

void tst_utility::sanitizePhoneNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, allowStar);
    QFETCH(bool, allowHash);
    QFETCH(QByteArray, expected);
    QCOMPARE(utility::sanitizePhoneNumber(number, allowStar, allowHash), expected);
    // The call without extra arguments uses the defaults, so it is checked only on rows that match
    // them.
    if (allowStar && !allowHash)
        QCOMPARE(utility::sanitizePhoneNumber(number), expected);
}

void tst_utility::numberFromLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tel") << "tel:+46701"
                         << "+46701";
    // The callto number is percent-decoded, so %20 gives a blank.
    QTest::newRow("callto with blank") << "callto:070%20123"
                                       << "070 123";
    // A sip link gives the user@host part, not just digits.
    QTest::newRow("sip user") << "sip:eva@pbx.example"
                              << "eva@pbx.example";
    // Only lower-case tel, callto and sip are taken; an upper-case scheme and sips give a null
    // string.
    QTest::newRow("upper-case scheme") << "TEL:0701" << QString();
    QTest::newRow("sips") << "sips:0701" << QString();
}

void tst_utility::numberFromLink()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const QString number = utility::numberFromLink(link);
    QCOMPARE(number, expected);
    // This repeats the null-versus-empty check done for parseString.
    QCOMPARE(number.isNull(), expected.isNull());
}

void tst_utility::folders()
{
    // zov_add_test gives each test its own XDG folders.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!dataHome.isEmpty());
    const QString local = utility::localDir();
    // The local folder lies under XDG_DATA_HOME and ends in the program's own folder name.
    QVERIFY(local.startsWith(dataHome));
    QVERIFY(local.endsWith("/Brasmoor"));
    QVERIFY(QFileInfo(local).isDir());
    QVERIFY(QDir(local).removeRecursively());
    // After the folder is deleted, localDir returns the same path and makes the folder again.
    QCOMPARE(utility::localDir(), local);
    QVERIFY(QFileInfo(local).isDir());

    QVERIFY(utility::sharedDir().endsWith("/Brasmoor"));
    QVERIFY(QFileInfo(utility::sharedDir()).isDir());
    // The cache folder lies under XDG_CACHE_HOME and exists once asked for.
    QVERIFY(utility::cacheDir().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    QVERIFY(QFileInfo(utility::cacheDir()).isDir());
}

void tst_utility::assetsDir()
{
    const QByteArray given = qgetenv("ZOV_ASSETS_DIR");
    QVERIFY(!given.isEmpty());
    // When the ZOV_ASSETS_DIR variable is set, its value is used as the assets folder unchanged.
    QCOMPARE(utility::assetsDir(), QString::fromLocal8Bit(given));
    // An empty image name gives an empty result, not the icons folder.
    QCOMPARE(utility::getImage(""), QString());
    // Images resolve under the icons subfolder as file URLs.
    QCOMPARE(utility::getImage("call.svg"),
             QUrl::fromLocalFile(QString::fromLocal8Bit(given) + "/icons/call.svg").toString());
    QVERIFY(utility::getImage("call.svg").startsWith("file:///"));

    // Without the override: the assets beside bin/ in a build tree, else the install prefix.
    qunsetenv("ZOV_ASSETS_DIR");
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString besideProgram = QDir::cleanPath(programDir + "/../assets");
    // The fallback check needs no assets folder beside the program's folder, or this line fails
    // first.
    QVERIFY(!QFileInfo::exists(besideProgram));
    QCOMPARE(utility::assetsDir(), QDir::cleanPath(programDir + "/../share/brasmoorv2"));
    QVERIFY(QDir().mkpath(besideProgram));
    // Once ../assets exists, it wins over the install prefix.
    QCOMPARE(utility::assetsDir(), besideProgram);
    QVERIFY(QDir(besideProgram).removeRecursively());
    // Puts the variable back so that later slots see the original assets folder.
    qputenv("ZOV_ASSETS_DIR", given);
}

void tst_utility::formatSecs_data()
{
    QTest::addColumn<int>("secs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << "00:00";
    // Negative seconds clamp to 00:00.
    QTest::newRow("negative") << -5 << "00:00";
    QTest::newRow("5") << 5 << "00:05";
    QTest::newRow("59") << 59 << "00:59";
    QTest::newRow("65") << 65 << "01:05";
    QTest::newRow("3599") << 3599 << "59:59";
    // Hours appear only from one hour up; below that the format is minutes and seconds.
    QTest::newRow("3600") << 3600 << "01:00:00";
    QTest::newRow("86399") << 86399 << "23:59:59";
    // A day count comes first, then the rest as for under a day: 86400 leaves 0 as 00:00, and
    // 90061 leaves 3661 as 01:01:01.
    QTest::newRow("one day") << 86400 << "1d 00:00";
    QTest::newRow("1d 1h 1m 1s") << 90061 << "1d 01:01:01";
    QTest::newRow("2d 1h") << 2 * 86400 + 3600 << "2d 01:00:00";
}

void tst_utility::formatSecs()
{
    QFETCH(int, secs);
    QFETCH(QString, expected);
    QCOMPARE(utility::formatSecs(secs), expected);
}

void tst_utility::dates()
{
    const QDateTime mondayAfternoon(QDate(2026, 3, 2), QTime(15, 0));
    // The week begins on Monday at midnight, so Monday afternoon maps to the same Monday.
    QCOMPARE(utility::beginOfWeek(mondayAfternoon), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // A Sunday maps back to the Monday before it.
    QCOMPARE(utility::beginOfWeek(QDateTime(QDate(2026, 3, 8), QTime(9, 30))),
             QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // An invalid date-time stays invalid.
    QVERIFY(!utility::beginOfWeek(QDateTime()).isValid());

    // Moving a month cuts the day to the last day of a shorter month, leap-year February included.
    QCOMPARE(utility::addMonth(QDateTime(QDate(2026, 1, 31), QTime(8, 0))).date(),
             QDate(2026, 2, 28));
    QCOMPARE(utility::subMonth(QDateTime(QDate(2024, 3, 31), QTime(8, 0))).date(),
             QDate(2024, 2, 29));

    // Dates are read as day.month.year with dots and give midnight.
    QCOMPARE(utility::parseDate("07.03.2026"), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    QVERIFY(utility::isDateValid("29.02.2024"));
    // An impossible day and the ISO dash format both fail.
    QVERIFY(!utility::isDateValid("31.02.2024"));
    QVERIFY(!utility::isDateValid("2024-02-01"));
}

void tst_utility::validateFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("installer.dmg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray content(20000, 'x'); // spans several read blocks
    file.write(content);
    file.close();
    // Qt's toHex gives lower-case hex, so the upper-case check next shows that validateFile
    // ignores case.
    const QString digest = QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();

    QVERIFY(utility::validateFile(path, digest));
    QVERIFY(utility::validateFile(path, digest.toUpper()));
    // An empty digest never matches.
    QVERIFY(!utility::validateFile(path, ""));
    QVERIFY(!utility::validateFile(path,
                                   QString(digest).replace(0, 1, digest.at(0) == 'a' ? "b" : "a")));
    // A missing file fails instead of matching.
    QVERIFY(!utility::validateFile(dir.filePath("missing"), digest));
}

void tst_utility::smallConversions()
{
    // A file URL becomes a decoded local path, and any other scheme gives an empty string.
    QCOMPARE(utility::qmlUrlToFilePath("file:///tmp/a%20b.wav"), "/tmp/a b.wav");
    QCOMPARE(utility::qmlUrlToFilePath("https://example.com/a.wav"), QString());

    const QString random = utility::randomString();
    // Each random string is exactly twelve ASCII letters or digits.
    QVERIFY(QRegularExpression("^[A-Za-z0-9]{12}$").match(random).hasMatch());
    // Calls within one second differ.
    QVERIFY(random != utility::randomString());

    // A key and its modifiers become shortcut text, with the modifiers first, joined by plus
    // signs.
    QCOMPARE(
        utility::inputKeyToShortcutSequence(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier),
        "Ctrl+Shift+A");
    QCOMPARE(utility::inputKeyToShortcutSequence(Qt::Key_F5, Qt::NoModifier), "F5");
}

void tst_utility::qmlSingleton()
{
    // The registration must come before setData, since the QML import is resolved when the
    // component is compiled.
    utility::registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Inline QML with an empty URL calls the singleton. undefined is passed so the -1 default
    // shows through QML, and the sanitized number is passed on to the phone check.
    component.setData(R"(
        import QtQml
        import zov.utility 1.0
        QtObject {
            property string secs: ZOVUtility.formatSecs(3600)
            property string name: ZOVUtility.parseString({"name": "Caf%C3%A9"}.name)
            property int missing: ZOVUtility.parseInt(undefined)
            property bool dialable: ZOVUtility.isPhoneNumber(ZOVUtility.sanitizePhoneNumber("+46 (70) 12"))
            property string html: ZOVUtility.fixLinks("x http://a.example")
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // If creation fails, the component's error text is shown with the failure.
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("secs").toString(), "01:00:00");
    QCOMPARE(object->property("name").toString(), "Café");
    QCOMPARE(object->property("missing").toInt(), -1);
    QCOMPARE(object->property("dialable").toBool(), true);
    // contains is used because fixLinks puts its style block before the anchor.
    QVERIFY(object->property("html").toString().contains("<a href=\"http://a.example\""));
}

// QTEST_MAIN builds a GUI-capable application object, unlike the GUI-less main the other tests
// use, for the Qt GUI classes used here.
QTEST_MAIN(tst_utility)
#include "tst_utility.moc"
