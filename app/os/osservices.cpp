/*
 * Carries out operating-system tasks for the program on Linux. The constructor subscribes to
 * logind's PrepareForSleep on the system bus and turns each change into the hibernated property; a
 * failed subscription is only logged. The start-at-login entry is one file path that addToStartup
 * creates or removes and isInStartup tests. The remaining slots start external tools: umount for
 * each matching volume, xdg-open, and ping, which blocks until it ends.
 */
#include "os/osservices.h"

#include "buildconfig.h"
#include "logger.h"
#include "logmodulename.h"
#include "os/desktopentry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

namespace zov {

namespace {
const QString startupFileName = QStringLiteral("zov.desktop");
} // namespace

osServices::osServices(QObject *parent)
    : QObject(parent)
{
    // Only the state is recorded; sleep is not delayed with an inhibitor lock.
    const bool watching = QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    if (!watching)
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("sleep and wake are not watched"),
                                    QDBusConnection::systemBus().lastError().message());
}

void osServices::prepareForSleep(bool sleeping)
{
    // logind sends true before sleep and false after wake; a repeated value emits nothing, so
    // hibernatedChanged fires once per change.
    if (m_hibernated == sleeping)
        return;
    m_hibernated = sleeping;
    emit hibernatedChanged();
}

QString osServices::startupFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + startupFileName;
}

void osServices::addToStartup(bool value)
{
    // Removing a missing file does nothing; a failed removal is not reported.
    if (!value) {
        QFile::remove(startupFilePath());
        return;
    }
    // An entry that already exists is kept as it is, not rewritten.
    if (!isInStartup())
        createStartupEntry(startupFileName);
}

bool osServices::isInStartup() const
{
    return QFile::exists(startupFilePath());
}

void osServices::createStartupEntry(const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/autostart");
    // mkpath creates the autostart folder and any missing parents; Truncate then replaces an
    // existing file.
    QDir().mkpath(folder);
    QFile file(folder + u'/' + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logger::instance()->error(moduleName(this),
                                  QStringLiteral("couldn't create autostart entry"),
                                  QStringLiteral("name: ") + fileName);
        return;
    }
    file.write(desktopEntry::startupEntry(QString::fromUtf8(build::productName),
                                          QCoreApplication::applicationFilePath())
                   .toUtf8());
}

QStringList osServices::productVolumes(const QStringList &mountPoints)
{
    QStringList matches;
    for (const QString &path : mountPoints) {
        if (path.contains(QLatin1String(build::productName), Qt::CaseInsensitive))
            matches << path;
    }
    return matches;
}

void osServices::unmountParleonVolumes()
{
    QStringList mountPoints;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        mountPoints << volume.rootPath();
    // Each umount starts on its own and is not awaited; nothing reports whether it succeeded.
    for (const QString &path : productVolumes(mountPoints))
        QProcess::startDetached(QStringLiteral("umount"), {path});
}

bool osServices::runProcessDetached(const QString &fileName, const QString &arguments)
{
    // The arguments string is split like a command line, honoring quotes, and the file is put
    // first, so xdg-open gets the file followed by those words.
    QStringList list = QProcess::splitCommand(arguments);
    list.prepend(fileName);
    return QProcess::startDetached(QStringLiteral("xdg-open"), list, QDir::currentPath());
}

// execute blocks until ping ends; only exit code 0 counts as reachable.
bool osServices::ping(const QString &host)
{
    // "--" keeps a host that starts with '-' from being read as an option.
    return QProcess::execute(QStringLiteral("ping"),
                             {QStringLiteral("-c 1"), QStringLiteral("--"), host}) == 0;
}

} // namespace zov
