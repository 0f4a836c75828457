// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components

// One finished web chat: the visitor, the start time, the channel and a button to its details.
Rectangle {
    id: root

    required property var listItem
    required property int index
    readonly property string name: listItem && listItem.haveName ? listItem.name : qsTr("Anonymous")
    function theme() { return CurrentStyle.object }

    signal infoClicked(var entry)

    objectName: "webchatHistoryRow_" + index
    height: 52
    color: index % 2 ? root.theme().module.backgroundColor2 : root.theme().module.backgroundColor1
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + Qt.formatTime(listItem ? listItem.createdWhen : null, "hh:mm")
                     + (listItem && listItem.channelName ? ", " + listItem.channelName : "")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        Components.SvgIcon {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            source: Assets.icon("chat.svg")
            color: root.theme().module.defaultIconColor
        }
        Column {
            Layout.fillWidth: true

            Text {
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: fontMedium.name
                font.pixelSize: 14
                color: root.theme().module.defaultTextColor
            }
            Text {
                width: parent.width
                text: root.listItem ? root.listItem.channelName : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: fontRegular.name
                font.pixelSize: 12
                color: root.theme().module.headerTextColor
            }
        }
        Text {
            text: Qt.formatTime(root.listItem ? root.listItem.createdWhen : null, "hh:mm")
            font.family: fontRegular.name
            font.pixelSize: 12
            color: root.theme().module.headerTextColor
        }
        Components.ToolButton {
            objectName: "webchatHistoryInfoButton"
            style: root.theme().toolButton5
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            iconSource: Assets.icon("info.svg")
            iconSize: 20
            tip: qsTr("Details")
            Accessible.name: qsTr("Details of the chat with %1").arg(root.name)
            onClicked: root.infoClicked(root.listItem)
        }
    }
}
