import QtQuick
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components

// A message with a reply field. While the field has the focus the notification stays.
Item {
    id: root

    property var content: ({})
    readonly property bool blockAutoClose: reply.activeFocus
    readonly property QtObject inputStyle: CurrentStyle.object.notificationInput
    property alias reply: reply

    signal answered(var data)

    function send() {
        const text = reply.text
        if (text === "")
            return
        reply.text = ""
        answered({ "inputText": text })
    }

    implicitHeight: 150

    NotificationIcon {
        x: 20
        y: 20
        iconName: root.content && root.content.iconName ? String(root.content.iconName) : ""
    }
    NotificationText {
        x: 68
        y: 18
        width: parent.width - x - 40
        content: root.content
    }
    Rectangle {
        x: 20
        width: parent.width - 40
        height: 30
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        radius: 8
        color: root.inputStyle.backgroundColor

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Components.ToolButton {
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                style: root.inputStyle.button
                iconSize: 18
                enabled: false
                iconSource: ZOVUtility.getImage("sentiment_satisfied.svg")
            }
            Components.TextArea {
                id: reply

                objectName: "replyField"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                style: root.inputStyle.input
                backgroundColor: "transparent"
                charactersLimit: 2500
                wrapMode: TextEdit.NoWrap
                font.pixelSize: 12
                leftPadding: 18
                topPadding: 7
                bottomPadding: 7
                placeholderText: qsTr("Type your message here")
                onAccepted: root.send()
            }
            Components.ToolButton {
                objectName: "sendButton"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                style: root.inputStyle.button
                iconSize: 18
                iconSource: ZOVUtility.getImage("send.svg")
                Accessible.name: qsTr("Send")
                onClicked: root.send()
            }
        }
    }
}
