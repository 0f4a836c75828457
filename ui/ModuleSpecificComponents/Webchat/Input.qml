// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Chats as Chats

// The message input of a live chat: Return or Enter sends a non-empty text and empties the
// field; the emoji picker inserts at the cursor. Blocked, nothing can be typed.
Rectangle {
    id: root

    property bool blocked: false
    property alias text: field.text
    function theme() { return CurrentStyle.object }
    function setText(value) { field.text = value }

    signal textEdited(string text)
    signal accepted(string text)

    function accept() {
        const value = field.text
        if (value.trim() === "")
            return
        field.clear()
        root.accepted(value)
    }

    objectName: "webchatInput"
    implicitHeight: Math.max(42, field.implicitHeight + 12)
    color: theme().messageInput.backgroundColor
    radius: 6
    // Blocked (an ended chat), it looks it: its placeholder would otherwise invite typing.
    opacity: blocked ? 0.5 : 1

    RowLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 4

        Components.TextArea {
            id: field

            objectName: "webchatMessageField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: !root.blocked
            backgroundColor: "transparent"
            placeholderText: qsTr("Type your message here")
            Accessible.name: qsTr("Message")
            onTextChanged: root.textEdited(text)
            onAccepted: root.accept()
        }
        Components.ToolButton {
            id: emojiButton

            objectName: "webchatEmojiButton"
            style: root.theme().toolButton5
            enabled: field.enabled
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Assets.icon("mood.svg")
            iconSize: 20
            tip: qsTr("Emoji")
            Accessible.name: tip
            onClicked: picker.opened ? picker.close() : picker.open()

            Chats.EmojiPicker {
                id: picker

                x: emojiButton.width - width
                y: -height - 8
                onChosen: emoji => {
                    field.insert(field.cursorPosition, emoji)
                    field.forceActiveFocus()
                    close()
                }
            }
        }
        Components.ToolButton {
            objectName: "webchatSendButton"
            style: root.theme().toolButton5
            enabled: field.enabled && field.text.trim() !== ""
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Assets.icon("send.svg")
            iconSize: 20
            tip: qsTr("Send")
            Accessible.name: tip
            onClicked: root.accept()
        }
    }
}
