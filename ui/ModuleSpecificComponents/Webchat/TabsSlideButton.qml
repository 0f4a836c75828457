// qmllint disable unqualified
import QtQuick
import ui
import Styles
import ui.Components as Components

// A button at an end of the chat tabs that slides them; a dot marks unread messages out there.
Components.ToolButton {
    id: root

    property string iconName: ""
    property bool marked: false

    width: 28
    height: 28
    radius: 14
    iconSource: Assets.icon(iconName)
    iconSize: 18
    Accessible.role: Accessible.Button

    Rectangle {
        objectName: "unreadMark"
        visible: root.marked
        width: 8
        height: 8
        radius: 4
        color: "#D64545"
        anchors.top: parent.top
        anchors.right: parent.right
    }
}
