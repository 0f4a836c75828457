/*
 * Checks how zov::commandLine turns program arguments into pending actions, or into an answer
 * given instead of a start. It also checks how pendingCmdlAction builds its id, crosses JSON and
 * waits for confirmation. Each action is flattened to "type:data", so a whole result compares as
 * one QStringList. Signal spies on dataChanged count notifications instead of reading internal
 * state.
 */
#include "buildconfig.h"
#include "commandline.h"
#include "pendingcmdlaction.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using zov::pendingCmdlAction;

class tst_cmdline : public QObject
{
    Q_OBJECT

private slots:
    void actionsFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected"); // type:data

        // The program name comes first, as argv[0] would; on its own, and with "forcestart", it
        // adds no action.
        const QString program = QStringLiteral("BrasmoorV2");
        QTest::newRow("program alone") << QStringList{program} << QStringList{};
        QTest::newRow("forcestart") << QStringList{program, "forcestart"} << QStringList{};
        // The "tel:" prefix is cut and the "+" kept, so the data is the bare number.
        QTest::newRow("call option with plus")
            << QStringList{program, "--call", "tel:+46701234"} << QStringList{"call:+46701234"};
        // A value without a recognised link prefix gives no call, even through -c.
        QTest::newRow("call option with bare number")
            << QStringList{program, "-c", "0701"} << QStringList{};
        QTest::newRow("link as first argument")
            << QStringList{program, "callto:0701"} << QStringList{"call:0701"};
        // %2B decodes to "+" and everything from "@" on is dropped, so "sip:%2B4670@x" becomes
        // "call:+4670".
        QTest::newRow("percent-encoded sip link")
            << QStringList{program, "sip:%2B4670@x"} << QStringList{"call:+4670"};
        // Spaces, parentheses, hyphens and dots are removed: "+46 (70) 12-34.5" becomes
        // "+467012345".
        QTest::newRow("separators dropped")
            << QStringList{program, "tel:+46 (70) 12-34.5"} << QStringList{"call:+467012345"};
        QTest::newRow("uri parameters cut off")
            << QStringList{program, "tel:0701;phone-context=x"} << QStringList{"call:0701"};
        // %26 and %3D decode to "&" and "=". The empty result shows the whole link is refused
        // rather than cleaned.
        QTest::newRow("form fields refused")
            << QStringList{program, "tel:112%26account_id%3D7"} << QStringList{};
        QTest::newRow("markup refused")
            << QStringList{program, "--call", "tel:%3Cb%3E112%3C/b%3E"} << QStringList{};
        QTest::newRow("sip name refused") << QStringList{program, "sip:eva@x"} << QStringList{};
        // Only the lower-case prefix counts; "TEL:" yields nothing.
        QTest::newRow("prefix is case-sensitive")
            << QStringList{program, "TEL:0701"} << QStringList{};
        // The login data joins user and password with "__sep__"; a user without a password gives
        // no action.
        QTest::newRow("user and password")
            << QStringList{program, "-u", "a", "-p", "b"} << QStringList{"login:a__sep__b"};
        QTest::newRow("user alone") << QStringList{program, "--user", "a"} << QStringList{};
        // The call comes before the hangup although the arguments name them the other way round.
        QTest::newRow("call then hangup") << QStringList{program, "--hangup", "--call", "tel:1"}
                                          << QStringList{"call:1", "hangup:"};
        // "-o" takes "soft" as its value, so "soft" is neither a link nor an action.
        QTest::newRow("opengl value unused")
            << QStringList{program, "tel:5", "-o", "soft"} << QStringList{"call:5"};
    }

    void actionsFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        zov::commandLine commandLine;
        QStringList actions;
        // An action with empty data, such as hangup, still yields "hangup:".
        for (const auto &action : commandLine.actions(arguments))
            actions << action->type() + QLatin1Char(':') + action->data();
        QCOMPARE(actions, expected);
    }

    // Help, the version and wrong options are answered without a start; the program prints the
    // text and returns the code from main.
    void answersInsteadOfAStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: no answer, the program starts
        QTest::addColumn<QString>("saying");

        const QString program = QStringLiteral("BrasmoorV2");
        // The saying column is a substring looked for in the answer text; the help must list the
        // --password-stdin option.
        QTest::newRow("help") << QStringList{program, "--help"} << 0 << "--password-stdin";
        QTest::newRow("short help") << QStringList{program, "-h"} << 0 << "--call <call>";
        QTest::newRow("help with Qt's options") << QStringList{program, "--help-all"} << 0
                                                << "--password-stdin";
        // --version is answered even with a login given, and its text holds the build's version
        // string.
        QTest::newRow("version") << QStringList{program, "--version", "-u", "a"} << 0
                                 << QString::fromLatin1(zov::build::version);
        // A wrong or incomplete option exits with 1 and names the option in its text.
        QTest::newRow("unknown option") << QStringList{program, "--bogus"} << 1 << "bogus";
        QTest::newRow("missing value") << QStringList{program, "--user"} << 1 << "user";
        QTest::newRow("login") << QStringList{program, "-u", "a", "-p", "b"} << -1 << QString();
        QTest::newRow("program alone") << QStringList{program} << -1 << QString();
    }

    void answersInsteadOfAStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        zov::commandLine commandLine;
        const auto answer = commandLine.answerFor(arguments);
        // No answer maps to -1, the same value the rows use for "the program starts".
        QCOMPARE(answer ? answer->exitCode : -1, exitCode);
        if (answer)
            QVERIFY2(answer->text.contains(saying), qPrintable(answer->text));
    }

    void compactJsonCrossesUnchanged()
    {
        // The data holds characters that JSON transport must percent-encode.
        pendingCmdlAction call(QStringLiteral("call"), QStringLiteral("+46 70/1%?&"));
        // The id is the type followed directly by the data, with no separator.
        QCOMPARE(call.id(), QStringLiteral("call+46 70/1%?&"));
        const QByteArray text = QJsonDocument(call.toJSON()).toJson(QJsonDocument::Compact);
        // The data crosses percent-encoded ("+" as %2B, space %20, "/" %2F, "%" %25, "?" %3F, "&"
        // %26), and QJsonObject writes keys in sorted order.
        QVERIFY(text.startsWith(R"({"data":"%2B46%2070%2F1%25%3F%26","type":"call"})"));

        pendingCmdlAction received;
        // The spy is set up before parsing so that it catches the dataChanged emitted by
        // parseFromJSON.
        QSignalSpy changed(&received, &pendingCmdlAction::dataChanged);
        QVERIFY(received.parseFromJSON(QJsonDocument::fromJson(text).object()));
        QCOMPARE(received.type(), call.type());
        QCOMPARE(received.data(), call.data());
        QCOMPARE(received.id(), call.id());
        QVERIFY(!changed.isEmpty());
    }

    void onlyCallsWaitForConfirmation()
    {
        pendingCmdlAction call(QStringLiteral("call"), QStringLiteral("1"));
        QVERIFY(!call.confirmed());
        // A message cannot confirm itself.
        call.parseFromJSON(QJsonObject{{"type", "call"}, {"confirmed", true}});
        QVERIFY(!call.confirmed());
        QSignalSpy changed(&call, &pendingCmdlAction::dataChanged);
        // A second confirm changes nothing and emits no second dataChanged.
        call.confirm();
        call.confirm();
        QVERIFY(call.confirmed());
        QCOMPARE(changed.size(), 1);
        // Any type other than call counts as confirmed from construction.
        QVERIFY(pendingCmdlAction(QStringLiteral("hangup"), QString()).confirmed());
    }

    void settersRecomputeIdAndSignalOnChange()
    {
        pendingCmdlAction action;
        QSignalSpy changed(&action, &pendingCmdlAction::dataChanged);
        action.setType(QStringLiteral("call"));
        action.setData(QStringLiteral("12"));
        action.setData(QStringLiteral("12"));
        QCOMPARE(action.id(), QStringLiteral("call12"));
        // Setting the type and then new data emits at least two signals; repeating the same data
        // must not change the id.
        QVERIFY(changed.size() >= 2);
        const int before = int(changed.size());
        // Setting an unchanged type emits nothing.
        action.setType(QStringLiteral("call"));
        QCOMPARE(changed.size(), before);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_cmdline)
#include "tst_cmdline.moc"
