import QtQuick

// Binds a screen's handler to one of the user's keyboard shortcuts by id. It fires on the keys,
// and also when a text field hands the keys to the shortcut list (triggeredByTextInput), which
// works whatever `enabled` says.
Item {
    id: root

    property string shortcutId: ""
    readonly property QtObject shortcutObject: {
        const user = ZOVApplication.settings.selectedUserShared
        return user && shortcutId !== "" ? user.findShortcut(shortcutId) : null
    }
    property alias enabled: shortcut.enabled

    signal activated

    objectName: "appShortcut"
    visible: false

    // The sequence is copied, not bound: a changed shortcut reaches this item when it is created again.
    onShortcutObjectChanged: if (shortcutObject) shortcut.sequence = shortcutObject.sequence

    Shortcut {
        id: shortcut

        onActivated: root.activated()
    }
    Connections {
        target: root.shortcutObject
        ignoreUnknownSignals: true

        function onTriggeredByTextInput() {
            root.activated()
        }
    }
}
