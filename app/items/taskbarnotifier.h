#pragma once

#include "items/launcherentry.h"

#include <QImage>
#include <QQuickItem>

namespace zov {

// Invisible item (QML ZOVTaskbarNotifier) that puts the unread count, or a warning sign, on the
// application icon: the window icon, and the launcher count of Linux docks. A change of the count
// also asks for the user's attention.
class taskbarNotifier : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(quint32 value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool error READ error WRITE setError NOTIFY errorChanged)

public:
    explicit taskbarNotifier(QQuickItem *parent = nullptr);
    ~taskbarNotifier() override;

    quint32 value() const { return m_value; }
    void setValue(quint32 value);
    bool error() const { return m_error; }
    void setError(bool error);

    // The text of the counter badge: the number, or "+99" above 99.
    static QString counterText(quint32 value);

signals:
    void valueChanged();
    void errorChanged();

private slots:
    void redraw();

private:
    QImage drawCounterPixmap();

    quint32 m_value = 0;
    bool m_error = false;
    QImage m_warningImage;
    QImage m_iconImage;
    launcherEntry m_launcherEntry;
};

} // namespace zov
