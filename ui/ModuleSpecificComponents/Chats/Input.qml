// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The message input of the chat view: a multi-line field (Return or Enter alone accepts, Ctrl
// or Shift with them break the line), the emoji button, the send button, and in the bot room the
// clear button. Blocked, it says the conversation has used its answers; waiting, it is disabled.
Rectangle {
    id: root

    property bool clearButtonVisible: false
    property bool blocked: false
    property bool waiting: false
    property int charactersLimit: clearButtonVisible ? 40000 : 2500
    property alias text: field.text
    property alias field: field
    function theme() { return CurrentStyle.object }

    signal accepted(string text)
    signal clearClicked

    function accept() {
        const text = field.text
        field.clear()
        root.accepted(text)
    }
    function focusField() { field.forceActiveFocus() }
    function insertText(value) {
        field.insert(field.cursorPosition, value)
        field.forceActiveFocus()
    }

    objectName: "messageInput"
    implicitHeight: Math.min(160, Math.max(48, field.implicitHeight + 12))
    color: root.theme().messageInput.backgroundColor
    radius: 6

    RowLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 4

        Components.ToolButton {
            objectName: "clearTopicButton"
            visible: root.clearButtonVisible
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Format.image("delete.svg")
            iconSize: 20
            tip: qsTr("Clear & start new Topic")
            Accessible.name: tip
            onClicked: root.clearClicked()
        }
        Components.TextArea {
            id: field

            objectName: "messageField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: !root.blocked && !root.waiting
            charactersLimit: root.charactersLimit
            backgroundColor: "transparent"
            placeholderText: root.blocked ? qsTr("Max responses used. Please create a new topic.")
                           : root.waiting ? "" : qsTr("Type your message here")
            Accessible.name: qsTr("Message")
            onAccepted: root.accept()
        }
        Components.ToolButton {
            id: emojiButton

            objectName: "emojiButton"
            visible: !root.clearButtonVisible
            enabled: field.enabled
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Format.image("mood.svg")
            iconSize: 20
            tip: qsTr("Emoji")
            Accessible.name: tip
            onClicked: picker.opened ? picker.close() : picker.open()

            EmojiPicker {
                id: picker

                x: emojiButton.width - width
                y: -height - 8
                onChosen: emoji => {
                    root.insertText(emoji)
                    close()
                }
            }
        }
        Components.ToolButton {
            objectName: "sendButton"
            enabled: field.enabled && field.text.trim() !== ""
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Format.image("send.svg")
            iconSize: 20
            tip: qsTr("Send")
            Accessible.name: tip
            onClicked: root.accept()
        }
    }
}
