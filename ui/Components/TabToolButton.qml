import QtQuick
import Styles
import "StateColor.js" as StateColor

// An icon tab of a TabBar.
MouseArea {
    id: root

    property bool checked: false
    property string iconSource: ""
    property int iconSize: 24
    property string tip: ""

    readonly property QtObject __style: CurrentStyle.object.toolButton4

    implicitWidth: 52
    implicitHeight: 52
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: if (parent && parent.select) parent.select(root)
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTab
    Accessible.name: tip
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked(null)
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }

    SvgIcon {
        anchors.centerIn: parent
        source: root.iconSource
        iconSize: root.iconSize
        color: StateColor.pick(root.enabled, root.pressed || root.checked, root.containsMouse,
                               root.__style.iconDisabledColor, root.__style.iconPressedColor,
                               root.__style.iconHoveredColor, root.__style.iconNormalColor)
    }
    FocusFrame {}
    ToolTip {
        visible: root.tip !== "" && root.containsMouse
        text: root.tip
    }
}
