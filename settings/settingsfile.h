#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zov {

// One JSON settings file ("local" or "shared").
//
// Reading takes the whole file. A file that exists but cannot be read as settings (cannot be
// opened, is not JSON or is cut short, is no object, or its "users" is no array) is renamed aside
// with the suffix ".unreadable-<time>" and logged; the caller goes on with defaults. If it cannot
// be renamed, it is left alone and this object never writes over it.
//
// Writing replaces the file atomically (QSaveFile: a new file is written, synced and renamed over
// the old one), so a crash at any moment leaves either the old or the new file whole.
class settingsFile
{
public:
    using pathFunction = QString (*)();

    settingsFile(pathFunction path, const QString &name, const QString &moduleName);

    // The file's top-level object; nothing when the file is missing, empty or unreadable.
    std::optional<QJsonObject> read();
    bool write(const QJsonObject &content);
    // Deletes the file; true when it is gone.
    bool remove();

private:
    void setAside(const QString &path, const QString &problem);
    void logError(const QString &description, const QString &data = QString()) const;

    pathFunction m_path;
    QString m_name;
    QString m_moduleName;
    bool m_writable = true;
};

} // namespace zov
