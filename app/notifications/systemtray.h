#pragma once

#include <QObject>

namespace zov {

// Whether the desktop shows tray icons (QML singleton ZOVSystemTray of "zov.components"). Qt
// draws the program's tray icon through a StatusNotifierItem host on the session bus (the tray
// of KDE, of GNOME with its tray extension, of most other desktops); without one there is no
// place for it, and the window does not create it.
class systemTray : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    explicit systemTray(QObject *parent = nullptr);

    bool available() const { return m_available; }

    // Asks the session bus; false without one.
    static bool hostRegistered();

private:
    bool m_available = false;
};

// Registers the QML types of the notification area: ZOVSystemTray.
void registerNotificationTypes();

} // namespace zov
