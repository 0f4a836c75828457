#pragma once

#include <QString>
#include <QtGlobal>

namespace zov {

// The unread count on the program's launcher icon of Linux docks and task bars, which follow
// the com.canonical.Unity.LauncherEntry signal on the session bus (the X11 window icon alone
// does not reach them).
class launcherEntry
{
public:
    // appUri: "application://" followed by the desktop file name of the program's launcher.
    explicit launcherEntry(const QString &appUri);

    // Shows the count, or hides it for 0; answers whether the signal could be sent.
    bool setCount(quint32 count) const;

    // The program's launcher entry as installed (share/applications/brasmoorv2.desktop),
    // without ".desktop": the program's desktop file name, which docks match the count by.
    static QString installedDesktopFileName();
    static QString defaultAppUri();

private:
    QString m_appUri;
};

} // namespace zov
