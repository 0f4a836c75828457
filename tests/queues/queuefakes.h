#pragma once

#include "notifier.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace zov::test {

// The desktop side as the queues see it: it records the notices shown and taken back.
class queueNotifier : public notifier
{
public:
    struct shown
    {
        QString id;
        int timeout = 0;
        QJsonObject data;
    };

    void showNotification(QString id, const QString &, int timeout,
                          const QJsonObject &data) override
    {
        notifications.append({id, timeout, data});
    }
    void removeNotification(const QString &id) override { removed.append(id); }
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return false; }

    QList<shown> notifications;
    QStringList removed;
};

} // namespace zov::test
