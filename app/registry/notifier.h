#pragma once

#include <QJsonObject>
#include <QString>

namespace zov {

// What a manager may ask of the program's desktop side: a desktop notification, taking one
// back, and bringing the main window to the front. The application implements it; `modules`
// hands it to the managers that notify, so they never need the application object.
class notifier
{
public:
    virtual ~notifier() = default;

    // An empty id gets a generated one.
    virtual void showNotification(QString id, const QString &type, int timeout,
                                  const QJsonObject &data) = 0;
    virtual void removeNotification(const QString &id) = 0;
    virtual void raiseAndActivate() = 0;
    // True while the main window is the active window: no tray notification is needed then.
    virtual bool isWindowActive() const = 0;
};

} // namespace zov
