// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components

// The call variables an automation can use; a click puts one on the clipboard for pasting. Each
// button is as wide as its variable, and they wrap onto further lines in a narrow pane.
Flow {
    id: root

    // The theme in force, read without qmllint knowing its members; a function, since the
    // content may be built before this item's own properties.
    function theme() { return CurrentStyle.object }

    spacing: 8

    Repeater {
        model: ["$(REMOTE_NUMBER)", "$(REMOTE_NAME)", "$(INCOMING_PSTN_NUMBER)",
                "$(INCOMING_DIVERSION_NUMBER)"]

        Components.RectButton {
            required property string modelData

            objectName: "variable_" + modelData
            width: Math.min(implicitWidth, root.width)
            height: 32
            style: root.theme().button2
            fontPixelSize: 12
            text: modelData
            tip: qsTr("Copy %1").arg(modelData)
            onClicked: ZOVApplication.setClipboardText(modelData)
        }
    }
}
