/*
 * Sends the unread count to Linux docks as a launcher-entry Update signal on the session bus. The
 * signal names the application URI given at construction, usually the one built by defaultAppUri.
 */
#include "items/launcherentry.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace zov {

launcherEntry::launcherEntry(const QString &appUri)
    : m_appUri(appUri)
{}

QString launcherEntry::installedDesktopFileName()
{
    return QStringLiteral("brasmoorv2");
}

QString launcherEntry::defaultAppUri()
{
    const QString name = QGuiApplication::desktopFileName();
    return QStringLiteral("application://%1.desktop")
        .arg(name.isEmpty() ? installedDesktopFileName() : name);
}

bool launcherEntry::setCount(quint32 count) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is sent and the call answers false.
    if (!bus.isConnected())
        return false;
    // Any object path will do; docks match the entry by the application URI.
    const QByteArray id = QCryptographicHash::hash(m_appUri.toUtf8(), QCryptographicHash::Md5);
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(id.toHex()),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // The count goes as a 64-bit integer and is marked visible only above zero, so 0 hides the
    // badge.
    const QVariantMap properties{{QStringLiteral("count"), qint64(count)},
                                 {QStringLiteral("count-visible"), count > 0}};
    signal << m_appUri << properties;
    return bus.send(signal);
}

} // namespace zov
