#include "mark2dial.h"
#include "qxtglobalshortcut.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Presses keys on the X display as the user does, whichever window has the focus.
bool press(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class tst_mark2dial : public QObject
{
    Q_OBJECT

private slots:
    // What the marked text becomes; empty: no call.
    void cleaning_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("number");
        QTest::newRow("tel link with country code, trunk zero, spaces and dashes")
            << "tel:+46 (0)70-123 45 67" << "00460701234567";
        QTest::newRow("sip link") << "sip:100" << "100";
        QTest::newRow("only the first colon counts") << "a:b:123" << "123";
        QTest::newRow("nothing after the colon") << "abc:" << "";
        QTest::newRow("star kept, hash dropped") << "*21#" << "*21";
        QTest::newRow("a lone plus") << "+" << "00";
        QTest::newRow("a plus inside") << "46+87" << "4687";
        QTest::newRow("spaces before, line break after") << "   0701234567\n" << "0701234567";
        QTest::newRow("two lines joined") << "070 12\n34 56" << "070123456";
        QTest::newRow("letters only") << "call me" << "";
        QTest::newRow("hash only") << "#" << "";
        QTest::newRow("non-ASCII digits dropped") << u"\u0661\u0662 12"_qs << "12";
    }
    void cleaning()
    {
        QFETCH(QString, marked);
        QFETCH(QString, number);
        mark2dial dialer;
        const QString cleaned = QString::fromUtf8(mark2dial::sanitizePhoneNumber(marked, true, false));
        QCOMPARE(cleaned, number);
        QCOMPARE(dialer.isPhoneNumber(cleaned), !number.isEmpty());
    }

    void cleaningFlags()
    {
        QCOMPARE(mark2dial::sanitizePhoneNumber("*12#3", false, false), QByteArray("123"));
        QCOMPARE(mark2dial::sanitizePhoneNumber("*12#3", true, true), QByteArray("*12#3"));
        QCOMPARE(mark2dial::sanitizePhoneNumber(QString(), true, true), QByteArray());
    }

    // The hot key, pressed while another window holds the marked number, calls the cleaned
    // number; the user's clipboard is neither read nor emptied.
    void hotKeyCallsTheMarkedNumber()
    {
        if (!onX11())
            QSKIP("global hot keys are an X11 matter");
        mark2dial dialer;
        QVERIFY(dialer.available());
        QSignalSpy detected(&dialer, &mark2dial::callNumberDetected);
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("keep me"), QClipboard::Clipboard);
        clipboard->setText(QStringLiteral("tel:+46 (0)70-123 45 67"), QClipboard::Selection);

        QVERIFY(press(QStringLiteral("ctrl+period")));
        QVERIFY(detected.wait(5000));
        QCOMPARE(detected.takeFirst().at(0).toString(), u"00460701234567"_qs);
        QCOMPARE(clipboard->text(QClipboard::Clipboard), u"keep me"_qs);
        QCOMPARE(clipboard->text(QClipboard::Selection), u"tel:+46 (0)70-123 45 67"_qs);

        // Marked text without a number: no call.
        clipboard->setText(QStringLiteral("no number here"), QClipboard::Selection);
        QVERIFY(press(QStringLiteral("ctrl+period")));
        QVERIFY(!detected.wait(400));

        // Another hot key replaces the first; the same text again changes nothing.
        QSignalSpy changed(&dialer, &mark2dial::shortcutSequenceChanged);
        dialer.setShortcutSequence(QStringLiteral("Ctrl+Shift+K"));
        dialer.setShortcutSequence(QStringLiteral("Ctrl+Shift+K"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(dialer.available());
        clipboard->setText(QStringLiteral("sip:100"), QClipboard::Selection);
        QVERIFY(press(QStringLiteral("ctrl+period")));
        QVERIFY(!detected.wait(400));
        QVERIFY(press(QStringLiteral("ctrl+shift+k")));
        QVERIFY(detected.wait(5000));
        QCOMPARE(detected.takeFirst().at(0).toString(), u"100"_qs);
    }

    // A disabled hot key stays registered and fires again once enabled; Num Lock does not
    // change the combination; the registration goes with the object.
    void enablingAndRelease()
    {
        if (!onX11())
            QSKIP("global hot keys are an X11 matter");
        auto *key = new QxtGlobalShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")));
        QVERIFY(key->isValid());
        QSignalSpy activated(key, &QxtGlobalShortcut::activated);
        key->setDisabled(true);
        QVERIFY(press(QStringLiteral("ctrl+alt+j")));
        QVERIFY(!activated.wait(400));
        QVERIFY(key->isValid());
        key->setEnabled(true);
        QVERIFY(press(QStringLiteral("ctrl+alt+j")));
        QVERIFY(activated.wait(5000));
        QVERIFY(press(QStringLiteral("Num_Lock")));
        QVERIFY(press(QStringLiteral("ctrl+alt+j")));
        QVERIFY(activated.wait(5000));
        QVERIFY(press(QStringLiteral("Num_Lock")));
        delete key;
        // Another one can take the combination.
        QxtGlobalShortcut again(QKeySequence(QStringLiteral("Ctrl+Alt+J")));
        QVERIFY(again.isValid());
    }

    // Without an X11 display (Wayland, or none) there are no global hot keys, and mark-to-dial
    // says so instead of waiting for a key that never comes.
    void withoutGlobalKeys()
    {
        if (onX11())
            QSKIP("this run has an X11 display");
        QVERIFY(!QxtGlobalShortcut::isSupported());
        mark2dial dialer;
        QVERIFY(!dialer.available());
        QxtGlobalShortcut key(QKeySequence(QStringLiteral("Ctrl+.")));
        QVERIFY(!key.isValid());
    }
};

QTEST_MAIN(tst_mark2dial)
#include "tst_mark2dial.moc"
