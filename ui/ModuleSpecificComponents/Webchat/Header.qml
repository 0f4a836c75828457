// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components
import "Utility.js" as Utility

// The head of a live chat: the visitor's name and channel, the inputs the visitor gave in two
// columns, the buttons that return the chat to the queue and end it, each after a question, and
// the one that closes the panel.
Rectangle {
    id: root

    property var session: null
    readonly property bool running: session !== null && !session.isEnded
    function theme() { return CurrentStyle.object }

    signal closeRequested

    objectName: "webchatHeader"
    implicitHeight: column.implicitHeight + 16
    color: theme().module.headerBackgroundColor
    radius: 8

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 18
                color: root.session ? root.session.tabColor : "#F3E0CC"

                Text {
                    anchors.centerIn: parent
                    text: Utility.acronym(root.session)
                    textFormat: Text.PlainText
                    font.family: fontBold.name
                    font.pixelSize: 13
                    color: "#3D3D3D"
                }
            }
            Column {
                Layout.fillWidth: true

                Text {
                    objectName: "webchatVisitorName"
                    width: parent.width
                    text: Utility.sessionName(root.session, qsTr("Anonymous"))
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontBold.name
                    font.pixelSize: 15
                    color: root.theme().module.defaultTextColor
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: root.session ? root.session.channelName : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    color: root.theme().module.headerTextColor
                }
            }
            Components.ToolButton {
                objectName: "returnChatButton"
                style: root.theme().toolButton5
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                enabled: root.running
                iconSource: Assets.icon("undo.svg")
                iconSize: 20
                tip: qsTr("Return chat to queue")
                Accessible.name: tip
                onClicked: {
                    question.action = "unreserve"
                    question.enabled = true
                    messageBox.show(qsTr("Return chat to queue"),
                                    qsTr("Are you sure you want to return this chat back to the queue?"),
                                    true, true, question)
                }
            }
            Components.ToolButton {
                objectName: "endChatButton"
                style: root.theme().toolButton5
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                enabled: root.running
                iconSource: Assets.icon("done.svg")
                iconSize: 20
                tip: qsTr("Resolve and end chat")
                Accessible.name: tip
                onClicked: {
                    question.action = "terminate"
                    question.enabled = true
                    messageBox.show(qsTr("Resolve and end chat"),
                                    qsTr("Are you sure you want to resolve and end the chat?"),
                                    true, true, question)
                }
            }
            // Puts the chat away; it stays the user's, behind its tab.
            Components.ToolButton {
                objectName: "webchatCloseButton"
                style: root.theme().toolButton5
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                iconSource: Assets.icon("close.svg")
                iconSize: 20
                tip: qsTr("Close")
                Accessible.name: tip
                onClicked: root.closeRequested()
            }
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 16
            rowSpacing: 2

            Repeater {
                model: root.session ? root.session.partialInputs : null

                RowLayout {
                    required property var listItem

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 6
                    Accessible.role: Accessible.StaticText
                    Accessible.name: listItem.key + ": " + listItem.value

                    Components.SvgIcon {
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        source: Assets.icon(Utility.inputIcon(listItem.key))
                        color: root.theme().module.defaultIconColor
                    }
                    Text {
                        Layout.fillWidth: true
                        text: listItem.value
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: fontRegular.name
                        font.pixelSize: 12
                        color: root.theme().module.defaultTextColor
                    }
                }
            }
        }
    }

    Connections {
        id: question

        property string action: ""
        target: messageBox
        enabled: false
        function onOkClicked() {
            enabled = false
            if (!root.session)
                return
            if (action === "unreserve")
                root.session.unreserve()
            else
                root.session.terminate()
            root.closeRequested()
        }
        function onCancelClicked() { enabled = false }
    }
}
