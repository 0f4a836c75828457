import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// An item of the side menu's column: an icon with a tip, checked while it is the selected item,
// with the unread counters given as `counters` at its top-right corner.
Components.ToolButton {
    id: root

    property string buttonId: ""
    property string iconName: ""
    default property alias counters: counterRow.data

    objectName: buttonId + "Button"
    width: 56
    height: 48
    style: CurrentStyle.object.sideMenu.button
    iconSize: 24
    iconSource: ZOVUtility.getImage(iconName)
    // The counters at the corner, read out with the item's tip.
    Accessible.description: {
        let unread = 0
        for (let i = 0; i < counterRow.children.length; ++i) {
            const dot = counterRow.children[i]
            if (dot.visible)
                unread += dot.count
        }
        return unread > 0 ? qsTr("%n unread", "", unread) : ""
    }
    Accessible.checkable: true
    Accessible.checked: checked

    Rectangle {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 24
        radius: 1.5
        visible: root.checked
        color: CurrentStyle.object.sideMenu.button.iconPressedColor
    }
    // Right of the icon's middle, at the top of the button over the icon's upper edge, and
    // within the button, so that no counter reaches over the open menu beside the column; side
    // by side, apart, and painted over the icon (the button adds its icon after these children).
    Row {
        id: counterRow

        x: Math.min(parent.width / 2 + 2, parent.width - width - 2)
        z: 1
        spacing: 2
    }
}
