// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility

// The "Handle Call" follow-up of a missed call: who handles it, a note, and the status buttons.
// Read-only while another user handles the call, showing that user's note. It pops up under
// the row it was opened for, or over it where the window has no room below, and always inside
// the window, so the note, the status and Save show whole however little of a list the row's
// pane leaves; calls landing above its row shift the list by as much, so the row stays in
// sight, and the form closes once the user scrolls the row out of sight. A note typed and not
// sent stays with its call in the queues manager, as does a note the service refused, and
// shows when the form opens for that call, whatever screens were shown meanwhile. While the
// form has the focus the window's shortcuts that would act away from it (other screens, lists
// or panes) wait; the call keys (answer, hang up, hold, transfer) and every other key work as
// ever. One click on anything beside it both closes it and reaches what was clicked.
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
    // The row's place in its list when the form last followed it.
    property real rowY: 0
    // Keeps the notes typed and not sent (or refused by the service), by the id of their call.
    readonly property var drafts: ZOVApplication.modules.queues
    // The user's shortcuts that act on calls: they reach the window while the form has the
    // focus, also once the user changed them.
    readonly property var callShortcutIds: ["answerIncomingCall", "hangupCall", "toggleHoldCall",
                                            "directTransfer", "attendedTransfer",
                                            "transferToSelectedContact"]
    // The window's shortcuts that would act away from the form: they wait while the note has
    // the focus. The side menu's Alt+1..9, the lists' Ctrl+1..4 and the selected contact's
    // mail and chat keys are the window's own; the search and contact keys are the user's.
    // Elsewhere in the form (its buttons, a note another user wrote) every key but the call
    // keys waits, as nothing there types.
    readonly property var heldSequences: {
        const sequences = ["Ctrl+E", "Ctrl+Return", "Ctrl+Enter", "Shift+Return", "Shift+Enter"]
        for (let digit = 1; digit <= 9; ++digit)
            sequences.push("Alt+" + digit)
        for (let digit = 1; digit <= 4; ++digit)
            sequences.push("Ctrl+" + digit)
        return sequences
    }
    readonly property var heldShortcutIds: ["searchFieldActivate", "switchToContactInfo"]
    // The key held back last from the window's shortcuts: the note does not type it either
    // (Alt and a digit would type the digit), unless it is a character of the keyboard's layout.
    property var heldKey: null
    function theme() { return CurrentStyle.object }

    // The key of `event` as the user's shortcuts write it (a keypad key as its main key, as
    // the window's shortcuts take it).
    function sequenceOf(event) {
        return ZOVUtility.inputKeyToShortcutSequence(event.key,
                                                     event.modifiers & ~Qt.KeypadModifier)
    }

    // `sequence` is one of the user's shortcuts `ids`, as the settings hold them now.
    function isUsersKey(sequence, ids) {
        const user = ZOVApplication.settings.selectedUserShared
        return !!user && ids.some(id => {
            const shortcut = user.findShortcut(id)
            return !!shortcut && shortcut.sequence === sequence
        })
    }

    function isHeldKey(sequence) {
        return heldSequences.includes(sequence) || isUsersKey(sequence, heldShortcutIds)
    }

    // The keyboard's layout types a character of its own with the chord (Option and 5 typing
    // "[" on a German Mac), not the key's (Alt and 2 typing "2") nor a control character.
    function typesLayoutCharacter(event) {
        const text = event.text
        return text.length === 1 && text >= " " && text !== "\x7f"
               && text.toUpperCase() !== String.fromCharCode(event.key)
    }

    // Opens the form for `historyRow`, shown by `shownBy`; the form open for another call keeps
    // that call's draft.
    function openFor(historyRow, shownBy) {
        if (!opened || row !== historyRow) {
            row = historyRow
            showNote()
        }
        rowItem = shownBy
        rowY = shownBy.y
        if (!place())
            return
        if (opened)
            takeFocus()
        else
            open()
    }

    // The call's draft, else its saved note. A call handled by someone else shows the saved
    // note: the user's draft for it is dropped.
    function showNote() {
        if (readOnly)
            drafts.dropNoteDraft(row.id)
        const draft = drafts.noteDraft(row.id)
        note.text = draft !== undefined && draft !== null ? draft : row.handledNote
    }

    function send(status, leavesList) {
        row.requestUpdateHandled(note.text, status, ownId, leavesList && missedFilterOn)
        drafts.dropNoteDraft(row.id)
        close()
    }

    function takeFocus() {
        if (readOnly)
            content.forceActiveFocus()
        else
            note.forceActiveFocus()
    }

    // Calls landed above the row (or left): the list's view moves by as much as the row did,
    // so the row stays where the user works at it.
    function follow() {
        const view = rowItem.ListView.view
        if (view && rowItem.y !== rowY)
            shiftView(view, rowItem.y - rowY)
        rowY = rowItem.y
        place()
    }

    // (The view is untyped here: Qt 6.4's compiler crashes on a write to a typed one.)
    function shiftView(view: var, by: real) {
        view.contentY = Math.max(view.originY, view.contentY + by)
    }

    // Follows the row: under it or over it, and closed once the row is out of its list's sight
    // or hidden (the session ended: the next user at the desk sees nothing of it). Tells whether
    // the row is in sight.
    function place() {
        if (!rowItem)
            return false
        if (!rowItem.visible) {
            close()
            return false
        }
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
    // Another user handled the call while the form was open.
    onReadOnlyChanged: if (opened && readOnly) showNote()
    onHeightChanged: if (opened) place()
    // The call left the list (a page reset, another user's change): nothing left to handle.
    onRowItemChanged: if (!rowItem) close()

    // The rows move under the form: a call lands above its row, the list scrolls, or the
    // window's size changes the list's.
    Connections {
        target: root.opened ? root.rowItem : null

        function onYChanged() { root.follow() }
        function onVisibleChanged() { root.place() }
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
    // A refused note waits as its call's draft: the form open for that call shows it, unless
    // another user handled the call meanwhile.
    Connections {
        target: root.opened && !root.readOnly ? root.drafts : null

        function onHandledUpdateFailed(callId) {
            const draft = root.drafts.noteDraft(callId)
            if (root.row && root.row.id === callId && draft !== undefined && draft !== null
                    && draft !== note.text)
                note.text = draft
        }
    }

    background: PopupBackground {}

    // The form's one item: the popup takes its size. Escape closes the form, and the window's
    // shortcuts that would act away from it wait; every other key reaches the note (typed
    // characters, AltGr and Option ones too, and the note's editing keys) or the window's call
    // keys.
    ColumnLayout {
        id: content

        anchors.fill: parent
        spacing: 6
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Handle Call")
        Keys.onShortcutOverride: event => {
            const sequence = root.sequenceOf(event)
            const held = note.activeFocus ? root.isHeldKey(sequence)
                                          : !root.isUsersKey(sequence, root.callShortcutIds)
            event.accepted = held || event.key === Qt.Key_Escape
            root.heldKey = held && note.activeFocus && !root.typesLayoutCharacter(event)
                ? { "key": event.key, "modifiers": event.modifiers } : null
        }
        Keys.onEscapePressed: root.close()
        // A call key that nothing in the form used and the window's shortcut did not take (the
        // user changed it since the window was made) goes to the user's shortcuts, as from any
        // text field.
        Keys.onPressed: event => {
            const sequence = root.sequenceOf(event)
            const user = ZOVApplication.settings.selectedUserShared
            event.accepted = root.isUsersKey(sequence, root.callShortcutIds)
                             && user.processTextInputSequence(sequence)
        }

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
        // outline thickens while the note is being typed. A note longer than the box scrolls
        // in it, to the cursor's line as the user types or moves, so the form keeps its height
        // and its place at the row.
        Rectangle {
            objectName: "taskNoteBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 4
            color: root.theme().defaultMultiLineInput.backgroundColor
            border.width: note.activeFocus ? 2 : 1
            border.color: root.theme().defaultMultiLineInput.borderColor

            Flickable {
                id: noteView

                objectName: "taskNoteView"
                anchors.fill: parent
                anchors.margins: 6
                clip: true
                contentHeight: note.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                QQC.ScrollIndicator.vertical: ScrollIndicator {}

                function showLine(line) {
                    if (line.y < contentY)
                        contentY = line.y
                    else if (line.y + line.height > contentY + height)
                        contentY = line.y + line.height - height
                }

                TextEdit {
                    id: note

                    objectName: "taskNote"
                    width: noteView.width
                    // The whole box takes the clicks that place the cursor, however short the note.
                    height: Math.max(noteView.height, contentHeight)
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
                    Keys.onPressed: event => {
                        const held = root.heldKey
                        root.heldKey = null
                        event.accepted = held !== null && held.key === event.key
                                         && held.modifiers === event.modifiers
                    }
                    onCursorRectangleChanged: noteView.showLine(cursorRectangle)
                    onTextChanged: {
                        if (length > root.noteLimit) {
                            remove(root.noteLimit, length)
                            return
                        }
                        // What differs from the saved note is the call's draft.
                        if (!root.row)
                            return
                        if (text === root.row.handledNote)
                            root.drafts.dropNoteDraft(root.row.id)
                        else
                            root.drafts.keepNoteDraft(root.row.id, text)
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
