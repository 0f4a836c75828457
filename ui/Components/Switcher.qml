import QtQuick
import Styles

// An on/off switch. A click toggles `checked` first, so a clicked() handler reads the new state.
Item {
    id: root

    property QtObject style: CurrentStyle.object.switcher
    property bool checked: false
    property string tip: ""

    signal clicked

    implicitWidth: 30
    implicitHeight: 12
    activeFocusOnTab: true

    function toggle() {
        checked = !checked
        clicked()
    }

    // Screens name a switch by what it turns on; the tip stands in until then.
    Accessible.role: Accessible.CheckBox
    Accessible.name: tip
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) toggle()
    Accessible.onToggleAction: if (enabled) toggle()
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) root.toggle() }

    Rectangle {
        id: track

        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 12
        radius: 6
        color: !root.enabled ? root.style.backgroundDisabledColor
             : root.checked ? root.style.backgroundCheckedColor
             : root.style.backgroundNormalColor

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? track.width - 2 - width : 2
            width: 8
            height: 8
            radius: 4
            color: root.enabled ? root.style.indicatorIconNormalColor
                                : root.style.indicatorIconDisabledColor

            Behavior on x { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
        }
    }
    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggle()
    }
    FocusFrame {
        controlRadius: 6
    }
    ToolTip {
        visible: root.tip !== "" && mouseArea.containsMouse
        text: root.tip
    }
}
