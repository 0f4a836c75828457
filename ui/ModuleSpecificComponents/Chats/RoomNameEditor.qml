// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// A small popup with one line for the room's new name; Return renames.
QQC.Popup {
    id: root

    signal renamed(string name)

    objectName: "roomNameEditor"
    width: 264
    height: 74
    padding: 16
    focus: true
    onOpened: line.forceActiveFocus()
    onClosed: line.clear()
    background: Components.PopupBackground {}

    Components.LineEdit {
        anchors.fill: parent
        id: line

        objectName: "roomNameLine"
        placeholderText: qsTr("Room name...")
        Accessible.name: qsTr("Room name")
        onAccepted: {
            if (text.trim() !== "")
                root.renamed(text.trim())
            root.close()
        }
    }
}
