/*
 * Tests osServices and its helpers. Sleep and wake notices come from fakeLoginManager on the
 * test's bus, which stands in for the system bus. The file also covers the autostart desktop entry
 * and the quoting of its Exec value, and the mount-point filter. It checks launching a file opener
 * with separate arguments, ping on hostile input, and turning quit signals into a Qt signal. The
 * sleep cases first run the handshake, so that notices are only sent once the subscription is
 * known.
 */
#include "fakeloginmanager.h"
#include "os/desktopentry.h"
#include "os/osservices.h"
#include "os/quitsignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using zov::osServices;

namespace {

// A stand-in for a tool on PATH that writes each argument it got on its own line.
void writeRecordingTool(const QString &folder, const QString &name, const QString &record)
{
    // The script writes to a .tmp file and then renames it, so the record appears only when
    // complete; the test waits for it to exist and never reads half a list.
    QFile tool(folder + u'/' + name);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                       "mv '%1.tmp' '%1'\n")
            .arg(record)
            .toUtf8());
    tool.close();
    // The owner's execute bit lets PATH lookup start the script.
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);
}

QString readAll(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_osServices : public QObject
{
    Q_OBJECT

private slots:
    // The program watches the system bus; here it is the private bus of this run.
    void initTestCase() { QVERIFY(fakeLoginManager::redirectSystemBus()); }

    // Columns: the sleep states sent, how many hibernatedChanged signals they should cause, and
    // the final state.
    void sleepAndWake_data()
    {
        QTest::addColumn<QList<bool>>("notices");
        QTest::addColumn<int>("changes");
        QTest::addColumn<bool>("hibernated");
        QTest::newRow("sleep") << QList<bool>{true} << 1 << true;
        QTest::newRow("sleep then wake") << QList<bool>{true, false} << 2 << false;
        // A second sleep notice finds the state already set and emits nothing more.
        QTest::newRow("two sleep notices") << QList<bool>{true, true} << 1 << true;
        QTest::newRow("wake without sleep") << QList<bool>{false} << 0 << false;
    }
    void sleepAndWake()
    {
        QFETCH(QList<bool>, notices);
        QFETCH(int, changes);
        QFETCH(bool, hibernated);

        fakeLoginManager logind;
        QVERIFY(logind.registered());
        osServices services;
        QVERIFY(!services.hibernated());
        // The handshake's own signals come before the spy exists and are not counted; it leaves
        // the object awake.
        QVERIFY(logind.handshake([&] { return services.hibernated(); }));
        QSignalSpy spy(&services, &osServices::hibernatedChanged);
        for (bool sleeping : notices)
            logind.prepareForSleep(sleeping);
        // Two closing notices that flip the state and back show when the sequence has been
        // handled, since a notice that changes nothing emits nothing.
        logind.prepareForSleep(!hibernated);
        // For "sleep then wake": true and false give 2 changes, then the closing true and false
        // give 2 more, so the spy waits for 4.
        logind.prepareForSleep(hibernated);
        QTRY_COMPARE(spy.count(), changes + 2);
        QCOMPARE(services.hibernated(), hibernated);
    }

    void signalFromAnotherSenderIsIgnored()
    {
        fakeLoginManager logind;
        osServices services;
        QVERIFY(logind.handshake([&] { return services.hibernated(); }));
        QSignalSpy spy(&services, &osServices::hibernatedChanged);
        // Same signal, but not from the owner of org.freedesktop.login1.
        QDBusMessage forged = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        forged << true;
        // Sent from the shared session connection, whose sender is not the owner of the login1
        // name held by fakeLoginManager's connection.
        QDBusConnection::sessionBus().send(forged);
        logind.prepareForSleep(false);
        logind.prepareForSleep(true);
        // Already awake, the false notice changes nothing and the true one gives the single
        // change; had the forged notice been taken, there would have been three.
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(services.hibernated());
    }

    void startupEntryWrittenAndRemoved()
    {
        osServices services;
        const QString path = osServices::startupFilePath();
        // The entry lies under XDG_CONFIG_HOME in autostart; removing it first starts every run
        // without one.
        QVERIFY(path.endsWith(QLatin1String("/autostart/zov.desktop")));
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QFile::remove(path);

        services.addToStartup(true);
        QVERIFY(services.isInStartup());
        const QString text = readAll(path);
        QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
        QVERIFY(text.contains(
            QStringLiteral("\nExec=\"%1\"\n").arg(QCoreApplication::applicationFilePath())));
        // desktop-file-validate exits with 0 only for an entry it accepts.
        QCOMPARE(QProcess::execute(QStringLiteral("desktop-file-validate"), {path}), 0);

        // An entry that is already there is kept, even when it names another copy.
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=X\nExec=/opt/other\n");
        other.close();
        services.addToStartup(true);
        QVERIFY(readAll(path).contains(QLatin1String("Exec=/opt/other")));

        // Turning startup off removes the entry even when it names another program, and calling it
        // again with no file leaves none.
        services.addToStartup(false);
        QVERIFY(!services.isInStartup());
        services.addToStartup(false);
        QVERIFY(!QFile::exists(path));
    }

    void execArgument_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/zov"
                               << R"("/usr/bin/zov")";
        QTest::newRow("blank") << "/opt/My Apps/zov"
                               << R"("/opt/My Apps/zov")";
        // moc misreads a raw string that holds a quote, so this row uses plain literals.
        QTest::newRow("quote") << "/opt/a\"b/zov"
                               << "\"/opt/a\\\\\"b/zov\"";
        // A dollar sign or backtick inside the quotes gets a backslash, and that backslash is
        // itself doubled in the file, so $ becomes \\$.
        QTest::newRow("dollar and backtick") << "/opt/$HOME`id`/zov"
                                             << R"("/opt/\\$HOME\\`id\\`/zov")";
        // One backslash becomes four: doubled for the quoted argument, then doubled again for the
        // file's string escaping.
        QTest::newRow("backslash") << R"(/opt/a\b/zov)"
                                   << R"("/opt/a\\\\b/zov")";
        // A percent sign is doubled so that "%u" is not read as a field code.
        QTest::newRow("percent") << "/opt/100%u/zov"
                                 << R"("/opt/100%%u/zov")";
        // A line break is written as the two characters backslash and n, keeping the entry on one
        // line.
        QTest::newRow("line break") << "/opt/a\nb/zov"
                                    << R"("/opt/a\nb/zov")";
    }
    void execArgument()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(zov::desktopEntry::execArgument(program), exec);
    }

    void awkwardPathStillValid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zov.desktop"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A path with a blank, quotes, dollar, backtick, backslash and percent must still give an
        // entry that passes validation.
        file.write(zov::desktopEntry::startupEntry(QStringLiteral("Brasmoor Unified Parleon V2"),
                                                   QStringLiteral("/opt/a \"b\" $c `d` \\e 5%/zov"))
                       .toUtf8());
        file.close();
        QCOMPARE(QProcess::execute(QStringLiteral("desktop-file-validate"), {path}), 0);
    }

    void productVolumes()
    {
        const QStringList mounts{QStringLiteral("/"),
                                 QStringLiteral("/media/ann/BRASMOOR UNIFIED PARLEON V2 1"),
                                 QStringLiteral("/media/ann/Other"),
                                 QStringLiteral("/run/media/ann/x/brasmoor unified parleon v2")};
        // The two mounts named after the product are kept, in upper or lower case and even with a
        // trailing number; / and Other are dropped.
        QCOMPARE(osServices::productVolumes(mounts), (QStringList{mounts[1], mounts[3]}));
    }

    void openFileArgumentsPassedSeparately_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("file only") << "/tmp/update2.2.3.dmg"
                                   << "" << QStringList{"/tmp/update2.2.3.dmg"};
        // The argument string is split into words, with quotes grouping "c d", while ";" and
        // "$(id)" reach the tool as plain text, since no shell reads them.
        QTest::newRow("shell characters stay literal")
            << "/tmp/a b;touch x"
            << R"(--x "c d" $(id))" << QStringList{"/tmp/a b;touch x", "--x", "c d", "$(id)"};
    }
    void openFileArgumentsPassedSeparately()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, arguments);
        QFETCH(QStringList, received);
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("args"));
        writeRecordingTool(bin.path(), QStringLiteral("xdg-open"), record);
        const QByteArray path = qgetenv("PATH");
        // Putting the folder first on PATH makes the recording script the xdg-open that gets
        // started.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);

        osServices services;
        QVERIFY(services.runProcessDetached(fileName, arguments));
        // PATH is restored right after launching, so later tests find the real tools.
        qputenv("PATH", path);
        QTRY_VERIFY(QFile::exists(record));
        QCOMPARE(readAll(record), received.join(u'\n') + u'\n');
    }

    void ping_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("empty host") << "" << false;
        // A host with a shell separator must fail, so no shell joins it to a second command.
        QTest::newRow("shell command") << "127.0.0.1;true" << false;
        // Without "--" this would be read as ping's version option and succeed.
        QTest::newRow("option") << "-V" << false;
    }
    void ping()
    {
        QFETCH(QString, host);
        QFETCH(bool, reachable);
        osServices services;
        QCOMPARE(services.ping(host), reachable);
    }

    // A request to end reaches the event loop as a Qt signal, twice in a row as well; once the
    // object is gone the signal has its default effect again.
    void quitSignals_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void quitSignals()
    {
        QFETCH(int, number);
        {
            zov::quitSignals handler;
            QSignalSpy received(&handler, &zov::quitSignals::received);
            // Raising twice shows the handler stays in place after its first delivery.
            QCOMPARE(::raise(number), 0);
            QCOMPARE(::raise(number), 0);
            QTRY_COMPARE(received.size(), 2);
            QCOMPARE(received.at(0).at(0).toInt(), number);
            QCOMPARE(received.at(1).at(0).toInt(), number);
        }
        // Once the handler is destroyed, the signal's disposition reads back as the default again.
        struct sigaction now = {};
        QCOMPARE(::sigaction(number, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(tst_osServices)
#include "tst_osservices.moc"
