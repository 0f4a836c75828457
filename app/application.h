#pragma once

#include "accessfactory.h"
#include "busylight.h"
#include "cmdline/commandline.h"
#include "connectionmanager.h"
#include "headsetsmanager.h"
#include "instance/qtsingleapplication.h"
#include "integrations.h"
#include "os/osservices.h"
#include "os/quitsignals.h"
#include "permissions.h"
#include "registry/models.h"
#include "registry/modules.h"
#include "registry/notifier.h"
#include "restapimanager.h"
#include "saml.h"
#include "settings.h"
#include "sip.h"
#include "websocket.h"
#include "windowpreload.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QTranslator>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <optional>

namespace zov {

/*
 * The one application object of the program. It owns every long-lived service object as a
 * member, built in this order and destroyed in the reverse one: the QML engine, the command
 * line, the connection manager, single sign-on, the REST client with its factory for the QML
 * engine, the event feed, the softphone, the permissions, the settings, the registries of lists
 * and managers, the operating-system services, the signals that ask it to end, the headsets, the
 * integrations, the translator and the busy light. The managers are handed what they use by the manager registry, and the
 * application itself as their notifier; the shell reaches the members through instance(), QML
 * through the context property ZOVApplication.
 *
 * It also turns requests from outside (command line, links, a second instance) into pending
 * actions, and carries the start-up, style, notification requests, restart and proxy.
 */
class application : public QtSingleApplication, public notifier
{
    Q_OBJECT
    Q_PROPERTY(zov::connectionManager *connectionManager READ connectionManager CONSTANT)
    Q_PROPERTY(zov::saml *saml READ saml CONSTANT)
    Q_PROPERTY(zov::restAPIManager *restAPIManager READ restAPIManager CONSTANT)
    Q_PROPERTY(zov::headsetsManager *headsetsManager READ headsetsManager CONSTANT)
    Q_PROPERTY(zov::websocket *websocket READ websocket CONSTANT)
    Q_PROPERTY(zov::sip *sip READ sip CONSTANT)
    Q_PROPERTY(zov::settings *settings READ settings CONSTANT)
    Q_PROPERTY(zov::models *models READ models CONSTANT)
    Q_PROPERTY(zov::modules *modules READ modules CONSTANT)
    Q_PROPERTY(zov::permissions *permissions READ permissions CONSTANT)
    Q_PROPERTY(zov::osServices *osServices READ osServices CONSTANT)
    Q_PROPERTY(QObject *style READ style NOTIFY styleChanged)
    Q_PROPERTY(QString serverHost READ serverHost CONSTANT)
    Q_PROPERTY(QString instanceGuardProblem READ instanceGuardProblem CONSTANT)
    Q_PROPERTY(bool isWindowActive READ isWindowActive WRITE setIsWindowActive NOTIFY
                   isWindowActiveChanged)
    Q_PROPERTY(int currentStyleIndex READ currentStyleIndex NOTIFY styleChanged)
    Q_PROPERTY(zov::integrations *integrations READ integrations CONSTANT)
    Q_PROPERTY(QString currentModuleObjectName READ currentModuleObjectName WRITE
                   setCurrentModuleObjectName NOTIFY currentModuleObjectNameChanged)
    Q_PROPERTY(QString currentSubmoduleObjectName READ currentSubmoduleObjectName WRITE
                   setCurrentSubmoduleObjectName NOTIFY currentSubmoduleObjectNameChanged)

public:
    application(const QString &appId, int &argc, char **argv);
    ~application() override;

    // The running application object; valid from the construction of its members on.
    static application *instance();
    // Makes the registries, managers, lists and items that QML reaches known to it as types
    // of "zov.registry" (ZOVModels, ZOVCalls, ZOVList, ZOVCall, ...), so that QML properties
    // can be typed.
    static void registerRegistryTypes();
    // Readies an engine for the window's files: the program's QML types and import paths.
    static QQmlEngine &prepareEngine(QQmlEngine &engine);
    // Those classes, and the name QML knows each by: "ZOV" and the class name ("zov::calls":
    // ZOVCalls, "zovPref::user": ZOVPrefUser).
    static QList<const QMetaObject *> registryTypes();
    static QByteArray registryQmlName(const QMetaObject &meta);

    zov::connectionManager *connectionManager() { return &m_connectionManager; }
    zov::saml *saml() { return &m_saml; }
    zov::restAPIManager *restAPIManager() { return &m_restAPIManager; }
    zov::permissions *permissions() { return &m_permissions; }
    zov::headsetsManager *headsetsManager() { return &m_headsetsManager; }
    zov::websocket *websocket() { return &m_websocket; }
    zov::sip *sip() { return &m_sip; }
    zov::settings *settings() { return &m_settings; }
    zov::models *models() { return &m_models; }
    zov::modules *modules() { return &m_modules; }
    zov::osServices *osServices() { return &m_osServices; }
    zov::integrations *integrations() { return &m_integrations; }
    zov::busylight *busylight() { return &m_busylight; }
    QQmlApplicationEngine *engine() { return &m_engine; }
    QWindow *mainWindow() const { return m_mainWindow; }

    QObject *style() const { return m_style; }
    int currentStyleIndex() const { return m_currentStyleIndex; }
    QString serverHost() const;
    // For the user: this instance could not look for a running one, so it may be a second one.
    // Empty while the single-instance guard works.
    QString instanceGuardProblem() const;
    // The address of a picture of the service that a screen shows (an avatar, a profile icon):
    // only such loads of the screens carry the user's token.
    Q_INVOKABLE QString serviceImage(const QString &path);
    bool isWindowActive() const override { return m_isWindowActive; }
    void setIsWindowActive(bool active);
    QString currentModuleObjectName() const { return m_currentModuleObjectName; }
    void setCurrentModuleObjectName(const QString &name);
    QString currentSubmoduleObjectName() const { return m_currentSubmoduleObjectName; }
    void setCurrentSubmoduleObjectName(const QString &name);

    // Start-up once this process goes on as the running instance: the event feed's socket,
    // QML types and context, translation, style, the main window and the softphone.
    void init();
    void setDrawMode(const QString &mode);
    // Turns the command line into pending actions; with another instance running, calls and
    // hang-ups go to it instead. Help, the version or a wrong option is printed instead, and
    // the exit code to end with is returned.
    std::optional<int> processCommandLine();
    // `cache` when it is this program's own cache folder: below the user's cache folder and
    // named after the program; empty otherwise, so that a restart never removes anything else.
    static QString ownCacheFolder(const QString &cache, const QString &userCache,
                                  const QString &programName);
    // A request from the command line could not be handed to the running instance.
    bool forwardFailed() const { return m_forwardFailed; }

public slots:
    void logout();
    void restart(bool removeSettings);
    void restart() { restart(false); }
    void raiseAndActivate() override;
    void setClipboardText(const QString &value);
    void setDefaultProxy();
    void setProxy(const QString &host, ushort port, const QString &login, const QString &password);
    void setStyle(int value);
    QVariant styleProperty(const char *category, const char *propertyName) const;
    void showNotification(QString id, const QString &type, int timeout,
                          const QJsonObject &data) override;
    void removeNotification(const QString &id) override { emit requestRemoveNotification(id); }
    // The desktop's handler of "tel:", "callto:" and "sip:" links: a call that waits for the
    // user's confirmation.
    void calltoProtocolHandler(const QUrl &url);

signals:
    void currentModuleObjectNameChanged();
    void currentSubmoduleObjectNameChanged();
    void isWindowActiveChanged();
    void styleChanged();
    void requestShowNotification(const QString &id, const QString &type, int timeout,
                                 const QJsonObject &data);
    void requestRemoveNotification(const QString &id);
    void notificationUiEvent(const QString &itemId, const QString &itemType,
                             const QJsonObject &data);

private slots:
    void updateUserAgent();
    void processOtherAppInstanceMessage(const QJsonObject &value);

public:
    void setQuitWait(std::chrono::milliseconds wait) { m_quitWait = wait; }

protected:
    // A quit first writes the settings and lets the secret store take their secrets, while the
    // event loop still runs; the loop ends when the store has answered or after quitWait. A
    // "stopped typing" status sent at the quit has typingStatusGrace to leave.
    bool event(QEvent *e) override;

private:
    void otherInstanceMessage(const QString &message);
    void appendAction(const QSharedPointer<pendingCmdlAction> &action);
    void forwardAction(const pendingCmdlAction &action);
    static void registerQmlTypes();
    void setContextProperties();
    void initTranslation();
    void loadMainWindow();
    void applyProxy(const QNetworkProxy &proxy);

    // Starts the program again once this object has let go of everything else: as the first
    // member it ends last, after the softphone, the event feed and the settings.
    struct nextProcess
    {
        QString program;
        ~nextProcess();
    };
    nextProcess m_nextProcess;
    QQmlApplicationEngine m_engine;
    // Before the services below, so that the window's files load while they are built.
    windowPreload m_windowPreload;
    commandLine m_commandLine;
    zov::connectionManager m_connectionManager;
    zov::saml m_saml;
    zov::restAPIManager m_restAPIManager;
    accessFactory m_accessFactory{m_restAPIManager};
    zov::websocket m_websocket;
    zov::sip m_sip;
    zov::permissions m_permissions{m_restAPIManager};
    zov::settings m_settings;
    zov::models m_models{m_restAPIManager};
    zov::modules m_modules{{m_restAPIManager, m_connectionManager, m_settings, m_saml, m_websocket,
                            m_permissions, m_models, *this}};
    zov::osServices m_osServices;
    quitSignals m_quitSignals;
    zov::headsetsManager m_headsetsManager{
        {m_sip, m_settings, m_connectionManager, *m_modules.auth(), m_models}};
    zov::integrations m_integrations;
    QTranslator m_translator;
    zov::busylight m_busylight;

    QPointer<QWindow> m_mainWindow;
    QObject *m_style = nullptr;
    int m_currentStyleIndex = 0;
    bool m_isWindowActive = false;
    bool m_forwardFailed = false;
    bool m_quitWaiting = false;
    bool m_quitReady = false;
    std::chrono::milliseconds m_quitWait{10000};
    static constexpr std::chrono::milliseconds typingStatusGrace{300};
    QString m_currentModuleObjectName;
    QString m_currentSubmoduleObjectName;
};

} // namespace zov
