import QtQuick
import QtQuick.Controls as QQC
import Styles

QQC.Slider {
    id: root

    readonly property QtObject __style: CurrentStyle.object.slider

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 6
        width: root.availableWidth
        height: implicitHeight
        radius: 3
        color: root.__style.backgroundColor

        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: root.__style.progressColor
        }
    }
    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: root.__style.handleBackgroundColor
        border.width: 2
        border.color: root.__style.handleBorderColor

        FocusFrame {
            shown: root.visualFocus
            controlRadius: 10
        }
    }
}
