import QtQuick
import Styles
import zov.utility
import ui.Components as Components
import "../../Diagnostics.js" as Diagnostics

// The strip along the top of the window, on the top bar and on the login screen: the
// connection notice, the title of the shown module and the stay-on-top pin.
Item {
    id: root

    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property bool slim: ZOVApplication.settings.selectedUserLocal?.windowSlim === true
    property bool titleVisible: false
    property color iconColor: "#FFFFFF"

    height: slim ? 30 : 50

    Behavior on height {
        enabled: root.sharedUser?.enableAnimations === true
        NumberAnimation { duration: 500 }
    }

    onSlimChanged: if (sharedUser?.enableAnimations) pinBlink.restart()

    ErrorNotification {
        id: notice

        objectName: "connectionNotice"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        // Before the first login there is nothing to reconnect.
        shown: window.isAuthorized && !ZOVApplication.connectionManager.connected
    }
    Text {
        id: title

        readonly property bool shown: root.titleVisible && ZOVApplication.connectionManager.connected
                                      && !root.slim

        objectName: "moduleTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: pin.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.sharedUser?.fullscreenMode ? "" : window.currentModuleTitle
        elide: Text.ElideRight
        color: "#FFFFFF"
        font.family: fontMedium.name
        font.weight: Font.Medium
        font.pixelSize: 14
        opacity: shown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: title.shown ? 800 : 0 }
        }
    }
    Components.ToolButton {
        id: pin

        objectName: "pinButton"
        anchors.right: parent.right
        width: 42
        height: parent.height
        iconSize: 20
        iconSource: ZOVUtility.getImage(root.sharedUser?.stayOnTop ? "unpin.svg" : "pin.svg")
        iconNormalColor: root.iconColor
        iconHoveredColor: root.iconColor
        iconPressedColor: root.iconColor
        backgroundHoveredColor: Qt.rgba(0.5, 0.5, 0.5, 0.15)
        backgroundPressedColor: Qt.rgba(0.5, 0.5, 0.5, 0.25)
        Accessible.name: qsTr("Keep on top")
        Accessible.checkable: true
        Accessible.checked: root.sharedUser?.stayOnTop ?? false
        onClicked: {
            const onTop = !(window.flags & Qt.WindowStaysOnTopHint)
            window.flags = onTop ? window.flags | Qt.WindowStaysOnTopHint
                                 : window.flags & ~Qt.WindowStaysOnTopHint
            root.sharedUser.stayOnTop = onTop
            Diagnostics.sendDiagnosticsText("windowButton_alwaysOnTop")
        }

        SequentialAnimation {
            id: pinBlink

            NumberAnimation { target: pin; property: "opacity"; to: 0; duration: 100 }
            PauseAnimation { duration: 500 }
            NumberAnimation { target: pin; property: "opacity"; to: 1; duration: 1000 }
        }
    }
}
