import QtQuick
import QtTest
import zov.test

// A queue's history in the queue details at the smallest window: a missed call's "Handle Call"
// form shows its note, status and Save whole, however little of the history the splitter
// leaves, sends what the user chose, keeps a note typed or refused for its call, stays at its
// row and leaves the rest of the window working.
WindowTestCase {
    name: "QueueHistory"

    // A queue as the queue details read it.
    Component {
        id: queueComponent

        StandInItem {
            property string number: "800"
            property bool transcriptionEnabled: false
            property string tbrId: ""
            property date tbrOpenUntil: new Date(NaN)
            property date tbrNextOpen: new Date(NaN)
            property string webchatChannelId: ""
            property StandInList members: StandInList {}
            property StandInList callers: StandInList {}
            property StandInList history: StandInList {}
            property StandInList webchatHistory: StandInList {}
            property StandInList webchatSessions: StandInList {}
            property QtObject permissions: QtObject {
                property bool canLoginMembers: false
                property bool canLogoutMembers: false
                property bool canPauseMembers: false
            }
            property int sortMembersBy: 0
            property int allCdrRowsCount: 0
            property int allWebchatsRowsCount: 0
            property bool historyFilterAnswered: false
            property bool historyFilterMissedHandled: false
            property bool historyFilterMissedUnhandled: false
            property int maxLen: 10
            property int memberAvailable: 1
            property int memberTotal: 2
            property double serviceLevel: 0.82
            property int serviceLevelTime: 60
            property int total: 48
            property int completed: 41
            property int waitAvg: 34
            property int waitLongest: 95

            function initMembersPopupModel() {}
            function requestJoinMember(id) {}
            function requestJoinMembers(ids) {}
            function requestRemoveMember(id) {}
            function updateMembersPriority() {}
            function requestNextCdrRows() {}
            function requestNextWebchatRows() {}
            function updateFilters(answered, handled, unhandled) {
                historyFilterAnswered = answered
                historyFilterMissedHandled = handled
                historyFilterMissedUnhandled = unhandled
            }
        }
    }
    // A call record of the queue as its history row reads it; the follow-ups sent are kept.
    Component {
        id: rowComponent

        StandInItem {
            property string disposition: "NO ANSWER"
            property string reason: "EXITWITHTIMEOUT"
            property string answeredBy: ""
            property string srcNumber: "+46705555200"
            property var srcContact: null
            property var queue: null
            property string section: "Sat December 12 2026"
            property date callDate: new Date(2026, 11, 12, 10, 15)
            property int talkTime: 60
            property int waitTime: 5
            property string transcriptionId: ""
            property string transcriptionStatus: ""
            property bool containsHandled: false
            property string handledStatus: ""
            property string handledNote: ""
            property string handledCreatedBy: ""
            property date handledUpdated: new Date(NaN)
            property string handledUserId: ""
            property var sent: []

            signal handledUpdateFailed(string message, string note)

            // The service refused the follow-up with `note`: told to the queues manager, then
            // by the row, as a call record does.
            function refuse(note) {
                const message = "The call's note and status could not be saved."
                ZOVApplication.modules.queues.handledRefused(id, message, note)
                handledUpdateFailed(message, note)
            }

            function requestUpdateHandled(note, status, userId, autoDelete) {
                sent = sent.concat([[note, status, userId, autoDelete]])
            }
        }
    }

    // The queue details of a queue with `count` missed calls, on the history tab, at the
    // smallest size the window takes, with the statistics shown and the splitter at its first
    // height.
    function showHistory(count) {
        const queue = createTemporaryObject(queueComponent, null, { "name": "Support" })
        const rows = []
        for (let i = 0; i < count; ++i) {
            const row = createTemporaryObject(rowComponent, null,
                                              { "srcNumber": "+4670555520" + i })
            row.id = "r" + i
            queue.history.add(row)
            rows.push(row)
        }
        queue.allCdrRowsCount = count
        app.sharedAnna.queueStatsExpanded = true
        app.sharedAnna.queueDetailsSplitterSizes = 208
        app.models.selectedQueue = queue
        createWindow()
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        tryVerify(() => window.width === 944 && window.height === 754)
        const dashboard = logIn()
        dashboard.setCurrentIndex(0, {})
        const module = child("moduleArea", dashboard).item
        mouseClick(child("historyTab", module))
        tryVerify(() => findChild(module, "historyRow_0") !== null)
        waitForRendering(window.contentItem)
        return { "queue": queue, "rows": rows, "module": module, "dashboard": dashboard }
    }

    // The queue details of the shown queue opened anew on the history tab: a new module.
    function showHistoryAgain(dashboard) {
        dashboard.setCurrentIndex(0, {})
        const module = child("moduleArea", dashboard).item
        compare(module.objectName, "queueDetails")
        mouseClick(child("historyTab", module))
        tryVerify(() => findChild(module, "historyRow_0") !== null)
        waitForRendering(window.contentItem)
        return module
    }

    // What of `item`, or of its `area`, is cut off: by the window's edges, or by an item that
    // clips what it holds (a list, a pane, a text field).
    function cutOff(item, area) {
        const at = area ? item.mapToItem(null, area.x, area.y, area.width, area.height)
                        : item.mapToItem(null, 0, 0, item.width, item.height)
        const cuts = []
        if (at.x < -0.5 || at.y < -0.5 || at.x + at.width > window.width + 0.5
                || at.y + at.height > window.height + 0.5)
            cuts.push("the window")
        for (let outer = item; outer; outer = outer.parent) {
            if (!outer.clip)
                continue
            const box = outer.mapToItem(null, 0, 0, outer.width, outer.height)
            if (at.x < box.x - 0.5 || at.y < box.y - 0.5 || at.x + at.width > box.x + box.width + 0.5
                    || at.y + at.height > box.y + box.height + 0.5)
                cuts.push(outer.objectName !== "" ? outer.objectName : String(outer))
        }
        return cuts
    }

    function openForm(module, index) {
        const list = child("historyListView", module)
        list.positionViewAtIndex(index, ListView.Contain)
        waitForRendering(window.contentItem)
        const row = child("historyRow_" + index, list)
        mouseClick(row)
        const form = child("handleCallTask", window)
        tryVerify(() => form.opened)
        return { "form": form, "row": row }
    }

    function test_formShowsWhole_data() {
        return [
            { tag: "first call", index: 0 },
            { tag: "last call", index: 5 }
        ]
    }

    // The note, the status and Save lie whole inside the window and outside the history's
    // bounds, and the form leaves its row in sight.
    function test_formShowsWhole(data) {
        const shown = showHistory(6)
        const opened = openForm(shown.module, data.index)
        const form = opened.form.contentItem
        for (const name of ["taskTitle", "taskNoteBox", "taskStatusButton", "taskSaveButton"]) {
            const item = child(name, form)
            verify(item.visible, name + " hidden")
            compare(cutOff(item).join(", "), "", name + " cut off by")
        }
        const rowAt = opened.row.mapToItem(null, 0, 0, opened.row.width, opened.row.height)
        const formAt = form.mapToItem(null, 0, 0, form.width, form.height)
        verify(formAt.y >= rowAt.y + rowAt.height - 0.5 || formAt.y + formAt.height <= rowAt.y + 0.5,
               "the form covers its row")
        compare(cutOff(opened.row).join(", "), "", "the row cut off by")
    }

    // Save sends the typed note with the current status and closes the form; the status button
    // sends its status, taking the row out of a missed-calls list; Escape closes without sending.
    function test_formSendsAndCloses() {
        const shown = showHistory(2)
        shown.queue.updateFilters(false, false, true)
        let opened = openForm(shown.module, 0)
        for (const key of "Called back")
            keyClick(key)
        mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        compare(shown.rows[0].sent, [["Called back", "new", "7", false]])

        opened = openForm(shown.module, 1)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)
        opened = openForm(shown.module, 1)
        mouseClick(child("taskStatusButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        compare(shown.rows[1].sent, [["", "handled", "7", true]])

        // A call that leaves the list (a page reset) takes its open form along.
        opened = openForm(shown.module, 0)
        shown.queue.history.clearItems()
        tryVerify(() => !opened.form.visible)
    }

    function test_refusedNoteIsKept_data() {
        return [
            { tag: "the form closed", openAgain: false },
            { tag: "the form open again for the call", openAgain: true }
        ]
    }

    // A follow-up the service refused is told in the window's error notice; OK opens the form
    // again with the note that was typed, which another call's form does not show. A form
    // open again for the call shows the refused note at once.
    function test_refusedNoteIsKept(data) {
        const shown = showHistory(2)
        let opened = openForm(shown.module, 0)
        for (const key of "Left a message")
            keyClick(key)
        mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        const note = child("taskNote", opened.form.contentItem)
        if (data.openAgain) {
            opened = openForm(shown.module, 0)
            compare(note.text, "")
        }
        shown.rows[0].refuse("Left a message")
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        compare(box.header, "Error")
        compare(box.text, "The call's note and status could not be saved.")
        if (data.openAgain)
            compare(note.text, "Left a message")
        keyClick(Qt.Key_Return)
        tryVerify(() => !box.visible)
        verify(opened.form.opened)
        compare(opened.form.row, shown.rows[0])
        compare(note.text, "Left a message")
        verify(note.activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)

        opened = openForm(shown.module, 1)
        compare(child("taskNote", opened.form.contentItem).text, "")
    }

    // Where the form lies against the row it is open for: "under", "over" or where else, and
    // whether it is as wide as the row.
    function formAgainstRow(form, row) {
        const rowAt = row.mapToItem(null, 0, 0, row.width, row.height)
        const formAt = form.background.mapToItem(null, 0, 0, form.background.width,
                                                 form.background.height)
        const side = Math.abs(formAt.y - (rowAt.y + rowAt.height)) < 1 ? "under"
                   : Math.abs(formAt.y + formAt.height - rowAt.y) < 1 ? "over"
                   : "apart: form at " + formAt.y + ", row at " + rowAt.y
        return side + (Math.abs(formAt.width - rowAt.width) < 1 && Math.abs(formAt.x - rowAt.x) < 1
                       ? "" : ", not the row's width")
    }

    // Keeps the draft and the form's place whatever happens around it, gives the focus back to
    // the list when it closes and leaves the call shortcuts and the calls strip answering.
    function test_formLivesWithItsRow_data() {
        return [
            { tag: "a click beside the form", act: "clickBeside", closes: true, toList: true },
            { tag: "Escape", act: "escape", closes: true, toList: true },
            { tag: "a new call at the top", act: "newCall", closes: false },
            { tag: "the window resized", act: "resize", closes: false },
            { tag: "a ringing call, hung up and answered by the shortcuts", act: "answerKey",
              closes: false },
            // Answering takes the focus to the search bar, the form or not.
            { tag: "a ringing call, answered on the strip", act: "answerClick", closes: true,
              toList: false }
        ]
    }

    function test_formLivesWithItsRow(data) {
        const shown = showHistory(4)
        const list = child("historyListView", shown.module)
        const opened = openForm(shown.module, 1)
        const form = opened.form
        for (const key of "Call at noon")
            keyClick(key)
        const before = formAgainstRow(form, opened.row)
        verify(before === "under" || before === "over", before)

        let ringing = null
        if (data.act === "answerKey" || data.act === "answerClick") {
            // The calls strip grows over the dashboard and pushes the history down.
            ringing = addCall({ "state": 5 })
            const strip = child("movableCalls")
            tryVerify(() => findChild(strip, "movableCall_0") !== null)
            // The strip grows to its row in an animation.
            const answer = child("answerButton", child("movableCall_0", strip))
            tryVerify(() => answer.visible
                      && answer.mapToItem(strip, 0, answer.height).y <= strip.height)
            waitForRendering(window.contentItem)
        }
        switch (data.act) {
        case "clickBeside":
            // On the day's heading above the first call.
            mouseClick(list, 20, 10)
            break
        case "escape":
            keyClick(Qt.Key_Escape)
            break
        case "newCall": {
            const newest = createTemporaryObject(rowComponent, null, { "srcNumber": "+46705555299" })
            newest.id = "newest"
            shown.queue.history.add(newest)
            shown.queue.history.move(shown.queue.history.count - 1, 0)
            tryVerify(() => opened.row.objectName === "historyRow_2")
            break
        }
        case "resize":
            window.width += 200
            window.height += 40
            tryVerify(() => window.width === 1144 && window.height === 794)
            break
        case "answerKey":
            keyClick(Qt.Key_Backspace, Qt.AltModifier)
            compare(calls("calls.hangupFirst").length, 1)
            keyClick(Qt.Key_Return, Qt.AltModifier)
            compare(calls("calls.answerFirst").length, 1)
            break
        case "answerClick":
            mouseClick(child("answerButton", child("movableCall_0")))
            compare(app.models.selectedCall, ringing)
            break
        }
        waitForRendering(window.contentItem)

        if (data.closes) {
            tryVerify(() => !form.visible)
            compare(list.activeFocus, data.toList, "the focus is on " + window.activeFocusItem)
            verify(!opened.row.expanded)
            const again = openForm(shown.module, 1)
            compare(child("taskNote", again.form.contentItem).text, "Call at noon")
        } else {
            verify(form.opened)
            compare(form.row, shown.rows[1])
            compare(opened.row.listItem, shown.rows[1])
            compare(formAgainstRow(form, opened.row), before)
            compare(child("taskNote", form.contentItem).text, "Call at noon")
        }
        compare(shown.rows[1].sent, [])
    }

    function test_handledByAColleague_data() {
        return [
            { tag: "the form closed meanwhile", left: "escape" },
            { tag: "the form open", left: "" },
            { tag: "the user's own save refused later", left: "save" }
        ]
    }

    // The user's draft for a call that a colleague has since handled with a note: the form,
    // read-only now, shows the colleague's note, and the draft is dropped; a refusal of the
    // user's own earlier save does not put its note over the colleague's either.
    function test_handledByAColleague(data) {
        const shown = showHistory(2)
        let opened = openForm(shown.module, 1)
        for (const key of "Mine")
            keyClick(key)
        if (data.left === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.left === "save")
            mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => opened.form.visible === (data.left === ""))
        const row = shown.rows[1]
        row.handledNote = "Called back, all sorted"
        row.handledStatus = "handled"
        row.handledCreatedBy = "Jonas"
        row.handledUserId = "12"
        row.containsHandled = true
        if (data.left !== "")
            opened = openForm(shown.module, 1)
        const form = opened.form.contentItem
        verify(opened.form.readOnly)
        const title = child("taskTitle", form).text
        verify(title.includes("Handled by Jonas"), title)
        compare(child("taskNote", form).text, "Called back, all sorted")
        compare(app.modules.queues.noteDraft("r1"), undefined)
        if (data.left === "save") {
            row.refuse("Mine")
            const box = child("messageBox", window)
            tryVerify(() => box.opened)
            compare(child("taskNote", form).text, "Called back, all sorted")
            keyClick(Qt.Key_Return)
            tryVerify(() => !box.visible)
            compare(child("taskNote", form).text, "Called back, all sorted")
        }
    }

    // A click on the form's own row closes the form rather than open it again; the draft stays.
    function test_clickOnItsRowCloses() {
        const shown = showHistory(2)
        const opened = openForm(shown.module, 0)
        keyClick("x")
        mouseClick(opened.row)
        verify(!opened.form.visible)
        const again = openForm(shown.module, 0)
        compare(child("taskNote", again.form.contentItem).text, "x")
    }

    // Tab and Shift+Tab in the note move on to the buttons and back, typing nothing.
    function test_tabLeavesTheNote() {
        const shown = showHistory(2)
        const opened = openForm(shown.module, 0)
        const form = opened.form.contentItem
        const note = child("taskNote", form)
        keyClick("a")
        keyClick(Qt.Key_Tab)
        verify(child("taskStatusButton", form).activeFocus)
        keyClick(Qt.Key_Tab)
        verify(child("taskSaveButton", form).activeFocus)
        keyClick(Qt.Key_Tab)
        verify(note.activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(child("taskSaveButton", form).activeFocus)
        compare(note.text, "a")
        // Escape closes the form from a button too.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)
    }

    // OK on a refusal opens the form for the refused call while another call's form is open:
    // the note typed there stays with that call.
    function test_refusalKeepsAnotherCallsDraft() {
        const shown = showHistory(2)
        let opened = openForm(shown.module, 0)
        for (const key of "Left a message")
            keyClick(key)
        mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        opened = openForm(shown.module, 1)
        for (const key of "Busy")
            keyClick(key)
        shown.rows[0].refuse("Left a message")
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        keyClick(Qt.Key_Return)
        tryVerify(() => !box.visible)
        verify(opened.form.opened)
        compare(opened.form.row, shown.rows[0])
        compare(child("taskNote", opened.form.contentItem).text, "Left a message")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)
        opened = openForm(shown.module, 1)
        compare(child("taskNote", opened.form.contentItem).text, "Busy")
    }

    // A note typed for a call waits for it when its screen goes: a click on the side menu
    // closes the form and shows another screen, as do the window's keys once the form closed.
    function test_draftOutlivesItsScreen_data() {
        return [
            { tag: "a click on the side menu", leave: "click" },
            { tag: "Escape, then Alt+2", leave: "sideMenuKey" },
            { tag: "Escape, then Ctrl+I", leave: "contactKey" }
        ]
    }

    function test_draftOutlivesItsScreen(data) {
        app.models.selectedContact = app.ownUser
        const shown = showHistory(2)
        const area = child("moduleArea", shown.dashboard)
        let opened = openForm(shown.module, 1)
        for (const key of "Call at noon")
            keyClick(key)
        if (data.leave === "click") {
            mouseClick(child("historyButton", child("sideMenu")))
        } else {
            keyClick(Qt.Key_Escape)
            tryVerify(() => !opened.form.visible)
            if (data.leave === "sideMenuKey")
                keyClick(Qt.Key_2, Qt.AltModifier)
            else
                keyClick(Qt.Key_I, Qt.ControlModifier)
        }
        tryVerify(() => area.item && area.item.objectName !== "queueDetails")
        const module = showHistoryAgain(shown.dashboard)
        opened = openForm(module, 1)
        compare(child("taskNote", opened.form.contentItem).text, "Call at noon")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)
        opened = openForm(module, 0)
        compare(child("taskNote", opened.form.contentItem).text, "")
        // Saved, the note waits no more: the row's own note shows.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !opened.form.visible)
        opened = openForm(module, 1)
        mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        compare(shown.rows[1].sent, [["Call at noon", "new", "7", false]])
        compare(app.modules.queues.noteDraft("r1"), undefined)
    }

    // While the note is typed the window's other keys wait: the screen, the list shown and the
    // focus stay, nothing starts, and the next key lands in the note.
    function test_formHoldsBackWindowKeys_data() {
        return [
            { tag: "Alt+1", key: Qt.Key_1, modifiers: Qt.AltModifier },
            { tag: "Alt+2", key: Qt.Key_2, modifiers: Qt.AltModifier },
            { tag: "Ctrl+I", key: Qt.Key_I, modifiers: Qt.ControlModifier },
            { tag: "Ctrl+Return", key: Qt.Key_Return, modifiers: Qt.ControlModifier },
            { tag: "Ctrl+E", key: Qt.Key_E, modifiers: Qt.ControlModifier },
            { tag: "Ctrl+3", key: Qt.Key_3, modifiers: Qt.ControlModifier }
        ]
    }

    function test_formHoldsBackWindowKeys(data) {
        app.models.selectedContact = app.ownUser
        const shown = showHistory(2)
        const switcher = child("listSwitcher", shown.dashboard)
        const tab = switcher.currentIndex
        const opened = openForm(shown.module, 1)
        const note = child("taskNote", opened.form.contentItem)
        keyClick("a")
        windowTestSetup.catchLinks()
        const links = windowTestSetup.openedLinks().length
        const made = invocations.length
        keyClick(data.key, data.modifiers)
        waitForRendering(window.contentItem)
        compare(child("moduleArea", shown.dashboard).item, shown.module)
        compare(switcher.currentIndex, tab)
        verify(opened.form.opened)
        verify(note.activeFocus, "the focus is on " + window.activeFocusItem)
        compare(invocations.slice(made).map(entry => entry.name), [])
        compare(windowTestSetup.openedLinks().slice(links), [])
        keyClick("b")
        compare(note.text, "ab")
    }

    // A contact picked in the contacts list, whose keys call, write and chat.
    Component {
        id: pickedContactComponent

        QtObject {
            property string id: "42_contact"
            property bool isUser: false
            property string extension: ""
            function firstNumber() { return "+46700000001" }
            function firstMobileNumber() { return "+46700000002" }
            function firstHomeNumber() { return "+46700000003" }
            function firstWorkNumber() { return "+46700000004" }
            function firstEmail() { return "kim@firm.test" }
        }
    }

    function test_formHoldsBackContactKeys_data() {
        const rows = [{ tag: "note: Shift and keypad Enter", where: "note", key: Qt.Key_Enter,
                        modifiers: Qt.ShiftModifier | Qt.KeypadModifier }]
        const keys = [
            { name: "Ctrl+M", key: Qt.Key_M, modifiers: Qt.ControlModifier },
            { name: "Ctrl+S", key: Qt.Key_S, modifiers: Qt.ControlModifier },
            { name: "keypad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier },
            { name: "Shift+Return", key: Qt.Key_Return, modifiers: Qt.ShiftModifier }
        ]
        for (const where of ["a button", "a colleague's note"]) {
            for (const key of keys) {
                // Enter on a button presses it.
                if (where === "a button" && key.name === "keypad Enter")
                    continue
                rows.push({ tag: where + ": " + key.name, where: where, key: key.key,
                            modifiers: key.modifiers })
            }
        }
        return rows
    }

    // The contacts list's keys (call, SMS, chat with the picked contact) wait while the form has
    // the focus, in the note, on the form's buttons and in a note another user wrote.
    function test_formHoldsBackContactKeys(data) {
        app.models.selectedContact = createTemporaryObject(pickedContactComponent, null)
        const shown = showHistory(2)
        child("listSwitcher", shown.dashboard).showTab(0)
        if (data.where === "a colleague's note") {
            const row = shown.rows[1]
            row.handledNote = "Called back"
            row.handledStatus = "handled"
            row.handledCreatedBy = "Jonas"
            row.handledUserId = "12"
            row.containsHandled = true
        }
        const opened = openForm(shown.module, 1)
        if (data.where === "a button") {
            keyClick(Qt.Key_Tab)
            verify(child("taskStatusButton", opened.form.contentItem).activeFocus)
        }
        const focused = window.activeFocusItem
        const made = invocations.length
        keyClick(data.key, data.modifiers)
        waitForRendering(window.contentItem)
        compare(invocations.slice(made).map(entry => entry.name), [])
        compare(child("moduleArea", shown.dashboard).item, shown.module)
        verify(opened.form.opened)
        verify(window.activeFocusItem === focused, "the focus is on " + window.activeFocusItem)
    }

    // The session ends with the form open and a note typed: the form goes with the session's
    // screens and the next user at the desk does not find it.
    function test_formClosesWithTheSession() {
        const shown = showHistory(2)
        const opened = openForm(shown.module, 1)
        for (const key of "Secret of Anna")
            keyClick(key)
        app.modules.auth.status = 0
        tryVerify(() => !opened.form.visible)
        app.modules.auth.status = 1
        waitForRendering(window.contentItem)
        verify(!opened.form.visible)
    }

    function test_allQueuesAskedForInTheNextSession_data() {
        return [
            { tag: "the all queues page", operator: false },
            { tag: "the operator's history of all queues", operator: true }
        ]
    }

    // A session's end empties the history of all queues: a page that still shows it when the
    // next user logs in asks for its first page again.
    function test_allQueuesAskedForInTheNextSession(data) {
        app.sharedAnna.allCallersAsDefaultView = !data.operator
        app.sharedAnna.fullscreenMode = data.operator
        createWindow()
        logIn()
        if (data.operator)
            child("callersAndHistory").historyOf = 1
        else
            compare(app.currentModuleObjectName, "allCallers")
        const asked = () => calls("allCallers.requestNextCdrRows").length
        tryVerify(() => asked() === 1, 5000, "asked " + asked() + " times")
        app.modules.auth.status = 0
        waitForRendering(window.contentItem)
        compare(asked(), 1)
        app.modules.auth.status = 1
        tryVerify(() => asked() === 2, 5000, "asked " + asked() + " times")
    }

    // The keys of every keyboard reach the note, and only the note: a character typed with
    // AltGr (Ctrl+Alt) or Option (Alt), also on a chord of the window's, and the note's own
    // editing chords; a call key the user changed since the window was made still acts on the
    // calls.
    function test_noteTakesItsKeys_data() {
        return [
            { tag: "AltGr and 2 typing @", key: "@", modifiers: Qt.ControlModifier | Qt.AltModifier,
              note: "Call at noon@" },
            { tag: "Option and L typing @", key: "@", modifiers: Qt.AltModifier,
              note: "Call at noon@" },
            // A German Mac: on a chord of the side menu's.
            { tag: "Option and 5 typing [", key: Qt.Key_5, modifiers: Qt.AltModifier, text: "[",
              note: "Call at noon[" },
            { tag: "Ctrl+Backspace", key: Qt.Key_Backspace, modifiers: Qt.ControlModifier,
              note: "Call at " },
            { tag: "Ctrl+Delete at the start", key: Qt.Key_Delete, modifiers: Qt.ControlModifier,
              fromStart: true, note: "at noon" },
            { tag: "a changed hang-up key", key: Qt.Key_K,
              modifiers: Qt.ControlModifier | Qt.ShiftModifier, hangUpKey: "Ctrl+Shift+K",
              note: "Call at noon", invoked: ["calls.hangupFirst"] }
        ]
    }

    function test_noteTakesItsKeys(data) {
        const shown = showHistory(2)
        const opened = openForm(shown.module, 1)
        const note = child("taskNote", opened.form.contentItem)
        for (const key of "Call at noon")
            keyClick(key)
        if (data.fromStart)
            note.cursorPosition = 0
        const hangUp = app.sharedAnna.findShortcut("hangupCall")
        const usual = hangUp.sequence
        if (data.hangUpKey)
            hangUp.setNewSequence(data.hangUpKey)
        const made = invocations.length
        if (data.text)
            windowTestSetup.keyClickTyping(window, data.key, data.modifiers, data.text)
        else
            keyClick(data.key, data.modifiers)
        hangUp.setNewSequence(usual)
        compare(note.text, data.note)
        compare(invocations.slice(made).map(entry => entry.name), data.invoked || [])
        compare(child("moduleArea", shown.dashboard).item, shown.module)
        verify(opened.form.opened)
        verify(note.activeFocus, "the focus is on " + window.activeFocusItem)
    }

    // A note typed to its limit scrolls in its box, and the form stays whole in the window:
    // the cursor's line is in sight at every key, and Ctrl+Home and Ctrl+End bring the note's
    // first and last characters into sight.
    function test_longNoteScrollsToTheCursor() {
        const shown = showHistory(2)
        const opened = openForm(shown.module, 1)
        const form = opened.form.contentItem
        const note = child("taskNote", form)
        // What of the line at `position` is cut off (a cursor after a space at the line's end
        // stands beyond the note's width).
        const lineCut = position => {
            const at = note.positionToRectangle(position)
            return cutOff(note, Qt.rect(0, at.y, note.width, at.height)).join(", ")
        }
        const words = "Called back at noon, left a message. "
        for (let i = 0; i < opened.form.noteLimit; ++i) {
            keyClick(words[i % words.length])
            compare(lineCut(note.cursorPosition), "",
                    "the cursor's line after " + (i + 1) + " characters cut off by")
        }
        compare(note.length, opened.form.noteLimit)
        for (const name of ["taskNoteBox", "taskSaveButton"])
            compare(cutOff(child(name, form)).join(", "), "", name + " cut off by")
        keyClick(Qt.Key_Home, Qt.ControlModifier)
        compare(lineCut(0), "", "the start cut off by")
        keyClick(Qt.Key_End, Qt.ControlModifier)
        compare(note.cursorPosition, note.length)
        for (let position = note.length - 3; position <= note.length; ++position)
            compare(lineCut(position), "", "the end cut off by")
    }

    // Calls landing above a low row while its note is typed: the list keeps the row where it
    // was, the form stays open at it and every key reaches the note.
    function test_callsLandAboveWhileTyping() {
        const shown = showHistory(6)
        const list = child("historyListView", shown.module)
        const inSight = item => {
            const at = item.mapToItem(list, 0, 0, item.width, item.height)
            return at.y >= -0.5 && at.y + at.height <= list.height + 0.5
        }
        // The lowest row in sight, the list at its top.
        let low = 0
        while (low < 5 && inSight(child("historyRow_" + (low + 1), list)))
            ++low
        verify(low > 0, "one row in sight")
        const opened = openForm(shown.module, low)
        const note = child("taskNote", opened.form.contentItem)
        const before = formAgainstRow(opened.form, opened.row)
        const place = opened.row.mapToItem(list, 0, 0).y
        let typed = ""
        for (let i = 0; i < 3; ++i) {
            const newer = createTemporaryObject(rowComponent, null,
                                                { "srcNumber": "+4670555530" + i })
            newer.id = "new" + i
            shown.queue.history.add(newer)
            shown.queue.history.move(shown.queue.history.count - 1, 0)
            for (const key of "ab") {
                keyClick(key)
                typed += key
            }
        }
        tryVerify(() => opened.row.objectName === "historyRow_" + (low + 3))
        waitForRendering(window.contentItem)
        verify(opened.form.opened)
        compare(opened.form.row, shown.rows[low])
        verify(inSight(opened.row), "the row out of sight")
        fuzzyCompare(opened.row.mapToItem(list, 0, 0).y, place, 0.5)
        compare(formAgainstRow(opened.form, opened.row), before)
        verify(note.activeFocus, "the focus is on " + window.activeFocusItem)
        compare(note.text, typed)
    }

    function test_refusalAfterLeaving_data() {
        return [
            { tag: "row in sight", leave: "" },
            { tag: "screen left", leave: "screen" },
            { tag: "another queue", leave: "queue" }
        ]
    }

    // A follow-up refused while its row is in sight, or once it is gone (another screen, another
    // queue), is told once in the window's error notice, and its note waits for the call's form.
    function test_refusalAfterLeaving(data) {
        app.models.selectedContact = app.ownUser
        const shown = showHistory(2)
        let opened = openForm(shown.module, 0)
        for (const key of "Left a message")
            keyClick(key)
        mouseClick(child("taskSaveButton", opened.form.contentItem))
        tryVerify(() => !opened.form.visible)
        compare(shown.rows[0].sent.length, 1)
        const area = child("moduleArea", shown.dashboard)
        if (data.leave === "screen") {
            mouseClick(child("historyButton", child("sideMenu")))
            tryVerify(() => area.item && area.item.objectName !== "queueDetails")
        } else if (data.leave === "queue") {
            app.models.selectedQueue = createTemporaryObject(queueComponent, null,
                                                             { "name": "Sales" })
            tryVerify(() => findChild(window.contentItem, "historyRow_0") === null)
        }
        const box = child("messageBox", window)
        let told = 0
        const counting = () => ++told
        box.aboutToShow.connect(counting)
        shown.rows[0].refuse("Left a message")
        tryVerify(() => box.opened)
        compare(box.text, "The call's note and status could not be saved.")
        keyClick(Qt.Key_Return)
        tryVerify(() => !box.visible)
        waitForRendering(window.contentItem)
        box.aboutToShow.disconnect(counting)
        compare(told, 1)
        if (data.leave === "") {
            // OK opened the form again for the call.
            tryVerify(() => opened.form.opened)
            compare(child("taskNote", opened.form.contentItem).text, "Left a message")
            return
        }

        app.models.selectedQueue = shown.queue
        const module = showHistoryAgain(shown.dashboard)
        opened = openForm(module, 0)
        compare(child("taskNote", opened.form.contentItem).text, "Left a message")
    }

    // The queues loaded anew (a reconnection, the order reset) leave no queue selected for a
    // moment: the details' tabs share the bar again once a queue is, and History opens.
    function test_tabsWholeAfterAReload() {
        const shown = showHistory(2)
        mouseClick(child("membersTab", shown.module))
        app.models.selectedQueue = null
        waitForRendering(window.contentItem)
        app.models.selectedQueue = createTemporaryObject(queueComponent, null, { "name": "Sales" })
        waitForRendering(window.contentItem)
        const bar = child("queueDetailsTabs", shown.module)
        const members = child("membersTab", bar)
        const history = child("historyTab", bar)
        for (const tab of [members, history]) {
            verify(tab.visible, tab.text + " hidden")
            tryVerify(() => Math.abs(tab.width - bar.width / 2) < 0.5,
                      5000, tab.text + " is " + tab.width + " of " + bar.width)
        }
        fuzzyCompare(history.x, members.width, 0.5)
        mouseClick(history)
        tryVerify(() => child("historyListView", shown.module).visible)
    }
}
