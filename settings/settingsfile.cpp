/*
 * Reads, writes and deletes one settings file at the path its function returns on each call, so
 * the folder is created only when a path is needed. read() sends a file that exists but cannot be
 * used to setAside. When setAside cannot rename it, m_writable is cleared, and every later write()
 * of this object is refused. Every failure is logged under the module name given at construction.
 */
#include "settingsfile.h"

#include "logger.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace zov {

settingsFile::settingsFile(pathFunction path, const QString &name, const QString &moduleName)
    : m_path(path)
    , m_name(name)
    , m_moduleName(moduleName)
{}

std::optional<QJsonObject> settingsFile::read()
{
    const QString path = m_path();
    QFile file(path);
    // A missing file, or no path at all, just means defaults; it is not set aside.
    if (path.isEmpty() || !file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // An empty file counts as missing, not as broken.
    if (bytes.isEmpty())
        return std::nullopt;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QString problem;
    if (error.error != QJsonParseError::NoError)
        problem = QStringLiteral("%1 at offset %2")
                      .arg(error.errorString(), QString::number(error.offset));
    else if (!document.isObject())
        problem = QStringLiteral("not a JSON object");
    else if (document.object().contains(QStringLiteral("users")) &&
             !document.object().value(QStringLiteral("users")).isArray())
        problem = QStringLiteral("\"users\" is not an array");
    if (!problem.isEmpty()) {
        setAside(path, problem);
        return std::nullopt;
    }
    return document.object();
}

void settingsFile::setAside(const QString &path, const QString &problem)
{
    // The timestamp goes down to milliseconds, so several set-asides in one run get distinct
    // names.
    const QString aside =
        path + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    if (QFile::rename(path, aside)) {
        logError(QStringLiteral("unreadable %1 settings kept aside").arg(m_name),
                 aside + QStringLiteral(": ") + problem);
        return;
    }
    // The broken file is kept for inspection rather than overwritten by this object's next write.
    m_writable = false;
    logError(QStringLiteral("unreadable %1 settings left in place and not written").arg(m_name),
             path + QStringLiteral(": ") + problem);
}

bool settingsFile::write(const QJsonObject &content)
{
    if (!m_writable)
        return false;
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the old one.
    QSaveFile file(m_path());
    if (!file.open(QIODevice::WriteOnly)) {
        logError(QStringLiteral("couldn't open tmp %1 settings").arg(m_name), file.errorString());
        return false;
    }
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        // The two texts differ ("tmp", "temp") as the log's readers know them.
        logError(m_name == QLatin1String("shared")
                     ? QStringLiteral("couldn't write to temp shared settings")
                     : QStringLiteral("couldn't write to tmp %1 settings").arg(m_name),
                 file.errorString());
        // Cancelling makes sure the partly written temporary file never replaces the old one.
        file.cancelWriting();
        return false;
    }
    // When commit fails, the old file stays as it was.
    if (!file.commit()) {
        logError(QStringLiteral("couldn't replace %1 settings").arg(m_name), file.errorString());
        return false;
    }
    return true;
}

bool settingsFile::remove()
{
    const QString path = m_path();
    // No path, or a file that is already gone, counts as a successful removal.
    if (path.isEmpty() || !QFile::exists(path) || QFile::remove(path))
        return true;
    logError(QStringLiteral("couldn't delete %1 settings").arg(m_name), path);
    return false;
}

void settingsFile::logError(const QString &description, const QString &data) const
{
    logger::instance()->error(m_moduleName, description, data);
}

} // namespace zov
