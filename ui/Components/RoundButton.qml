import QtQuick
import Styles
import "StateColor.js" as StateColor

// A round icon button.
MouseArea {
    id: root

    property QtObject style: CurrentStyle.object.defaultButtonStyle
    property int size: 34
    property real radius: width / 2
    property string iconSource: ""
    property string iconNormal: iconSource
    property string iconPressed: iconSource
    property string iconDisabled: iconSource
    property int iconSize: 24
    property color iconNormalColor: style.iconNormalColor
    property color iconPressedColor: style.iconPressedColor
    property color iconDisabledColor: style.iconDisabledColor
    property color backgroundNormalColor: style.backgroundNormalColor
    property color backgroundPressedColor: style.backgroundPressedColor
    property color backgroundDisabledColor: style.backgroundDisabledColor
    property string tip: ""

    width: size
    height: size
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked(null)
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: StateColor.pick(root.enabled, root.pressed, false, root.backgroundDisabledColor,
                               root.backgroundPressedColor, "", root.backgroundNormalColor)
    }
    SvgIcon {
        anchors.centerIn: parent
        iconSize: root.iconSize
        source: root.enabled ? root.iconNormal : root.iconDisabled
        color: StateColor.pick(root.enabled, root.pressed, false, root.iconDisabledColor,
                               root.iconPressedColor, "", root.iconNormalColor)
    }
    FocusFrame {
        controlRadius: root.radius
    }
    ToolTip {
        visible: root.tip !== "" && root.containsMouse
        text: root.tip
    }
}
