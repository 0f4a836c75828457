import QtQuick
import QtQuick.Window

// A small frameless window at the right edge of a screen, for the tray notifications. It fades
// in and out, may hide itself after `timeout` ms, and closes with the main window.
Window {
    id: root

    required property var qScreen
    required property string notificationId
    property int timeout: 0
    property int rightMargin: 20

    signal hideAnimationFinished

    function show() {
        visible = true
        raise()
        hideAnimation.stop()
        showAnimation.restart()
    }

    function hide() {
        showAnimation.stop()
        hideAnimation.restart()
    }

    width: 340
    height: 44
    flags: Qt.Window | Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    transientParent: null
    // qScreen is a QScreen (with its available geometry) or a Qt Quick screen description.
    x: (qScreen.availableGeometry !== undefined
            ? qScreen.availableGeometry.x + qScreen.availableGeometry.width
            : qScreen.virtualX + qScreen.width) - width - rightMargin

    Behavior on y { NumberAnimation { duration: 120 } }

    NumberAnimation {
        id: showAnimation

        target: root.contentItem
        property: "opacity"
        from: 0
        to: 1
        duration: 120
    }
    SequentialAnimation {
        id: hideAnimation

        NumberAnimation {
            target: root.contentItem
            property: "opacity"
            to: 0
            duration: 120
        }
        ScriptAction {
            script: {
                root.hideAnimationFinished()
                root.visible = false
            }
        }
    }
    Timer {
        running: root.visible && root.timeout > 0
        interval: root.timeout
        onTriggered: root.hide()
    }
    Connections {
        target: window

        function onIsClosingChanged() {
            if (window.isClosing)
                root.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#525252"
        radius: 5
    }
}
