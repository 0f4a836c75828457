import QtQuick
import QtTest

// The call screens over real call items: the strip's rows by the call's state, the party
// counter, the merge menu, the dial pad's keys, the calls list and the call details, and the
// transfer dialog's panels by its target.
WindowTestCase {
    name: "CallScreens"

    readonly property CallsFixture fixture: callsFixture

    function strip() {
        return child("movableCalls", logIn())
    }

    function row(index) {
        const strip = child("movableCalls")
        tryVerify(() => findChild(strip, "movableCall_" + index) !== null, 5000,
                  "no call row " + index)
        // The strip has grown to its rows.
        tryVerify(() => strip.height === strip.implicitHeight && strip.visible)
        return findChild(strip, "movableCall_" + index)
    }

    function shown(name, parent) {
        const item = findChild(parent, name)
        return item !== null && item.visible
    }

    function test_rowFollowsTheCallState_data() {
        return [
            { tag: "ringing", values: { "state": 5 }, answer: true, handle: false, hold: false,
              bar: true },
            { tag: "answered", values: { "state": 6 }, answer: false, handle: true, hold: true,
              bar: true },
            { tag: "pending transfer", values: { "state": 6, "atxfer": "x1" }, answer: false,
              handle: false, hold: true, bar: true },
            { tag: "ringing out", values: { "state": 4, "direction": "OUT" }, answer: false,
              handle: true, hold: false, bar: true }
        ]
    }

    function test_rowFollowsTheCallState(data) {
        createWindow()
        strip()
        const values = data.values
        values.guid = "c1"
        fixture.add(app, values)
        const call = row(0)
        tryVerify(() => call.height === 44)
        compare(shown("answerButton", call), data.answer)
        compare(shown("dragHandle", call), data.handle)
        compare(shown("holdButton", call), data.hold)
        compare(shown("callButtonsBar", call), data.bar)
        compare(child("callFirstLine", call).text, "Ola Holm")
        verify(child("movableCalls").height > 0)
    }

    // A record an integration found: the number-matching integrations by the party's number,
    // those of the service by the call's id. The row then names the party by number beside
    // the record; a record of another party or call is not this row's.
    function test_recordFoundForTheCall_data() {
        return [
            { tag: "help desk, this number", integration: "zendesk", match: "+46701234567",
              shown: true, caption: "Zendesk" },
            { tag: "help desk, another number", integration: "zendesk", match: "+46709999999",
              shown: false },
            { tag: "service CRM, this call", integration: "dynamics365", match: "c1",
              shown: true, caption: "Dynamics365" },
            { tag: "service CRM, another call", integration: "lime", match: "c9", shown: false }
        ]
    }

    function test_recordFoundForTheCall(data) {
        createWindow()
        strip()
        fixture.add(app, { "guid": "c1" })
        const call = row(0)
        const records = child("callRecordButtons", call)
        verify(!records.visible)
        app.integrations[data.integration + "Integration"].contactInfoFound(
            data.match, "Ola Holm AB", "https://crm.example/7", false)
        compare(records.visible, data.shown)
        const button = findChild(call, "recordButton_" + data.integration)
        compare(button !== null, data.shown)
        if (data.shown) {
            compare(button.buttonName, data.caption)
            compare(button.text, "Ola Holm AB")
        }
        compare(child("callFirstLine", call).text, data.shown ? "+46701234567" : "Ola Holm")
    }

    function test_partiesCounterAndMergeMenu_data() {
        return [
            { tag: "three parties", count: 3, counter: "+2", tip: "Party 2\nParty 3",
              conference: true },
            { tag: "six parties", count: 6, counter: "+5",
              tip: "Party 2\nParty 3\nParty 4\nParty 5\nParty 6", conference: false }
        ]
    }

    function test_partiesCounterAndMergeMenu(data) {
        createWindow()
        strip()
        const other = fixture.add(app, { "guid": "c1" })
        const conference = fixture.add(app, { "guid": "c2", "parties": fixture.parties(data.count) })
        app.modules.calls.inactiveCalls.add(other)
        app.models.selectedCall = conference
        const call = row(1)
        const counter = child("partiesCounter", call)
        verify(counter.visible)
        compare(counter.text, data.counter)
        compare(conference.conferenceExtraName(), data.tip)
        const merge = child("mergeButton", call)
        tryVerify(() => merge.visible)
        merge.clicked()
        const menu = child("mergeMenu", call)
        tryVerify(() => menu.opened)
        const texts = []
        for (let i = 0; i < menu.count; ++i)
            texts.push(menu.actionAt(i).text)
        compare(texts, data.conference ? ["Merge call", "Conference call"] : ["Merge call"])
        menu.close()
    }

    function test_mergeNeedsAnotherCall() {
        createWindow()
        strip()
        app.models.selectedCall = fixture.add(app, { "guid": "c1" })
        verify(!shown("mergeButton", row(0)))
    }

    function test_dialPadOpensAndCloses() {
        createWindow()
        strip()
        app.models.selectedCall = fixture.add(app, { "guid": "c1" })
        const button = child("dialPadButton", row(0))
        button.clicked()
        const pad = child("dialPad", row(0))
        tryVerify(() => pad.opened)
        // A key that is no key of the pad does nothing.
        keyClick(Qt.Key_A)
        compare(child("dialPadDisplay", pad.contentItem).text, "")
        verify(pad.opened)
        // A change of the selected call closes it.
        app.models.selectedCall = null
        tryVerify(() => !pad.visible)
        button.clicked()
        tryVerify(() => pad.opened)
        compare(child("dialPadDisplay", pad.contentItem).text, "")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !pad.visible)
    }

    function test_callsListAndDetails() {
        createWindow()
        const dashboard = logIn()
        fixture.add(app, { "guid": "c1", "state": 5 })
        const held = fixture.add(app, { "guid": "c2", "hold": true, "talktime": 75,
                                        "transcriptId": "t1" })
        fixture.add(app, { "guid": "c3", "state": 4, "direction": "OUT" })
        dashboard.listSwitcher.showTab(3)
        const list = child("calls", dashboard)
        tryVerify(() => findChild(list, "callRow_2") !== null)
        const states = [0, 1, 2].map(i => child("callState", child("callRow_" + i, list)).text)
        compare(states, ["Incoming", "Hold", "Calling"])
        mouseClick(child("callRow_1", list))
        compare(app.models.selectedCall, held)
        const details = child("moduleArea", dashboard).item
        tryCompare(details, "objectName", "callDetails")
        tryCompare(child("callDetailsTalkTime", details), "text", "01:15")
        verify(child("transcriptionTab", details).visible)
        compare(details.selectedTabIndex, 0)
        verify(!child("callDetailsAnswer", details).visible)
        verify(!child("callDetailsTransfer", details).visible)
        // A call that only rings says so where the talk time will run.
        mouseClick(child("callRow_0", list))
        tryCompare(child("callDetailsTalkTime", details), "text", "Incoming call")
        verify(child("callDetailsAnswer", details).visible)
        // Ended: the default module takes its place.
        app.models.calls.clearItems()
        app.models.selectedCall = null
        tryVerify(() => child("moduleArea", dashboard).item.objectName !== "callDetails")
    }

    // The dialog's first panel by the target of the transfer, and where a target without an
    // extension leads.
    function test_transferPanels_data() {
        return [
            { tag: "colleague", operator: false, target: { "isUser": true, "extension": "201" },
              buttons: ["attendedTransferButton", "blindTransferButton", "waitOnUserButton"] },
            { tag: "colleague, operator view", operator: true,
              target: { "isUser": true, "extension": "201" },
              buttons: ["attendedTransferButton", "blindTransferButton", "waitOnUserButton",
                        "voicemailTransferButton"] },
            { tag: "contact without extension", operator: false,
              target: { "isUser": false, "extension": "", "numbers": ["+4631112233", "0311"] },
              numbers: ["+4631112233", "0311"],
              buttons: ["attendedTransferButton", "blindTransferButton"] },
            { tag: "typed number", operator: false, target: null, typed: "0701234567",
              numbers: ["0701234567"], buttons: ["attendedTransferButton", "blindTransferButton"] }
        ]
    }

    function test_transferPanels(data) {
        app.sharedAnna.fullscreenMode = data.operator
        createWindow()
        logIn()
        app.models.selectedCall = fixture.add(app, { "guid": "c1" })
        app.models.contactDragTarget = data.target ? contactComponent.createObject(null, data.target)
                                                   : null
        const dialog = window.zovTransfer
        dialog.externalNumber = data.typed ?? ""
        dialog.transferOptionsVisible = false
        dialog.show()
        tryVerify(() => dialog.visible)
        const all = ["attendedTransferButton", "blindTransferButton", "waitOnUserButton",
                     "voicemailTransferButton"]
        compare(all.filter(name => shown(name, dialog)), data.buttons)
        if (data.numbers) {
            mouseClick(child("blindTransferButton", dialog))
            tryCompare(dialog, "panel", "number")
            compare(child("transferNumberSelector", dialog).numbers, data.numbers)
            verify(child("transferNumber_0", dialog).checked)
            mouseClick(child("transferBackButton", dialog))
            tryCompare(dialog, "panel", "options")
        }
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
    }

    function test_completionPanelFollowsThePendingTransfer() {
        createWindow()
        logIn()
        const call = fixture.add(app, { "guid": "c1", "atxfer": "x1" })
        app.models.selectedCall = call
        const dialog = window.zovTransfer
        dialog.transferOptionsVisible = true
        dialog.show()
        tryCompare(dialog, "panel", "completion")
        verify(child("completeTransferButton", dialog).enabled)
        verify(child("rejoinButton", dialog).enabled)
        // The selection ends: the dialog closes.
        app.models.selectedCall = null
        tryVerify(() => !dialog.visible)
    }

    // The operator's opened call lists the earlier calls with its party in the pane beside it:
    // a party shows whole while the pane has room for it, in two columns only where each half
    // has that room, and a party too long for the pane is cut inside its cell.
    function test_interactionsLeaveThePartyItsRoom_data() {
        const longParty = "reception-desk-of-the-northern-regional-office-building-0042"
        return [
            { tag: "one call, smallest window", width: 880, parties: ["+46705550177"],
              columns: 1, whole: [true] },
            { tag: "two calls, smallest window", width: 880,
              parties: ["+46705550177", "+46705550188"], columns: 1, whole: [true, true] },
            { tag: "two calls, wide", width: 1400, parties: ["+46705550177", "+46705550188"],
              columns: 2, whole: [true, true] },
            { tag: "a 60-character party", width: 880, parties: [longParty], columns: 1,
              whole: [false] }
        ]
    }

    function test_interactionsLeaveThePartyItsRoom(data) {
        app.sharedAnna.fullscreenMode = true
        createWindow()
        logIn()
        const call = fixture.add(app, { "guid": "c1" })
        windowTestSetup.addEarlierCalls(call, data.parties.map((party, i) => ({
            "id": "h" + i, "direction": "IN", "disposition": "ANSWER", "src": party,
            "dst": "201", "calldate": "2026-12-14T09:3" + i + ":00Z", "billsec": 95 })))
        app.models.selectedCall = call
        const strip = child("operatorCalls")
        tryVerify(() => findChild(strip, "operatorCall_0") !== null)
        const opened = findChild(strip, "operatorCall_0")
        opened.width = data.width
        tryCompare(opened, "height", 144)
        const pane = child("operatorInteractions", opened)
        const grid = child("operatorInteractionsGrid", pane)
        tryCompare(grid, "count", data.parties.length)
        for (let i = 0; i < data.parties.length; ++i) {
            let row = null
            tryVerify(() => (row = grid.itemAtIndex(i)) !== null)
            const first = child("firstLine", row)
            compare(first.text, data.parties[i])
            compare(first.truncated, !data.whole[i], data.parties[i])
            const area = first.mapToItem(pane, 0, 0, first.width, first.height)
            verify(area.x >= 0 && area.x + area.width <= pane.width, JSON.stringify(area))
            const cell = row.mapToItem(grid, 0, 0, row.width, row.height)
            verify(cell.x + cell.width <= grid.width + 1, JSON.stringify(cell))
        }
        compare(grid.columns, data.columns)
    }

    Component {
        id: contactComponent

        QtObject {
            property bool isUser: false
            property string extension: ""
            property string baseId: "7"
            property var numbers: []
            // The contact's number fields as the contact item lists them.
            readonly property var allNumbers: ({
                "count": numbers.length,
                "qmlGetByIndex": row => ({ "value": numbers[row] })
            })
        }
    }
}
