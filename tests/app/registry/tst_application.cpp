#include "application.h"
#include "autom.h"
#include "call.h"
#include "outgoingnumber.h"
#include "pendingcmdlaction.h"
#include "phonedevice.h"
#include "recording.h"
#include "standinexchange.h"
#include "standinlogin.h"
#include "utility.h"
#include "webchathistory.h"
#include "webchatsession.h"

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

namespace {
QSharedPointer<zov::call> makeCall(const QString &guid, const QString &direction)
{
    auto item = QSharedPointer<zov::call>::create();
    item->parseFromJSON({{"direction", direction}});
    item->setCallGuid(guid);
    return item;
}
} // namespace

class tst_application : public QObject
{
    Q_OBJECT

public:
    explicit tst_application(application &app)
        : m_app(app)
    {}

private:
    application &m_app;
    zov::test::standInExchange m_exchange;
    zov::test::standInLogin m_login{m_exchange};

    zov::models &models() { return *m_app.models(); }

    // The first row at which a request for that path (and query part) arrived; -1 when none.
    int rowOf(const QString &path, const QString &queryPart = {}, int from = 0) const
    {
        const auto requests = m_exchange.requests();
        for (int row = from; row < requests.size(); ++row) {
            if (requests[row].path == path && requests[row].query.contains(queryPart))
                return row;
        }
        return -1;
    }

    // Checks that one run of the chain, starting at `from`, went step by step.
    void verifyChainFrom(int from)
    {
        const int colors = rowOf(u"/color"_qs, {}, from);
        const int own = rowOf(u"/combifetch"_qs, u"read_user"_qs, from);
        const int users = rowOf(u"/combifetch"_qs, u"browse_users"_qs, from);
        const int contacts = rowOf(u"/user/contacts"_qs, {}, from);
        QVERIFY(colors >= from);
        QVERIFY(own > colors);
        QVERIFY(users > own && contacts > own);
        // The contacts are in: the permissions and the eleven managers start.
        const QStringList second = {u"/user/101/acl/permission"_qs,
                                    u"/user/omnigroup"_qs,
                                    u"/user/accounts"_qs,
                                    u"/user/calls"_qs,
                                    u"/user/call/history"_qs,
                                    u"/user/avatar"_qs,
                                    u"/user/mailbox"_qs,
                                    u"/user/recordings"_qs,
                                    u"/user/webchat/channel"_qs,
                                    u"/user/messagetemplate"_qs,
                                    u"/user/tbr"_qs};
        for (const QString &path : second) {
            const int row = rowOf(path, {}, from);
            QVERIFY2(row > users && row > contacts, qPrintable(path));
        }
        QVERIFY(rowOf(u"/combifetch"_qs, u"browse_queues"_qs, from) > contacts);
        // The permissions are in: the last four start.
        const int rights = rowOf(u"/user/101/acl/permission"_qs, {}, from);
        for (const QString &path :
             {u"/company/cfc"_qs, u"/user/sms"_qs, u"/user/chat/rooms"_qs, u"/sound"_qs}) {
            QVERIFY2(rowOf(path, {}, from) > rights, qPrintable(path));
        }
    }

    bool waitForRequest(const QString &path, int from)
    {
        return QTest::qWaitFor([&] { return rowOf(path, {}, from) >= 0; }, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                       QStringLiteral("/program-company.json")));
        m_login.addAccount(zov::test::standInAccount::fromJson(m_exchange.account()));
        QVERIFY(m_exchange.start());
        m_app.restAPIManager()->setApiUrl(m_exchange.apiUrl());
        m_app.websocket()->setFeedUrl(m_exchange.feedUrl());
        m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
        m_app.init();
        QVERIFY(m_app.mainWindow());
    }

    void chainRunsAfterLoginAndAfterReconnection()
    {
        QVERIFY(!m_app.settings()->autoSave());
        m_app.modules()->auth()->login(m_exchange.account().value(u"username").toString(),
                                       m_exchange.account().value(u"password").toString());
        QVERIFY(waitForRequest(u"/sound"_qs, 0));
        verifyChainFrom(0);
        QVERIFY(m_app.settings()->autoSave());
        QCOMPARE(m_app.modules()->auth()->status(), zov::AuthStatus::Success);
        QVERIFY(models().ownUser());
        QCOMPARE(models().ownUser()->id(), u"101_user"_qs);

        // The feed drops; its reconnection is a new success and runs the whole chain again.
        QTRY_VERIFY(rowOf(u"/sound/tts/language"_qs) >= 0);
        const int before = int(m_exchange.requests().size());
        m_exchange.dropFeedConnections();
        QVERIFY(waitForRequest(u"/sound"_qs, before));
        verifyChainFrom(before);
    }

    void automationRunsARecordingProgram()
    {
        // A small program that writes each argument it gets on a line of its own.
        QTemporaryDir folder;
        const QString program = folder.filePath(u"record"_qs);
        const QString output = folder.filePath(u"arguments.txt"_qs);
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                     "mv \"$0.part\" \"$(dirname \"$0\")/arguments.txt\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

        auto automation = QSharedPointer<zovPref::autom>::create();
        automation->setActionType(0);
        automation->setActionTarget(program);
        automation->setActionTargetArgs(
            u"--number $(REMOTE_NUMBER) \"$(REMOTE_NAME)\" --to $(INCOMING_PSTN_NUMBER)"_qs);
        automation->setTriggerOnIncomingCall(true);
        automation->setTriggerOnAllPhoneDevices(true);
        zov::list *automations = m_app.settings()->qmlSelectedUserLocal()->automations();
        automations->append(automation);

        // The caller's name carries quotes and a command; it stays one argument.
        const QJsonObject ringing{
            {"direction", "IN"},
            {"did", "+4681234"},
            {"local", QJsonArray{QJsonObject{{"id", "ch1"}, {"state", 4}}}},
            {"remote", QJsonArray{QJsonObject{{"number", "+46701234567"},
                                              {"name", "Ola \"Holm\"; rm -rf ~"}}}}};
        m_exchange.pushEvent(u"UserCalls"_qs,
                             QJsonObject{{"calls", QJsonObject{{"g-ring", ringing}}}});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(output), 10000);
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{u"--number"_qs, u"+46701234567"_qs, u"Ola \"Holm\"; rm -rf ~"_qs,
                              u"--to"_qs, u"+4681234"_qs}));
        QTRY_COMPARE(models().calls()->count(), 1);

        // The next report of the same call runs nothing again.
        QFile::remove(output);
        m_exchange.pushEvent(u"UserCalls"_qs,
                             QJsonObject{{"calls", QJsonObject{{"g-ring", ringing}}}});
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(output));
        automations->remove(automation->id());
        m_exchange.pushEvent(u"UserCalls"_qs, QJsonObject{{"calls", QJsonObject{}}});
        QTRY_COMPARE(models().calls()->count(), 0);
    }

    void unreadFillsTheCounters()
    {
        // The reply of the demo company, asked for once the users are in.
        QTRY_COMPARE(models().unreadTicketsCommonCount(), 5);
        QCOMPARE(models().unreadRecordingsCount(), 1);
        QCOMPARE(models().unreadVoicemailsCount(), 2);
        QCOMPARE(models().unreadChatMessagesCount(), 3);
        QCOMPARE(models().unreadMissedCallsCount(), 4);

        // A reply without a key keeps its counter; a ticket that is no object counts 0.
        m_exchange.setReply("GET", u"/unread"_qs,
                            zov::test::cannedReply::json(QJsonObject{{"ticket", 3}}));
        QSignalSpy voicemails(&models(), &zov::models::unreadVoicemailsCountChanged);
        models().updateUnreadCounters();
        QTRY_COMPARE(models().unreadTicketsCommonCount(), 0);
        QCOMPARE(models().unreadVoicemailsCount(), 2);
        QCOMPARE(voicemails.size(), 0);
    }

    void managersFillTheLists()
    {
        QTRY_COMPARE(models().phoneDevices()->count(), 1);
        QCOMPARE(models().selectedPhoneDevice()->label(), u"Desk phone 201"_qs);
        QCOMPARE(models().queues()->count(), 2);
        QCOMPARE(models().visibleQueues()->count(), 2);
        // Four company users and one address-book contact.
        QCOMPARE(models().contactsModel()->master()->count(), 5);
        QVERIFY(zov::contactsModel::findContactById(u"c900_contact"_qs));
        QTRY_COMPARE(models().chats()->count(), 1);
        QCOMPARE(models().visibleChats()->count(), 1);

        models().setSearchText(u"sal"_qs);
        QCOMPARE(models().visibleQueues()->count(), 1);
        QCOMPARE(models().visibleChats()->count(), 0);
        models().setSearchText({});
    }

    void pendingCallsWaitForConfirmation()
    {
        QTRY_VERIFY(models().selectedPhoneDevice());
        zov::list *pending = models().pendingCmdlActions();
        const QString callPath = u"/account/501/call"_qs;
        const int before = int(m_exchange.requests("POST", callPath).size());

        // A link handed over by the desktop.
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0701"_qs)));
        QCOMPARE(pending->count(), 1);
        QTest::qWait(200);
        QCOMPARE(m_exchange.requests("POST", callPath).size(), before);

        pending->at(0).objectCast<zov::pendingCmdlAction>()->confirm();
        QTRY_COMPARE(m_exchange.requests("POST", callPath).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", callPath).constLast().body, QByteArray("exten=0701"));
        QCOMPARE(pending->count(), 0);
    }

    // The call request carries the number as one escaped value; QML's null for the device means
    // the selected one.
    void callRequestFromTheSelectedDevice_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QVariant>("device");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no device") << "0701" << QVariant() << QByteArray("exten=0701");
        QTest::newRow("null device")
            << "0702" << QVariant::fromValue(nullptr) << QByteArray("exten=0702");
        QTest::newRow("empty device") << "0703" << QVariant(QString()) << QByteArray("exten=0703");
        QTest::newRow("form field in the number")
            << "112&account_id=7" << QVariant() << QByteArray("exten=112%26account_id%3D7");
    }
    void callRequestFromTheSelectedDevice()
    {
        QFETCH(QString, number);
        QFETCH(QVariant, device);
        QFETCH(QByteArray, body);
        QTRY_VERIFY(models().selectedPhoneDevice());
        const QString callPath = u"/account/501/call"_qs;
        const int before = int(m_exchange.requests("POST", callPath).size());
        m_app.modules()->calls()->call(number, device);
        QTRY_COMPARE(m_exchange.requests("POST", callPath).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", callPath).constLast().body, body);
    }

    void otherProcessesMaySendOnlyCallsAndHangups_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<bool>("accepted");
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
        models().setSelectedPhoneDevice(nullptr);
        zov::list *pending = models().pendingCmdlActions();
        pending->clear();
        QVERIFY(QMetaObject::invokeMethod(&m_app, "processOtherAppInstanceMessage",
                                          Q_ARG(QJsonObject, message)));
        QCOMPARE(pending->count(), accepted ? 1 : 0);
        if (accepted && message.value(u"type").toString() == u"call"_qs) {
            const auto action = pending->at(0).objectCast<zov::pendingCmdlAction>();
            QCOMPARE(action->data(), u"+4670"_qs);
            QVERIFY(!action->confirmed());
        }
        pending->clear();
        models().setSelectedPhoneDevice(device);
    }

    void selectedCallFollowsTheCalls()
    {
        zov::list *calls = models().calls();
        calls->clear();
        QVERIFY(!models().selectedCall());
        const auto a = makeCall(u"a"_qs, u"IN"_qs);
        const auto b = makeCall(u"b"_qs, u"IN"_qs);
        calls->append(a);
        QCOMPARE(models().selectedCall(), a);
        calls->append(b);
        QCOMPARE(models().selectedCall(), a);
        const auto c = makeCall(u"c"_qs, u"OUT"_qs);
        calls->append(c);
        QCOMPARE(models().selectedCall(), c);
        calls->append(makeCall(u"d"_qs, u"IN"_qs));
        QCOMPARE(models().selectedCall(), c);
        calls->remove(u"c"_qs);
        QCOMPARE(models().selectedCall(), a);
        calls->clear();
        QVERIFY(!models().selectedCall());
    }

    void qmlWritersHoldTheListEntry()
    {
        zov::list *calls = models().calls();
        const auto kept = makeCall(u"g1"_qs, u"IN"_qs);
        calls->append(kept);
        QSignalSpy changed(&models(), &zov::models::draggingCallChanged);
        // A copy of the call from another list selects the entry of the calls list.
        const auto copy = makeCall(u"g1"_qs, u"IN"_qs);
        models().qmlSetDraggingCall(copy.data());
        QCOMPARE(models().draggingCall(), kept);
        const auto stranger = makeCall(u"zz"_qs, u"IN"_qs);
        models().qmlSetDraggingCall(stranger.data());
        QVERIFY(!models().draggingCall());
        QCOMPARE(changed.size(), 2);
        calls->clear();

        // No outgoing number means the profile's own one, the entry "0".
        QTRY_VERIFY(models().outgoingNumbers()->contains(u"0"_qs));
        models().qmlSetSelectedOutgoingNumber(nullptr);
        QVERIFY(models().selectedOutgoingNumber());
        QCOMPARE(models().selectedOutgoingNumber()->id(), u"0"_qs);
    }

    void ownUserNeedsAKnownContact()
    {
        QSignalSpy changed(&models(), &zov::models::ownUserChanged);
        QVERIFY(!models().setOwnUser(u"nobody_user"_qs));
        QVERIFY(!models().ownUser());
        QCOMPARE(changed.size(), 0);
        QVERIFY(models().setOwnUser(u"101_user"_qs));
        QCOMPARE(changed.size(), 1);
    }

    void webchatSelectionMarksOneReservedSession()
    {
        zov::list *sessions = models().webchatSessions();
        const auto reserved = [](const QString &id) {
            auto session = QSharedPointer<zov::webchatSession>::create();
            session->parseFromJSON({{"id", id}, {"reserved_by", "101"}});
            return session;
        };
        const auto first = reserved(u"w1"_qs);
        const auto second = reserved(u"w2"_qs);
        sessions->append(first);
        sessions->append(second);
        QCOMPARE(models().reservedWebchatSessions()->count(), 2);

        QSignalSpy changed(&models(), &zov::models::selectedWebchatSessionChanged);
        models().qmlSelectWebchatSession(second.data());
        QVERIFY(second->isSelected() && !first->isSelected());
        models().selectWebchatSession(second);
        QCOMPARE(changed.size(), 1);
        models().qmlUnselectWebchatSession(second.data());
        QVERIFY(!models().selectedWebchatSession());
        QVERIFY(!second->isSelected());

        // Without a list to look in, a history entry selects nothing.
        QSignalSpy history(&models(), &zov::models::selectedWebchatSessionHistoryChanged);
        auto entry = QSharedPointer<zov::webchatHistory>::create();
        models().qmlSetSelectedWebchatSessionHistory(entry.data(), nullptr);
        QCOMPARE(history.size(), 0);
        sessions->clear();
    }

    void newRecordingsShowTheFirstTen()
    {
        zov::list *recordings = models().recordings();
        recordings->clear();
        for (int i = 0; i < 12; ++i) {
            auto item = QSharedPointer<zov::recording>::create();
            item->setId(QString::number(i));
            recordings->append(item);
        }
        QCOMPARE(models().newRecordings()->count(), 10);
        recordings->clear();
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
        QCOMPARE(ids, (QStringList{u"-1"_qs, u"mine"_qs, u"-2"_qs, u"-3"_qs}));
    }

    void windowStateSignalsOnlyChanges()
    {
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
        QTemporaryDir assets;
        QDir(assets.path()).mkpath(u"styles"_qs);
        QFile light(assets.filePath(u"styles/Light.qml"_qs));
        QVERIFY(light.open(QIODevice::WriteOnly));
        light.write("import QtQuick\nQtObject { property QtObject modulesSpecific: QtObject {"
                    " property string chatGptAvatarImage: \"bot.svg\" } }\n");
        light.close();
        qputenv("ZOV_ASSETS_DIR", assets.path().toUtf8());

        QSignalSpy changed(&m_app, &application::styleChanged);
        m_app.setStyle(2);
        QVERIFY(!m_app.style());
        QCOMPARE(m_app.currentStyleIndex(), 2);
        QVERIFY(!m_app.styleProperty("modulesSpecific", "chatGptAvatarImage").isValid());
        m_app.setStyle(0);
        QVERIFY(m_app.style());
        QCOMPARE(m_app.styleProperty("modulesSpecific", "chatGptAvatarImage").toString(),
                 u"bot.svg"_qs);
        QVERIFY(!m_app.styleProperty("colors", "x").isValid());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(m_app.settings()->lastSelectedStyle(), 0);
        qunsetenv("ZOV_ASSETS_DIR");
    }

    void onlyTheOwnCacheFolderMayGo_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("kept");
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
        QVERIFY(cache.startsWith(shared + QLatin1Char('/')));
        QVERIFY(QDir().mkpath(shared + u"/other-program"_qs));
        QFile cached(cache + u"/avatar.png"_qs);
        QVERIFY(cached.open(QIODevice::WriteOnly));
        cached.close();
        QVERIFY(m_app.settings()->flush());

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
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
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
