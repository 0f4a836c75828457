// BrasmoorV2: the desktop client. One application object per cycle; a cycle that ends with the
// code 1337 starts another one in the same process.
#include "application.h"
#include "buildconfig.h"
#include "items/launcherentry.h"
#include "logger.h"
#include "serviceaddress.h"
#include "utility.h"

#include <QDesktopServices>
#include <QQuickStyle>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextStream>
#include <cstring>

#ifdef ZOV_WITH_UI
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)
#endif

namespace {
// Compared with exec's result in the loop condition; any other code ends the process with that
// code.
constexpr int restartCode = 1337;
// The request could not be handed to the running instance.
constexpr int forwardFailedCode = 2;
// Module under which every record of this file is logged.
const QString mainModule = QStringLiteral("main");

// Logs one info record per service address and folder; it reads the application instance, so it
// runs only after the application object exists.
void logStartup()
{
    zov::logger *log = zov::logger::instance();
    const QList<std::pair<QString, QString>> records = {
        {QStringLiteral("api url"), zov::application::instance()->serverHost()},
        {QStringLiteral("websocket url"), zov::serviceAddress::feed().toString()},
        {QStringLiteral("shared preferences dir"), zov::utility::sharedDir()},
        {QStringLiteral("local preferences dir"), zov::utility::localDir()},
        {QStringLiteral("shared cache dir"), zov::utility::cacheDir()},
        {QStringLiteral("assets dir"), zov::utility::assetsDir()},
        {QStringLiteral("temp folder location"),
         QStandardPaths::writableLocation(QStandardPaths::TempLocation)},
        {QStringLiteral("logs file location"), log->logFilePath()},
    };
    for (const auto &[description, data] : records)
        log->info(mainModule, description, data);
}
} // namespace

int main(int argc, char *argv[])
{
    // Printed before any application object exists.
    qDebug().noquote() << "local dir:" << zov::utility::localDir();
    // This platform's media backend.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    int result = 0;
    // Each pass builds a new application on the stack; leaving the body destroys it before the
    // next pass, so two never coexist.
    do {
        const QString drawMode = QStringLiteral("System");
        QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache, true);
        qputenv("QT_QUICK_FLICKABLE_WHEEL_DECELERATION", "3500");

        zov::application app(QStringLiteral("zentoParleonApp2"), argc, argv);
        // Static so that the capture-less guard lambda below can read it.
        static constexpr const char *linkSchemes[] = {"tel", "callto", "sip"};
        for (const char *scheme : linkSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &app,
                                            "calltoProtocolHandler");
        // Qt wants a link handler unset before its object goes.
        const auto unsetLinkHandlers = qScopeGuard([] {
            // The guard is declared after app, so it runs before app is destroyed on every way out
            // of the pass, the early returns included.
            for (const char *scheme : linkSchemes)
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        });
        // Docks and the window manager find the installed launcher entry by this name.
        QGuiApplication::setDesktopFileName(zov::launcherEntry::installedDesktopFileName());
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
        QCoreApplication::setOrganizationDomain(
            QString::fromLatin1(zov::build::organizationDomain));
        app.setDrawMode(drawMode);
        // A value means the command line was handled fully, and the process ends with that code
        // before init runs.
        if (const auto ended = app.processCommandLine())
            return *ended;

        // argc is checked first so that argv[1] exists; "forcestart" as the first argument skips
        // the single-instance check below.
        const bool forced = argc >= 2 && std::strcmp(argv[1], "forcestart") == 0;
        if (app.isRunning() && !forced) {
            zov::logger::instance()->warning(
                mainModule, QStringLiteral("other app instance is already running"), QString());
            // Another instance is running: the exit code is 0 when the request went over to it and
            // 2 when it did not.
            if (app.forwardFailed()) {
                QTextStream(stderr) << "The running instance did not take the request." << Qt::endl;
                return forwardFailedCode;
            }
            return 0;
        }
        // logStartup runs after init and reads what the application holds by then.
        app.init();
        logStartup();
        result = QGuiApplication::exec();
    } while (result == restartCode);
    return result;
}
