import QtQuick
import Styles

// The backdrop of a module screen: the content sits in a centred column, at most 800 px wide
// while the frame shows. A click on the backdrop takes the focus away from inputs.
MouseArea {
    id: root

    property QtObject style: CurrentStyle.object.module
    property bool showFrame: !ZOVApplication.settings.selectedUserShared.fullscreenMode
    property alias content: loader.sourceComponent
    property alias asynchronous: loader.asynchronous
    property color color: style.backgroundColor2

    onClicked: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: root.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.showFrame ? Math.min(800, root.width) : root.width
        height: parent.height
        color: root.style.backgroundColor1

        Loader {
            id: loader

            anchors.fill: parent
        }
    }
}
