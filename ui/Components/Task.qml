// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles

// The "Handle Call" follow-up of a missed call: who handles it, a note, and the status buttons.
// Read-only while another user handles the call. It pops up under the row it was opened for, or
// over it where the window has no room below, and always inside the window, so the note, the
// status and Save show whole however little of a list the row's pane leaves. A note the
// service refused is kept for its call and offered again when the form opens for that call.
QQC.Popup {
    id: root

    property var row: null
    // The list's row that shows the call.
    property Item rowItem: null
    property bool missedFilterOn: false
    readonly property int noteLimit: 255
    readonly property string ownId: ZOVApplication.models.ownUser ? ZOVApplication.models.ownUser.baseId : ""
    readonly property bool readOnly: row !== null && row.containsHandled && row.handledUserId !== ""
                                     && row.handledUserId !== ownId
    // The opening row's place in the window: the form opens under it, or over it.
    property rect rowRect: Qt.rect(0, 0, 0, 0)
    // The notes the service refused, by the id of their call.
    property var keptNotes: ({})
    function theme() { return CurrentStyle.object }

    // Opens the form for `historyRow`, shown by `shownBy`.
    function openFor(historyRow, shownBy) {
        row = historyRow
        rowItem = shownBy
        rowRect = shownBy.mapToItem(root.parent, 0, 0, shownBy.width, shownBy.height)
        const kept = keptNotes[historyRow.id]
        note.text = kept !== undefined ? kept : historyRow.handledNote
        open()
    }

    // The service refused `refusedNote` for `historyRow`: the next opening for it shows it.
    function keep(historyRow, refusedNote) {
        keptNotes[historyRow.id] = refusedNote
    }

    function send(status, leavesList) {
        delete keptNotes[row.id]
        row.requestUpdateHandled(note.text, status, ownId, leavesList && missedFilterOn)
        close()
    }

    parent: QQC.Overlay.overlay
    margins: 8
    width: Math.min(rowRect.width, parent.width - 2 * margins)
    x: rowRect.x
    y: rowRect.y + rowRect.height + height + margins <= parent.height ? rowRect.y + rowRect.height
                                                                      : rowRect.y - height
    padding: 8
    modal: true
    dim: false
    focus: true
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutside
    onOpened: if (!readOnly) note.forceActiveFocus()
    // The call left the list (a page reset, another user's change): nothing left to handle.
    onRowItemChanged: if (!rowItem) close()

    background: PopupBackground {}

    // The form's one item: the popup takes its size.
    ColumnLayout {
        anchors.fill: parent
        spacing: 6
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Handle Call")

        Text {
            objectName: "taskTitle"
            Layout.fillWidth: true
            elide: Text.ElideRight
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
                clip: true
                readOnly: root.readOnly
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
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
                    width: parent.width
                    elide: Text.ElideRight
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
                style: root.theme().primaryButton
                text: qsTr("Save")
                Accessible.name: text
                onClicked: root.send(root.row.handledStatus === "" ? "new" : root.row.handledStatus, false)
            }
        }
    }
}
