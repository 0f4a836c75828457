#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <functional>

// Stand-in for logind: owns org.freedesktop.login1 on its own connection to the test's private
// bus, as the real one does on the system bus, and sends PrepareForSleep from it. Tests point the
// system bus at their private bus first (redirectSystemBus).
class fakeLoginManager
{
public:
    static bool redirectSystemBus()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        return true;
    }

    fakeLoginManager()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name()))
    {
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~fakeLoginManager()
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(name());
    }
    bool registered() const { return m_registered; }
    void prepareForSleep(bool sleeping)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        m_bus.send(signal);
    }

    // The watcher subscribes to the signal asynchronously; notices sent before the bus knows
    // the subscription are lost. This sends sleep and wake notices until the watcher has seen
    // both, and leaves it awake.
    bool handshake(const std::function<bool()> &hibernated)
    {
        const auto until = [this, &hibernated](bool sleeping) {
            return QTest::qWaitFor([&] {
                prepareForSleep(sleeping);
                return hibernated() == sleeping;
            });
        };
        return until(true) && until(false);
    }

private:
    static QString name() { return QStringLiteral("fakeLogind"); }

    QDBusConnection m_bus;
    bool m_registered = false;
};
