import QtQuick
import QtQuick.Window

// A small frameless window at the right edge of a screen, for the tray notifications. It fades
// in and out, may hide itself after `timeout` ms (not while `autoCloseBlocked`), and closes with
// the main window. The fades and the moves that its owner makes take `animationDuration` ms.
Window {
    id: root

    required property var qScreen
    required property string notificationId
    property int timeout: 0
    property int rightMargin: 20
    property bool autoCloseBlocked: false
    property int animationDuration: 120
    property int animationEasing: Easing.Linear
    property color backgroundColor: "#525252"
    property real radius: 5
    property color borderColor: "transparent"
    property int borderWidth: 0
    // From hide() until the window is invisible.
    readonly property bool hiding: hideAnimation.running

    signal hideAnimationFinished

    function show() {
        visible = true
        raise()
        hideAnimation.stop()
        showAnimation.restart()
    }

    function hide() {
        if (hiding)
            return
        showAnimation.stop()
        hideAnimation.restart()
    }

    width: 340
    height: 44
    flags: Qt.Window | Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    transientParent: null
    // qScreen is a QScreen (with its available geometry) or a Qt Quick screen description.
    x: !qScreen ? 0 : (qScreen.availableGeometry !== undefined
                       ? qScreen.availableGeometry.x + qScreen.availableGeometry.width
                       : qScreen.virtualX + qScreen.width) - width - rightMargin

    Behavior on y {
        enabled: root.visible
        NumberAnimation { duration: root.animationDuration; easing.type: root.animationEasing }
    }

    NumberAnimation {
        id: showAnimation

        target: root.contentItem
        property: "opacity"
        from: 0
        to: 1
        duration: root.animationDuration
        easing.type: root.animationEasing
    }
    NumberAnimation {
        id: hideAnimation

        target: root.contentItem
        property: "opacity"
        to: 0
        duration: root.animationDuration
        easing.type: root.animationEasing
        // A handler rather than a ScriptAction: the owner may drop the window while it fades, and
        // a script would then be evaluated in a context that is gone.
        onFinished: {
            root.hideAnimationFinished()
            root.visible = false
        }
    }
    Timer {
        running: root.visible && root.timeout > 0 && !root.autoCloseBlocked && !root.hiding
        interval: Math.max(root.timeout, 1)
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
        color: root.backgroundColor
        radius: root.radius
        border.color: root.borderColor
        border.width: root.borderWidth
    }
}
