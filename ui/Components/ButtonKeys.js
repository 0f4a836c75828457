.pragma library

// A focused button answers Space, Return and Enter pressed alone (the keypad's Enter too); with
// Ctrl, Alt, Shift or Meta held they are the window's shortcuts (Alt+Return answers a call).
function activates(event) {
    if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
        return false
    return event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
}
