// The window's font loaders exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components

// One destination of the legend: its colour, name and destination.
Item {
    id: row

    required property var listItem
    required property int index

    function theme() { return CurrentStyle.object }

    objectName: "legend_" + index
    width: ListView.view ? ListView.view.width : 0
    height: 42
    Accessible.role: Accessible.ListItem
    Accessible.name: listItem.displayName + ", " + listItem.destinationLabel

    Rectangle {
        id: dot

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 10
        color: row.listItem.colorHex
    }
    Column {
        anchors.left: dot.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: row.listItem.displayName
            color: row.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 14
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: row.listItem.destinationLabel
            color: row.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
    }
    MouseArea {
        id: tip

        anchors.fill: parent
        hoverEnabled: true
    }
    Components.ToolTip {
        visible: tip.containsMouse
        text: row.listItem.displayName + "\n" + row.listItem.destinationLabel
    }
}
