#pragma once

#include "notifier.h"

namespace zov::bench {

// A desktop that shows no notification and raises no window. Whether the main window counts as
// active is the benchmark's choice: the managers skip or make their notifications by it.
class quietDesktop : public zov::notifier
{
public:
    explicit quietDesktop(bool windowActive)
        : m_windowActive(windowActive)
    {
    }

    void showNotification(QString, const QString &, int, const QJsonObject &) override {}
    void removeNotification(const QString &) override {}
    void raiseAndActivate() override {}
    bool isWindowActive() const override { return m_windowActive; }

private:
    bool m_windowActive;
};

} // namespace zov::bench
