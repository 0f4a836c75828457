import QtQuick
import QtTest

WindowTestCase {
    name: "Navigation"

    property var dashboard: null

    function moduleArea() {
        return child("moduleArea", dashboard)
    }

    function shown() {
        const area = moduleArea()
        return area.item ? area.item.objectName : ""
    }

    function signals() {
        return child("globalSignals", window)
    }

    function open() {
        createWindow()
        dashboard = logIn()
    }

    function test_defaultModule_data() {
        return [
            { tag: "queue details", allCallers: false, module: "queueDetails" },
            { tag: "all callers", allCallers: true, module: "allCallers" }
        ]
    }

    function test_defaultModule(data) {
        app.sharedAnna.allCallersAsDefaultView = data.allCallers
        open()
        compare(shown(), data.module)
        compare(app.currentModuleObjectName, data.module)
        signals().requestUserDetails()
        compare(shown(), "userDetails")
        signals().requestDefaultModule()
        compare(shown(), data.module)
    }

    function test_sideMenuOpensModules_data() {
        return [
            { tag: "voicemails", item: "voicemails", module: "voicemailsAndRecordings",
              title: "Voicemails and Recordings" },
            { tag: "history", item: "history", module: "history", title: "Calls history" },
            { tag: "scheduler", item: "scheduler", module: "scheduler", title: "Scheduler" },
            { tag: "automations", item: "automations", module: "automations",
              title: "Automations and integrations" },
            { tag: "sms", item: "sms", module: "sms", title: "Sms" },
            { tag: "preferences", item: "preferences", module: "preferences", title: "Preferences" },
            { tag: "company", item: "company", module: "company", title: "Company" }
        ]
    }

    function test_sideMenuOpensModules(data) {
        app.permissions.smsEditorPermitted = true
        app.permissions.soundFilesPermission = 2
        open()
        const button = child(data.item + "Button", child("sideMenu"))
        verify(button.visible)
        mouseClick(button)
        compare(shown(), data.module)
        compare(window.currentModuleTitle, data.title)
        compare(child("sideMenu").currentButtonId, data.item)
        verify(button.checked)
        compare(child("moduleTitle", child("topMenu")).text, data.title)
    }

    function test_schedulerStartsOnTheOwnCalendar() {
        open()
        mouseClick(child("schedulerButton"))
        compare(moduleArea().item.initCurrent, true)
        compare(app.modules.scheduler.tbrSchedules, false)
        compare(app.modules.scheduler.selectedContact, app.ownUser)
    }

    // The span a drag over the calendar hands to a new entry.
    readonly property date spanStart: new Date(2026, 2, 2, 9, 0)
    readonly property date spanEnd: new Date(2026, 2, 2, 10, 30)

    function test_signalsOpenModules_data() {
        return [
            { tag: "sms", signal: "initSms", args: ["+4670"], module: "sms",
              values: { "editorNumbersString": "+4670", "editorExpanded": true } },
            { tag: "summary", signal: "transcriptionSummaryRequest",
              args: [{ "remoteName": "Ola Holm", "remoteNumber": "+4670", "direction": "IN" }],
              module: "transcriptionSummary",
              values: { "remoteName": "Ola Holm", "remoteNumber": "+4670", "direction": "IN" } },
            { tag: "schedule", signal: "scheduleClicked", args: [], module: "scheduleDetails",
              values: { "initSchedule": true } },
            { tag: "tbr schedule", signal: "tbrScheduleClicked", args: [], module: "exceptionDetails",
              values: { "initSchedule": true } },
            { tag: "scheduler", signal: "requestScheduler", args: [{ "initCurrent": true }],
              module: "scheduler", values: { "initCurrent": true } },
            { tag: "sound file creator", signal: "soundFileCreatorRequest", args: ["soundFiles", 2],
              module: "soundFilesCreator",
              values: { "parentModuleObjectName": "soundFiles", "parentState": 2 } },
            { tag: "new schedule", signal: "createSchedule", args: [spanStart, spanEnd],
              module: "scheduleDetails", values: { "initStartDate": spanStart, "initEndDate": spanEnd } },
            { tag: "new exception", signal: "createException", args: [spanStart, spanEnd],
              module: "exceptionDetails",
              values: { "initStartDate": spanStart, "initEndDate": spanEnd } },
            { tag: "new automation", signal: "createAutomation", args: [],
              module: "automationDetails", values: { "edit": false } },
            { tag: "automation", signal: "automationClicked", args: [], module: "automationDetails",
              values: { "edit": true } },
            { tag: "integration", signal: "integrationClicked", args: [3],
              module: "integrationDetails", values: { "selectedIntegrationIndex": 3 } },
            { tag: "call flow control", signal: "requestCallFlowControl", args: [],
              module: "callFlowControl" },
            { tag: "cfc", signal: "cfcClicked", args: [], module: "callFlowControlDetails" },
            { tag: "edit user", signal: "userDetailsEditClicked", args: [], module: "contactCreator",
              values: { "edit": true } },
            { tag: "new contact", signal: "requestNewContact", args: ["123", "history"],
              module: "contactCreator", values: { "initNumber": "123", "origin": "history" } },
            { tag: "sound files", signal: "requestSoundFiles", args: [], module: "soundFiles" },
            { tag: "opening hours", signal: "requestOpeningHours", args: [], module: "openingHours" },
            { tag: "user details", signal: "requestUserDetails", args: [], module: "userDetails" },
            { tag: "chat", signal: "requestChatDetails", args: [], module: "chatDetails" },
            { tag: "livechat history", signal: "requestWebchatHistoryDetails", args: [],
              module: "webchatHistoryDetails" }
        ]
    }

    function test_signalsOpenModules(data) {
        open()
        const globalSignals = signals()
        globalSignals[data.signal].apply(globalSignals, data.args)
        compare(shown(), data.module)
        for (const key in data.values)
            compare(moduleArea().item[key], data.values[key], key)
    }

    function test_modulesCloseTo_data() {
        return [
            { tag: "summary", open: 22, previous: "", module: "history" },
            { tag: "schedule", open: 8, previous: "", module: "scheduler" },
            { tag: "exception", open: 23, previous: "", module: "scheduler" },
            { tag: "automation", open: 10, previous: "", module: "automations", tab: 1 },
            { tag: "user details", open: 11, previous: "", module: "queueDetails" },
            { tag: "cfc back to previous", open: 13, previous: "", module: "company", before: 12 },
            { tag: "integration", open: 15, previous: "", module: "automations", tab: 0 },
            { tag: "livechat history", open: 17, previous: "", module: "history", tab: 1 },
            { tag: "creator from sound files", open: 21, previous: "soundFiles",
              module: "soundFiles" },
            { tag: "creator from exception", open: 21, previous: "exceptionDetails",
              module: "exceptionDetails" },
            { tag: "contact creator", open: 14, previous: "", module: "history", before: 3 },
            { tag: "call flow control", open: 19, previous: "", module: "company" },
            { tag: "sound files", open: 18, previous: "", module: "company" },
            { tag: "opening hours", open: 20, previous: "", module: "company" }
        ]
    }

    function test_modulesCloseTo(data) {
        open()
        if (data.before !== undefined)
            dashboard.setCurrentIndex(data.before)
        dashboard.setCurrentIndex(data.open)
        moduleArea().item.close(data.previous, {})
        tryVerify(() => shown() === data.module)
        if (data.tab !== undefined)
            compare(moduleArea().item.selectedTabIndex, data.tab)
    }

    function test_sameIndexKeepsTheModule() {
        open()
        dashboard.setCurrentIndex(3)
        const history = moduleArea().item
        history.selectedTabIndex = 2
        dashboard.setCurrentIndex(3)
        compare(moduleArea().item, history)
        compare(history.selectedTabIndex, 2)
        compare(moduleArea().previousIndex, 0)
    }

    function test_someModulesUncheckTheSideMenu_data() {
        return [
            { tag: "queue details", index: 0, unchecks: true },
            { tag: "call details", index: 1, unchecks: true },
            { tag: "chat", index: 4, unchecks: true },
            { tag: "user details", index: 11, unchecks: true },
            { tag: "all callers", index: 16, unchecks: true },
            { tag: "sound files", index: 18, unchecks: false }
        ]
    }

    function test_someModulesUncheckTheSideMenu(data) {
        open()
        mouseClick(child("historyButton"))
        dashboard.setCurrentIndex(data.index)
        compare(child("sideMenu").currentButtonId, data.unchecks ? "" : "history")
    }

    function test_listTabsOpenModules_data() {
        return [
            { tag: "calls", tab: 3, allCallers: false, module: "callDetails" },
            { tag: "queues", tab: 2, allCallers: false, module: "queueDetails" },
            { tag: "chats", tab: 1, allCallers: false, module: "chatDetails" },
            { tag: "contacts", tab: 0, allCallers: false, module: "history" },
            { tag: "all callers", tab: 1, allCallers: true, module: "allCallers" }
        ]
    }

    function test_listTabsOpenModules(data) {
        app.sharedAnna.allCallersAsDefaultView = data.allCallers
        addCall()
        open()
        const switcher = child("listSwitcher", dashboard)
        switcher.showTab(data.tab === 0 ? 1 : 0)
        dashboard.setCurrentIndex(3)
        switcher.showTab(data.tab)
        compare(shown(), data.module)
    }

    function test_managersOpenModules() {
        open()
        app.modules.chats.openView()
        compare(shown(), "chatDetails")
        verify(app.modules.chats.isModuleVisible)
        app.modules.calls.showInteractions("answered")
        compare(shown(), "callDetails")
        verify(!app.modules.chats.isModuleVisible)
        signals().requestOpeningHours()
        verify(app.modules.openingHours.isModuleVisible)
    }

    function test_operatorDashboard() {
        app.sharedAnna.fullscreenMode = true
        createWindow()
        dashboard = logIn()
        compare(dashboard.objectName, "operatorDashboard")
        const header = child("paneHeader", dashboard)
        compare(header.text, "No module selected")
        mouseClick(child("historyButton"))
        const pane = child("modulePane", dashboard)
        compare(pane.item.objectName, "history")
        compare(header.text, "Calls history")
        compare(app.currentModuleObjectName, "history")
        mouseClick(child("schedulerButton"))
        compare(pane.item.objectName, "userDetails")
        signals().createException(spanStart, spanEnd)
        compare(pane.item.objectName, "exceptionDetails")
        pane.item.close("", {})
        tryVerify(() => pane.item.objectName === "scheduler")
        // A creator that made a sound file returns to the sound files with the new one chosen.
        signals().soundFileCreatorRequest("soundFiles", null)
        compare(pane.item.objectName, "soundFilesCreator")
        pane.item.close("soundFiles", { "initSoundFileIndex": 0 })
        tryVerify(() => pane.item.objectName === "soundFiles")
        compare(pane.item.initSoundFileIndex, 0)
        signals().requestNewContact("5", "")
        compare(pane.item.initNumber, "5")
        pane.item.close("", {})
        tryCompare(pane, "item", null)
        compare(child("sideMenu").currentButtonId, "")
        compare(header.text, "No module selected")
        app.modules.chats.openView()
        compare(pane.item.objectName, "chats")
        verify(app.modules.chats.isModuleVisible)
    }

    // The operator's user information keeps its header in place, the avatar at the top left
    // beside the name and above the profile box, when the page has just opened and while the
    // operator note's editor is open over it.
    function test_operatorInformationHeader() {
        app.sharedAnna.fullscreenMode = true
        createWindow()
        dashboard = logIn()
        mouseClick(child("schedulerButton"))
        const page = child("modulePane", dashboard).item
        compare(page.objectName, "userDetails")
        const avatar = child("informationAvatar", page)
        const name = child("informationName", page)
        const profile = child("informationProfile", page)
        const area = item => item.mapToItem(page, 0, 0, item.width, item.height)
        const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x
                                || a.y + a.height <= b.y || b.y + b.height <= a.y
        const headerHolds = () => {
            const shown = { "avatar": area(avatar), "name": area(name), "profile": area(profile) }
            return [apart(shown.avatar, shown.name) && apart(shown.avatar, shown.profile)
                    && shown.avatar.x <= shown.name.x && shown.avatar.y <= shown.name.y + 1
                    && shown.avatar.y + shown.avatar.height <= shown.profile.y,
                    JSON.stringify(shown)]
        }
        verify(...headerHolds())
        child("operatorNote", page).editNote()
        const editor = child("textEditor")
        tryVerify(() => editor.visible)
        waitForRendering(window.contentItem)
        verify(...headerHolds())
        keyClick(Qt.Key_Escape)
        tryVerify(() => !editor.visible)
        verify(...headerHolds())
    }

    // Opened from the opening hours, the operator's scheduler fills the pane with the calendar;
    // Tab reaches the week, whose hours the arrow keys choose (Shift marks them) and Enter
    // turns into a new exception over them.
    function test_operatorScheduler() {
        app.sharedAnna.fullscreenMode = true
        createWindow()
        dashboard = logIn()
        const pane = child("modulePane", dashboard)
        signals().requestScheduler({ "initCurrent": true })
        compare(pane.item.objectName, "schedulerWrapper")
        compare(child("paneHeader", dashboard).text, "Scheduler")
        compare(pane.item.scheduler.initCurrent, true)
        compare(calls("scheduler.setCurrentWeek").length, 1)
        const grid = child("weekGrid", pane.item)
        for (let i = 0; i < 200 && window.activeFocusItem !== grid; ++i)
            keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, grid)
        // From the cursor's first place to Monday, then Tuesday 08:00 to 10:00 marked.
        for (let i = 0; i < 6; ++i)
            keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        verify(accessibilityWalk.name(grid).endsWith(
                   Qt.formatDateTime(new Date(2026, 11, 29, 10), "dddd hh:mm")),
               accessibilityWalk.name(grid))
        keyClick(Qt.Key_Return)
        tryCompare(pane.item, "objectName", "exceptionDetails")
        compare(pane.item.initStartDate, new Date(2026, 11, 29, 8))
        compare(pane.item.initEndDate, new Date(2026, 11, 29, 11))
    }
}
