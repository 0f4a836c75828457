// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui.Components as Components

// The user's call shortcuts: answer the selected or first ringing call, hang up the selected or
// first call, hold or resume the selected call. Off while the window captures a hot key.
Item {
    id: root

    readonly property var manager: ZOVApplication.modules.calls

    visible: false

    Components.AppShortcut {
        shortcutId: "answerIncomingCall"
        enabled: !window.hotkeyCapturing
        onActivated: {
            root.manager.qmlAnswerSelectedOrFirstIncomingCall()
            globalSignals.activateSearchBar()
        }
    }
    Components.AppShortcut {
        shortcutId: "hangupCall"
        enabled: !window.hotkeyCapturing
        onActivated: root.manager.qmlHangupSelectedOrFirstCall()
    }
    Components.AppShortcut {
        shortcutId: "toggleHoldCall"
        enabled: !window.hotkeyCapturing
        onActivated: {
            const call = ZOVApplication.models.selectedCall
            if (call)
                call.toggleHold()
        }
    }
}
