import QtQuick

// A dimming layer: half-transparent black while enabled; it fades in and out, swallows the mouse
// wheel, and tells when it is clicked and when it has faded out completely.
Rectangle {
    id: root

    property int animationDuration: 300

    signal clicked
    signal hideFinished

    color: "#000000"
    opacity: enabled ? 0.5 : 0
    visible: opacity > 0
    // Reported after the change has settled, so that a handler may re-enable the layer.
    onVisibleChanged: if (!visible) Qt.callLater(hideFinished)

    Behavior on opacity {
        enabled: ZOVApplication.settings.selectedUserShared.enableAnimations
        NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
        onWheel: wheel => wheel.accepted = true
    }
}
