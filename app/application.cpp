#include "application.h"

#include "authstatus.h"
#include "buildconfig.h"
#include "call.h"
#include "callhistory.h"
#include "calltravel.h"
#include "cfc.h"
#include "cfcsound.h"
#include "tbrexception.h"
#include "ttslanguage.h"
#include "channel.h"
#include "channelstatus.h"
#include "chat.h"
#include "configuration.h"
#include "contact.h"
#include "contactstatus.h"
#include "foldertype.h"
#include "items/assetimageprovider.h"
#include "items/registercomponents.h"
#include "languages/language.h"
#include "languages/translationloader.h"
#include "logger.h"
#include "logmodulename.h"
#include "notifications/systemtray.h"
#include "outgoingnumber.h"
#include "ownserviceurls.h"
#include "processortime.h"
#include "phonedevice.h"
#include "phonedevicestatus.h"
#include "profile.h"
#include "profiletype.h"
#include "queue.h"
#include "queuecaller.h"
#include "queuehistory.h"
#include "schedule.h"
#include "serviceaddress.h"
#include "siperror.h"
#include "smsmessage.h"
#include "soundfile.h"
#include "ticket.h"
#include "timebasedrouting.h"
#include "transcription.h"
#include "transcriptionmessage.h"
#include "user.h"
#include "utility.h"
#include "voicemail.h"
#include "warninglevel.h"
#include "webchathistory.h"
#include "webchatsession.h"

#include <QAbstractNetworkCache>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace zov {

namespace {
// Counts down for the whole process: generated notification ids are "-1", "-2", ...
int notificationCounter = -1;

const QString mainQml = QStringLiteral("qrc:/ui/main.qml");
// Shown until the main window of the user interface is part of the program.
const QString minimalQml = QStringLiteral("qrc:/program/MinimalWindow.qml");

QUrl windowUrl()
{
    return QUrl(QFile::exists(QStringLiteral(":/ui/main.qml")) ? mainQml : minimalQml);
}

// Runs `work` once the window has drawn its first frame, or after `latest` when no frame comes
// (no window, or one that stays hidden).
void afterFirstFrame(QObject *context, QQuickWindow *window, const std::function<void()> &work,
                     std::chrono::milliseconds latest = std::chrono::seconds(3))
{
    auto done = std::make_shared<bool>(false);
    const auto once = [done, work] {
        if (!std::exchange(*done, true))
            work();
    };
    QTimer::singleShot(latest, context, once);
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, context, once,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

template <class T> void registerEnumeration(const char *name)
{
    qmlRegisterUncreatableType<T>("zov.enums", 1, 0, name, QString());
}

template <class... T> struct typeList
{
};

// The classes that QML reaches through the application object, as types of "zov.registry".
// (The application object itself is the context property ZOVApplication, which a type of that
// name would hide.)
using registryClasses = typeList<
    // The registries and their lists.
    zov::models, zov::modules, zov::list, zov::listProxy, zov::listItem, zov::contactsModel,
    // The application's session and desktop objects.
    zov::connectionManager, zov::saml, zov::restAPIManager, zov::headsetsManager, zov::websocket,
    zov::sip, zov::settings, zov::permissions, zov::osServices, zov::integrations, zovPref::user,
    // The managers of the manager registry.
    zov::omnigroups, zov::allCallers, zov::automations, zov::auth, zov::calls, zov::chats,
    zov::callFlowControl, zov::contactCreator, zov::contacts, zov::sms, zov::voicemails,
    zov::recordings, zov::history, zov::proxy, zov::updater, zov::userDetails,
    zov::audioPreferences, zov::scheduler, zov::queues, zov::webchatSessions, zov::openingHours,
    zov::messageTemplates, zov::soundFiles, zov::transcriptions,
    // The items that the model registry's selections and lists hand out.
    zov::call, zov::channel, zov::callHistory, zov::callTravel, zov::transcription,
    zov::transcriptionMessage, zov::cfc, zov::chat, zov::contact, zov::language,
    zov::outgoingNumber, zov::phoneDevice, zov::queue, zov::queueMember, zov::queuePermissions,
    zov::queueCaller, zov::queueHistory, zov::schedule, zov::smsMessage, zov::soundFile,
    zov::timeBasedRouting, zov::voicemail, zov::webchatHistory, zov::webchatSession,
    zov::pendingCmdlAction, zov::profile, zov::cfcSound, zov::ttsLanguage, zov::tbrException>;

template <class... T> void registerUncreatable(typeList<T...>)
{
    (qmlRegisterUncreatableType<T>("zov.registry", 1, 0,
                                   application::registryQmlName(T::staticMetaObject).constData(),
                                   QStringLiteral("made by the program")),
     ...);
}

template <class... T> QList<const QMetaObject *> metaObjectsOf(typeList<T...>)
{
    return {&T::staticMetaObject...};
}
} // namespace

application::application(const QString &appId, int &argc, char **argv)
    : QtSingleApplication(appId, argc, argv)
    // A start that only hands its request to the running instance shows no window.
    , m_windowPreload(prepareEngine(m_engine), isRunning() ? QUrl() : windowUrl())
{
    connect(this, &QtSingleApplication::messageReceived, this,
            [this](const QString &message) { otherInstanceMessage(message); });
    connect(&m_sip, &sip::error, this,
            [this](SipError, int status, const QString &title, const QString &reason,
                   const QString &data) {
                logger::instance()->error(
                    moduleName(this), QStringLiteral("sip error"),
                    QStringLiteral("title: ") + title + QStringLiteral(" reason: ") + reason +
                        QStringLiteral(" status: ") + QString::number(status) +
                        QStringLiteral(" data: ") + data);
            });
    connect(&m_settings, &settings::usedHeadsetTypeChanged, this, &application::updateUserAgent);
    // The "Pick up" button of a new queue caller's notification.
    connect(this, &application::notificationUiEvent, m_modules.queues(),
            &queues::notificationAnswered);
    // Told to end from outside (a desktop logout, Ctrl+C in a terminal), the program ends as
    // from its menu: past "Minimize on Close", with the settings written and the helpers stopped.
    connect(&m_quitSignals, &quitSignals::received, this, [this](int signal) {
        logger::instance()->info(moduleName(this), QStringLiteral("quit by signal"),
                                 QString::number(signal));
        if (m_mainWindow)
            m_mainWindow->setProperty("forceClose", true);
        QCoreApplication::quit();
    });
    // Waking up makes the session check its token again.
    connect(&m_osServices, &osServices::hibernatedChanged, this,
            [this] { m_connectionManager.setHibernated(m_osServices.hibernated()); });
    m_integrations.start({&m_restAPIManager, &m_settings, &m_models, m_modules.auth(),
                          &m_permissions});
    // The assistant's room comes with every rooms reply of the chats.
    gpt *assistant = m_integrations.gptIntegration();
    assistant->setServices(
        {&m_restAPIManager, &m_models, [this] { return m_permissions.aiAssistantPermitted(); },
         [this] {
             return styleProperty("modulesSpecific", "chatGptAvatarImage").toString();
         }});
    assistant->configure();
    m_modules.chats()->setAssistantStarter([assistant] { assistant->init(); });
    // A reply typed into a chat message's notification goes to its room.
    connect(this, &application::notificationUiEvent, m_modules.chats(),
            &chats::notificationAnswered);
    // The "Call" button of the "User available" notice.
    connect(this, &application::notificationUiEvent, m_modules.contacts(),
            &contacts::notificationAnswered);
    connect(this, &application::notificationUiEvent, m_modules.history(),
            &history::notificationUiEvent);
    // A reply typed into a visitor's web-chat message notice goes to its session.
    connect(this, &application::notificationUiEvent, m_modules.webchatSessions(),
            &webchatSessions::notificationAnswered);
    // Softphone calls join the calls list; provisioning makes the softphone's account and hands
    // the assistant its settings.
    m_modules.calls()->setSoftphone(&m_sip);
    m_modules.calls()->setAssistant(
        {[assistant] {
             assistant->setToken(zov::configuration::value(QStringLiteral("Assistant/Token"), {}));
         },
         [assistant](const QString &model) { assistant->setModel(model); }});
    // The "Answer" and "Hang up" buttons of an incoming call's notification.
    connect(this, &application::notificationUiEvent, m_modules.calls(),
            &calls::notificationUiEvent);
    // The audio preferences hand the user's choices to the softphone and light the busy light.
    m_modules.audioPreferences()->start(m_sip, m_busylight);
    updateUserAgent();
}

application::~application()
{
    // The engine is among the first members and so goes late, but the window's bindings read the
    // registries and managers: take the window down while they still exist.
    qDeleteAll(m_engine.rootObjects());
    delete m_style;
}

application *application::instance()
{
    return qobject_cast<application *>(QCoreApplication::instance());
}

QString application::serverHost() const
{
    return serviceAddress::api().toString();
}

QString application::instanceGuardProblem() const
{
    if (guardProblem().isEmpty())
        return {};
    return tr("The program could not check whether it is already running, so it may now run "
              "twice: %1")
        .arg(guardProblem());
}

QString application::serviceImage(const QString &path)
{
    return ownServiceUrls::add(m_restAPIManager.apiUrl(), path).toString();
}

void application::updateUserAgent()
{
    m_restAPIManager.setUserAgent(
        QStringLiteral("%1 %2 %3 %4/%5%6")
            .arg(QString::fromLatin1(build::branding), QString::fromLatin1(build::version),
                 QString::fromLatin1(build::versionBuild),
                 QString::fromLatin1(build::versionBranch), QSysInfo::prettyProductName(),
                 m_settings.usedHeadsetType()));
}

void application::init()
{
    m_websocket.initialize();
    m_connectionManager.init(m_restAPIManager, m_websocket, m_settings, m_saml);
    setContextProperties();
    initTranslation();
    setStyle(m_settings.lastSelectedStyle());
    m_engine.setNetworkAccessManagerFactory(&m_accessFactory);
    m_engine.networkAccessManager();
    m_engine.addImageProvider(QStringLiteral("asset"),
                              new assetImageProvider(utility::assetsDir()));
    loadMainWindow();
    // The softphone's library and the update check wait until the window is drawn: the login
    // screen needs neither, and loading them beside the window's own work slows both.
    m_sip.holdStart();
    m_sip.init(QString::fromLatin1(build::branding), QString::fromLatin1(build::version),
               QString::fromLatin1(build::versionBuild), QString::fromLatin1(build::versionBranch));
    m_modules.updater()->holdFirstCheck();
    afterFirstFrame(this, qobject_cast<QQuickWindow *>(m_mainWindow), [this] {
        m_sip.releaseStart();
        m_modules.updater()->releaseFirstCheck();
    });
}

void application::registerRegistryTypes()
{
    registerUncreatable(registryClasses());
}

QList<const QMetaObject *> application::registryTypes()
{
    return metaObjectsOf(registryClasses());
}

QByteArray application::registryQmlName(const QMetaObject &meta)
{
    const QByteArray name = meta.className();
    const qsizetype split = name.lastIndexOf("::");
    const QByteArray space = name.left(split).replace("zov", "ZOV");
    const QByteArray own = name.mid(split + 2);
    return space + own.left(1).toUpper() + own.mid(1);
}

QQmlEngine &application::prepareEngine(QQmlEngine &engine)
{
    registerQmlTypes();
    // The user interface's modules ("ui", "ui.Components", ...) sit at their folders' paths.
    engine.addImportPath(QStringLiteral(":/"));
    engine.addImportPath(QStringLiteral(":/ui"));
    engine.addImportPath(QStringLiteral(":/Styles"));
    engine.addImportPath(QStringLiteral(":/Images"));
    return engine;
}

void application::registerQmlTypes()
{
    registerRegistryTypes();
    registerEnumeration<FolderType>("FolderType");
    registerEnumeration<AuthStatus>("AuthStatus");
    registerEnumeration<ChannelStatus>("ChannelStatus");
    registerEnumeration<PhoneDeviceStatus>("PhoneDeviceStatus");
    registerEnumeration<ContactStatus>("ContactStatus");
    registerEnumeration<ProfileType>("ProfileType");
    registerEnumeration<WarningLevel>("WarningLevel");
    registerEnumeration<Ticket>("Ticket");
    qmlRegisterUncreatableMetaObject(SipErrorCodes::staticMetaObject, "zov.enums", 1, 0, "SipError",
                                     QString());
    registerComponents();
    registerNotificationTypes();
    utility::registerQmlTypes();
}

void application::setContextProperties()
{
    QQmlContext *context = m_engine.rootContext();
    QVariantList screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens << QVariant::fromValue(screen);
    context->setContextProperty(QStringLiteral("ZOVApplication"), this);
    context->setContextProperty(QStringLiteral("zentoLog"), logger::instance());
    context->setContextProperty(QStringLiteral("QScreens"), screens);
    context->setContextProperty(QStringLiteral("APP_VERSION"), QString::fromLatin1(build::version));
    context->setContextProperty(QStringLiteral("APP_BRANCH"),
                                QString::fromLatin1(build::appBranch));
    context->setContextProperty(QStringLiteral("BRANDING"), QString::fromLatin1(build::branding));
    context->setContextProperty(QStringLiteral("PRODUCT_NAME"),
                                QString::fromLatin1(build::productName));
    context->setContextProperty(QStringLiteral("DOCS_URL"), QString::fromLatin1(build::docsUrl));
    context->setContextProperty(QStringLiteral("RESET_PASSWORD_URL"),
                                QString::fromLatin1(build::portalUrl) +
                                    QStringLiteral("/forgotpassword"));
}

void application::initTranslation()
{
    const auto chosen =
        translationLoader(*m_models.languages(), m_translator, moduleName(this))
            .load(translationLoader::defaultFolder(), m_settings.lastSelectedLanguage(),
                  translationLoader::systemLanguage());
    if (chosen)
        m_models.setSelectedLanguage(chosen);
    installTranslator(&m_translator);
}

void application::loadMainWindow()
{
    const QUrl url = windowUrl();
    connect(
        &m_engine, &QQmlApplicationEngine::objectCreated, this,
        [url](QObject *object, const QUrl &created) {
            if (!object && created == url)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    m_engine.load(url);
    if (!m_engine.rootObjects().isEmpty())
        m_mainWindow = qobject_cast<QWindow *>(m_engine.rootObjects().constFirst());
    // For the benchmarks: one line on standard error per frame the window shows; before the
    // first, the processor time spent so far.
    if (auto *quick = qobject_cast<QQuickWindow *>(m_mainWindow);
        quick && qEnvironmentVariableIsSet("ZOV_PRINT_FRAMES")) {
        connect(
            quick, &QQuickWindow::frameSwapped, this,
            [first = true]() mutable {
                if (std::exchange(first, false))
                    std::fputs(processorTimeLine().constData(), stderr);
                std::fputs("frameSwapped\n", stderr);
            },
            Qt::DirectConnection);
    }
}

void application::setDrawMode(const QString &mode)
{
    m_settings.setDrawMode(mode);
}

void application::setIsWindowActive(bool active)
{
    if (m_isWindowActive == active)
        return;
    m_isWindowActive = active;
    emit isWindowActiveChanged();
}

void application::setCurrentModuleObjectName(const QString &name)
{
    if (m_currentModuleObjectName == name)
        return;
    m_currentModuleObjectName = name;
    m_modules.voicemails()->setShownModule(m_currentModuleObjectName, m_currentSubmoduleObjectName);
    emit currentModuleObjectNameChanged();
}

void application::setCurrentSubmoduleObjectName(const QString &name)
{
    if (m_currentSubmoduleObjectName == name)
        return;
    m_currentSubmoduleObjectName = name;
    m_modules.voicemails()->setShownModule(m_currentModuleObjectName, m_currentSubmoduleObjectName);
    emit currentSubmoduleObjectNameChanged();
}

// --- Requests from outside ------------------------------------------------------------------

std::optional<int> application::processCommandLine()
{
    if (const auto answer = m_commandLine.answerFor(arguments())) {
        QTextStream(answer->exitCode == 0 ? stdout : stderr) << answer->text;
        return answer->exitCode;
    }
    for (const auto &action : m_commandLine.actions(arguments())) {
        // A login stays with this process; it is never sent to another one.
        if (action->type() != QLatin1String("login") && isRunning())
            forwardAction(*action);
        else
            appendAction(action);
    }
    return std::nullopt;
}

void application::forwardAction(const pendingCmdlAction &action)
{
    const QString message =
        QString::fromUtf8(QJsonDocument(action.toJSON()).toJson(QJsonDocument::Compact));
    const bool sent = sendMessage(message, 5000);
    logger::instance()->info(
        moduleName(this), QStringLiteral("sending message to other app instance"),
        QStringLiteral("result: ") + (sent ? QStringLiteral("ok") : QStringLiteral("failed")));
    if (!sent)
        m_forwardFailed = true;
}

void application::appendAction(const QSharedPointer<pendingCmdlAction> &action)
{
    m_models.pendingCmdlActions()->append(action);
}

void application::calltoProtocolHandler(const QUrl &url)
{
    const QString number = utility::dialableNumber(utility::numberFromLink(url.toString()));
    if (!number.isEmpty())
        appendAction(QSharedPointer<pendingCmdlAction>::create(QStringLiteral("call"), number));
}

void application::otherInstanceMessage(const QString &message)
{
    // The message may carry a number; only its arrival is logged.
    logger::instance()->info(moduleName(this), QStringLiteral("app message received"),
                             QStringLiteral("size: ") + QString::number(message.size()));
    processOtherAppInstanceMessage(QJsonDocument::fromJson(message.toUtf8()).object());
}

void application::processOtherAppInstanceMessage(const QJsonObject &value)
{
    auto action = QSharedPointer<pendingCmdlAction>::create();
    action->parseFromJSON(value);
    // Another process may only ask for what a second instance asks for: a call to a number
    // (which the user still confirms) or a hang-up.
    if (action->type() == QLatin1String("call"))
        action->setData(utility::dialableNumber(action->data()));
    const bool isCall = action->type() == QLatin1String("call") && !action->data().isEmpty();
    const bool isHangup = action->type() == QLatin1String("hangup");
    if (!isCall && !isHangup) {
        logger::instance()->warning(moduleName(this), QStringLiteral("app message rejected"));
        return;
    }
    appendAction(action);
}

// --- Window, style and notifications --------------------------------------------------------

void application::raiseAndActivate()
{
    if (!m_mainWindow)
        return;
    if (!m_mainWindow->isVisible())
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->requestActivate();
    m_mainWindow->setFlag(Qt::WindowStaysOnTopHint, true);
    m_mainWindow->setFlag(Qt::WindowStaysOnTopHint, false);
    m_osServices.activateRootWindow();
}

void application::setClipboardText(const QString &value)
{
    QGuiApplication::clipboard()->setText(value, QClipboard::Clipboard);
}

void application::setStyle(int value)
{
    if (m_style)
        m_style->deleteLater();
    m_style = nullptr;
    // Anything but the dark style's index (a damaged settings file) is the default, light one.
    if (value != 1)
        value = 0;
    m_currentStyleIndex = value;
    m_settings.setLastSelectedStyle(value);
    const QString path = utility::assetsDir() +
                         (value == 1 ? QStringLiteral("/styles/Dark.qml")
                                     : QStringLiteral("/styles/Light.qml"));
    QQmlComponent component(&m_engine, QUrl::fromLocalFile(path));
    m_style = component.create(m_engine.rootContext());
    emit styleChanged();
}

QVariant application::styleProperty(const char *category, const char *propertyName) const
{
    if (!m_style)
        return {};
    const QVariant value = m_style->property(category);
    auto *object = value.value<QObject *>();
    return object ? object->property(propertyName) : QVariant();
}

void application::showNotification(QString id, const QString &type, int timeout,
                                   const QJsonObject &data)
{
    if (id.isEmpty())
        id = QString::number(notificationCounter--);
    emit requestShowNotification(id, type, timeout, data);
}

// --- Restart, logout and proxy --------------------------------------------------------------

QString application::ownCacheFolder(const QString &cache, const QString &userCache,
                                    const QString &programName)
{
    const QString folder = QDir::cleanPath(cache);
    const QString shared = QDir::cleanPath(userCache);
    if (cache.isEmpty() || userCache.isEmpty() || programName.isEmpty() ||
        !folder.startsWith(shared + QLatin1Char('/')) ||
        !folder.endsWith(QLatin1Char('/') + programName))
        return {};
    return folder;
}

void application::restart(bool removeSettings)
{
    if (removeSettings) {
        m_settings.reset();
        const QString cache =
            ownCacheFolder(utility::cacheDir(),
                           QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                           QCoreApplication::applicationName());
        if (cache.isEmpty())
            logger::instance()->warning(moduleName(this), QStringLiteral("cache folder kept"),
                                        utility::cacheDir());
        else
            QDir(cache).removeRecursively();
    } else {
        // The next process reads the files, so they must be complete first.
        m_settings.flush();
    }
    // The new process starts when this one has shut down its session (nextProcess), so the two
    // never run side by side.
    m_nextProcess.program = arguments().constFirst();
    QCoreApplication::quit();
}

bool application::event(QEvent *e)
{
    if (e->type() != QEvent::Quit || m_quitReady)
        return QtSingleApplication::event(e);
    // The settings object's own last write comes after the event loop, too late for the secret
    // store, which answers through the loop.
    m_settings.flush();
    // Colleagues should no longer see the user typing in a chat room. A courtesy: the status gets
    // a moment to leave through the loop, and its answer, which may never come, is not awaited.
    const bool typingTold = m_modules.chats()->stopTyping();
    if (!m_settings.secretStoreBusy() && !typingTold)
        return QtSingleApplication::event(e);
    if (!m_quitWaiting) {
        m_quitWaiting = true;
        const auto quitNow = [this] {
            m_quitReady = true;
            QCoreApplication::quit();
        };
        if (m_settings.secretStoreBusy()) {
            connect(&m_settings, &settings::secretStoreSettled, this, quitNow,
                    Qt::SingleShotConnection);
            QTimer::singleShot(m_quitWait, this, quitNow);
        } else {
            QTimer::singleShot(typingStatusGrace, this, quitNow);
        }
    }
    e->ignore();
    return true;
}

application::nextProcess::~nextProcess()
{
    if (!program.isEmpty())
        QProcess::startDetached(program, {QStringLiteral("forcestart")});
}

void application::logout()
{
    m_settings.setAutoLogin(false);
    // Whatever the session left in the disk cache goes with it, including what earlier versions
    // of the program cached of the single sign-on's answers.
    if (QAbstractNetworkCache *cache = m_restAPIManager.cache())
        cache->clear();
    restart(false);
}

void application::applyProxy(const QNetworkProxy &proxy)
{
    m_restAPIManager.setProxy(proxy);
    emit m_websocket.sigSetProxy(proxy);
}

void application::setDefaultProxy()
{
    applyProxy(QNetworkProxy::applicationProxy());
}

void application::setProxy(const QString &host, ushort port, const QString &login,
                           const QString &password)
{
    applyProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, port, login, password));
}

} // namespace zov
