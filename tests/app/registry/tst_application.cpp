#include "application.h"
#include "contact.h"
#include "pendingcmdlaction.h"
#include "phonedevice.h"
#include "standinexchange.h"
#include "standinlogin.h"
#include "utility.h"

#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

using zov::application;

class tst_application : public QObject
{
    Q_OBJECT

public:
    // The application is created in main and outlives this object; the test only borrows it.
    explicit tst_application(application &app)
        : m_app(app)
    {}

private:
    application &m_app;
    zov::test::standInExchange m_exchange;
    // Members are built in declaration order, so m_exchange has to stay declared above m_login,
    // which is built from it.
    zov::test::standInLogin m_login{m_exchange};

    zov::models &models() { return *m_app.models(); }

    // The first row at which a request for that path (and query part) arrived; -1 when none.
    int rowOf(const QString &path, const QString &queryPart = {}, int from = 0) const
    {
        const auto requests = m_exchange.requests();
        for (int row = from; row < requests.size(); ++row) {
            // An empty queryPart matches any query, because QString::contains of an empty string
            // is true; so rowOf(u"/color") ignores the query part.
            if (requests[row].path == path && requests[row].query.contains(queryPart))
                return row;
        }
        return -1;
    }

    // Checks that one run of the chain, starting at `from`, went step by step.
    void verifyChainFrom(int from, bool firstRun)
    {
        // Every later row is compared with these, and a missing request gives -1. Because colors
        // >= from >= 0, any -1 further down fails its comparison instead of passing unnoticed.
        const int colors = rowOf(u"/color"_qs, {}, from);
        const int own = rowOf(u"/combifetch"_qs, u"read_user"_qs, from);
        const int users = rowOf(u"/combifetch"_qs, u"browse_users"_qs, from);
        const int contacts = rowOf(u"/user/contacts"_qs, {}, from);
        QVERIFY(colors >= from);
        QVERIFY(own > colors);
        // Order of the first half: /color, then the combifetch for the own user, then the user
        // list and the contacts, in either order between them.
        QVERIFY(users > own && contacts > own);
        // The contacts are in: the permissions and the eleven managers start.
        const QStringList second = {u"/user/101/acl/permission"_qs,
                                    u"/user/omnigroup"_qs,
                                    u"/user/accounts"_qs,
                                    u"/user/calls"_qs,
                                    u"/user/call/history"_qs,
                                    u"/user/101/avatar"_qs,
                                    // A later run knows the mailbox: it asks for its page.
                                    firstRun ? u"/user/mailbox"_qs : u"/mailbox/m1/voicemail"_qs,
                                    u"/user/recordings"_qs,
                                    u"/user/webchat/channel"_qs,
                                    u"/user/messagetemplate"_qs,
                                    u"/user/tbr"_qs};
        // Each of the eleven must come after both the users and the contacts rows. For example,
        // with users at row 7 and contacts at row 9, the avatar request has to be row 10 or later.
        for (const QString &path : second) {
            const int row = rowOf(path, {}, from);
            QVERIFY2(row > users && row > contacts, qPrintable(path));
        }
        // The queues wait only for the contacts, not for the users.
        QVERIFY(rowOf(u"/combifetch"_qs, u"browse_queues"_qs, from) > contacts);
        // The permissions are in: the last four start.
        const int rights = rowOf(u"/user/101/acl/permission"_qs, {}, from);
        for (const QString &path :
             {u"/company/cfc"_qs, u"/user/sms"_qs, u"/user/chat/rooms"_qs, u"/sound"_qs}) {
            // The SMS are never loaded again: a later run asks for a page only while the list
            // holds fewer than the service's total, and the demo company has none.
            if (!firstRun && path == u"/user/sms"_qs) {
                // -1 here means no SMS request at or after `from`. An SMS request from the first
                // run, before `from`, does not count.
                QCOMPARE(rowOf(path, {}, from), -1);
                continue;
            }
            QVERIFY2(rowOf(path, {}, from) > rights, qPrintable(path));
        }
    }

    bool waitForRequest(const QString &path, int from)
    {
        // Polls for up to 10 seconds for the first request to that path at or after `from`.
        return QTest::qWaitFor([&] { return rowOf(path, {}, from) >= 0; }, 10000);
    }

private slots:
    void initTestCase()
    {
        // The company file supplies the account that the login below uses. The test case stops
        // here if the file cannot be loaded.
        QVERIFY(m_exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                       QStringLiteral("/program-company.json")));
        m_login.addAccount(zov::test::standInAccount::fromJson(m_exchange.account()));
        QVERIFY(m_exchange.start());
        m_app.restAPIManager()->setApiUrl(m_exchange.apiUrl());
        m_app.websocket()->setFeedUrl(m_exchange.feedUrl());
        // A 100 ms reconnect interval lets the dropped feed in the chain test come back well
        // inside that test's 10-second waits.
        m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
        m_app.init();
        QVERIFY(m_app.mainWindow());
    }

    void chainRunsAfterLoginAndAfterReconnection()
    {
        // Settings are not saved automatically before a login; after the chain has run, autosave
        // is on.
        QVERIFY(!m_app.settings()->autoSave());
        m_app.modules()->auth()->login(m_exchange.account().value(u"username").toString(),
                                       m_exchange.account().value(u"password").toString());
        QVERIFY(waitForRequest(u"/sound"_qs, 0));
        verifyChainFrom(0, true);
        QVERIFY(m_app.settings()->autoSave());
        QCOMPARE(m_app.modules()->auth()->status(), zov::AuthStatus::Success);
        QVERIFY(models().ownUser());
        QCOMPARE(models().ownUser()->id(), u"101_user"_qs);

        // The feed drops; its reconnection is a new success and runs the whole chain again.
        QTRY_VERIFY(rowOf(u"/sound/tts/language"_qs) >= 0);
        // The mailbox's first page follows the mailbox's answer: the first run ends with it.
        QTRY_VERIFY(rowOf(u"/mailbox/m1/voicemail"_qs) >= 0);
        // Everything recorded before the drop is skipped. With 40 requests so far, the second run
        // is searched from row 40.
        const int before = int(m_exchange.requests().size());
        m_exchange.dropFeedConnections();
        QVERIFY(waitForRequest(u"/sound"_qs, before));
        verifyChainFrom(before, false);
    }

    void pendingCallsWaitForConfirmation()
    {
        QTRY_VERIFY(models().selectedPhoneDevice());
        zov::list *pending = models().pendingCmdlActions();
        const QString callPath = u"/account/501/call"_qs;
        // Earlier POSTs to the same path are counted first, so only the call made here raises the
        // total.
        const int before = int(m_exchange.requests("POST", callPath).size());

        // A link handed over by the desktop.
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0701"_qs)));
        // openUrl reaches calltoProtocolHandler, which main registered for tel. The pending action
        // already exists when openUrl returns.
        QCOMPARE(pending->count(), 1);
        // The 200 ms wait shows that no call is placed while the action waits for confirmation.
        QTest::qWait(200);
        QCOMPARE(m_exchange.requests("POST", callPath).size(), before);

        // Confirming places the call: one more POST, whose body carries the number as exten.
        pending->at(0).objectCast<zov::pendingCmdlAction>()->confirm();
        QTRY_COMPARE(m_exchange.requests("POST", callPath).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", callPath).constLast().body, QByteArray("exten=0701"));
        QCOMPARE(pending->count(), 0);
    }

    void otherProcessesMaySendOnlyCallsAndHangups_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<bool>("accepted");
        // %2B is a percent-encoded plus sign. The rejected call rows carry an encoded & and =, or
        // encoded angle brackets, in the number.
        QTest::newRow("call") << QJsonObject{{"type", "call"}, {"data", "%2B4670"}} << true;
        QTest::newRow("hangup") << QJsonObject{{"type", "hangup"}, {"data", QString()}} << true;
        QTest::newRow("login") << QJsonObject{{"type", "login"}, {"data", "a__sep__b"}} << false;
        QTest::newRow("call without number") << QJsonObject{{"type", "call"}} << false;
        QTest::newRow("call with form fields")
            << QJsonObject{{"type", "call"}, {"data", "112%26account_id%3D7"}} << false;
        QTest::newRow("call with markup")
            << QJsonObject{{"type", "call"}, {"data", "%3Cs%3E0701%3C%2Fs%3E0702"}} << false;
        QTest::newRow("no object") << QJsonObject{} << false;
    }

    void otherProcessesMaySendOnlyCallsAndHangups()
    {
        QFETCH(QJsonObject, message);
        QFETCH(bool, accepted);
        // Nothing is carried out here: no phone device stands ready.
        const auto device = models().selectedPhoneDevice();
        // With no phone device, an accepted message stays pending instead of being carried out.
        // The device is restored at the end.
        models().setSelectedPhoneDevice(nullptr);
        zov::list *pending = models().pendingCmdlActions();
        pending->clear();
        // Called by name through the meta-object. invokeMethod returns false if no such invokable
        // method exists, and the test then fails.
        QVERIFY(QMetaObject::invokeMethod(&m_app, "processOtherAppInstanceMessage",
                                          Q_ARG(QJsonObject, message)));
        QCOMPARE(pending->count(), accepted ? 1 : 0);
        if (accepted && message.value(u"type").toString() == u"call"_qs) {
            const auto action = pending->at(0).objectCast<zov::pendingCmdlAction>();
            // The stored number is percent-decoded, so %2B4670 becomes +4670.
            QCOMPARE(action->data(), u"+4670"_qs);
            QVERIFY(!action->confirmed());
        }
        pending->clear();
        models().setSelectedPhoneDevice(device);
    }

    void notificationsNumberThemselves()
    {
        QSignalSpy shown(&m_app, &application::requestShowNotification);
        m_app.showNotification({}, u"default"_qs, 0, {});
        m_app.showNotification(u"mine"_qs, u"default"_qs, 0, {});
        m_app.showNotification({}, u"default"_qs, 0, {});
        m_app.showNotification({}, u"withCall"_qs, 10, {});
        QStringList ids;
        for (const auto &arguments : shown)
            ids << arguments.at(0).toString();
        // Notifications without an id get -1, -2 and -3 in turn. The one with its own id, "mine",
        // keeps that id and uses up no number.
        QCOMPARE(ids, (QStringList{u"-1"_qs, u"mine"_qs, u"-2"_qs, u"-3"_qs}));
    }

    void windowStateSignalsOnlyChanges()
    {
        // `other` is the opposite of the current state, so the first setter call is always a
        // change and the second a repeat.
        const bool other = !m_app.isWindowActive();
        QSignalSpy active(&m_app, &application::isWindowActiveChanged);
        m_app.setIsWindowActive(other);
        m_app.setIsWindowActive(other);
        QCOMPARE(active.size(), 1);
        QSignalSpy module(&m_app, &application::currentModuleObjectNameChanged);
        m_app.setCurrentModuleObjectName(u"chats"_qs);
        m_app.setCurrentModuleObjectName(u"chats"_qs);
        QCOMPARE(module.size(), 1);
    }

    void stylesComeFromTheAssets()
    {
        // A minimal Light.qml in a temporary assets folder. ZOV_ASSETS_DIR points the style loader
        // at it.
        QTemporaryDir assets;
        QDir(assets.path()).mkpath(u"styles"_qs);
        QFile light(assets.filePath(u"styles/Light.qml"_qs));
        QVERIFY(light.open(QIODevice::WriteOnly));
        light.write("import QtQuick\nQtObject { property QtObject modulesSpecific: QtObject {"
                    " property string chatGptAvatarImage: \"bot.svg\" } }\n");
        light.close();
        qputenv("ZOV_ASSETS_DIR", assets.path().toUtf8());

        QSignalSpy changed(&m_app, &application::styleChanged);
        m_app.setStyle(0);
        QVERIFY(m_app.style());
        QCOMPARE(m_app.styleProperty("modulesSpecific", "chatGptAvatarImage").toString(),
                 u"bot.svg"_qs);
        // A group that the style does not have gives an invalid QVariant rather than an error.
        QVERIFY(!m_app.styleProperty("colors", "x").isValid());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_app.settings()->lastSelectedStyle(), 0);
        // An index of no style (a settings file read as -1 or a later number) is the default
        // style, and is stored so.
        for (const int damaged : {2, -1}) {
            m_app.settings()->setLastSelectedStyle(damaged);
            m_app.setStyle(damaged);
            QVERIFY(m_app.style());
            QCOMPARE(m_app.currentStyleIndex(), 0);
            QCOMPARE(m_app.settings()->lastSelectedStyle(), 0);
        }
        // The temporary folder is deleted when this slot ends, so the variable must not outlive
        // it.
        qunsetenv("ZOV_ASSETS_DIR");
    }

    void onlyTheOwnCacheFolderMayGo_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("kept");
        // Only the program's own folder under the user cache is returned, cleaned. Any other path,
        // including a parent, a sibling with a similar prefix, or one that climbs out with "..",
        // gives an empty string.
        const QString own = u"/home/u/.cache/Quorvel/BrasmoorV2"_qs;
        QTest::newRow("own folder") << own << own;
        QTest::newRow("own folder, unclean") << u"/home/u/.cache//Quorvel/./BrasmoorV2/"_qs << own;
        QTest::newRow("the user's cache folder") << u"/home/u/.cache"_qs << QString();
        QTest::newRow("organisation folder") << u"/home/u/.cache/Quorvel"_qs << QString();
        QTest::newRow("outside") << u"/home/u/BrasmoorV2"_qs << QString();
        QTest::newRow("climbing out") << u"/home/u/.cache/../BrasmoorV2"_qs << QString();
        QTest::newRow("similar prefix") << u"/home/u/.cache2/BrasmoorV2"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void onlyTheOwnCacheFolderMayGo()
    {
        QFETCH(QString, cache);
        QFETCH(QString, kept);
        QCOMPARE(application::ownCacheFolder(cache, u"/home/u/.cache"_qs, u"BrasmoorV2"_qs), kept);
    }

    // Last: a restart ends this process's event loop.
    void restartWithRemovalTouchesOnlyOwnFolders()
    {
        const QString cache = zov::utility::cacheDir();
        const QString shared =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        // The cache has to sit inside the shared cache folder; otherwise the check that
        // other-program survives the restart would prove nothing.
        QVERIFY(cache.startsWith(shared + QLatin1Char('/')));
        QVERIFY(QDir().mkpath(shared + u"/other-program"_qs));
        QFile cached(cache + u"/avatar.png"_qs);
        QVERIFY(cached.open(QIODevice::WriteOnly));
        cached.close();
        // Flushing writes the settings files to disk, so the later checks that they are gone test
        // the removal itself.
        QVERIFY(m_app.settings()->flush());

        // true asks for the program's files to be removed before the restart, as the checks below
        // expect.
        m_app.restart(true);
        QVERIFY(!QFileInfo::exists(cache));
        QVERIFY(QFileInfo::exists(shared + u"/other-program"_qs));
        QVERIFY(!QFileInfo::exists(zov::settings::localPath()));
        QVERIFY(!QFileInfo::exists(zov::settings::sharedPath()));
    }
};

int main(int argc, char *argv[])
{
    // The restart under test starts this program again with "forcestart": that copy ends here.
    if (argc > 1 && qstrcmp(argv[1], "forcestart") == 0)
        return 0;
    QTemporaryDir runtime;
    // Owner-only permissions, as a user session's runtime folder has.
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // A new UUID in the id keeps this run's instance name apart from any other run of this test.
    application app(u"tst-application-"_qs + QUuid::createUuid().toString(QUuid::Id128), argc,
                    argv);
    QDesktopServices::setUrlHandler(u"tel"_qs, &app, "calltoProtocolHandler");
    tst_application test(app);
    const int result = QTest::qExec(&test, argc, argv);
    // Leaving the event loop as the program does lets the softphone thread shut down.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    return result;
}

#include "tst_application.moc"
