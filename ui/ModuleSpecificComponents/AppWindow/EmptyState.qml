import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// The centred icon, title and line of an empty page or list.
Item {
    id: root

    property string iconName: ""
    property string title: ""
    property string text: ""
    // Controls shown below the line, such as what the user can do instead.
    default property alias actions: column.data

    Column {
        id: column

        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 320)
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: CurrentStyle.object.module.backgroundColor3
            visible: root.iconName !== ""

            Components.SvgIcon {
                anchors.centerIn: parent
                iconSize: 32
                source: root.iconName !== "" ? ZOVUtility.getImage(root.iconName) : ""
                color: CurrentStyle.object.module.defaultIconColor
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 15
            color: CurrentStyle.object.module.defaultTextColor
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.text
            font.family: fontRegular.name
            font.pixelSize: 13
            color: CurrentStyle.object.module.headerTextColor
        }
    }
}
