import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// The icon named by the notification, in a circle.
Rectangle {
    id: root

    property string iconName: ""

    width: 32
    height: 32
    radius: 16
    color: CurrentStyle.object.trayNotification.iconBackgroundColor

    Components.SvgIcon {
        anchors.centerIn: parent
        iconSize: 16
        source: root.iconName !== "" ? ZOVUtility.getImage(root.iconName) : ""
        color: CurrentStyle.object.trayNotification.iconColor
    }
}
