/*
 * Checks that peerLine::join packs a list of byte fields into one newline-ended line and that
 * peerLine::split, given that line without its newline, returns the same list, across spaces, line
 * ends, percent signs, empty and non-ASCII fields.
 */
#include "librarypeerprotocol.h"

#include <QTest>

// The lines between the library peer program and its client: whatever a field holds, it comes
// back as it went, on one line.
class tst_librarypeerprotocol : public QObject
{
    Q_OBJECT

private slots:
    void fieldsComeBackWhole_data();
    void fieldsComeBackWhole();
};

void tst_librarypeerprotocol::fieldsComeBackWhole_data()
{
    QTest::addColumn<QByteArrayList>("fields");

    QTest::newRow("plain") << QByteArrayList{"header", "3", "X-GUID"};
    QTest::newRow("spaces") << QByteArrayList{"ok", "\"Peer One\" <sip:201@127.0.0.1>"};
    QTest::newRow("line ends") << QByteArrayList{"ok", "first\r\nsecond\n"};
    // "%20" must come back as those three bytes, not as a space.
    QTest::newRow("percent signs") << QByteArrayList{"ok", "100%", "%20"};
    QTest::newRow("empty between") << QByteArrayList{"call", "", "0"};
    // {"ok", ""} must split back into two fields, so a trailing empty field is kept.
    QTest::newRow("empty last") << QByteArrayList{"ok", ""};
    QTest::newRow("not ASCII") << QByteArrayList{"ok", QStringLiteral("Jürgen ☎").toUtf8()};
}

void tst_librarypeerprotocol::fieldsComeBackWhole()
{
    QFETCH(QByteArrayList, fields);
    const QByteArray line = peerLine::join(fields);
    // Exactly one newline, even for the "line ends" row, so any CR or LF in a field must be
    // carried in another form.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(peerLine::split(line.chopped(1)), fields);
}

QTEST_GUILESS_MAIN(tst_librarypeerprotocol)
#include "tst_librarypeerprotocol.moc"
