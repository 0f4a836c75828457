import QtQuick
import QtTest
import zov.test

// The mailbox's Handle Voicemail dialog over the selected shared voicemail: one dialog serves
// every ticket, so what it shows must follow the ticket selected and the ticket's own changes.
WindowTestCase {
    name: "Mailbox"

    // A shared voicemail as the dialog reads it; a state or note is taken at once, as the item
    // takes it before the service answers.
    Component {
        id: ticketComponent

        QtObject {
            property int ticketState: 0
            property string ticketMessageText: ""
            property bool canUpdateCmsDepartment: true
            property var ticketOwner: null
            property var notes: []
            // A note of this ticket that the service refused, kept by the manager.
            property string unsavedNote: ""
            // What the mailbox's other views of the selection read.
            property bool containsRemoteName: false
            property string remoteName: ""
            property string number: "0701"
            property date added: new Date()
            property string transcriptText: ""

            function addTicketMessage(text) {
                notes = notes.concat([text])
                ticketMessageText = text
            }
            function assignTicket(yes) {}
        }
    }

    function ticket(values) {
        return createTemporaryObject(ticketComponent, null, values)
    }

    // The dialog of the mailbox's voicemail tab, shown over `selected`.
    function handleDialog(selected) {
        createWindow()
        const dashboard = logIn()
        mouseClick(child("voicemailsButton", child("sideMenu")))
        const module = child("moduleArea", dashboard).item
        tryVerify(() => module !== null && findChild(module, "handleVoicemailDialog") !== null)
        app.models.selectedVoicemail = selected
        const dialog = findChild(module, "handleVoicemailDialog")
        dialog.show()
        return dialog
    }

    // A status chosen in the list (through the window's shared list popup) goes to the ticket;
    // the drop-down keeps showing the selected ticket's own state: another ticket's, and a
    // change the service makes.
    function test_statusFollowsTheTicket() {
        const first = ticket({ "ticketState": 0 })
        const second = ticket({ "ticketState": 2 })
        const dialog = handleDialog(first)
        const status = child("ticketStateBox", dialog)
        compare(status.displayText, "New")
        status.openPopup()
        const popup = status.connection.target
        verify(popup !== null)
        tryVerify(() => popup.visible)
        popup.clicked("1", 1, "In progress")
        compare(first.ticketState, 1)
        compare(status.displayText, "In progress")

        app.models.selectedVoicemail = second
        compare(status.displayText, "Closed")
        second.ticketState = 0
        compare(status.displayText, "New")
        app.models.selectedVoicemail = first
        compare(status.displayText, "In progress")
        first.ticketState = 2
        compare(status.displayText, "Closed")
    }

    // A note being typed stays when the ticket's note changes on the service. A note the
    // service refused: the ticket takes its note back, the note typed stays in the field with
    // its save button, and the user is told; another ticket shows its own note.
    function test_refusedNoteIsKept() {
        const first = ticket({ "ticketMessageText": "Called" })
        const second = ticket({ "ticketMessageText": "Other note" })
        const dialog = handleDialog(first)
        const note = child("ticketNoteField", dialog)
        compare(note.text, "Called")
        note.forceActiveFocus()
        note.cursorPosition = note.length
        for (const key of " back")
            keyClick(key)
        compare(note.text, "Called back")
        first.ticketMessageText = "Called at ten"
        compare(note.text, "Called back")
        verify(child("saveNoteButton", dialog).visible)
        mouseClick(child("saveNoteButton", dialog))
        compare(first.notes, ["Called back"])

        first.ticketMessageText = "Called"
        first.unsavedNote = "Called back"
        app.modules.voicemails.ticketChangeFailed("The note on the voicemail from 0701 could not be saved.")
        compare(note.text, "Called back")
        verify(child("saveNoteButton", dialog).visible)
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        compare(box.header, "Error")
        compare(box.text, "The note on the voicemail from 0701 could not be saved.")
        box.__accept()
        tryCompare(box, "visible", false)

        app.models.selectedVoicemail = second
        compare(note.text, "Other note")
        second.ticketMessageText = "From the service"
        compare(note.text, "From the service")

        // A refusal of the ticket no longer shown is told too; its note comes back with it.
        first.unsavedNote = "Called again"
        app.modules.voicemails.ticketChangeFailed("The note on the voicemail from 0701 could not be saved.")
        tryVerify(() => box.opened)
        compare(note.text, "From the service")
        box.__accept()
        tryCompare(box, "visible", false)
        app.models.selectedVoicemail = first
        compare(note.text, "Called again")
        verify(child("saveNoteButton", dialog).visible)
    }

    // A note refused while the dialog is closed waits for its ticket: handling another ticket
    // first does not lose it, and it comes back when the dialog opens for its ticket again.
    function test_refusedNoteWaitsForItsTicket() {
        const first = ticket({ "ticketMessageText": "Called" })
        const second = ticket({ "ticketMessageText": "Other note" })
        const dialog = handleDialog(first)
        const note = child("ticketNoteField", dialog)
        const box = child("messageBox", window)
        const refuse = (refused) => {
            first.unsavedNote = refused
            app.modules.voicemails.ticketChangeFailed("The note on the voicemail from 0701 could not be saved.")
            tryVerify(() => box.opened)
            box.__accept()
            tryCompare(box, "visible", false)
        }
        // As its Close button does.
        const close = () => {
            dialog.hide()
            tryCompare(dialog, "visible", false)
        }
        const handle = (item) => {
            app.models.selectedVoicemail = item
            dialog.show()
        }
        close()
        refuse("Called back")
        compare(first.unsavedNote, "Called back")
        handle(second)
        compare(note.text, "Other note")
        close()
        handle(first)
        compare(note.text, "Called back")
        verify(child("saveNoteButton", dialog).visible)

        // Refused while the dialog closes, the note waits for the dialog to open for its ticket
        // again; opened again before it is gone, the dialog stays open.
        dialog.hide()
        refuse("Called again")
        compare(first.unsavedNote, "Called again")
        handle(first)
        compare(note.text, "Called again")
        dialog.hide()
        handle(first)
        wait(400)
        verify(dialog.visible)
    }

    // A refused status is told; the drop-down shows the state the ticket took back.
    function test_refusedStatusIsTold() {
        const first = ticket({ "ticketState": 0 })
        const dialog = handleDialog(first)
        const status = child("ticketStateBox", dialog)
        status.openPopup()
        tryVerify(() => status.connection.target !== null && status.connection.target.visible)
        status.connection.target.clicked("2", 2, "Closed")
        compare(status.displayText, "Closed")
        first.ticketState = 0
        app.modules.voicemails.ticketChangeFailed("The status of the voicemail from 0701 could not be changed.")
        compare(status.displayText, "New")
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        compare(box.text, "The status of the voicemail from 0701 could not be changed.")
    }
}
