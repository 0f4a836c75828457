#include "support/mainwindowrig.h"

// The QML files the engine loads, in the order asked for; the type loader asks from its own thread.
class loadedFiles : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile) {
            const QMutexLocker lock(&m_mutex);
            m_files << url.fileName();
        }
        return url;
    }

    QStringList files() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_files;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_files;
};

// The login screens, the first login with its tour, the dashboard at rest, every module, and the
// session's end: the restart prompt, a two-factor login after the service ended the session, and
// the logout.
class tst_mainwindow_login : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    static QString describe(QObject *object)
    {
        QString path = QString::fromLatin1(object->metaObject()->className());
        for (QObject *up = object->parent(); up; up = up->parent()) {
            if (!up->objectName().isEmpty())
                return path + QStringLiteral(" in ") + up->objectName();
        }
        return path;
    }

    // The running QML animations of the main window; only the endless ones with `endless`.
    QStringList runningAnimations(bool endless) const
    {
        QStringList running;
        for (QObject *object : sceneObjects(m_window)) {
            if (!object->inherits("QQuickAbstractAnimation") ||
                !object->property("running").toBool())
                continue;
            constexpr int infinite = -1; // Animation.Infinite
            if (!endless || object->property("loops").toInt() == infinite)
                running << describe(object);
        }
        return running;
    }

    // The timers that start the counters' bounces.
    QList<QObject *> bounceTimers() const
    {
        QList<QObject *> timers;
        for (QObject *object : sceneObjects(m_window)) {
            if (object->inherits("QQmlTimer") && object->parent() &&
                QByteArray(object->parent()->metaObject()->className()).startsWith("CounterDot"))
                timers << object;
        }
        return timers;
    }

    int shownCounterDots() const
    {
        const QList<QObject *> objects = sceneObjects(m_window);
        return int(std::count_if(objects.begin(), objects.end(), [](QObject *object) {
            auto *item = qobject_cast<QQuickItem *>(object);
            return item && item->isVisible() &&
                   QByteArray(item->metaObject()->className()).startsWith("CounterDot");
        }));
    }

    static bool anyRunning(const QList<QObject *> &objects)
    {
        return std::any_of(objects.begin(), objects.end(),
                           [](QObject *object) { return object->property("running").toBool(); });
    }

private slots:
    void initTestCase() override
    {
        startProgram();
    }

    // The window's files, loaded ahead as the program starts (on an engine of the test's own),
    // are all the window needs, and none of the screens only a session shows: each would lengthen
    // the wait for the first frame. Modules that fail to load ahead warn.
    void loginWindowLoadsNoSessionScreens()
    {
        QQmlEngine engine;
        loadedFiles files;
        engine.addUrlInterceptor(&files);
        const QUrl window(QStringLiteral("qrc:/ui/main.qml"));
        const zov::windowPreload preload(application::prepareEngine(engine), window);
        const QQmlComponent loaded(&engine, window);
        QVERIFY2(loaded.isReady(), qPrintable(loaded.errorString()));
        const QStringList loadedFiles = files.files();
        QVERIFY(loadedFiles.contains(QStringLiteral("Auth.qml")));
        for (const char *file : {"Dashboard.qml", "TopMenu.qml", "SideMenu.qml", "Transfer.qml",
                                 "Guides.qml", "LogsReader.qml", "LogoutConfirmationWindow.qml",
                                 "ExitConfirmationWindow.qml"})
            QVERIFY2(!loadedFiles.contains(QLatin1String(file)), file);
    }

    // The tray icon, made from its own file where the desktop has a tray (this one has none): the
    // program's icon, and what a double click and the menu's one entry ask of the window.
    void trayIconFromItsFile()
    {
        QQmlComponent tray(qmlEngine(m_window),
                           QUrl(u"qrc:/ui/ModuleSpecificComponents/AppWindow/TrayIcon.qml"_qs));
        QVERIFY2(tray.isReady(), qPrintable(tray.errorString()));
        // Hidden: without a tray Qt's stand-in icon warns when shown before its image is read.
        const std::unique_ptr<QObject> icon(
            tray.createWithInitialProperties({{u"visible"_qs, false}}, qmlContext(m_window)));
        QVERIFY(icon);
        QString error;
        const auto run = [&](const QString &expression) {
            QQmlExpression run(qmlContext(icon.get()), icon.get(), expression);
            const QVariant result = run.evaluate();
            if (run.hasError())
                error = run.error().toString();
            return result;
        };
        QCOMPARE(run(u"icon.source"_qs).toUrl(),
                 QUrl::fromLocalFile(zov::utility::assetsDir() + u"/icons/Icon.png"_qs));
        QSignalSpy show(icon.get(), SIGNAL(showWindow()));
        QSignalSpy quit(icon.get(), SIGNAL(quit()));
        run(u"activated(Platform.SystemTrayIcon.Trigger)"_qs);
        QCOMPARE(show.count(), 0);
        run(u"activated(Platform.SystemTrayIcon.DoubleClick)"_qs);
        QCOMPARE(show.count(), 1);
        QCOMPARE(run(u"menu.items.length"_qs).toInt(), 1);
        QCOMPARE(run(u"menu.items[0].text"_qs).toString(), u"Quit"_qs);
        run(u"menu.items[0].triggered()"_qs);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(show.count(), 1);
        QCOMPARE(error, QString());

        // The window's own, loaded as on a desktop with a tray: a double click shows the window.
        auto *loader = m_window->findChild<QQuickItem *>(u"trayIcon"_qs);
        QVERIFY(loader);
        QQmlExpression load(qmlContext(loader), loader,
                            u"setSource('qrc:/ui/ModuleSpecificComponents/AppWindow/TrayIcon.qml', "
                            u"{ visible: false })"_qs);
        load.evaluate();
        QVERIFY2(!load.hasError(), qPrintable(load.error().toString()));
        QObject *windowIcon = nullptr;
        QTRY_VERIFY(windowIcon = loader->property("item").value<QObject *>());
        m_window->showMinimized();
        QTRY_COMPARE(m_window->windowState(), Qt::WindowMinimized);
        QMetaObject::invokeMethod(windowIcon, "showWindow");
        QTRY_COMPARE(m_window->windowState(), Qt::WindowNoState);
        loader->setProperty("source", QUrl());
    }

    // What a screen-reader user hears of the login form: each control by role and name, and
    // nothing that takes the focus without a name, the password field included.
    void screenReaderReadsTheLoginScreen()
    {
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("newUserAuth"))));
        const QList<QJsonObject> objects = screenReader(QStringLiteral("shown"));
        QStringList heard;
        for (const QJsonObject &object : objects) {
            heard << spoken(object);
            if (object.value(u"focusable").toBool() && object.value(u"name").toString().isEmpty())
                QFAIL(qPrintable(u"a focusable object without a name: "_qs + spoken(object)));
        }
        const QStringList expected = {u"text: Username"_qs,
                                      u"password text: Password"_qs,
                                      u"check box: Auto login"_qs,
                                      u"push button: Login"_qs,
                                      u"push button: Login with SSO"_qs,
                                      u"link: New user/Forgot password?"_qs,
                                      u"push button: Keep on top"_qs};
        for (const QString &control : expected)
            QVERIFY2(heard.contains(control), qPrintable(heard.join(u'\n')));
    }

    void wrongPasswordShowsItsMessage()
    {
        QQuickItem *auth = find(QStringLiteral("auth"));
        QVERIFY(auth && auth->isVisible());
        QCOMPARE(auth->property("currentPanel").toString(), QStringLiteral("newUser"));
        shoot(QStringLiteral("login-light"));
        setStyle(1);
        shoot(QStringLiteral("login-dark"));
        setStyle(0);
        QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
        type(QStringLiteral("usernameField"), m_exchange.account().value(u"username").toString(),
             panel);
        type(QStringLiteral("passwordField"), QStringLiteral("wrong"), panel);
        click(find(QStringLiteral("loginButton"), panel));
        QTRY_COMPARE(status(), QStringLiteral("CredentialsError"));
        QQuickItem *message = find(QStringLiteral("errorMessage"), panel);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(),
                 QStringLiteral("Invalid username or password. Please try again"));
        QVERIFY(auth->isVisible());
    }

    // The login screen's logs button opens the log reader with today's records.
    void logsReaderFromTheLoginScreen()
    {
        click(find(QStringLiteral("logsReaderButton"), find(QStringLiteral("auth"))));
        auto *reader = find<QQuickWindow>(QStringLiteral("logsReader"));
        QVERIFY(reader);
        QTRY_VERIFY(reader->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(reader));
        auto *log = zov::logger::instance();
        QTRY_VERIFY(!log->loading());
        QCOMPARE(log->currentLogFileName(), log->logFileName());
        QVERIFY(log->visibleRecords()->rowCount() > 0);
        QQuickItem *records = find(QStringLiteral("recordsList"), reader);
        QTRY_VERIFY(records->property("count").toInt() > 0);
        shootWindow(reader, QStringLiteral("logs-reader-light"));
        setStyle(1);
        shootWindow(reader, QStringLiteral("logs-reader-dark"));
        setStyle(0);
        reader->close();
        QTRY_VERIFY(!reader->isVisible());
    }

    // The demo login by keyboard alone: the focus starts in the user name, Tab leads to the
    // password, Return logs in; the screen reader follows the focus.
    void keyboardLoginShowsTheDashboard()
    {
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("text: Username"));
        press({QStringLiteral("ctrl+a")});
        typeText(m_exchange.account().value(u"username").toString());
        press({QStringLiteral("Tab")});
        focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(focused.first().value(u"role").toString(), QStringLiteral("password text"));
        // The focus ring, in both themes.
        shoot(QStringLiteral("login-focus-light"));
        setStyle(1);
        shoot(QStringLiteral("login-focus-dark"));
        setStyle(0);
        press({QStringLiteral("ctrl+a")});
        const QString typed = m_exchange.account().value(u"password").toString();
        typeText(typed);
        // The screen reader hears the field's name and of the password only one mask character
        // per typed character.
        QTRY_COMPARE(find(QStringLiteral("passwordField"), find(QStringLiteral("newUserAuth")))
                         ->property("text")
                         .toString(),
                     typed);
        focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("password text: Password"));
        const QString shown = focused.first().value(u"text").toString();
        QCOMPARE(shown.size(), typed.size());
        QCOMPARE(shown.count(shown.front()), shown.size());
        QVERIFY(!typed.contains(shown.front()));
        press({QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
        QQuickItem *loader = find(QStringLiteral("rootLoader"));
        QTRY_VERIFY(loader->isVisible() && find(QStringLiteral("dashboard")));
        QVERIFY(!find(QStringLiteral("auth"))->isVisible());
        walkTheGuidedTour();
        shoot(QStringLiteral("dashboard-light"));
        setStyle(1);
        shoot(QStringLiteral("dashboard-dark"));
        m_app.settings()->qmlSelectedUserLocal()->setWindowSlim(true);
        QTRY_COMPARE(m_window->width(), 416);
        shoot(QStringLiteral("dashboard-slim-dark"));
        setStyle(0);
        shoot(QStringLiteral("dashboard-slim-light"));
        m_app.settings()->qmlSelectedUserLocal()->setWindowSlim(false);
        QTRY_COMPARE(m_window->width(), 944);
    }

    void dashboardAtRestDrawsNothing()
    {
        // A colleague in a call wears a moving halo in the contacts list: at rest nobody calls.
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 0}});
        QTRY_VERIFY(zov::contactsModel::findContactById(QStringLiteral("103_user")) &&
                    zov::contactsModel::findContactById(QStringLiteral("103_user"))->status() ==
                        zov::ContactStatus::Idle);
        // Unread counters show their dots, which bounce now and then.
        m_app.models()->setUnreadChatMessagesCount(3);
        m_app.models()->setUnreadMissedCallsCount(2);
        m_app.models()->setUnreadVoicemailsCount(1);
        QTRY_VERIFY(shownCounterDots() >= 3);
        QVERIFY2(runningAnimations(true).isEmpty(),
                 qPrintable(runningAnimations(true).join(u'\n')));
        QVERIFY(anyRunning(bounceTimers()));
        // Between bounces nothing animates and the window draws no frame.
        QTRY_VERIFY_WITH_TIMEOUT(runningAnimations(false).isEmpty(), 10000);
        // Replies of the start chain may still change the screen; then it falls quiet.
        int frames = 0;
        auto counting =
            connect(m_window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        const auto quietFor = [&frames](int ms) {
            frames = 0;
            QTest::qWait(ms);
            return frames == 0;
        };
        QVERIFY(QTest::qWaitFor([&] { return quietFor(400); }, 5000));
        disconnect(counting);

        // Switched off by the user, or with the window hidden, the bounces do not run.
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setEnableAnimations(false);
        QVERIFY(!anyRunning(bounceTimers()));
        shared->setEnableAnimations(true);
        QVERIFY(anyRunning(bounceTimers()));
        m_window->hide();
        QTRY_VERIFY(!anyRunning(bounceTimers()));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(anyRunning(bounceTimers()));
    }

    void everyModuleOpens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        QVERIFY(area);
        const auto shown = [area] {
            auto *item = area->property("item").value<QQuickItem *>();
            return item ? item->objectName() : QString();
        };
        QCOMPARE(shown(), QStringLiteral("queueDetails"));
        const QStringList items = {QStringLiteral("voicemails"), QStringLiteral("history"),
                                   QStringLiteral("scheduler"), QStringLiteral("automations"),
                                   QStringLiteral("preferences")};
        const QStringList modules = {QStringLiteral("voicemailsAndRecordings"),
                                     QStringLiteral("history"), QStringLiteral("scheduler"),
                                     QStringLiteral("automations"), QStringLiteral("preferences")};
        for (int i = 0; i < items.size(); ++i) {
            click(find(items[i] + QStringLiteral("Button"), find(QStringLiteral("sideMenu"))));
            QTRY_COMPARE(shown(), modules[i]);
            QCOMPARE(m_app.currentModuleObjectName(), modules[i]);
        }
        // The other modules open from the screens through the navigation signals.
        for (int index = 0; index < 24; ++index) {
            QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, index),
                                      Q_ARG(QVariant, QVariantMap()));
            QVERIFY(!shown().isEmpty());
            QCOMPARE(m_app.currentModuleObjectName(), shown());
        }
        // The last module of the walk is the exception editor, without a routing chosen: its
        // list of destinations says that it has none.
        QQuickItem *empty = find(QStringLiteral("exceptionChoicesEmpty"), area);
        QVERIFY(isShown(empty));
        QCOMPARE(empty->property("text").toString(), QStringLiteral("No destinations to choose from"));
        shoot(QStringLiteral("dashboard-create-exception"));
    }

    void feedKeptDownShowsTheRestartPrompt()
    {
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        // The feed goes and stays away longer than the prompt waits.
        m_app.websocket()->setReconnectInterval(std::chrono::seconds(5));
        m_exchange.dropFeedConnections();
        QTRY_VERIFY(!m_app.websocket()->connected());
        QTRY_VERIFY_WITH_TIMEOUT(box->property("visible").toBool(), 5000);
        QCOMPARE(
            box->property("text").toString(),
            QStringLiteral("Connection problem detected. Would you like to restart application?"));
        shoot(QStringLiteral("restart-prompt"));
        QMetaObject::invokeMethod(box, "cancelClicked");
        QMetaObject::invokeMethod(box, "close");
        m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.websocket()->connected(), 15000);
    }

    void twoFactorLoginAfterTheSessionEnded()
    {
        // The service ends the session: the refresh is refused and the login screen returns.
        m_login.revokeAccessTokens();
        m_login.revokeRefreshTokens();
        m_exchange.dropFeedConnections();
        QQuickItem *auth = find(QStringLiteral("auth"));
        QTRY_VERIFY_WITH_TIMEOUT(auth->isVisible(), 15000);
        auth->setProperty("currentPanel", QStringLiteral("newUser"));
        QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
        type(QStringLiteral("usernameField"), QStringLiteral("carl.dahl@demo.example"), panel);
        type(QStringLiteral("passwordField"), QStringLiteral("carl-password-2"), panel);
        click(find(QStringLiteral("loginButton"), panel));
        QTRY_COMPARE(auth->property("currentPanel").toString(), QStringLiteral("tfa"));
        QQuickItem *tfa = find(QStringLiteral("tfaCode"), auth);
        type(QStringLiteral("codeField"), QStringLiteral("000000"), tfa);
        click(find(QStringLiteral("loginButton"), tfa));
        QTRY_COMPARE(status(), QStringLiteral("TFACodeError"));
        QTRY_VERIFY(isShown(find(QStringLiteral("errorMessage"), tfa)));
        shoot(QStringLiteral("login-two-factor"));
        type(QStringLiteral("codeField"), QStringLiteral("424242"), tfa);
        click(find(QStringLiteral("loginButton"), tfa));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
        QTRY_VERIFY(isShown(find(QStringLiteral("rootLoader"))));
        // Another new account: the tutorial starts for it too, and "Exit Tutorial" ends it.
        QQuickItem *welcome = find(QStringLiteral("guideWelcome"));
        QTRY_VERIFY(welcome->isVisible() && welcome->opacity() == 1.0);
        click(find(QStringLiteral("guideSkipButton"), welcome));
        QTRY_VERIFY(!welcome->isVisible());
        QVERIFY(m_app.settings()->qmlSelectedUserShared()->tutorialViewed());
        QTest::qWait(300);
        QVERIFY(!find(QStringLiteral("guideSearchBar"))->isVisible());
    }

    void logoutAsksFirst()
    {
        // Run alone, the case has no session to end yet.
        if (status() != QStringLiteral("Success"))
            logIn();
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        click(find(QStringLiteral("ownUserAvatar"), menu));
        click(find(QStringLiteral("logoutButton"), menu));
        QQuickItem *dialog = nullptr;
        QTRY_VERIFY(isShown(dialog = find(QStringLiteral("logoutConfirmationWindow"))));
        shoot(QStringLiteral("logout-confirmation"));
        m_app.settings()->setAutoLogin(true);
        click(find(QStringLiteral("confirmButton"), dialog));
        QVERIFY(!m_app.settings()->autoLogin());
        QVERIFY(m_window->property("forceClose").toBool());
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_login>(argc, argv);
}

#include "tst_mainwindow_login.moc"
