#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QPair>

class QxtGlobalShortcut;

// The registration of one hot key with the window system, and the process-wide table through
// which a key press finds its owner.
class QxtGlobalShortcutPrivate : public QAbstractNativeEventFilter
{
public:
    explicit QxtGlobalShortcutPrivate(QxtGlobalShortcut *owner);
    // Unregisters.
    ~QxtGlobalShortcutPrivate() override;

    bool setShortcut(const QKeySequence &shortcut);
    bool unsetShortcut();

    // A key press of this native key and modifiers: its owner fires when enabled.
    static void activateShortcut(uint nativeKey, uint nativeMods);
    // The window system's key code of the key (0 when the keyboard has no such key) and its
    // modifier mask.
    static uint nativeKeycode(Qt::Key key);
    static uint nativeModifiers(Qt::KeyboardModifiers modifiers);
    static bool registerShortcut(uint nativeKey, uint nativeMods);
    static bool unregisterShortcut(uint nativeKey, uint nativeMods);

    // Key presses of the grabbed combinations arrive here (installed once per process).
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    bool enabled = true;
    int key = 0;
    int mods = 0;
    uint nativeKey = 0;
    uint nativeMods = 0;
    bool registered = false;
    QxtGlobalShortcut *owner;
    QKeySequence sequence;

    static QHash<QPair<uint, uint>, QxtGlobalShortcut *> shortcuts;
};
