// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui
import ui.Components as Components

// The keyboard shortcuts of a contacts list, acting on the selected contact: call its default
// number, its first mobile, home or work number, start an SMS, show its details or write to its
// first e-mail address. The call and SMS keys wait while the search bar holds text.
Item {
    id: root

    readonly property var models: ZOVApplication.models
    readonly property var contact: models.selectedContact
    readonly property bool active: enabled && contact !== null && !window.hotkeyCapturing
    readonly property bool searchEmpty: models.searchText === ""
    // A text field takes Return and the letters itself: the call and SMS keys wait meanwhile.
    readonly property bool typing: {
        const item = window.activeFocusItem
        return !!item && item.cursorPosition !== undefined
    }

    function callNumber(number) {
        if (number !== "")
            ZOVApplication.modules.calls.call(number, null)
    }

    visible: false

    Components.AppShortcut {
        shortcutId: "callSelectedContact"
        enabled: root.active && root.searchEmpty && !root.typing
        onActivated: {
            if (root.active && root.searchEmpty && !root.typing)
                root.callNumber(root.contact.isUser ? root.contact.extension
                                                    : root.contact.firstNumber())
        }
    }
    Components.AppShortcut {
        shortcutId: "switchToContactInfo"
        enabled: root.active
        onActivated: if (root.active) globalSignals.requestUserDetails()
    }
    Shortcut {
        sequence: "Ctrl+M"
        enabled: root.active && root.searchEmpty && !root.typing
        onActivated: root.callNumber(root.contact.firstMobileNumber())
    }
    Shortcut {
        sequence: "Ctrl+H"
        enabled: root.active && root.searchEmpty && !root.typing
        onActivated: root.callNumber(root.contact.firstHomeNumber())
    }
    Shortcut {
        sequence: "Ctrl+W"
        enabled: root.active && root.searchEmpty && !root.typing
        onActivated: root.callNumber(root.contact.firstWorkNumber())
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: root.active && root.searchEmpty && !root.typing
        onActivated: {
            const number = root.contact.firstMobileNumber()
            if (number !== "") {
                Assets.usage("contactList_createSMS")
                globalSignals.initSms(number)
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+E"
        enabled: root.active
        onActivated: {
            const address = root.contact.firstEmail()
            if (address !== "")
                Qt.openUrlExternally("mailto:" + address)
        }
    }
}
