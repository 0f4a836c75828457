/*
 * Grabs a hot key on the X11 root window and routes its presses back to the QxtGlobalShortcut that
 * owns it. setShortcut turns the Qt sequence into a keycode and a modifier mask and grabs that
 * pair under each Caps Lock/Num Lock variant. It then records the pair in the process-wide
 * shortcuts table. A native event filter, installed with the first registration, matches each key
 * press against that table and fires the owner's activated signal if the owner is enabled.
 * Unsetting ungrabs the same variants and drops the table entry, and the private part's destructor
 * does this for its owner.
 */
#include "qxtglobalshortcut.h"

#include "qxtglobalshortcut_p.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <memory>

// Keyed by (keycode, X modifier mask), with one owner per pair. Inserting a pair that is already
// present replaces its owner.
QHash<QPair<uint, uint>, QxtGlobalShortcut *> QxtGlobalShortcutPrivate::shortcuts;

namespace {

// The modifiers that take part in a combination; Num Lock and Caps Lock do not, so each
// combination is grabbed with every state of those two.
constexpr uint16_t usedModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr uint16_t numLock = XCB_MOD_MASK_2;
// Each combination takes four grabs. For example, Ctrl+. is grabbed as Control, Control|Lock,
// Control|Mod2 and Control|Lock|Mod2.
constexpr uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, numLock, XCB_MOD_MASK_LOCK | numLock};

// The running application when it has a display connection; a program or test running on
// QCoreApplication has none.
QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

xcb_connection_t *x11Connection()
{
    QGuiApplication *application = guiApplication();
    auto *native =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Uses the first screen's root. XCB_NONE, returned when the setup lists no screens, makes
    // registering and unregistering fail.
    return screens.rem > 0 ? screens.data->root : XCB_NONE;
}

// The X keysym of a Qt key: Latin-1 keys are their own keysym, the rest by table.
uint keysymOf(Qt::Key key)
{
    // Letters are lower-cased because X keysyms for letters are the lower-case ones. For example,
    // Qt::Key_A (0x41) becomes keysym 0x61.
    if (key >= 0x20 && key <= 0xff)
        return uint(QChar(char16_t(key)).toLower().unicode());
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + uint(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Enter: return 0xff8d;
    case Qt::Key_Insert: return 0xff63;
    case Qt::Key_Delete: return 0xffff;
    case Qt::Key_Pause: return 0xff13;
    case Qt::Key_Print: return 0xff61;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_End: return 0xff57;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    // 0 means no keysym is known. nativeKeycode then returns 0 and setShortcut fails without
    // grabbing.
    default: return 0;
    }
}

// Key presses on the root window of the grabbed combinations.
class keyPressFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client; masking it lets such presses count as
        // well.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        // Only the four used modifiers are kept, so a press matches its table entry in any Lock or
        // Num Lock state.
        const QPair<uint, uint> pressed(press->detail, press->state & usedModifiers);
        if (!QxtGlobalShortcutPrivate::shortcuts.contains(pressed))
            return false;
        QxtGlobalShortcutPrivate::activateShortcut(pressed.first, pressed.second);
        // Returning true swallows the press, so Qt does not also deliver it.
        return true;
    }
};

void installFilterOnce()
{
    // One filter serves every shortcut and lives until the process ends. Without a QGuiApplication
    // nothing is installed, and a later registration tries again.
    static std::unique_ptr<keyPressFilter> filter;
    if (filter || !guiApplication())
        return;
    filter = std::make_unique<keyPressFilter>();
    guiApplication()->installNativeEventFilter(filter.get());
}

} // namespace

QxtGlobalShortcutPrivate::QxtGlobalShortcutPrivate(QxtGlobalShortcut *owner)
    : owner(owner)
{
}

QxtGlobalShortcutPrivate::~QxtGlobalShortcutPrivate()
{
    unsetShortcut();
}

bool QxtGlobalShortcutPrivate::setShortcut(const QKeySequence &shortcut)
{
    // The old grab is released first. If the new one fails, the object is left with no
    // registration rather than the previous one.
    unsetShortcut();
    sequence = shortcut;
    // Only the first key of a multi-key sequence is used. An empty sequence gives key 0, which
    // maps to keycode 0 and is never grabbed.
    const int combination = shortcut.isEmpty() ? 0 : shortcut[0].toCombined();
    const int modifierBits = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                             Qt::MetaModifier;
    key = combination & ~modifierBits;
    if (key >= 0x20 && key <= 0xff)
        key = QChar(char16_t(key)).toLower().unicode();
    mods = combination & modifierBits;
    nativeKey = nativeKeycode(Qt::Key(key));
    nativeMods = nativeModifiers(Qt::KeyboardModifiers(mods));
    // A key the keyboard lacks (keycode 0) is never grabbed.
    registered = nativeKey != 0 && registerShortcut(nativeKey, nativeMods);
    if (registered)
        shortcuts.insert(qMakePair(nativeKey, nativeMods), owner);
    return registered;
}

bool QxtGlobalShortcutPrivate::unsetShortcut()
{
    const QPair<uint, uint> held(nativeKey, nativeMods);
    // Does nothing unless this object holds the table entry for its own pair.
    if (!registered || shortcuts.value(held) != owner)
        return false;
    // If ungrabbing cannot run (no display), `registered` stays true and the table entry remains.
    if (!unregisterShortcut(nativeKey, nativeMods))
        return false;
    shortcuts.remove(held);
    registered = false;
    return true;
}

void QxtGlobalShortcutPrivate::activateShortcut(uint nativeKey, uint nativeMods)
{
    QxtGlobalShortcut *found = shortcuts.value(qMakePair(nativeKey, nativeMods));
    // A disabled shortcut stays grabbed. Its presses are still swallowed by the filter, but no
    // signal is emitted.
    if (found && found->isEnabled())
        emit found->activated(found);
}

uint QxtGlobalShortcutPrivate::nativeKeycode(Qt::Key key)
{
    xcb_connection_t *connection = x11Connection();
    const uint keysym = keysymOf(key);
    if (!connection || keysym == 0)
        return 0;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // Covers every keycode the server uses. For example, min 8 and max 255 give 248 rows, each
    // with keysyms_per_keycode columns.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)),
        nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    uint found = 0;
    // The lowest keycode with the keysym in any column (any shift level or group) wins.
    for (int code = 0; code < count && !found; ++code) {
        for (int column = 0; column < perKey; ++column) {
            if (keysyms[code * perKey + column] == keysym) {
                found = uint(setup->min_keycode + code);
                break;
            }
        }
    }
    // xcb allocates the reply with malloc, so it is released with free.
    free(mapping);
    return found;
}

uint QxtGlobalShortcutPrivate::nativeModifiers(Qt::KeyboardModifiers modifiers)
{
    uint mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    // Alt maps to Mod1 and Meta to Mod4; Caps Lock and Num Lock are never part of the mask.
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

bool QxtGlobalShortcutPrivate::registerShortcut(uint nativeKey, uint nativeMods)
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t root = connection ? rootWindow(connection) : XCB_NONE;
    if (root == XCB_NONE)
        return false;
    installFilterOnce();
    bool ok = true;
    for (const uint16_t lock : lockVariants) {
        // Each grab is checked at once, so a conflict is known before the function returns.
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, uint16_t(nativeMods | lock),
                                             xcb_keycode_t(nativeKey), XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
        if (error) {
            // Another program holds the combination.
            ok = false;
            free(error);
        }
    }
    // A partial grab is undone across all four variants, so a combination is held in every lock
    // state or in none.
    if (!ok)
        unregisterShortcut(nativeKey, nativeMods);
    return ok;
}

bool QxtGlobalShortcutPrivate::unregisterShortcut(uint nativeKey, uint nativeMods)
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t root = connection ? rootWindow(connection) : XCB_NONE;
    if (root == XCB_NONE)
        return false;
    for (const uint16_t lock : lockVariants)
        xcb_ungrab_key(connection, xcb_keycode_t(nativeKey), root, uint16_t(nativeMods | lock));
    // Ungrabs are unchecked requests; flushing sends them now instead of with the next request.
    xcb_flush(connection);
    return true;
}

bool QxtGlobalShortcutPrivate::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    // Always passes events on. Presses are matched by the keyPressFilter that installFilterOnce
    // installs.
    return false;
}

QxtGlobalShortcut::QxtGlobalShortcut(QObject *parent)
    : QObject(parent)
    , d(new QxtGlobalShortcutPrivate(this))
{
}

QxtGlobalShortcut::QxtGlobalShortcut(const QKeySequence &shortcut, QObject *parent)
    : QxtGlobalShortcut(parent)
{
    setShortcut(shortcut);
}

QxtGlobalShortcut::~QxtGlobalShortcut()
{
    // Deleting the private part unsets the shortcut, so the grab and the table entry go with this
    // object.
    delete d;
}

bool QxtGlobalShortcut::isSupported()
{
    // Checks only for an X11 connection; a particular grab can still fail.
    return x11Connection() != nullptr;
}

QKeySequence QxtGlobalShortcut::shortcut() const
{
    return d->sequence;
}

bool QxtGlobalShortcut::setShortcut(const QKeySequence &shortcut)
{
    return d->setShortcut(shortcut);
}

bool QxtGlobalShortcut::isEnabled() const
{
    return d->enabled;
}

bool QxtGlobalShortcut::isValid() const
{
    return d->registered;
}

void QxtGlobalShortcut::setEnabled(bool enabled)
{
    d->enabled = enabled;
}
