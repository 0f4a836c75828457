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
    readonly property bool __onScreen: visible && Window.visibility !== Window.Hidden
                                       && Window.visibility !== Window.Minimized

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
        textFormat: Text.PlainText
        text: root.text
        color: root.style.textColor
        font.family: fontRegular.name
        font.pixelSize: root.fontSize
    }

    // The bounce is a finite animation that a timer starts every period, so the window draws
    // nothing between bounces; it stays off while the dot or its window is not shown, and when
    // the user has switched animations off.
    Timer {
        interval: 1000 + root.animateInterval
        repeat: true
        triggeredOnStart: true
        running: root.__onScreen && ZOVApplication.settings.selectedUserShared.enableAnimations
        onRunningChanged: if (!running) {
            bounce.stop()
            root.y = root.minHeight
        }
        onTriggered: bounce.restart()
    }
    SequentialAnimation {
        id: bounce

        NumberAnimation {
            target: root
            property: "y"
            from: root.minHeight
            to: root.maxHeight
            duration: 200
            easing.type: Easing.OutExpo
        }
        NumberAnimation {
            target: root
            property: "y"
            to: root.minHeight
            duration: 800
            easing.type: Easing.OutBounce
        }
    }
}
