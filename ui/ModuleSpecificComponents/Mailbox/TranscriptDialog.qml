// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The transcription of the selected voicemail, with who left it and when.
Item {
    id: root

    readonly property var voicemail: ZOVApplication.models.selectedVoicemail
    function theme() { return CurrentStyle.object }
    function show() {
        visible = true
        closeButton.forceActiveFocus()
    }
    function hide() { visible = false }

    objectName: "transcriptDialog"
    visible: false
    Keys.onEscapePressed: hide()

    Components.DialogFocus { active: root.visible }
    Components.DimRect {
        anchors.fill: parent
        enabled: root.visible
        animationDuration: 0
        onClicked: root.hide()
    }
    Rectangle {
        anchors.centerIn: parent
        width: 460
        height: Math.min(parent.height - 32, 400)
        radius: 5
        color: root.theme().module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("AI transcription")

        MouseArea { anchors.fill: parent }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            Components.Label {
                text: root.voicemail ? (root.voicemail.containsRemoteName ? root.voicemail.remoteName + ", " : "")
                                       + root.voicemail.number + ", "
                                       + Qt.formatDateTime(root.voicemail.added, "yyyy-MM-dd hh:mm") : ""
                font.pixelSize: 14
            }
            Components.SelectableTextArea {
                objectName: "transcriptText"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: root.voicemail ? root.voicemail.transcriptText : ""
            }
            Components.RectButton {
                id: closeButton

                Layout.alignment: Qt.AlignRight
                // Close weighs as it does in the mailbox's other dialog.
                style: root.theme().secondaryButton
                text: qsTr("Close")
                Accessible.name: text
                onClicked: root.hide()
            }
        }
    }
}
