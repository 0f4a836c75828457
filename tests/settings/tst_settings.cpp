// The settings files: loading and selecting accounts, writing them back, forgetting and resetting,
// unreadable files, atomic replacement under a killed writer, and the run without a secret store.
#include "settings.h"
#include "settingstesthelpers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <cstdio>

using zov::settings;

namespace {
// The argument that makes main run this same executable as the writing child instead of the tests;
// killedWriterLeavesAWholeFile passes it when it starts that child.
const char *keepWritingArgument = "--keep-writing";
// The writer stores text of this length in each file's windowScreenId, so a single write takes
// long enough to be interrupted. The killed-writer test checks the read-back length against it.
const qsizetype bigText = 1'000'000;

// Parses a settings file into its top-level object. A missing file or one that is not an object
// gives an empty object, so later value checks fail instead of crashing.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(fileContents(path)).object();
}

// Replaces the file at path with exactly these bytes. A failed QVERIFY or QCOMPARE here returns
// only from this helper, so the calling test keeps running but is already marked failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Builds a file with one object per login under "users", in the given order, added to the extra
// top-level keys. For example, {"a","b"} with lastSelectedLogin "b" gives
// {"lastSelectedLogin":"b","users":[{"login":"a"},{"login":"b"}]}.
QByteArray usersFile(const QStringList &logins, const QJsonObject &extra = {})
{
    QJsonArray users;
    for (const QString &login : logins)
        users.append(QJsonObject{{"login", login}});
    QJsonObject top = extra;
    top.insert("users", users);
    return QJsonDocument(top).toJson();
}

// Reads the stored logins in file order and undoes percent-encoding, so "gone%40x" comes back as
// "gone@x". A file without a users array gives an empty list.
QStringList logins(const QString &path)
{
    QStringList result;
    for (const QJsonValue &user : readJson(path).value("users").toArray())
        result.append(
            QUrl::fromPercentEncoding(user.toObject().value("login").toString().toUtf8()));
    return result;
}

// Lists the files in the settings folder whose names match "*.unreadable-*". init() deletes them,
// and unreadableFileIsKeptAside counts them.
QStringList asideFiles()
{
    QDir folder = QFileInfo(settings::sharedPath()).dir();
    return folder.entryList({"*.unreadable-*"}, QDir::Files);
}

// The account as the files must hold it: every secret left out.
QJsonObject withoutSecrets(QJsonObject user)
{
    // The user is taken by value, so these removals change only the copy that is returned.
    user.remove("refreshToken");
    for (const char *item :
         {"hubspotIntegration", "pipedriveIntegration", "salesforceIntegration",
          "freshdeskIntegration", "supportpalIntegration", "zendeskIntegration"}) {
        // A missing integration key becomes an empty object, so the result holds each listed key
        // as an object even when the input lacked it.
        QJsonObject integration = user.value(item).toObject();
        integration.remove("refreshToken");
        integration.remove("token");
        user.insert(item, integration);
    }
    return user;
}

// A child process that rewrites both settings files as fast as it can, announcing each complete
// write on its standard output, until it is killed.
int keepWriting(int argc, char **argv)
{
    // The application object is created before the settings, the same order main uses for the
    // tests.
    QGuiApplication app(argc, argv);
    settings writer;
    // Creates and selects one account, so both selected users exist and can be written to.
    writer.init(QStringLiteral("writer@example.com"), QString(), false);
    for (int round = 0;; ++round) {
        // The fill letter alternates between rounds. A file that mixed two rounds would hold both
        // letters and fail the single-letter count in the parent.
        const QChar fill = round % 2 ? u'A' : u'B';
        writer.qmlSelectedUserShared()->setWindowScreenId(QString(bigText, fill));
        writer.qmlSelectedUserLocal()->setWindowScreenId(QString(bigText, fill));
        // The round number is printed only after flush returns. The parent's first ready-read
        // therefore means at least one write of both files has finished.
        writer.flush();
        std::printf("%d\n", round);
        // Standard output goes to a pipe here and is fully buffered, so each line is flushed at
        // once for the parent to see it.
        std::fflush(stdout);
    }
}
} // namespace

class tst_settings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartWithoutFiles();
    void newAccountIsWrittenWithEveryDefault();
    void selectionWhenLoading_data();
    void selectionWhenLoading();
    void initCreatesAndSelectsAccounts();
    void usedHeadsetType_data();
    void usedHeadsetType();
    void headsetSignalFollowsTheSelectedLocalUser();
    void skippedVersionsAndAutoSave();
    void forgettingTheCurrentAccount_data();
    void forgettingTheCurrentAccount();
    void resetDeletesFilesAndStopsWriting();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void killedWriterLeavesAWholeFile();
    void withoutSecretStoreSecretsStayInMemory();
};

// Runs before every test function. It removes both files and any kept-aside copies and clears the
// logger's records, so each test starts without files and logged() sees only that test's messages.
void tst_settings::init()
{
    QFile::remove(settings::sharedPath());
    QFile::remove(settings::localPath());
    QDir folder = QFileInfo(settings::sharedPath()).dir();
    for (const QString &aside : asideFiles())
        folder.remove(aside);
    zov::logger::instance()->records()->clear();
}

void tst_settings::firstStartWithoutFiles()
{
    {
        settings fresh;
        QCOMPARE(fresh.usersShared()->count(), 0);
        QCOMPARE(fresh.usersLocal()->count(), 0);
        QVERIFY(fresh.lastSelectedLogin().isEmpty());
        QVERIFY(fresh.selectedUserShared());
        QVERIFY(fresh.selectedUserLocal());
        // With no files, the selected shared user exists but is not one of the stored users.
        QVERIFY(!fresh.usersShared()->contains(fresh.selectedUserShared()));
        QCOMPARE(fresh.qmlSelectedUserShared(), fresh.selectedUserShared().data());
        QVERIFY(!logged("No lastSelectedLogin found"));
        // flush reports success even when there is nothing to write.
        QVERIFY(fresh.flush());
    }
    // Nothing to store: no file appears, and an existing file without accounts stays as it is.
    QVERIFY(!QFile::exists(settings::sharedPath()));
    // A file with autoLogin set and no accounts. Its bytes are compared afterwards, so any
    // rewrite, even a change of formatting, fails the check.
    const QByteArray noAccounts = R"({"autoLogin": true, "users": []})";
    writeFile(settings::sharedPath(), noAccounts);
    {
        settings again;
        // autoLogin is still read from a file that holds no accounts.
        QVERIFY(again.autoLogin());
    }
    QCOMPARE(fileContents(settings::sharedPath()), noAccounts);
}

void tst_settings::newAccountIsWrittenWithEveryDefault()
{
    settings current;
    current.init(QStringLiteral("new.user@example.com"), QStringLiteral("refresh"), false);
    QVERIFY(current.flush());

    // The expected entry is a default user with the same login and isSaml, so every other property
    // must match its default. withoutSecrets removes the refresh token passed to init.
    zovPref::user expected;
    expected.setLogin(QStringLiteral("new.user@example.com"));
    expected.setIsSaml(false);
    const QJsonObject expectedJson = withoutSecrets(expected.toJSON());

    for (const QString &path : {settings::sharedPath(), settings::localPath()}) {
        const QJsonObject file = readJson(path);
        QCOMPARE(file.value("users").toArray().size(), 1);
        QCOMPARE(file.value("users").toArray().at(0).toObject(), expectedJson);
        // The file must be indented JSON with "users" at four spaces, not compact JSON.
        QVERIFY(fileContents(path).contains("\n    \"users\": ["));
    }
    const QJsonObject shared = readJson(settings::sharedPath());
    // The selected login is stored percent-encoded, with "@" written as "%40".
    QCOMPARE(shared.value("lastSelectedLogin").toString(),
             QStringLiteral("new.user%40example.com"));
    QCOMPARE(shared.value("lastSelectedLanguage").toString(), QString());
    QCOMPARE(shared.value("lastSelectedStyle").toInt(-1), 0);
    QCOMPARE(shared.value("autoLogin"), QJsonValue(false));
    QCOMPARE(readJson(settings::localPath()).value("skippedVersions"), QJsonValue(QJsonArray()));

    // What flush() wrote is what the next process reads.
    settings next;
    // A new object reads the same files: it decodes the login, and toJSON on the shared user gives
    // the encoded form again.
    QCOMPARE(next.lastSelectedLogin(), QStringLiteral("new.user@example.com"));
    QCOMPARE(next.selectedUserShared()->toJSON().value("login").toString(),
             QStringLiteral("new.user%40example.com"));
    QCOMPARE(next.selectedUserLocal()->login(), QStringLiteral("new.user@example.com"));
}

// Each row gives the shared and local file bytes and the login expected to be selected on each
// side. An empty login means nothing from the stored list is selected. The last column says
// whether the missing-selection message is logged.
void tst_settings::selectionWhenLoading_data()
{
    QTest::addColumn<QByteArray>("shared");
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QString>("sharedLogin"); // empty: no shared selection
    QTest::addColumn<QString>("localLogin");  // empty: the local selection is a stand-in
    QTest::addColumn<bool>("localMissingLogged");

    // The local file lists the accounts in the other order, so the local selection must follow the
    // login and not the position.
    const QByteArray bothLocal = usersFile({"b", "a"});
    // With no lastSelectedLogin, the first shared account "a" is chosen, and the local side picks
    // "a" even though it is second there.
    QTest::newRow("first account when none is named") << usersFile({"a", "b"}) << bothLocal << "a"
                                                      << "a" << false;
    QTest::newRow("named account")
        << usersFile({"a", "b"}, {{"lastSelectedLogin", "b"}}) << bothLocal << "b"
        << "b" << false;
    // A named login that is not stored leaves both sides unselected and logs the message.
    QTest::newRow("named account unknown")
        << usersFile({"a"}, {{"lastSelectedLogin", "x"}}) << bothLocal << ""
        << "" << true;
    QTest::newRow("login with an at sign")
        << usersFile({"a@b.c"}, {{"lastSelectedLogin", "a%40b.c"}}) << usersFile({"a@b.c"})
        << "a@b.c"
        << "a@b.c" << false;
    // Without a local file the shared selection still works, the local side selects no stored
    // account, and nothing is logged.
    QTest::newRow("no local file") << usersFile({"a"}) << QByteArray() << "a"
                                   << "" << false;
}

void tst_settings::selectionWhenLoading()
{
    QFETCH(QByteArray, shared);
    QFETCH(QByteArray, local);
    QFETCH(QString, sharedLogin);
    QFETCH(QString, localLogin);
    QFETCH(bool, localMissingLogged);
    // The files must be written before the object is constructed, because it has read them by the
    // time the checks below run.
    writeFile(settings::sharedPath(), shared);
    if (!local.isEmpty())
        writeFile(settings::localPath(), local);

    settings loaded;
    // An empty expected login means no shared user is selected, yet the QML accessor still returns
    // an object, and that object has an empty login.
    if (sharedLogin.isEmpty()) {
        QVERIFY(!loaded.selectedUserShared());
        QVERIFY(loaded.qmlSelectedUserShared()); // the built-in default user stands in
        QVERIFY(loaded.qmlSelectedUserShared()->login().isEmpty());
    } else {
        QCOMPARE(loaded.selectedUserShared()->login(), sharedLogin);
        QCOMPARE(loaded.lastSelectedLogin(), sharedLogin);
    }
    if (localLogin.isEmpty())
        QVERIFY(!loaded.usersLocal()->contains(loaded.selectedUserLocal()));
    else
        QCOMPARE(loaded.selectedUserLocal()->login(), localLogin);
    // Comparing the bool checks both directions: the message appears in the unknown-name row and
    // in no other row.
    QCOMPARE(logged("No lastSelectedLogin found"), localMissingLogged);
}

void tst_settings::initCreatesAndSelectsAccounts()
{
    settings current;
    // Spies count each selection signal from here on; the first init emits each of them once.
    QSignalSpy local(&current, &settings::selectedUserLocalChanged);
    QSignalSpy shared(&current, &settings::selectedUserSharedChanged);
    QSignalSpy login(&current, &settings::lastSelectedLoginChanged);

    current.init("a@example.com", "t1", true);
    QCOMPARE(current.usersLocal()->count(), 1);
    QCOMPARE(current.usersShared()->count(), 1);
    QVERIFY(current.usersShared()->contains(current.selectedUserShared()));
    QVERIFY(current.usersLocal()->contains(current.selectedUserLocal()));
    QCOMPARE(current.selectedUserShared()->id(), QStringLiteral("a@example.com"));
    QCOMPARE(current.selectedUserShared()->refreshToken(), QStringLiteral("t1"));
    // The true passed to init ends up as the local user's isSaml.
    QVERIFY(current.selectedUserLocal()->isSaml());
    QCOMPARE(local.count(), 1);
    QCOMPARE(shared.count(), 1);
    QCOMPARE(login.count(), 1);

    // The same login again finds the same accounts; both signals come, the login signal not.
    current.init("a@example.com", "t2", false);
    QCOMPARE(current.usersShared()->count(), 1);
    QCOMPARE(current.selectedUserShared()->refreshToken(), QStringLiteral("t2"));
    QVERIFY(!current.selectedUserShared()->isSaml());
    QCOMPARE(local.count(), 2);
    QCOMPARE(shared.count(), 2);
    QCOMPARE(login.count(), 1);

    // Selecting an unknown login clears the local selection and still emits the signal, while the
    // QML accessor keeps returning an object. With no local user selected, the headset word is
    // empty.
    current.selectUserLocal("missing");
    QVERIFY(!current.selectedUserLocal());
    QVERIFY(current.qmlSelectedUserLocal());
    QCOMPARE(local.count(), 3);
    QVERIFY(current.usedHeadsetType().isEmpty());
    current.selectUserLocal("a@example.com");
    QCOMPARE(current.selectedUserLocal()->login(), QStringLiteral("a@example.com"));
}

void tst_settings::usedHeadsetType_data()
{
    // Each row lists the audio switches to turn on and the word usedHeadsetType must return. When
    // two switches are on, the row name says which one wins.
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("word");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("kelvor before sennheiser")
        << QStringList{"useSennheiserHeadset", "useKelvorHeadset"} << " Kelvor";
    QTest::newRow("sorvin before sennheiser")
        << QStringList{"useSennheiserHeadset", "useSorvinHeadset"} << " Sorvin";
    QTest::newRow("ubrel before sorvin")
        << QStringList{"useSorvinHeadset", "useUbrelHeadset"} << " Ubrel";
    QTest::newRow("sennheiser alone") << QStringList{"useSennheiserHeadset"} << " Sennheiser";
    // Auto detection alone gives an empty word, the same as having no switch on.
    QTest::newRow("auto detection is no headset")
        << QStringList{"useAutoDetectedHeadset"} << QString();
}

void tst_settings::usedHeadsetType()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, word);
    settings current;
    current.init("a", QString(), false);
    // Auto detection is turned off first so that only the listed switches decide the word.
    // setProperty returns false for an unknown name, so a misspelt switch fails the row instead of
    // being ignored.
    current.selectedUserLocal()->audio()->setUseAutoDetectedHeadset(false);
    for (const QString &name : switches)
        QVERIFY(current.selectedUserLocal()->audio()->setProperty(qPrintable(name), true));
    QCOMPARE(current.usedHeadsetType(), word);
}

void tst_settings::headsetSignalFollowsTheSelectedLocalUser()
{
    settings current;
    current.init("first", QString(), false);
    const auto first = current.selectedUserLocal();
    current.init("second", QString(), false);
    current.selectUserLocal("second");
    // The spy starts after both accounts exist and "second" is selected.
    QSignalSpy headset(&current, &settings::usedHeadsetTypeChanged);
    // A change on the account that is no longer selected must not emit the headset signal.
    first->audio()->setUseKelvorHeadset(true);
    QCOMPARE(headset.count(), 0);
    current.selectedUserLocal()->audio()->setUseUbrelHeadset(true);
    QCOMPARE(headset.count(), 1);
    QCOMPARE(current.usedHeadsetType(), QStringLiteral(" Ubrel"));
}

void tst_settings::skippedVersionsAndAutoSave()
{
    {
        settings current;
        QSignalSpy skipped(&current, &settings::skippedVersionsChanged);
        // Adding the same pair twice stores one entry, made by joining version and channel with
        // nothing between them ("2.3.0" + "stable" gives "2.3.0stable"). The signal comes only for
        // the first add.
        current.addSkippedVersion("2.3.0", "stable");
        current.addSkippedVersion("2.3.0", "stable");
        QCOMPARE(current.skippedVersions(), QStringList{"2.3.0stable"});
        QCOMPARE(skipped.count(), 1);
        // Removing a pair that was never added still emits the signal.
        current.removeSkippedVersion("9.9.9", "beta");
        QCOMPARE(skipped.count(), 2);
        QVERIFY(current.isVersionSkipped("2.3.0", "stable"));
        // The channel is compared case-sensitively.
        QVERIFY(!current.isVersionSkipped("2.3.0", "Stable"));

        QSignalSpy autoSave(&current, &settings::autoSaveChanged);
        // A 20 ms interval lets the timed save happen well within QTRY_VERIFY's default
        // five-second wait.
        current.setAutoSaveInterval(std::chrono::milliseconds(20));
        current.setAutoSave(true);
        // Setting the same value again emits nothing.
        current.setAutoSave(true);
        QCOMPARE(autoSave.count(), 1);
        QVERIFY(current.autoSave());
        // The account is created after autosave is on, and both files then appear without any call
        // to flush.
        current.init("a", QString(), false);
        QTRY_VERIFY(QFile::exists(settings::localPath()) && QFile::exists(settings::sharedPath()));
        current.setAutoSave(false);
        QCOMPARE(autoSave.count(), 2);
    }
    // The skipped version reaches the local file as a one-entry array, and a new object reads it
    // back.
    QCOMPARE(readJson(settings::localPath()).value("skippedVersions"),
             QJsonValue(QJsonArray{"2.3.0stable"}));
    settings next;
    QVERIFY(next.isVersionSkipped("2.3.0", "stable"));
}

void tst_settings::forgettingTheCurrentAccount_data()
{
    // The stored logins are created in order, so the last one, "gone@x", ends up selected.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("with another account")
        << QStringList{"keep@x", "gone@x"} << QStringList{"keep@x"};
    QTest::newRow("the only account") << QStringList{"gone@x"} << QStringList();
}

void tst_settings::forgettingTheCurrentAccount()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, remaining);
    {
        settings before;
        // Each init adds and selects an account. No flush is called in this block, yet the next
        // object reads these values, so they are on disk once this object is gone.
        for (const QString &login : stored)
            before.init(login, QString(), false);
        before.setAutoLogin(true);
        before.setLastSelectedLanguage("Deutsch");
        before.setLastSelectedStyle(1);
    }
    {
        settings leaving;
        QCOMPARE(leaving.lastSelectedLogin(), QStringLiteral("gone@x"));
        // Removing the selected account drops it from both files.
        leaving.removeCurrentAccount();
    }
    QCOMPARE(logins(settings::sharedPath()), remaining);
    QCOMPARE(logins(settings::localPath()), remaining);
    const QJsonObject shared = readJson(settings::sharedPath());
    // Forgetting the account also resets the top-level choices: empty login and language, style 0
    // and autoLogin false.
    QCOMPARE(shared.value("lastSelectedLogin"), QJsonValue(""));
    QCOMPARE(shared.value("lastSelectedLanguage"), QJsonValue(""));
    QCOMPARE(shared.value("lastSelectedStyle"), QJsonValue(0));
    QCOMPARE(shared.value("autoLogin"), QJsonValue(false));

    settings after;
    QVERIFY(!after.autoLogin());
    QCOMPARE(after.usersShared()->count(), remaining.size());
    // If an account is left, the next object selects it as the first account. If none is left,
    // value(0) gives an empty string, matching an empty login.
    QCOMPARE(after.lastSelectedLogin(), remaining.value(0));
}

void tst_settings::resetDeletesFilesAndStopsWriting()
{
    {
        settings current;
        current.init("a", QString(), false);
        QVERIFY(current.flush());
        QVERIFY(QFile::exists(settings::sharedPath()));
        // A 1 ms autosave is armed just before reset. Any timed save that still ran would soon
        // recreate the files.
        current.setAutoSaveInterval(std::chrono::milliseconds(1));
        current.setAutoSave(true);
        // reset deletes both files and turns autosave off; flush afterwards returns false.
        current.reset();
        QVERIFY(!QFile::exists(settings::sharedPath()));
        QVERIFY(!QFile::exists(settings::localPath()));
        QVERIFY(!current.autoSave());
        QVERIFY(!current.flush());
    }
    // Checked again after destruction: neither autosave nor the destructor writes the files back.
    QVERIFY(!QFile::exists(settings::sharedPath()));
    QVERIFY(!QFile::exists(settings::localPath()));
}

void tst_settings::unreadableFileIsKeptAside_data()
{
    // Each of the four kinds of unreadable content is tried once with the shared file and once
    // with the local file.
    QTest::addColumn<bool>("sharedFile");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = usersFile({"a"}, {{"lastSelectedLogin", "a"}});
    for (const bool shared : {true, false}) {
        const char *which = shared ? "shared" : "local";
        QTest::addRow("%s: not JSON", which) << shared << QByteArray("settings, please");
        // Half of a whole file, the state an interrupted write would leave.
        QTest::addRow("%s: cut short", which) << shared << whole.left(whole.size() / 2);
        QTest::addRow("%s: not an object", which) << shared << QByteArray("[{\"login\": \"a\"}]");
        QTest::addRow("%s: users not an array", which)
            << shared << QByteArray(R"({"users": {"login": "a"}})");
    }
}

void tst_settings::unreadableFileIsKeptAside()
{
    QFETCH(bool, sharedFile);
    QFETCH(QByteArray, bytes);
    const QString path = sharedFile ? settings::sharedPath() : settings::localPath();
    const QString name = sharedFile ? "shared" : "local";
    // Only the file named by the row is written; the other file is absent.
    writeFile(path, bytes);
    {
        settings current;
        QVERIFY(logged(QStringLiteral("unreadable %1 settings kept aside").arg(name)));
        QCOMPARE(sharedFile ? current.usersShared()->count() : current.usersLocal()->count(), 0);
        // Adding an account gives this object something to write, so a new file is created at the
        // old path.
        current.init("b", QString(), false);
    }
    const QStringList aside = asideFiles();
    // Exactly one copy is kept. Its name is the original file name followed by ".unreadable-", and
    // its bytes are unchanged.
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.first().startsWith(QFileInfo(path).fileName() + ".unreadable-"));
    QCOMPARE(fileContents(QFileInfo(path).dir().filePath(aside.first())), bytes);
    QCOMPARE(logins(path), QStringList{"b"}); // a new, whole file beside the kept one
}

void tst_settings::killedWriterLeavesAWholeFile()
{
    // Kill the writer at moments spread over its write cycle (one cycle takes well over 100 ms).
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        // The child's error output is forwarded to this test's, while its standard output stays
        // free for the round numbers.
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QCoreApplication::applicationFilePath(), {keepWritingArgument});
        QVERIFY(writer.waitForStarted());
        // Waits up to 30 s for the first printed round, so both files exist before the kill.
        QVERIFY(writer.waitForReadyRead(30000)); // a first complete write
        // Waits 0, 11, …, 121 ms across the 12 rounds before killing, so the kills land at
        // different points of a later write.
        QTest::qWait(round * 11);
        writer.kill();
        QVERIFY(writer.waitForFinished());

        // Each file must parse and hold a single round. The screen text must have all 1,000,000
        // characters, each equal to the first, so it is all "A" or all "B".
        for (const QString &path : {settings::sharedPath(), settings::localPath()}) {
            QJsonParseError error;
            const QJsonDocument file = QJsonDocument::fromJson(fileContents(path), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            const QString screen =
                file.object().value("users")[0].toObject().value("windowScreenId").toString();
            QCOMPARE(screen.size(), bigText);
            QCOMPARE(screen.count(screen.front()), bigText);
        }
    }
}

void tst_settings::withoutSecretStoreSecretsStayInMemory()
{
    // Three distinct values: the account's refresh token and two integration secrets. None of them
    // may appear in either file.
    const QStringList secrets = {"refresh-secret-1", "hub-secret-2", "zen-secret-3"};
    {
        settings current;
        current.init("a@example.com", secrets[0], false);
        current.selectedUserShared()->hubspotIntegration()->setRefreshToken(secrets[1]);
        current.selectedUserShared()->zendeskIntegration()->setToken(secrets[2]);
        // A value that is not a secret, set on the same integration, to show it is still written.
        current.selectedUserShared()->zendeskIntegration()->setEmail("agent@example.com");
        QVERIFY(current.flush());
        // QTRY_VERIFY waits for the secretStoreUnavailable message, since it may be logged after
        // flush returns.
        QTRY_VERIFY(logged(secretStoreUnavailable));
        // Still there for this run.
        QCOMPARE(current.selectedUserShared()->refreshToken(), secrets[0]);
        QCOMPARE(current.selectedUserShared()->zendeskIntegration()->token(), secrets[2]);
    }
    // The email is written with "@" percent-encoded as "%40".
    QVERIFY(fileContents(settings::sharedPath()).contains("agent%40example.com"));
    for (const QString &path : {settings::sharedPath(), settings::localPath()}) {
        const QByteArray bytes = fileContents(path);
        for (const QString &secret : secrets)
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
        // Neither key name appears at all, not even with an empty value.
        QVERIFY(!bytes.contains("refreshToken"));
        QVERIFY(!bytes.contains("\"token\""));
    }
    settings next;
    // A new object on the same files gets empty secrets back, while the email is read back
    // decoded.
    QVERIFY(next.selectedUserShared()->refreshToken().isEmpty());
    QVERIFY(next.selectedUserShared()->hubspotIntegration()->refreshToken().isEmpty());
    QCOMPARE(next.selectedUserShared()->zendeskIntegration()->email(),
             QStringLiteral("agent@example.com"));
}

int main(int argc, char **argv)
{
    // With the writer argument, the executable acts as the child from keepWriting and never runs
    // the tests.
    if (argc > 1 && qstrcmp(argv[1], keepWritingArgument) == 0)
        return keepWriting(argc, argv);
    QGuiApplication app(argc, argv);
    tst_settings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
