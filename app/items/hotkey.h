#pragma once

#include <QQuickItem>

class QKeyEvent;

namespace zov {

// Key-capture item (QML ZOVHotkey): while it has active focus it reports every key combination
// that goes down or comes up as portable key-sequence text, for the shortcut preference page.
class hotkey : public QQuickItem
{
    Q_OBJECT

public:
    explicit hotkey(QQuickItem *parent = nullptr);

signals:
    void sequencePressed(const QString &sequence);
    void sequenceReleased(const QString &sequence);

protected:
    bool event(QEvent *event) override;

private:
    static QString sequenceText(const QKeyEvent *event);

    // Set while Tab or Backtab is held, so that the key's automatic repeats are not reported.
    bool m_tabHeld = false;
};

} // namespace zov
