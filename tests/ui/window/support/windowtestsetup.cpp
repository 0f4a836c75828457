#include "support/windowtestsetup.h"

#include "../support/uitestsetup.h"
#include "application.h"
#include "authstatus.h"
#include "call.h"
#include "callhistory.h"
#include "channelstatus.h"
#include "items/assetimageprovider.h"
#include "logger.h"
#include "notifications/systemtray.h"
#include "profiletype.h"
#include "siperror.h"
#include "ticket.h"
#include "support/loopbacklistener.h"
#include "support/qtwarnings.h"
#include "support/standinitems.h"
#include "user.h"
#include "utility.h"

#include <QDesktopServices>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

namespace {

QtMessageHandler previousHandler = nullptr;
int warnings = 0;

void countWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isGateProbe(message)) {
        ++gateProbeReports;
        return;
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
    previousHandler(type, context, message);
}

QSharedPointer<zovPref::user> account(const QString &login)
{
    auto user = QSharedPointer<zovPref::user>::create();
    user->setId(login.section(QLatin1Char('@'), 0, 0));
    user->setLogin(login);
    return user;
}

// The accounts of the stand-in's settings: real preference trees, as the window binds them.
class standInAccounts : public zov::list
{
public:
    explicit standInAccounts(QObject *app)
        : local(account(QStringLiteral("anna@demo.test")))
    {
        const auto anna = account(QStringLiteral("anna@demo.test"));
        const auto bert = account(QStringLiteral("bert@demo.test"));
        append(anna);
        append(bert);
        app->setProperty("sharedAnna", QVariant::fromValue<QObject *>(anna.data()));
        app->setProperty("sharedBert", QVariant::fromValue<QObject *>(bert.data()));
        app->setProperty("localAnna", QVariant::fromValue<QObject *>(local.data()));
        app->setProperty("accounts", QVariant::fromValue<QObject *>(this));
    }

    QSharedPointer<zovPref::user> local;
};

} // namespace

QObject *windowTestSetup::prepare(QQmlEngine *engine)
{
    static const bool registered = [] {
        qmlRegisterUncreatableType<zov::AuthStatus>("zov.enums", 1, 0, "AuthStatus", QString());
        qmlRegisterUncreatableType<zov::ChannelStatus>("zov.enums", 1, 0, "ChannelStatus",
                                                       QString());
        qmlRegisterUncreatableType<zov::ProfileType>("zov.enums", 1, 0, "ProfileType", QString());
        qmlRegisterUncreatableType<zov::Ticket>("zov.enums", 1, 0, "Ticket", QString());
        qmlRegisterUncreatableMetaObject(SipErrorCodes::staticMetaObject, "zov.enums", 1, 0,
                                         "SipError", QString());
        zov::registerNotificationTypes();
        zov::application::registerRegistryTypes();
        qmlRegisterType<standInItem>("zov.test", 1, 0, "StandInItem");
        qmlRegisterType<standInList>("zov.test", 1, 0, "StandInList");
        qmlRegisterType<loopbackListener>("zov.test", 1, 0, "LoopbackListener");
        return true;
    }();
    Q_UNUSED(registered);

    uiTestSetup::prepare(engine);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/tests/window/AppStandIn.qml")));
    QObject *app = component.create(engine->rootContext());
    if (!app)
        qFatal("%s", qPrintable(component.errorString()));
    app->setParent(engine);
    (new standInAccounts(app))->setParent(app);
    QMetaObject::invokeMethod(app, "reset");
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("ZOVApplication"), app);
    // The login screen's logo, as the program reads it.
    engine->addImageProvider(QStringLiteral("asset"),
                             new zov::assetImageProvider(zov::utility::assetsDir()));
    // The log reader's own logger, apart from the process one that takes Qt's messages.
    context->setContextProperty(QStringLiteral("zentoLog"), new zov::logger({}, engine));
    const QPair<const char *, const char *> constants[] = {
        {"APP_VERSION", "2.2.2"},
        {"APP_BRANCH", "stable"},
        {"BRANDING", "Brasmoor"},
        {"PRODUCT_NAME", "Brasmoor Unified Parleon V2"},
        {"DOCS_URL", "https://docs.brasmoor.test"},
        {"RESET_PASSWORD_URL", "https://portal.brasmoor.test/forgotpassword"}};
    for (const auto &constant : constants)
        context->setContextProperty(QLatin1String(constant.first), QLatin1String(constant.second));
    return app;
}

void windowTestSetup::countWarnings()
{
    // Warnings still reach the test library's own handler.
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(countWarning);
}

QObject *windowTestSetup::makeCall(const QString &guid, const QVariantMap &report)
{
    auto made = QSharedPointer<zov::call>::create();
    made->setCallGuid(guid);
    made->setId(guid);
    made->parseFromJSON(QJsonObject::fromVariantMap(report));
    m_calls.append(made);
    QQmlEngine::setObjectOwnership(made.data(), QQmlEngine::CppOwnership);
    return made.data();
}

void windowTestSetup::addEarlierCalls(QObject *call, const QVariantList &rows)
{
    auto *made = qobject_cast<zov::call *>(call);
    Q_ASSERT(made);
    QList<QSharedPointer<zov::listItem>> history;
    for (const QVariant &row : rows) {
        auto earlier = QSharedPointer<zov::callHistory>::create(false);
        earlier->parseFromJSON(QJsonObject::fromVariantMap(row.toMap()));
        history.append(earlier);
    }
    made->history()->insert(made->history()->count(), history);
}

void windowTestSetup::keyClickTyping(QWindow *window, int key, int modifiers, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
}

void windowTestSetup::catchLinks()
{
    for (const char *scheme : {"http", "https", "file", "smb", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "linkOpened");
}

bool windowTestSetup::finishLoading()
{
    return m_engine && ::finishLoading(*m_engine);
}

void windowTestSetup::releaseDroppedCreations()
{
    if (m_engine)
        ::releaseDroppedCreations(*m_engine);
}

bool windowTestSetup::bindingErrorsAreReported()
{
    if (!finishLoading())
        return false;
    ::releaseDroppedCreations(*m_engine);
    return ::bindingErrorsAreReported(*m_engine);
}

void windowTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    m_engine = engine;
    releaseDroppedCreationsBetweenEvents(*engine);
    prepare(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("windowTestSetup"), this);
}

void windowTestSetup::cleanupTestCase()
{
    if (warnings > 0)
        qFatal("%d warnings while the window tests ran", warnings);
}
