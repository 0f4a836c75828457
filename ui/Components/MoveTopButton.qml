import QtQuick
import Styles
import zov.utility
import "StateColor.js" as StateColor

// A bar at the top of a long list that brings the list back to its beginning. Use it as the
// list's header with ListView.OverlayHeader; it shows once the list is scrolled far down.
Rectangle {
    id: root

    property QtObject style: CurrentStyle.object.button5

    readonly property ListView __view: ListView.view
    property bool __shown: false

    function __update() {
        if (__view)
            __shown = __view.contentY - __view.originY > root.height + 500
    }

    width: __view ? __view.width : 0
    height: __shown ? 30 : 0
    opacity: __shown ? 1 : 0
    visible: height > 0
    z: 1000
    clip: true
    color: StateColor.pick(enabled, mouseArea.pressed, mouseArea.containsMouse,
                           style.backgroundDisabledColor, style.backgroundPressedColor,
                           style.backgroundHoveredColor, style.backgroundNormalColor)

    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Connections {
        target: root.__view

        function onContentYChanged() {
            root.__update()
        }
    }
    SvgIcon {
        anchors.centerIn: parent
        iconSize: 16
        source: ZOVUtility.getImage("arrow_upward.svg")
        color: StateColor.pick(root.enabled, mouseArea.pressed, mouseArea.containsMouse,
                               root.style.textDisabledColor, root.style.textPressedColor,
                               root.style.textHoveredColor, root.style.textNormalColor)
    }
    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.__view.positionViewAtBeginning()
    }
}
