// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles

// The "Handle Call" follow-up of a missed call: who handles it, a note, and the status buttons.
// Read-only while another user handles the call.
Rectangle {
    id: root

    property var row: null
    property bool missedFilterOn: false
    readonly property int noteLimit: 255
    readonly property string ownId: ZOVApplication.models.ownUser ? ZOVApplication.models.ownUser.baseId : ""
    readonly property bool readOnly: row !== null && row.containsHandled && row.handledUserId !== ""
                                     && row.handledUserId !== ownId
    function theme() { return CurrentStyle.object }

    signal closed

    function send(status, leavesList) {
        row.requestUpdateHandled(note.text, status, ownId, leavesList && missedFilterOn)
        closed()
    }

    height: column.implicitHeight + 16
    color: root.theme().module.backgroundColor2
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Handle Call")

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Text {
            objectName: "taskTitle"
            textFormat: Text.PlainText
            text: qsTr("Handle Call") + " " + (!root.row || !root.row.containsHandled
                ? qsTr("(Unhandled)")
                : (root.row.handledStatus === "handled" ? qsTr("(Handled by %1 %2)")
                                                        : qsTr("(Inprogress by %1 %2)"))
                  .arg(root.row.handledCreatedBy)
                  .arg(Qt.formatDateTime(root.row.handledUpdated, "hh:mm dd/M-yy")))
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.pixelSize: 12
        }
        // The note in a box of the multi-line input's colours, outlined in both styles; the
        // outline thickens while the note is being typed.
        Rectangle {
            objectName: "taskNoteBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 4
            color: root.theme().defaultMultiLineInput.backgroundColor
            border.width: note.activeFocus ? 2 : 1
            border.color: root.theme().defaultMultiLineInput.borderColor

            TextEdit {
                id: note

                objectName: "taskNote"
                anchors.fill: parent
                anchors.margins: 6
                readOnly: root.readOnly
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: root.row ? root.row.handledNote : ""
                color: root.theme().defaultMultiLineInput.textColor
                font.family: fontRegular.name
                font.pixelSize: 12
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: placeholder.text
                onTextChanged: if (length > root.noteLimit) remove(root.noteLimit, length)

                Text {
                    id: placeholder

                    visible: note.text === ""
                    text: qsTr("Note text (optional), characters limit: %1").arg(root.noteLimit)
                    color: root.theme().defaultMultiLineInput.placeholderTextColor
                    font: note.font
                }
            }
        }
        RowLayout {
            spacing: 6
            enabled: !root.readOnly

            RectButton {
                objectName: "taskStatusButton"
                Layout.preferredHeight: 28
                readonly property bool handled: root.row !== null && root.row.handledStatus === "handled"
                text: handled ? qsTr("Unhandled") : qsTr("Handled")
                Accessible.name: text
                onClicked: root.send(handled ? "new" : "handled", true)
            }
            RectButton {
                objectName: "taskSaveButton"
                Layout.preferredHeight: 28
                text: qsTr("Save")
                Accessible.name: text
                onClicked: root.send(root.row.handledStatus === "" ? "new" : root.row.handledStatus, false)
            }
        }
    }
}
