/*
 * Tests the tray notification item and the check for a tray host on the session bus. The first
 * case wraps a minimal list item in a notification and checks its id, kind and content. It then
 * checks that parsing and updating leave those values unchanged. The host case exports a local
 * watcher object under the watcher's service name, with its host property set per row, and asks
 * systemTray::hostRegistered. It unregisters before comparing, so a failed compare cannot leave
 * the name claimed for the next row.
 */
#include "notifications/systemtray.h"
#include "notifications/traynotification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

namespace {

// A list item with an id and nothing else.
class plainItem : public zov::listItem
{
public:
    // Only the id is set; parsing and updating report success and change nothing.
    explicit plainItem(const QString &id) { setId(id); }
    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }
};

// The desktop's tray host as the session bus shows it.
class trayWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    // The host flag is answered over the bus as the IsStatusNotifierHostRegistered property once
    // the object is exported with all its properties.
    explicit trayWatcher(bool hostRegistered)
        : m_hostRegistered(hostRegistered)
    {}
    bool hostRegistered() const { return m_hostRegistered; }

private:
    bool m_hostRegistered;
};

} // namespace

class tst_notifications : public QObject
{
    Q_OBJECT

private slots:
    void trayNotificationItem();
    void trayHost_data();
    void trayHost();
};

// The id joins the kind and the content item's id; reading and updating change nothing.
void tst_notifications::trayNotificationItem()
{
    auto content = QSharedPointer<plainItem>::create(QStringLiteral("42_user"));
    zov::trayNotification notification(QStringLiteral("withCall"), content);
    // Kind and content id are joined with no separator: "withCall" + "42_user" gives
    // "withCall42_user".
    QCOMPARE(notification.id(), QStringLiteral("withCall42_user"));
    QCOMPARE(notification.type(), QStringLiteral("withCall"));
    QCOMPARE(notification.contentItem(), content.data());
    // The content item is also reachable through the Qt property system as a listItem pointer.
    QCOMPARE(notification.property("contentItem").value<zov::listItem *>(), content.data());

    auto other = QSharedPointer<zov::trayNotification>::create(QStringLiteral("default"), nullptr);
    // Without a content item the id is the kind alone.
    QCOMPARE(other->id(), QStringLiteral("default"));
    QVERIFY(notification.parseFromJSON({{QStringLiteral("type"), QStringLiteral("default")}}));
    QVERIFY(notification.update(other));
    // Parsing a different type and updating from another notification both return true, yet id and
    // kind stay as they were built.
    QCOMPARE(notification.id(), QStringLiteral("withCall42_user"));
    QCOMPARE(notification.type(), QStringLiteral("withCall"));
}

void tst_notifications::trayHost_data()
{
    QTest::addColumn<bool>("watcherRuns");
    QTest::addColumn<bool>("hostRegistered");
    QTest::addColumn<bool>("available");
    // With no watcher service on the bus, or a watcher reporting no host, the answer is false;
    // only a registered host gives true.
    QTest::newRow("no watcher") << false << false << false;
    QTest::newRow("watcher without host") << true << false << false;
    QTest::newRow("watcher with host") << true << true << true;
}

// The tray icon is offered exactly when a tray host is registered with the watcher.
void tst_notifications::trayHost()
{
    QFETCH(bool, watcherRuns);
    QFETCH(bool, hostRegistered);
    QFETCH(bool, available);

    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    trayWatcher watcher(hostRegistered);
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (watcherRuns) {
        QVERIFY(bus.registerService(service));
        QVERIFY(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                   QDBusConnection::ExportAllProperties));
    }
    const bool answer = zov::systemTray::hostRegistered();
    // Unregistering comes before the compares, because a failing QCOMPARE returns at once and
    // would leave the service claimed for the next row.
    bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    bus.unregisterService(service);
    QCOMPARE(answer, available);
    // A newly built systemTray reports itself unavailable in every row, even while a host is
    // registered.
    QCOMPARE(zov::systemTray().available(), false);
}

QTEST_GUILESS_MAIN(tst_notifications)
#include "tst_notifications.moc"
