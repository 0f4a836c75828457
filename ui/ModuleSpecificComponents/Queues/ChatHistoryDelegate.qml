// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// One finished web chat of a queue: the visitor, the agent who took it (or that nobody did), the
// end time, and a button to the chat's messages, for the agent's own chats only.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool focused: false
    function theme() { return CurrentStyle.object }

    readonly property var ownUser: ZOVApplication.models.ownUser
    readonly property string visitorText: listItem && listItem.haveName ? listItem.name : qsTr("Missing")
    readonly property string agentText: !listItem ? ""
        : listItem.assignedAgent ? (listItem.assignedAgent.name + " " + listItem.assignedAgent.surname).trim()
        : listItem.disposition !== "ANSWERED" ? qsTr("Missed chat")
        : qsTr("Missing")
    readonly property bool own: listItem !== null && listItem.assignedAgent !== null
                                && ownUser !== null && listItem.assignedAgent.id === ownUser.id

    signal openRequested(var entry)

    objectName: "queueChatHistoryRow_" + index
    height: 48
    color: focused ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: visitorText + ", " + agentText + ", " + endText.text

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        Components.SvgIcon {
            iconSize: 18
            source: Format.image("chat.svg")
            color: root.listItem && root.listItem.disposition === "ANSWERED"
                   ? root.theme().basics.answerColor : root.theme().basics.errorColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "chatHistoryVisitor"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.visitorText
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 13
            }
            Text {
                objectName: "chatHistoryAgent"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.agentText
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Text {
            id: endText

            text: root.listItem && !isNaN(root.listItem.endedWhen)
                  ? Qt.formatTime(root.listItem.endedWhen, "hh:mm") : ""
            color: root.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
        Components.ToolButton {
            objectName: "openChatHistoryButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            enabled: root.own
            iconSource: Format.image("chat.svg")
            iconSize: 18
            iconNormalColor: root.theme().module.defaultIconColor
            tip: qsTr("Show chat")
            Accessible.name: tip + " " + root.visitorText
            focusPolicy: Qt.NoFocus
            onClicked: root.openRequested(root.listItem)
        }
    }
}
