import QtQuick

// Keyboard focus of a dialog drawn over the window (placed inside it). While `active`, Tab and
// Shift+Tab stay inside `dialog`; the focus it had before it opened comes back when it closes.
Item {
    id: root

    property Item dialog: parent
    property bool active: false
    property Item __returnTo: null

    function inside(item) {
        for (; item; item = item.parent) {
            if (item === dialog)
                return true
        }
        return false
    }

    // Moves the focus to the next (or previous) item of the dialog's tab chain.
    function step(forward) {
        const start = dialog.Window.activeFocusItem
        let next = start
        for (let i = 0; next && i < 500; ++i) {
            next = next.nextItemInFocusChain(forward)
            if (next === start)
                return
            if (next && inside(next)) {
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    onActiveChanged: {
        if (active) {
            const item = dialog ? dialog.Window.activeFocusItem : null
            __returnTo = item && !inside(item) ? item : null
            return
        }
        const item = __returnTo
        __returnTo = null
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Shortcuts, as the focused control would otherwise move the focus on by itself.
    Shortcut {
        sequences: ["Tab"]
        enabled: root.active
        onActivated: root.step(true)
    }
    Shortcut {
        sequences: ["Backtab", "Shift+Backtab", "Shift+Tab"]
        enabled: root.active
        onActivated: root.step(false)
    }
}
