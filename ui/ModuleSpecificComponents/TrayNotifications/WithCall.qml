import QtQuick
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components

// An incoming call with answer and hang-up buttons.
Item {
    id: root

    property var content: ({})
    readonly property bool blockAutoClose: false

    signal answered(var data)

    implicitHeight: 150

    NotificationIcon {
        x: 20
        y: 20
        iconName: root.content && root.content.iconName ? String(root.content.iconName) : ""
    }
    NotificationText {
        x: 68
        y: 18
        width: parent.width - x - 40
        content: root.content
        bodyVisible: text("contentText") !== text("subHeaderText")
    }
    Row {
        x: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        spacing: 10

        CallButton {
            objectName: "answerButton"
            normalColor: CurrentStyle.object.basics.answerColor
            pressedColor: "#2E7D32"
            // Darker, not lighter, than the normal green: the white glyph keeps 3:1.
            hoveredColor: "#388E3C"
            iconName: "call.svg"
            Accessible.name: qsTr("Answer")
            onClicked: root.answered({ "action": "answer" })
        }
        CallButton {
            objectName: "hangupButton"
            normalColor: CurrentStyle.object.basics.hangupColor
            pressedColor: "#F0ACAB"
            hoveredColor: "#F0ACAB"
            iconName: "call_end.svg"
            Accessible.name: qsTr("Hang up")
            onClicked: root.answered({ "action": "hangup" })
        }
    }

    component CallButton: MouseArea {
        id: button

        property color normalColor
        property color pressedColor
        property color hoveredColor
        property string iconName

        width: 36
        height: 36
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.focusable: true
        Accessible.onPressAction: clicked(null)
        Keys.onSpacePressed: clicked(null)
        Keys.onReturnPressed: clicked(null)
        Keys.onEnterPressed: clicked(null)

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.pressed ? button.pressedColor
                 : button.containsMouse ? button.hoveredColor : button.normalColor
        }
        Components.SvgIcon {
            anchors.centerIn: parent
            iconSize: 20
            source: ZOVUtility.getImage(button.iconName)
            color: "#FFFFFF"
        }
        Components.FocusFrame {
            controlRadius: width / 2
        }
    }
}
