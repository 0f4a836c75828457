// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The dial pad of a call: its keys, clicked or typed while the pad has the focus, are added to
// the display line and sent to the call as tones. A typed key shows pressed until it is let go;
// other keys do nothing. Escape, a click outside and a change of the selected call close it.
QQC.Popup {
    id: root

    required property var call
    readonly property var keys: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
    // The key held down on the keyboard, shown pressed.
    property string heldKey: ""
    function theme() { return CurrentStyle.object }

    function press(key) {
        display.text += key
        if (root.call)
            root.call.playDtmf(key)
    }

    objectName: "dialPad"
    width: 190
    height: 290
    padding: 10
    modal: false
    focus: true
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutsideParent
    onOpened: keyCatcher.forceActiveFocus()
    onClosed: {
        display.text = ""
        heldKey = ""
    }

    Connections {
        target: ZOVApplication.models

        function onSelectedCallChanged() { root.close() }
    }

    background: Components.PopupBackground {
        radius: 5
    }
    FocusScope {
        id: keyCatcher

        anchors.fill: parent

        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Dial pad")
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape)
                return
            event.accepted = true
            if (root.keys.indexOf(event.text) < 0)
                return
            if (!event.isAutoRepeat)
                root.press(event.text)
            root.heldKey = event.text
        }
        Keys.onReleased: event => {
            event.accepted = event.key !== Qt.Key_Escape
            if (!event.isAutoRepeat && event.text === root.heldKey)
                root.heldKey = ""
        }

        Text {
            id: display

            objectName: "dialPadDisplay"
            width: parent.width
            height: 34
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideLeft
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.pixelSize: 18
            Accessible.role: Accessible.StaticText
            Accessible.name: text !== "" ? text : qsTr("No keys pressed")
        }
        Grid {
            anchors.top: display.bottom
            anchors.topMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: 6

            Repeater {
                model: root.keys

                Components.ToolButton {
                    style: root.theme().button2
                    required property string modelData

                    objectName: "dialPadKey_" + modelData
                    width: 52
                    height: 52
                    radius: 26
                    text: modelData
                    checked: root.heldKey === modelData
                    // The pad takes the keys itself; the buttons are for the mouse.
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("Key %1").arg(modelData)
                    onClicked: root.press(modelData)
                }
            }
        }
    }
}
