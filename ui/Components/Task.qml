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
// status and Save show whole however little of a list the row's pane leaves; it moves with its
// row and closes once the row is out of its list's sight. A note typed and not sent stays with
// its call, as does a note the service refused, and shows when the form opens for that call.
// The form takes no input from the rest of the window: the call shortcuts keep working and
// one click on anything beside it both closes it and reaches what was clicked.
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
    // The form lies under its row; false where the window has no room for it there.
    property bool below: true
    // The notes typed and not sent (or refused by the service), by the id of their call.
    property var drafts: ({})
    function theme() { return CurrentStyle.object }

    // Opens the form for `historyRow`, shown by `shownBy`; the form open for another call keeps
    // that call's draft.
    function openFor(historyRow, shownBy) {
        if (!opened || row !== historyRow) {
            row = historyRow
            const draft = drafts[historyRow.id]
            note.text = draft !== undefined ? draft : historyRow.handledNote
        }
        rowItem = shownBy
        if (!place())
            return
        if (opened)
            takeFocus()
        else
            open()
    }

    // The service refused `refusedNote` for `historyRow`: it becomes the call's draft, unless a
    // note has been typed for the call since.
    function keep(historyRow, refusedNote) {
        if (drafts[historyRow.id] !== undefined)
            return
        if (opened && row === historyRow)
            note.text = refusedNote
        else
            drafts[historyRow.id] = refusedNote
    }

    function send(status, leavesList) {
        row.requestUpdateHandled(note.text, status, ownId, leavesList && missedFilterOn)
        delete drafts[row.id]
        close()
    }

    function takeFocus() {
        if (readOnly)
            content.forceActiveFocus()
        else
            note.forceActiveFocus()
    }

    // Follows the row: under it or over it, and closed once the row is out of its list's sight.
    // Tells whether the row is in sight.
    function place() {
        if (!rowItem)
            return false
        const view = rowItem.ListView.view
        if (view) {
            const inView = rowItem.mapToItem(view, 0, 0, rowItem.width, rowItem.height)
            if (inView.y + inView.height <= 0 || inView.y >= view.height) {
                close()
                return false
            }
        }
        const inWindow = rowItem.mapToItem(null, 0, 0, rowItem.width, rowItem.height)
        below = inWindow.y + inWindow.height + height + margins <= rowItem.Window.height
        return true
    }

    parent: rowItem
    margins: 8
    width: rowItem ? Math.min(rowItem.width, rowItem.Window.width - 2 * margins) : 0
    x: 0
    y: !below ? -height : rowItem ? rowItem.height : 0
    padding: 8
    focus: true
    // A release, not a press: a press on the form's own row still sees the form open and does
    // not open it again.
    closePolicy: QQC.Popup.CloseOnReleaseOutside
    onOpened: takeFocus()
    onHeightChanged: if (opened) place()
    // The call left the list (a page reset, another user's change): nothing left to handle.
    onRowItemChanged: if (!rowItem) close()

    // The rows move under the form: a call lands above its row, the list scrolls, or the
    // window's size changes the list's.
    Connections {
        target: root.opened ? root.rowItem : null

        function onYChanged() { root.place() }
        function onWidthChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }
    Connections {
        target: root.opened && root.rowItem ? root.rowItem.ListView.view : null

        function onContentYChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }
    Connections {
        target: root.opened && root.rowItem ? root.rowItem.Window.window : null

        function onHeightChanged() { root.place() }
    }

    background: PopupBackground {}

    // The form's one item: the popup takes its size. Escape closes the form before any window
    // shortcut on it.
    ColumnLayout {
        id: content

        anchors.fill: parent
        spacing: 6
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Handle Call")
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        Keys.onEscapePressed: root.close()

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
                // Tab and Shift+Tab move on to the buttons, as everywhere else, rather than type.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                onTextChanged: {
                    if (length > root.noteLimit) {
                        remove(root.noteLimit, length)
                        return
                    }
                    // What differs from the saved note is the call's draft.
                    if (!root.row)
                        return
                    if (text === root.row.handledNote)
                        delete root.drafts[root.row.id]
                    else
                        root.drafts[root.row.id] = text
                }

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
                style: root.theme().button2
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
