// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The keyboard shortcuts of the account, by category; editable ones take a new key combination
// through the capture item, which refuses a combination that another shortcut already uses.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    // The keys' column; the rest of a row is for what the keys do.
    readonly property int keysWidth: 160
    // The combination being chosen and the shortcut it is for.
    property string currentSequence: ""
    property string changedShortcutId: ""
    // Whether a key was pressed since the box came up: until then the box shows the shortcut's
    // spaced display text, which is no key sequence, and OK keeps the shortcut as it is.
    property bool sequenceTaken: false
    readonly property bool sequenceInUse: sharedUser ? sharedUser.isShortcutSequenceInUse(currentSequence)
                                                     : false
    // The key-capture item, in its own file.
    readonly property var capture: captureLoader.item
    readonly property string messageText: sequenceInUse
        ? qsTr("Keyboard Shortcut (%1) is already in use. Please select another one.").arg(currentSequence)
        : qsTr("Please select keyboard shortcut. The current one is: %1").arg(currentSequence)

    function startChange(shortcut) {
        changedShortcutId = shortcut.id
        currentSequence = shortcut.displayText
        sequenceTaken = false
        capture.enabled = true
        messageBox.show(qsTr("Select Keyboard Shortcut"), messageText, true, true, captureAnswer)
        // The box takes the focus for its buttons; the keys go to the capture item.
        capture.forceActiveFocus()
    }

    function takeSequence(sequence) {
        currentSequence = sequence
        sequenceTaken = true
        messageBox.text = messageText
    }

    function finish(accepted) {
        capture.enabled = false
        if (accepted && sequenceTaken && !sequenceInUse) {
            const shortcut = sharedUser.findShortcut(changedShortcutId)
            if (shortcut)
                shortcut.setNewSequence(currentSequence)
        }
        changedShortcutId = ""
    }

    objectName: "keyboardPreferences"

    Binding {
        target: window
        property: "hotkeyCapturing"
        value: root.capture ? root.capture.enabled : false
    }
    Loader {
        id: captureLoader

        source: "HotkeyCapture.qml"
        onLoaded: {
            item.objectName = "hotkeyCapture"
            item.enabled = false
        }
    }
    Connections {
        target: root.capture

        function onSequencePressed(sequence) {
            // Tab leaves the capture for the box's buttons, Escape answers Cancel: neither can
            // be a shortcut of its own, and the keyboard needs them to finish.
            if (sequence === "Tab" || sequence === "Shift+Backtab" || sequence === "Backtab") {
                messageBox.forceActiveFocus()
                return
            }
            if (sequence === "Esc") {
                captureAnswer.enabled = false
                messageBox.close()
                root.finish(false)
                return
            }
            root.takeSequence(sequence)
        }
    }
    Connections {
        id: captureAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.finish(true)
        }
        function onCancelClicked() {
            root.finish(false)
        }
    }
    // Whatever closes the box without an answer (a click beside it) changes nothing.
    Connections {
        target: messageBox
        enabled: root.capture ? root.capture.enabled : false

        function onClosed() {
            captureAnswer.enabled = false
            root.finish(false)
        }
    }
    ListView {
        id: list

        objectName: "shortcutsList"
        anchors.fill: parent
        anchors.topMargin: 20
        clip: true
        model: root.sharedUser ? root.sharedUser.visibleShortcuts : null
        boundsBehavior: Flickable.StopAtBounds
        spacing: 0
        // One Tab stop: the arrows choose a row, Return, Enter or Space changes its shortcut.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Keyboard Shortcuts")
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter
                    && event.key !== Qt.Key_Space)
                return
            event.accepted = true
            const id = model.qmlGetIdByIndex(currentIndex)
            const shortcut = id !== "" ? root.sharedUser.findShortcut(id) : null
            if (shortcut && shortcut.editable)
                root.startChange(shortcut)
        }
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        delegate: Column {
            id: row

            required property var listItem
            required property int index
            readonly property bool firstOfCategory: index === 0
                || root.sharedUser.findShortcut(list.model.qmlGetIdByIndex(index - 1)).category
                   !== listItem.category

            // The mark-to-dial key works from every program only where the desktop lets a
            // program register system-wide keys (not on Wayland): the row says so.
            readonly property bool globalKeyMissing: listItem.id === "callGlobalSelectedNumber"
                                                     && !ZOVApplication.modules.calls.markToDial.available

            width: list.width
            Accessible.role: Accessible.ListItem
            Accessible.name: listItem.displayText + ", " + (globalKeyMissing
                ? qsTr("%1 (not available: this desktop has no system-wide shortcuts)").arg(listItem.description)
                : listItem.description)

            // Section header: the category and the column captions.
            Rectangle {
                visible: row.firstOfCategory
                width: parent.width
                height: visible ? 36 : 0
                color: root.theme.module.backgroundColor3

                Text {
                    x: 12
                    width: root.keysWidth
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: qsTr("%1 Command").arg(row.listItem.category)
                    color: root.theme.module.defaultTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 13
                }
                Text {
                    x: root.keysWidth + 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Functionality")
                    color: root.theme.module.defaultTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 13
                }
            }
            // A long description wraps onto a second line rather than being cut, so that
            // commands that begin alike stay apart.
            Rectangle {
                width: parent.width
                height: Math.max(40, description.implicitHeight + 16)
                color: "transparent"
                border.width: list.activeFocus && row.ListView.isCurrentItem ? 1 : 0
                border.color: root.theme.module.defaultIconColor

                Text {
                    objectName: "shortcutKeys"
                    x: 12
                    width: root.keysWidth
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.listItem.displayText
                    color: root.theme.module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                }
                Text {
                    id: description

                    objectName: "shortcutDescription"
                    anchors.left: parent.left
                    anchors.leftMargin: root.keysWidth + 20
                    anchors.right: change.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: row.globalKeyMissing
                          ? qsTr("%1 (not available: this desktop has no system-wide shortcuts)").arg(row.listItem.description)
                          : row.listItem.description
                    color: root.theme.module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                }
                Components.RectButton {
                    id: change

                    objectName: "change_" + row.listItem.id
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                    visible: row.listItem.editable
                    style: root.theme.button2
                    // The list takes the keys for its rows.
                    activeFocusOnTab: false
                    text: qsTr("Change")
                    Accessible.name: qsTr("Change %1").arg(row.listItem.description)
                    onClicked: root.startChange(row.listItem)
                }
                Components.HorizontalLine {
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            }
        }
    }
}
