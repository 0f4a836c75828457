#include "notifications/systemtray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QQmlEngine>

namespace zov {

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
} // namespace

systemTray::systemTray(QObject *parent)
    : QObject(parent)
    , m_available(hostRegistered())
{}

bool systemTray::hostRegistered()
{
    // Without an address the bus would be started on the spot, and a new bus has no tray host.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusInterface watcher(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
                           bus);
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

void registerNotificationTypes()
{
    qmlRegisterSingletonType<systemTray>(
        "zov.components", 1, 0, "ZOVSystemTray",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new systemTray; });
}

} // namespace zov
