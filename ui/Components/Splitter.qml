import QtQuick
import QtQuick.Controls as QQC
import Styles
import zov.utility

// A split view with a dotted handle. With `snapTo`, the first pane snaps to a multiple of it
// when the handle is released (for example to whole list rows).
QQC.SplitView {
    id: root

    property QtObject style: CurrentStyle.object.splitterHandle
    property color handleBackgroundColor: "transparent"
    readonly property int handleWidth: 16
    property int snapTo: 0
    // What a screen reader says for the handle.
    property string handleName: qsTr("Resize")

    readonly property bool __vertical: orientation === Qt.Vertical

    signal handleReleased

    // The nearer multiple of snapTo; halfway goes up.
    function snapTarget(size) {
        const lower = Math.floor(size / snapTo) * snapTo
        return size - lower < lower + snapTo - size ? lower : lower + snapTo
    }

    function __onHandleReleased() {
        const first = contentChildren.length > 0 ? contentChildren[0] : null
        if (snapTo === 0 || !first) {
            handleReleased()
            return
        }
        __snapped = first
        snapAnimation.from = __vertical ? first.height : first.width
        snapAnimation.to = snapTarget(snapAnimation.from)
        snapAnimation.restart()
    }

    // The first pane while it snaps; its preferred size follows __snapSize.
    property Item __snapped: null
    property real __snapSize: 0

    on__SnapSizeChanged: {
        if (!__snapped)
            return
        if (__vertical)
            __snapped.QQC.SplitView.preferredHeight = __snapSize
        else
            __snapped.QQC.SplitView.preferredWidth = __snapSize
    }

    orientation: Qt.Vertical

    NumberAnimation {
        id: snapAnimation

        target: root
        property: "__snapSize"
        duration: 150
        easing.type: Easing.InOutQuad
        onFinished: {
            root.__snapped = null
            root.handleReleased()
        }
    }

    handle: Item {
        id: handle

        readonly property bool pressed: QQC.SplitHandle.pressed

        implicitWidth: root.__vertical ? root.width : root.handleWidth
        implicitHeight: root.__vertical ? root.handleWidth : root.height
        onPressedChanged: if (!pressed) root.__onHandleReleased()
        Accessible.role: Accessible.Splitter
        Accessible.name: root.handleName

        // In the vertical orientation the pane above fades into the handle.
        Rectangle {
            visible: root.__vertical
            y: -height
            width: parent.width
            height: parent.height
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.7; color: root.handleBackgroundColor }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: root.handleBackgroundColor
        }
        SvgIcon {
            anchors.centerIn: parent
            iconSize: root.handleWidth
            source: ZOVUtility.getImage(root.__vertical ? "more_horiz.svg" : "more_vert.svg")
            color: handle.pressed ? root.style.iconPressedColor : root.style.iconNormalColor
        }
    }
}
