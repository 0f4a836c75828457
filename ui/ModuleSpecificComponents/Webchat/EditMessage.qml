// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The editor of an own message: the text to change, send (enabled for a changed, non-empty
// text) and close. Enter sends, Escape closes.
Rectangle {
    id: root

    property var message: null
    property bool active: false
    readonly property bool changed: field.text.trim() !== "" && message !== null
                                    && field.text !== message.textContent
    function theme() { return CurrentStyle.object }
    function send() {
        if (!changed)
            return
        message.requestUpdate(field.text)
        message.isEditing = false
    }

    objectName: "webchatEditMessage"
    implicitHeight: Math.max(42, field.implicitHeight + 12)
    radius: 6
    color: theme().messageInput.backgroundColor

    onActiveChanged: {
        if (active && message) {
            field.text = message.textContent
            field.forceActiveFocus()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 4

        Components.TextArea {
            id: field

            objectName: "webchatEditField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            backgroundColor: "transparent"
            Accessible.name: qsTr("Edit message")
            onAccepted: root.send()
            Keys.onEscapePressed: root.message.isEditing = false
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            enabled: root.changed
            iconSource: Assets.icon("send.svg")
            iconSize: 18
            tip: qsTr("Send")
            Accessible.name: tip
            onClicked: root.send()
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            iconSource: Assets.icon("close.svg")
            iconSize: 18
            tip: qsTr("Close..")
            Accessible.name: qsTr("Close editing")
            onClicked: root.message.isEditing = false
        }
    }
}
