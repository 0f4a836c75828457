// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// The selected shared voicemail's ticket: its note, owner and state, as far as the user's rights
// on its department allow.
Item {
    id: root

    readonly property var voicemail: ZOVApplication.models.selectedVoicemail
    readonly property bool canUpdate: voicemail ? voicemail.canUpdateCmsDepartment : false
    // The ticket's note as the service holds it, and the one the field last showed: while the
    // field still shows it the user has typed nothing, and it follows the ticket; a note being
    // typed stays whatever the ticket's data does (a colleague's change reloads the list).
    readonly property string ticketNote: voicemail ? voicemail.ticketMessageText : ""
    property string shownNote: ""
    // Open for the selected voicemail: from show() to hide().
    property bool opened: false
    readonly property bool animated: ZOVApplication.settings.selectedUserShared
                                     ? ZOVApplication.settings.selectedUserShared.enableAnimations : false
    function theme() { return CurrentStyle.object }

    function show() {
        opened = true
        note.takeRefusedNote()
        hideTimer.stop()
        visible = true
        form.scale = 1
        dim.opacity = 0.5
        note.forceActiveFocus()
    }
    function hide() {
        opened = false
        form.scale = 0
        dim.opacity = 0
        hideTimer.start()
    }

    objectName: "handleVoicemailDialog"
    visible: false
    Keys.onEscapePressed: hide()
    // Another ticket shows its own note, also after a refused note was kept in the field.
    onVoicemailChanged: note.showTicketNote()
    onTicketNoteChanged: {
        if (note.text === shownNote)
            note.text = ticketNote
        shownNote = ticketNote
    }
    Component.onCompleted: note.showTicketNote()

    // A change the service refused is taken back by the ticket and told by the window; a note
    // that was not saved comes back into the field, ready to be saved again: at once when the
    // dialog is open for its ticket, else when the dialog opens for that ticket next. Until then
    // the manager keeps it, so that handling another ticket meanwhile cannot lose it.
    Connections {
        target: ZOVApplication.modules.voicemails

        function onTicketChangeFailed() { note.takeRefusedNote() }
    }

    Timer {
        id: hideTimer

        interval: 300
        onTriggered: root.visible = false
    }
    Components.DialogFocus { active: root.visible }
    Rectangle {
        id: dim

        anchors.fill: parent
        color: "black"
        opacity: 0

        MouseArea {
            anchors.fill: parent
            onClicked: root.hide()
        }
    }
    Rectangle {
        id: form

        anchors.centerIn: parent
        width: 460
        height: 400
        radius: 5
        scale: 0
        color: root.theme().module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Handle Voicemail")

        Behavior on scale {
            enabled: root.animated
            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }
        MouseArea { anchors.fill: parent }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            Components.Label {
                text: qsTr("Handle Voicemail")
                font.pixelSize: 18
            }
            Components.Label { text: qsTr("Note") }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Components.TextArea {
                    id: note

                    objectName: "ticketNoteField"
                    anchors.fill: parent
                    triggerAcceptedOnEnter: false
                    readOnly: !root.canUpdate
                    placeholderText: qsTr("Add a note")
                    Accessible.name: qsTr("Note")

                    function showTicketNote() {
                        text = root.ticketNote
                        root.shownNote = root.ticketNote
                        takeRefusedNote()
                    }
                    function takeRefusedNote() {
                        if (!root.opened || !root.voicemail)
                            return
                        const refused = ZOVApplication.modules.voicemails.takeUnsavedNote(root.voicemail)
                        if (refused !== "")
                            text = refused
                    }
                }
                Components.ToolButton {
                    objectName: "saveNoteButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: root.canUpdate && root.voicemail
                             && note.text !== root.voicemail.ticketMessageText
                    iconSource: ZOVUtility.getImage("save.svg")
                    iconSize: 20
                    tip: qsTr("Save")
                    Accessible.name: tip
                    onClicked: root.voicemail.addTicketMessage(note.text)
                }
            }
            RowLayout {
                Components.SvgIcon {
                    iconSize: 20
                    source: ZOVUtility.getImage("person.svg")
                    color: root.theme().module.defaultTextColor
                }
                Components.Label {
                    objectName: "ticketOwnerText"
                    Layout.fillWidth: true
                    text: root.voicemail && root.voicemail.ticketOwner
                          ? root.voicemail.ticketOwner.name + " " + root.voicemail.ticketOwner.surname
                          : qsTr("Not assigned")
                }
                Components.RectButton {
                    objectName: "assignButton"
                    visible: root.canUpdate
                    text: root.voicemail && root.voicemail.ticketOwner ? qsTr("Unassign")
                                                                       : qsTr("Assign to me")
                    Accessible.name: text
                    onClicked: root.voicemail.assignTicket(!root.voicemail.ticketOwner)
                }
            }
            RowLayout {
                Components.Label { text: qsTr("Status") }
                Components.Dropdown {
                    objectName: "ticketStateBox"
                    Layout.fillWidth: true
                    enabled: root.canUpdate
                    popupModel: [{ "id": "0", "text": qsTr("New") },
                                 { "id": "1", "text": qsTr("In progress") },
                                 { "id": "2", "text": qsTr("Closed") }]
                    currentIndex: root.voicemail && root.voicemail.ticketState <= 2
                                  ? root.voicemail.ticketState : 0
                    Accessible.name: qsTr("Status")
                    onClicked: (itemId, index) => root.voicemail.ticketState = index
                }
            }
            Components.RectButton {
                objectName: "closeHandleButton"
                Layout.alignment: Qt.AlignRight
                style: root.theme().secondaryButton
                text: qsTr("Close")
                Accessible.name: text
                onClicked: root.hide()
            }
        }
    }
}
