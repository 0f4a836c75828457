import QtQuick
import Styles

// The track of a sound bar: how much has played, and a click or drag there asks to move to
// that point. Greyed while it cannot be used.
Item {
    id: root

    property real progress: 0
    property bool greyed: false
    function theme() { return CurrentStyle.object }

    signal seekRequested(real fraction)

    implicitHeight: 20
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Position")

    Rectangle {
        id: groove
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 6
        radius: 3
        color: root.theme().slider.backgroundColor
        opacity: root.greyed ? 0.4 : 1

        Rectangle {
            width: Math.max(0, Math.min(1, root.progress)) * groove.width
            height: parent.height
            radius: 3
            color: root.theme().slider.progressColor

            Behavior on width {
                NumberAnimation { duration: 100 }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: !root.greyed
        cursorShape: Qt.PointingHandCursor
        function seekTo(x) {
            if (root.width > 0)
                root.seekRequested(Math.max(0, Math.min(1, x / root.width)))
        }
        onPressed: mouse => seekTo(mouse.x)
        onPositionChanged: mouse => { if (pressed) seekTo(mouse.x) }
    }
}
