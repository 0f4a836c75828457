// Secrets against a real Secret Service (a private gnome-keyring started by with-keyring): they go
// to the store and come back from it, and never reach the settings files.
#include "buildconfig.h"
#include "secretstore.h"
#include "settings.h"
#include "settingstesthelpers.h"

#include <QFile>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

using zov::settings;

namespace {
// Every secret in these tests is stored under the product name as the service.
const QString service = QString::fromUtf8(zov::build::productName);

// What the store holds now, read by a store object that has not seen the key before. The store
// answers requests in order, so this comes after every write sent before it.
QString stored(const QString &key)
{
    // A new store object has read nothing before, so the value can only come from the store. The
    // wait runs the event loop until the callback fires. On timeout the marker text makes any
    // comparison fail. An absent key reads as empty, as "test/other" shows.
    zov::secretStore fresh(service);
    std::optional<QString> value;
    fresh.read(key, &fresh, [&value](const std::optional<QString> &answer) { value = answer; });
    if (!QTest::qWaitFor([&value] { return value.has_value(); }, 10000))
        return QStringLiteral("<no answer>");
    return *value;
}

// A settings object whose accounts hold their secrets.
bool restored(const settings &loaded)
{
    // This waits, running the event loop, until the settings object reports that the secrets read
    // from the store have been applied to its accounts.
    return QTest::qWaitFor([&loaded] { return loaded.secretsRestored(); }, 10000);
}

// The secrets of one account, with texts that a careless store or file would alter.
struct accountSecrets
{
    // These values contain percent signs, plus signs, spaces, non-ASCII characters, an emoji and
    // 20000-character text. Any percent-decoding, trimming or length limit would change them.
    QString refreshToken = QStringLiteral("rt/+=%41 ü");
    QString hubspot = QStringLiteral("hub-") + QString(20000, QChar(u'x'));
    QString pipedrive = QStringLiteral("pipe%2Fdrive");
    QString salesforce = QStringLiteral("sales force");
    QString freshdesk = QStringLiteral("fresh🙂desk");
    QString supportpal = QStringLiteral("support+pal");
    QString zendesk = QStringLiteral("zen&desk=1");

    QStringList all() const
    {
        return {refreshToken, hubspot, pipedrive, salesforce, freshdesk, supportpal, zendesk};
    }

    // The account-level refresh token is not set here. It comes from settings::init.
    void giveTo(zovPref::user &user) const
    {
        user.hubspotIntegration()->setRefreshToken(hubspot);
        user.pipedriveIntegration()->setRefreshToken(pipedrive);
        user.salesforceIntegration()->setRefreshToken(salesforce);
        user.freshdeskIntegration()->setToken(freshdesk);
        user.supportpalIntegration()->setToken(supportpal);
        user.zendeskIntegration()->setToken(zendesk);
    }

    void verifyHeldBy(zovPref::user &u) const
    {
        QCOMPARE(u.refreshToken(), refreshToken);
        QCOMPARE(u.hubspotIntegration()->refreshToken(), hubspot);
        QCOMPARE(u.pipedriveIntegration()->refreshToken(), pipedrive);
        QCOMPARE(u.salesforceIntegration()->refreshToken(), salesforce);
        QCOMPARE(u.freshdeskIntegration()->token(), freshdesk);
        QCOMPARE(u.supportpalIntegration()->token(), supportpal);
        QCOMPARE(u.zendeskIntegration()->token(), zendesk);
    }
};
} // namespace

class tst_secrets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storeWritesReadsAndRemoves();
    void secretsGoToTheStoreAndComeBack();
    void secretsInAnOlderFileMoveToTheStore();
    void forgettingAndResettingRemoveSecrets();
    void storeIsNeverWaitedFor();
};

// Both settings files are deleted and the log records cleared, so each test starts with no
// accounts and logged() sees only that test's entries.
void tst_secrets::init()
{
    QFile::remove(settings::sharedPath());
    QFile::remove(settings::localPath());
    zov::logger::instance()->records()->clear();
}

void tst_secrets::storeWritesReadsAndRemoves()
{
    zov::secretStore store(service);
    const QString value = QStringLiteral("ünïcode %41 ") + QString(5000, QChar(u'k'));
    // The write goes through one store object and the read through another. Writing an empty text
    // below removes the entry, which then reads as empty.
    store.write(QStringLiteral("test/key"), value);
    QVERIFY(store.available());
    QCOMPARE(stored(QStringLiteral("test/key")), value);
    QVERIFY(stored(QStringLiteral("test/other")).isEmpty());

    store.write(QStringLiteral("test/key"), QString());
    QVERIFY(stored(QStringLiteral("test/key")).isEmpty());
    QVERIFY(store.available());
    QVERIFY(!logged(secretStoreUnavailable));
}

void tst_secrets::secretsGoToTheStoreAndComeBack()
{
    const accountSecrets secrets;
    {
        // The scope ends the settings object after it has flushed, so the read that follows starts
        // from the files and the store alone.
        settings current;
        current.init(QStringLiteral("alice@example.com"), secrets.refreshToken, false);
        secrets.giveTo(*current.selectedUserShared());
        QVERIFY(current.flush());
    }

    // In both files the login is written percent-encoded ("@" becomes "%40"). Neither the secrets,
    // raw or percent-encoded, nor their key names reach the files.
    for (const QString &path : {settings::sharedPath(), settings::localPath()}) {
        const QByteArray file = fileContents(path);
        QVERIFY(file.contains("alice%40example.com"));
        QVERIFY(!file.contains("refreshToken"));
        QVERIFY(!file.contains("\"token\""));
        for (const QString &secret : secrets.all()) {
            QVERIFY(!file.contains(secret.toUtf8()));
            QVERIFY(!file.contains(QUrl::toPercentEncoding(secret)));
        }
    }
    // Store keys consist of "shared/" or "local/", the encoded login, and the path of the field
    // within the account.
    QCOMPARE(stored("shared/alice%40example.com/refreshToken"), secrets.refreshToken);
    QCOMPARE(stored("local/alice%40example.com/refreshToken"), secrets.refreshToken);
    QCOMPARE(stored("shared/alice%40example.com/zendeskIntegration/token"), secrets.zendesk);
    QCOMPARE(stored("shared/alice%40example.com/hubspotIntegration/refreshToken"), secrets.hubspot);
    QVERIFY(!logged(secretStoreUnavailable));

    settings next;
    QCOMPARE(next.lastSelectedLogin(), QStringLiteral("alice@example.com"));
    QVERIFY(restored(next));
    secrets.verifyHeldBy(*next.selectedUserShared());
    QCOMPARE(next.selectedUserLocal()->refreshToken(), secrets.refreshToken);
}

void tst_secrets::secretsInAnOlderFileMoveToTheStore()
{
    QFile older(settings::sharedPath());
    QVERIFY(older.open(QIODevice::WriteOnly));
    // The older file format held secrets in the JSON itself, percent-encoded. The read decodes
    // them, so "%2B" becomes "+" and "%20" becomes a space.
    older.write(R"({"lastSelectedLogin": "bob", "users": [{"login": "bob",
        "refreshToken": "legacy%2Btoken", "zendeskIntegration": {"token": "zen%20token"}}]})");
    older.close();
    {
        settings current;
        QCOMPARE(current.selectedUserShared()->refreshToken(), QStringLiteral("legacy+token"));
        // Flushing moves these secrets into the store and leaves them out of the rewritten file.
        QVERIFY(current.flush());
    }
    QVERIFY(!fileContents(settings::sharedPath()).contains("legacy"));
    QVERIFY(!fileContents(settings::sharedPath()).contains("zen%20token"));
    QCOMPARE(stored("shared/bob/refreshToken"), QStringLiteral("legacy+token"));

    settings next;
    QVERIFY(restored(next));
    QCOMPARE(next.selectedUserShared()->refreshToken(), QStringLiteral("legacy+token"));
    QCOMPARE(next.selectedUserShared()->zendeskIntegration()->token(), QStringLiteral("zen token"));
}

void tst_secrets::forgettingAndResettingRemoveSecrets()
{
    {
        settings current;
        current.init(QStringLiteral("stay"), QStringLiteral("stay-token"), false);
        // The second init selects its account, so removeCurrentAccount below acts on that one.
        current.init(QStringLiteral("leave"), QStringLiteral("leave-token"), false);
        current.selectedUserShared()->zendeskIntegration()->setToken(QStringLiteral("leave-zen"));
    }
    QCOMPARE(stored("shared/leave/zendeskIntegration/token"), QStringLiteral("leave-zen"));
    {
        settings leaving;
        // Removing the current account deletes its secrets in both the shared and local sections.
        // The other account keeps its own secrets.
        leaving.removeCurrentAccount();
    }
    QVERIFY(stored("shared/leave/refreshToken").isEmpty());
    QVERIFY(stored("local/leave/refreshToken").isEmpty());
    QVERIFY(stored("shared/leave/zendeskIntegration/token").isEmpty());
    QCOMPARE(stored("shared/stay/refreshToken"), QStringLiteral("stay-token"));

    settings remaining;
    QVERIFY(restored(remaining));
    QCOMPARE(remaining.selectedUserShared()->refreshToken(), QStringLiteral("stay-token"));
    // reset() also deletes the secrets of the remaining account.
    remaining.reset();
    QVERIFY(stored("shared/stay/refreshToken").isEmpty());
    QVERIFY(stored("local/stay/refreshToken").isEmpty());
}

// The store may first ask the user to unlock it: neither building nor ending the settings waits
// for it (an event that is due would run inside a nested event loop); the secrets arrive when the
// store answers, and a write made before that wins over what the store held.
void tst_secrets::storeIsNeverWaitedFor()
{
    {
        settings current;
        current.init(QStringLiteral("carl"), QStringLiteral("carl-token"), false);
        current.selectedUserShared()->zendeskIntegration()->setToken(QStringLiteral("carl-zen"));
    }
    QCOMPARE(stored("shared/carl/refreshToken"), QStringLiteral("carl-token"));

    bool ranMeanwhile = false;
    // A zero-delay timer detects any event loop run. It has not fired after construction, so the
    // constructor did not wait for the store. It fires during restored(), which runs the loop.
    QTimer::singleShot(0, this, [&ranMeanwhile] { ranMeanwhile = true; });
    auto loading = std::make_unique<settings>();
    QVERIFY(!ranMeanwhile);
    QVERIFY(!loading->secretsRestored());
    QVERIFY(restored(*loading));
    QVERIFY(ranMeanwhile);
    QCOMPARE(loading->selectedUserShared()->refreshToken(), QStringLiteral("carl-token"));
    QCOMPARE(loading->selectedUserShared()->zendeskIntegration()->token(),
             QStringLiteral("carl-zen"));

    // A token given before the store answers is the one kept; one not read yet is not removed.
    settings early;
    // This token is set before the store's answer arrives. The answer does not overwrite it, and
    // the flush replaces the stored copy, while the stored zendesk token is left as it was.
    early.selectedUserShared()->setRefreshToken(QStringLiteral("carl-rotated"));
    QVERIFY(early.flush());
    QVERIFY(restored(early));
    QCOMPARE(early.selectedUserShared()->refreshToken(), QStringLiteral("carl-rotated"));
    QCOMPARE(stored("shared/carl/refreshToken"), QStringLiteral("carl-rotated"));
    QCOMPARE(stored("shared/carl/zendeskIntegration/token"), QStringLiteral("carl-zen"));

    // So is one given before the store answers and not written yet (the autosave comes later).
    settings unflushed;
    // The change is not flushed, yet the late answer still does not overwrite it. The refresh
    // token comes back as the one flushed above.
    unflushed.selectedUserShared()->zendeskIntegration()->setToken(QStringLiteral("carl-zen-new"));
    QVERIFY(restored(unflushed));
    QCOMPARE(unflushed.selectedUserShared()->zendeskIntegration()->token(),
             QStringLiteral("carl-zen-new"));
    QCOMPARE(unflushed.selectedUserShared()->refreshToken(), QStringLiteral("carl-rotated"));

    ranMeanwhile = false;
    // The destructor writes the new token without running the event loop, since the timer stays
    // pending. The store answers in order, so the later read sees this write.
    loading->selectedUserShared()->setRefreshToken(QStringLiteral("carl-last"));
    QTimer::singleShot(0, this, [&ranMeanwhile] { ranMeanwhile = true; });
    loading.reset();
    QVERIFY(!ranMeanwhile);
    QCOMPARE(stored("shared/carl/refreshToken"), QStringLiteral("carl-last"));
}

// QTEST_MAIN creates the application object and runs every test slot in declaration order.
QTEST_MAIN(tst_secrets)
#include "tst_secrets.moc"
