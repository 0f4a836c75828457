#include "support/mainwindowrig.h"
#include "support/qtwarnings.h"

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

QtMessageHandler previousHandler = nullptr;

// The paths of the libraries this process has loaded.
QByteArray loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

} // namespace

QStringList mainWindowRig::warnings;

void mainWindowRig::collectWarning(QtMsgType type, const QMessageLogContext &context,
                                   const QString &message)
{
    if (isGateProbe(message)) {
        ++gateProbeReports;
        return;
    }
    if (type != QtDebugMsg && type != QtInfoMsg && !isStaleDelegateCancel(message))
        warnings << message;
    previousHandler(type, context, message);
}

mainWindowRig::mainWindowRig(application &app)
    : m_app(app)
{}

void mainWindowRig::startProgram()
{
    QVERIFY(m_shots.mkpath(QStringLiteral(".")));
    // The service keeps its feed alive with heartbeats; without them the program takes a
    // quiet two minutes for a lost connection and starts its session again mid-test.
    connect(&m_heartbeat, &QTimer::timeout, &m_exchange,
            &zov::test::standInExchange::sendHeartbeat);
    m_heartbeat.start(std::chrono::seconds(25));
    QVERIFY(m_exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                   QStringLiteral("/program-company.json")));
    // The company's call routing answers in place of the company file's empty lists.
    QFile routing(QStringLiteral(ZOV_STANDIN_DATA_DIR "/routing-company.json"));
    QVERIFY(routing.open(QIODevice::ReadOnly));
    m_routing.setCompany(QJsonDocument::fromJson(routing.readAll()).object());
    // A player bar closes when its sound has played: the sounds last until the bar has been
    // photographed in both themes and stopped.
    m_routing.soundMilliseconds = 20000;
    m_routing.serve();
    auto anna = zov::test::standInAccount::fromJson(m_exchange.account());
    // Anna may use the AI assistant (which this installation has not configured).
    QJsonArray general = anna.permissions.value(u"general").toArray();
    general.append(QJsonObject{{"namespace", "user"}, {"type", "ai_assistant"}, {"permission", 2}});
    anna.permissions.insert(u"general", general);
    m_login.addAccount(anna);
    auto carl = anna;
    carl.username = QStringLiteral("carl.dahl@demo.example");
    carl.password = QStringLiteral("carl-password-2");
    carl.tfaCode = QStringLiteral("424242");
    m_login.addAccount(carl);
    // The company's queues: Support, where Anna and Jonas answer and a caller waits, and
    // Sales; the other "/combifetch" requests keep the company's own answer.
    QFile company(QStringLiteral(ZOV_STANDIN_DATA_DIR) + QStringLiteral("/program-company.json"));
    QVERIFY(company.open(QIODevice::ReadOnly));
    QJsonObject combifetch;
    const QJsonObject companyData = QJsonDocument::fromJson(company.readAll()).object();
    for (const QJsonValue &route : companyData.value(u"routes").toArray())
        if (route.toObject().value(u"path").toString() == QLatin1String("/combifetch"))
            combifetch = route.toObject().value(u"body").toObject();
    m_queues = std::make_unique<zov::test::standInQueues>(m_exchange, combifetch);
    // The address book keeps the contacts that the contact screens create, change and
    // remove.
    m_directory = std::make_unique<zov::test::standInDirectory>(m_exchange, companyData);
    m_directory->serveAddressBook();
    using zov::test::standInQueues;
    m_queues->setQueues(
        {QJsonObject{{"id", "7"},
                     {"name", "Support"},
                     {"pbx_queue_number", "800"},
                     {"maxlen", 20},
                     {"waiting", 1},
                     {"completed", 41},
                     {"total", 48},
                     {"member_total", 2},
                     {"member_available", 2},
                     {"wait_avg", 34},
                     {"wait_longest", 95},
                     {"service_level", 0.82},
                     {"service_level_time", 60},
                     {"transcription", QJsonObject{{"enabled", "1"}}},
                     {"pbx_omnigroup_id", "g1"},
                     {"webchat_channel_id", "ch1"},
                     {"access", QJsonObject{{"pause_members", 1}, {"login_members", 1}, {"logout_members", 1}}},
                     {"members", QJsonArray{standInQueues::member("7", "1", "101", "Anna Berg", 1),
                                            standInQueues::member("7", "2", "102", "Jonas Lind", 2)}},
                     {"callers", QJsonArray{QJsonObject{{"id", "c1"},
                                                        {"number", "+46705550101"},
                                                        {"pbx_queue_id", "7"},
                                                        {"position", 1},
                                                        {"wait_time", 12}}}}},
         QJsonObject{{"id", "8"},
                     {"name", "Sales"},
                     {"pbx_queue_number", "801"},
                     {"members", QJsonArray{standInQueues::member("8", "3", "102", "Jonas Lind", 1)}},
                     {"callers", QJsonArray()}}});
    QJsonArray records;
    for (int i = 0; i < 6; ++i)
        records.append(QJsonObject{
            {"id", QStringLiteral("cdr%1").arg(i)},
            {"ast_queue_id", "7"},
            {"callerid", QStringLiteral("+4670555%1").arg(200 + i)},
            {"calldate", QStringLiteral("2026-12-12T1%1:15:00").arg(i)},
            {"disposition", i % 2 ? "ANSWERED" : "NOANSWERED"},
            {"reason", i % 2 ? "" : "EXITWITHTIMEOUT"},
            {"answered_by", i % 2 ? "Jonas Lind" : ""},
            {"talk_time", 60 + i},
            {"wait_time", 5 + i}});
    m_queues->setCallRecords(records);
    // The web shop's chat, served by Support: no chat at first; a visitor arrives in the
    // web-chat test. Anna's history holds two finished chats.
    m_webchat = std::make_unique<zov::test::standInWebchat>(m_exchange, QStringLiteral("101"));
    m_webchat->setGroups({QJsonObject{{"id", "g1"},
                                      {"name", "Web shop"},
                                      {"channels", QJsonObject{{"webchatt", true}}}}});
    const QDateTime finished = QDateTime::currentDateTimeUtc().addSecs(-7200);
    m_webchat->setHistory(
        {QJsonObject{{"session_id", 401}, {"omnigroup_id", "g1"}, {"pbx_user_id", "101"},
                     {"created_utc", finished.addSecs(-600).toString(Qt::ISODate)},
                     {"terminated_utc", finished.toString(Qt::ISODate)},
                     {"session_input",
                      QJsonArray{QJsonObject{{"input_key", "name"}, {"input_value", "ola holm"}},
                                 QJsonObject{{"input_key", "email"},
                                             {"input_value", "ola@example.com"}}}}},
         QJsonObject{{"session_id", 400}, {"omnigroup_id", "g1"}, {"pbx_user_id", "0"},
                     {"created_utc", finished.addSecs(-4000).toString(Qt::ISODate)},
                     {"terminated_utc", finished.addSecs(-3600).toString(Qt::ISODate)},
                     {"session_input", QJsonArray()}}});
    QJsonArray events;
    const QStringList lines = {QStringLiteral("Thanks, bye!"), QStringLiteral("It is sent today."),
                               QStringLiteral("Where is my order?"), QStringLiteral("Hello")};
    for (qsizetype i = 0; i < lines.size(); ++i)
        events.append(QJsonObject{
            {"session_id", 401},
            {"pbx_user_id", i % 2 ? 101 : 0},
            {"event_type", "text"},
            {"text_msg", lines.at(i)},
            {"msg_state", "sent"},
            {"added_utc", finished.addSecs(-60 * int(i)).toString(Qt::ISODate)}});
    m_webchat->setHistoryEvents(QStringLiteral("401"), events);
    // The company file's canned mailbox routes give way to the stand-in's mailbox.
    m_mailbox.fillDemo();
    m_mailbox.serve();
    // Anna's chats: "Support team" with Jonas and 120 messages, and a room with Maja and
    // Erik whose newest message links a page of the stand-in.
    m_chats = std::make_unique<zov::test::standInChats>(m_exchange);
    m_chats->addRoom(QStringLiteral("r1"), QStringLiteral("Support team"),
                     {QStringLiteral("101"), QStringLiteral("102")}, QStringLiteral("101"));
    m_chats->fillRoom(QStringLiteral("r1"), 120, QDateTime::currentDateTimeUtc().addSecs(-3600), 30);
    m_chats->addRoom(QStringLiteral("r2"), QString(),
                     {QStringLiteral("101"), QStringLiteral("103"), QStringLiteral("104")},
                     QStringLiteral("103"));
    zov::test::cannedReply page;
    page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    page.body = "<html><head><meta property=\"og:title\" content=\"Opening hours\">"
                "<meta property=\"og:description\" content=\"When the office answers\">"
                "</head></html>";
    m_exchange.setReply("GET", QStringLiteral("/pages/hours"), page);
    // The demo company's call history, served in place of the company file's empty one; its
    // calls wait in the Support queue (7, service level 60 s).
    m_history.serve();
    m_history.fillDemo(QDateTime::currentDateTime(), QStringLiteral("7"));
    m_app.modules()->history()->setReloadDelay(std::chrono::milliseconds(100));
    // The user's CRM records on the service: Lime, switched off; a new record gets id 12.
    m_exchange.setReply(
        "GET", QStringLiteral("/user/crm"),
        zov::test::cannedReply::json(QJsonArray{QJsonObject{
            {"id", 9},
            {"crm_type", "lime_crm"},
            {"active", 0},
            {"settings", QJsonObject{{"domain", "lime.demo.example"},
                                     {"token", "lime-token"},
                                     {"trigger_on_all_accounts", 1}}},
            {"triggers", QJsonObject{{"incoming_call", 1}}}}}));
    m_exchange.setReply("POST", QStringLiteral("/user/crm"),
                        zov::test::cannedReply::json(QJsonObject{{"id", 12}}));
    m_exchange.setReply("POST", QStringLiteral("/user/crm/9"),
                        zov::test::cannedReply::json(QJsonObject{{"id", 9}}));
    if (qEnvironmentVariableIsSet("ZOV_STANDIN_MARKUP")) {
        m_markupListener = std::make_unique<loopbackListener>();
        m_exchange.setMarkup(QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\"><b>!</b>")
                                 .arg(m_markupListener->port()));
    }
    QVERIFY(m_exchange.start());
    m_app.restAPIManager()->setApiUrl(m_exchange.apiUrl());
    m_app.websocket()->setFeedUrl(m_exchange.feedUrl());
    m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
    previousHandler = qInstallMessageHandler(collectWarning);
    // The graphics driver loads while the program starts, before the window asks for it.
    QTRY_VERIFY_WITH_TIMEOUT(loadedLibraries().contains("/libGLX_"), 20000);
    // The window's font faces are in before it is made: a face added while a window exists
    // makes it lay all its text out again at its next frame.
    const QSignalSpy facesAdded(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    m_app.init();
    m_window = qobject_cast<QQuickWindow *>(m_app.mainWindow());
    QVERIFY(m_window);
    QCOMPARE(facesAdded.count(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->setProperty("restartPromptInterval", 400);
}

void mainWindowRig::logIn()
{
    QQuickItem *auth = find(QStringLiteral("auth"));
    QTRY_VERIFY(isShown(auth));
    auth->setProperty("currentPanel", QStringLiteral("newUser"));
    QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
    type(QStringLiteral("usernameField"), m_exchange.account().value(u"username").toString(), panel);
    type(QStringLiteral("passwordField"), m_exchange.account().value(u"password").toString(), panel);
    click(find(QStringLiteral("loginButton"), panel));
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
    QQuickItem *welcome = nullptr;
    QTRY_VERIFY((welcome = find(QStringLiteral("guideWelcome"))) && welcome->isVisible() &&
                welcome->opacity() == 1.0);
    click(find(QStringLiteral("guideSkipButton"), welcome));
    QTRY_VERIFY(!welcome->isVisible());
    waitForDashboard(QStringLiteral("dashboard"));
}

void mainWindowRig::initTestCase()
{
    startProgram();
    if (!QTest::currentTestFailed())
        logIn();
}

void mainWindowRig::checkWarningGate()
{
    QVERIFY2(finishLoading(*m_app.engine()), "the window still loads after the case");
    releaseDroppedCreations(*m_app.engine());
    QVERIFY2(bindingErrorsAreReported(*m_app.engine()), "binding errors are held back");
}

void mainWindowRig::cleanup()
{
    checkWarningGate();
    if (!QTest::currentTestFailed())
        return;
    zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
    if (shared && shared->fullscreenMode()) {
        shared->setFullscreenMode(false);
        waitForDashboard(u"dashboard"_qs);
    }
}

void mainWindowRig::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

int mainWindowRig::exec(int argc, char *argv[],
                        const std::function<std::unique_ptr<QObject>(application &)> &make)
{
    // Logging out restarts the program with "forcestart": that copy ends here.
    if (argc > 1 && qstrcmp(argv[1], "forcestart") == 0)
        return 0;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // A machine where nobody has logged in yet: settings, logs and cache of this run only.
    QTemporaryDir home;
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, (home.path() + u'/' + QLatin1String(folder)).toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The program's sound: a private PulseAudio server with two null outputs and a tone for a
    // microphone, so that the softphone lists devices and the audio page's meter runs.
    pulseServer sound;
    const QString soundFailure = sound.start();
    if (!soundFailure.isEmpty()) {
        qCritical("%s", qPrintable(soundFailure));
        return 1;
    }
    int result = 0;
    {
        application app(u"tst-mainwindow-"_qs + QUuid::createUuid().toString(QUuid::Id128), argc,
                        argv);
        releaseDroppedCreationsBetweenEvents(*app.engine());
        const std::unique_ptr<QObject> test = make(app);
        result = QTest::qExec(test.get(), argc, argv);
        // The window must go down quietly with the application, as it does when the user quits.
        warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarning);
        // The user quits a settled window: what the last screen still loads in the background
        // (on a busy machine, a screen of the closed window after the logout, which no frame
        // drives on any more) is made first, and so is what the quit itself starts loading.
        const auto settle = [&app, &result] {
            if (!finishLoading(*app.engine())) {
                qCritical("the window still loads");
                result = 1;
            }
        };
        settle();
        // What Qt held back is reported before the quit takes the window down.
        releaseDroppedCreations(*app.engine());
        // Leaving the event loop as the program does lets the softphone thread shut down.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QCoreApplication::exec();
        settle();
        // The teardown's binding errors are reported as they happen.
        releaseDroppedCreations(*app.engine());
        if (!bindingErrorsAreReported(*app.engine())) {
            qCritical("binding errors are held back at the quit");
            result = 1;
        }
    }
    qInstallMessageHandler(previousHandler);
    if (!warnings.isEmpty()) {
        qCritical("warnings while the application ended:\n%s", qPrintable(warnings.join(u'\n')));
        return result + 1;
    }
    return result;
}
