import QtQuick
import Styles

// A round unread counter that bounces now and then to draw the eye.
Rectangle {
    id: root

    property QtObject style: CurrentStyle.object.defaultCounter
    property int count: 0
    property int size: 16
    property int fontSize: 9
    property string text: count > 99 ? "99+" : String(count)
    property int animateInterval: 25000
    property real maxHeight: -7
    property real minHeight: 2

    width: size
    height: size
    radius: Math.floor(size / 2)
    color: style.backgroundColor
    border.width: 1
    border.color: style.borderColor
    visible: count > 0
    y: minHeight

    Text {
        anchors.centerIn: parent
        text: root.text
        color: root.style.textColor
        font.family: fontRegular.name
        font.pixelSize: root.fontSize
    }

    SequentialAnimation on y {
        running: root.visible && ZOVApplication.settings.selectedUserShared.enableAnimations
        loops: Animation.Infinite
        onRunningChanged: if (!running) root.y = root.minHeight

        NumberAnimation {
            from: root.minHeight
            to: root.maxHeight
            duration: 200
            easing.type: Easing.OutExpo
        }
        NumberAnimation {
            to: root.minHeight
            duration: 800
            easing.type: Easing.OutBounce
        }
        PauseAnimation {
            duration: root.animateInterval
        }
    }
}
