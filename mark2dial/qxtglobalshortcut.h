#pragma once

#include <QKeySequence>
#include <QObject>

class QxtGlobalShortcutPrivate;

/*
 * A system-wide hot key: `activated` fires whenever the user presses the key combination,
 * whichever program has the keyboard. On X11 the combination is grabbed on the root window (with
 * and without Num Lock and Caps Lock); a combination that another program holds cannot be had,
 * and then `valid` is false. Where the desktop gives programs no global keys (Wayland, or no
 * display), no registration succeeds.
 */
class QxtGlobalShortcut : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool valid READ isValid)
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut)

public:
    explicit QxtGlobalShortcut(QObject *parent = nullptr);
    // Registers the sequence at once.
    explicit QxtGlobalShortcut(const QKeySequence &shortcut, QObject *parent = nullptr);
    // The registration goes with it.
    ~QxtGlobalShortcut() override;

    // Whether this desktop lets a program register hot keys at all.
    static bool isSupported();

    QKeySequence shortcut() const;
    // Replaces the registration; true when the new one is in force.
    bool setShortcut(const QKeySequence &shortcut);
    bool isEnabled() const;
    bool isValid() const;

public slots:
    // A disabled hot key stays registered but does not fire.
    void setEnabled(bool enabled = true);
    void setDisabled(bool disabled = true) { setEnabled(!disabled); }

signals:
    void activated(QxtGlobalShortcut *self);

private:
    friend class QxtGlobalShortcutPrivate;
    QxtGlobalShortcutPrivate *d;
};
