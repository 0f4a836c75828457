import QtQuick
import QtTest
import zov.test

// What a keyboard or screen-reader user meets on each built screen: every item that Tab reaches
// is seen, and carries an accessible role and name (accessibilityWalk.problems).
WindowTestCase {
    name: "Accessibility"

    // Shows a panel of the login form once the form has grown or shrunk to it.
    function showPanel(panel) {
        const auth = child("auth")
        auth.currentPanel = panel
        const form = child("authForm", auth)
        tryVerify(() => form.height === auth.shownPanel.implicitHeight + 48)
    }

    // The window's message box: a popup, which is no child item of the page.
    function messageBox() {
        const data = child("rootPage").data
        for (let i = 0; i < data.length; ++i) {
            if (data[i].objectName === "messageBox")
                return data[i]
        }
        return null
    }

    // A page of the preferences, shown in the dashboard.
    function showPreferences(tab) {
        const dashboard = logIn()
        mouseClick(child("preferencesButton", child("sideMenu")))
        const module = child("moduleArea", dashboard).item
        module.currentIndex = tab
        tryVerify(() => module.page !== null)
        return module
    }

    // A top-level window declared in the main window.
    function ownWindow(name) {
        for (let i = 0; i < window.data.length; ++i) {
            if (window.data[i].objectName === name)
                return window.data[i]
        }
        return null
    }

    // The mailbox module on its voicemail (0) or recordings (1) tab, once the tab's list is built.
    function showMailbox(tab, listName) {
        const dashboard = logIn()
        mouseClick(child("voicemailsButton", child("sideMenu")))
        const module = child("moduleArea", dashboard).item
        module.selectedTabIndex = tab
        tryVerify(() => findChild(module, listName) !== null)
        return module
    }

    // The SMS screen with its editor open.
    function showSms() {
        const dashboard = logIn()
        dashboard.setCurrentIndex(9, { "editorExpanded": true })
        const module = child("moduleArea", dashboard).item
        tryVerify(() => findChild(module, "smsEditor") !== null)
        tryCompare(findChild(module, "smsEditor"), "height", findChild(module, "smsEditor").height)
        return module
    }

    // A row of the call history as the history list reads it.
    Component {
        id: historyRowComponent

        StandInItem {
            property string direction: "IN"
            property string disposition: "ANSWER"
            property string srcNumber: "+46701234567"
            property string dstNumber: "201"
            property string orgSrcNumber: ""
            property string remoteName: "Ola Holm"
            property bool haveRemoteName: remoteName !== ""
            property string remoteNumber: direction === "OUT" ? dstNumber : srcNumber
            property string sectionName: "Tue March 5 2024"
            property date callDate: new Date(2024, 2, 5, 14, 7)
            property int billsec: 312
            property string transcriptionId: ""
            property string transcriptionStatus: ""
            property bool expanded: false
            property var contact: null
            property var callTravel: StandInList {}

            function requestCallTravel() {}
            function triggerAutomation(id) {}
        }
    }

    // The call history with a few rows: one with a summary, one missed, one outgoing.
    function showHistory() {
        const dashboard = logIn()
        const rows = [{ "transcriptionId": "t1", "transcriptionStatus": "done" },
                      { "disposition": "CANCEL", "remoteName": "", "srcNumber": "+46705550101" },
                      { "direction": "OUT", "remoteName": "Jonas Lind", "dstNumber": "202" }]
        for (const values of rows)
            app.models.callHistory.add(createTemporaryObject(historyRowComponent, null, values))
        app.modules.history.allRowsCount = rows.length
        mouseClick(child("historyButton", child("sideMenu")))
        const module = child("moduleArea", dashboard).item
        tryVerify(() => findChild(module, "historyRow_2") !== null)
        return module
    }

    // A live web chat, a message, an input and a finished chat as the web-chat screens read them.
    Component {
        id: webchatInputComponent

        StandInItem {
            property string key: "email"
            property string value: "maja.lind@example.com"
        }
    }
    Component {
        id: webchatMessageComponent

        StandInItem {
            property string textContent: "Hello, where is my order? https://example.com/o/1"
            property bool isDeleted: false
            property bool isDelivered: true
            property bool isOwn: false
            property bool isFirst: true
            property bool isEditing: false
            property bool isEdited: false
            property bool isSendFailed: false
            property var contact: null
            property var history: null
            property var session: null
            property string pbxUserId: "0"
            property string createdWhenText: "10:15"

            function requestUpdate(text) {}
            function requestDelete() {}
            function updateMessageCreatedWhenText() {}
        }
    }
    Component {
        id: webchatSessionComponent

        StandInItem {
            property string remoteName: "Maja Lind"
            property string remoteEmail: "maja.lind@example.com"
            property string channelName: "Web shop"
            property string tabColor: "#F3E0CC"
            property bool isEnded: false
            property string endedBy: ""
            property date endedWhen: new Date()
            property int unreadMessageCount: 2
            property bool isLoading: false
            property bool isExpanded: false
            property bool isUnloaded: false
            property bool isTyping: false
            property bool remoteIsTyping: true
            property string messageText: ""
            property StandInList messages: StandInList {}
            property StandInList partialInputs: StandInList {}

            function reserve() {}
            function unreserve() {}
            function terminate() {}
            function sendMessage(text) {}
            function fetchMessages() {}
            function isOldestMessage(id) { return false }
        }
    }
    Component {
        id: webchatHistoryComponent

        StandInItem {
            property string name: "Ola Holm"
            property bool haveName: true
            property date createdWhen: new Date(2024, 2, 5, 14, 7)
            property string channelName: "Web shop"
            property string sectionName: "Tue March 5 2024"
            property bool haveMore: false
            property bool isLoading: false
            property StandInList messages: StandInList {}
            property StandInList partialInputs: StandInList {}

            function getMoreEvents() {}
        }
    }

    // A reserved web chat with a visitor's message and an own answer, and one more waiting.
    function webchatSession() {
        const session = createTemporaryObject(webchatSessionComponent, null)
        session.partialInputs.add(createTemporaryObject(webchatInputComponent, null))
        session.messages.add(createTemporaryObject(webchatMessageComponent, null, { "session": session }))
        session.messages.add(createTemporaryObject(webchatMessageComponent, null, {
            "textContent": "Let me check.", "isOwn": true, "pbxUserId": "101" }))
        app.models.reservedWebchatSessions.add(session)
        app.models.nextWaitingWebchatSession = createTemporaryObject(webchatSessionComponent, null,
                                                                     { "remoteName": "Ola Holm" })
        return session
    }

    // The screens, one row each: `open` brings the screen up on a fresh window and answers the
    // item or window to walk (the main window when it answers nothing). A new screen adds itself
    // with one row here.
    // A room as the chat view reads it, without messages.
    property Component chatRoom: Component {
        QtObject {
            property string id: "r1"
            property string name: "Support team"
            property bool isOwn: true
            property bool isBot: false
            property bool writting: false
            property int unreadCount: 0
            property int allRowsCount: 0
            property var writtingContact: null
            property StandInList members: StandInList {}
            property StandInList messages: StandInList {}

            function requestNextRows() {}
            function initMembersOnlyPopupModel() {}
            function initMembersPopupModel() {}
        }
    }

    // Two live calls, one ringing and the selected one answered with another call to merge.
    function showCalls(operator) {
        const dashboard = logIn()
        const ringing = callsFixture.add(app, { "guid": "c1", "state": 5 })
        const answered = callsFixture.add(app, { "guid": "c2", "parties": callsFixture.parties(3) })
        app.modules.calls.inactiveCalls.add(ringing)
        app.models.selectedCall = answered
        const strip = child(operator ? "operatorCalls" : "movableCalls")
        const rowName = operator ? "operatorCall_1" : "movableCall_1"
        tryVerify(() => findChild(strip, rowName) !== null)
        // The strip has grown to its last row.
        tryVerify(() => {
            const row = findChild(strip, rowName)
            return row.mapToItem(strip, 0, row.height).y <= strip.height
        })
        return dashboard
    }

    // The transfer dialog on one panel, for the selected call.
    function showTransfer(options, typed) {
        showCalls(false)
        const dialog = window.zovTransfer
        dialog.externalNumber = typed
        dialog.transferOptionsVisible = options
        dialog.show()
        tryVerify(() => dialog.visible)
        return dialog
    }

    // A module screen of the dashboard by its index.
    // A field of a contact: a number, an e-mail address, a custom value or a tag.
    Component {
        id: fieldComponent

        StandInItem {
            property string value: ""
        }
    }

    // The operator's user information for the own user with a field of each kind.
    function showOperatorInformation() {
        const fields = [[app.ownUser.allNumbers, "mobile", "+46701234567"],
                        [app.ownUser.emails, "email", "anna.berg@example.com"],
                        [app.ownUser.customFields, "custom", "Key accounts"],
                        [app.ownUser.searchTags, "tag", "north"]]
        for (const [list, type, value] of fields)
            list.add(createTemporaryObject(fieldComponent, null, { "type": type, "value": value }))
        const dashboard = logIn()
        mouseClick(child("schedulerButton", child("sideMenu")))
        const page = child("modulePane", dashboard).item
        compare(page.objectName, "userDetails")
        // The contacts above make room for the pane.
        wait(300)
        return page
    }

    function showModule(index) {
        const dashboard = logIn()
        dashboard.setCurrentIndex(index, {})
        return child("moduleArea", dashboard).item
    }

    function test_screenIsReadable_data() {
        return [
            { tag: "login: new user", open: () => showPanel("newUser") },
            { tag: "login: known user", open: () => showPanel("loginPass") },
            { tag: "login: single sign-on", open: () => showPanel("saml") },
            { tag: "login: two-factor code", open: () => showPanel("tfa") },
            { tag: "login: message box", open: () => {
                mouseClick(child("removeSettingsButton"))
                tryVerify(() => messageBox().opened)
            } },
            { tag: "dashboard", open: () => { logIn() } },
            { tag: "operator dashboard", operator: true, open: () => { logIn() } },
            { tag: "side menu expanded", open: () => {
                logIn()
                mouseClick(child("ownUserAvatar", child("sideMenu")))
                tryCompare(child("sideMenuBar", child("sideMenu")), "width", 286)
            } },
            { tag: "call-settings menu", open: () => {
                logIn()
                const menu = findChild(child("topMenu"), "callSettingsMenu")
                menu.open()
                tryVerify(() => menu.opened)
            } },
            { tag: "logout confirmation", open: () => {
                logIn()
                const dialog = child("logoutConfirmationWindow")
                dialog.show()
                return dialog
            } },
            { tag: "preferences: general", open: () => showPreferences(0) },
            { tag: "preferences: notifications", open: () => showPreferences(1) },
            { tag: "preferences: audio", open: () => showPreferences(2) },
            { tag: "preferences: keyboard", open: () => showPreferences(3) },
            { tag: "preferences: system", open: () => showPreferences(4) },
            { tag: "automations", open: () => {
                const dashboard = logIn()
                mouseClick(child("automationsButton", child("sideMenu")))
                const module = child("moduleArea", dashboard).item
                module.selectedTabIndex = 1
                tryVerify(() => findChild(module, "automationsList") !== null)
                return module
            } },
            { tag: "integrations", open: () => {
                const dashboard = logIn()
                mouseClick(child("automationsButton", child("sideMenu")))
                const module = child("moduleArea", dashboard).item
                module.selectedTabIndex = 0
                tryVerify(() => findChild(module, "integration_lime") !== null)
                return module
            } },
            { tag: "integration details: zendesk", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(15, { "selectedIntegrationIndex": 0 })
                return child("moduleArea", dashboard).item
            } },
            { tag: "integration details: dynamics 365", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(15, { "selectedIntegrationIndex": 6 })
                return child("moduleArea", dashboard).item
            } },
            { tag: "mailbox: voicemails", open: () => showMailbox(0, "voicemailsList") },
            { tag: "mailbox: recordings", open: () => showMailbox(1, "recordingsList") },
            { tag: "mailbox: handle voicemail", open: () => {
                const dialog = findChild(showMailbox(0, "voicemailsList"), "handleVoicemailDialog")
                dialog.show()
                return dialog
            } },
            { tag: "sms", open: () => showSms() },
            { tag: "sms: message templates", open: () => {
                const dialog = findChild(showSms(), "messageTemplatesDialog")
                dialog.show()
                return dialog
            } },
            { tag: "automation editor", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(10, { "edit": true })
                return child("moduleArea", dashboard).item
            } },
            { tag: "queues list", open: () => {
                const dashboard = logIn()
                mouseClick(child("queuesTab", dashboard))
                return child("queues", dashboard)
            } },
            { tag: "queue details", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(0, {})
                return child("moduleArea", dashboard).item
            } },
            { tag: "all queues", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(16, {})
                return child("moduleArea", dashboard).item
            } },
            { tag: "chats list", open: () => {
                const dashboard = logIn()
                mouseClick(child("chatsTab", dashboard))
                return child("chats", dashboard)
            } },
            { tag: "chat view", open: () => {
                const dashboard = logIn()
                app.models.selectedChat = chatRoom.createObject(app)
                dashboard.setCurrentIndex(4, {})
                return child("moduleArea", dashboard).item
            } },
            { tag: "operator queues", operator: true, open: () => {
                logIn()
                return child("queuesAndMembers")
            } },
            { tag: "operator callers and history", operator: true, open: () => {
                logIn()
                return child("callersAndHistory")
            } },
            { tag: "contact creator", open: () => {
                app.permissions.commonContactsPermission = 15
                return showModule(14)
            } },
            { tag: "user details: own user", open: () => {
                app.models.selectedContact = app.ownUser
                return showModule(11)
            } },
            { tag: "company", open: () => showModule(12) },
            { tag: "call flow control", open: () => showModule(19) },
            { tag: "call flow control details", open: () => showModule(13) },
            { tag: "sound files", open: () => showModule(18) },
            { tag: "sound file creator", open: () => showModule(21) },
            { tag: "sound file creator: text-to-speech", open: () => {
                const creator = showModule(21)
                mouseClick(findChild(creator, "textToSpeechCard"))
                tryVerify(() => findChild(creator, "textToSpeechPanel") !== null)
                return creator
            } },
            { tag: "opening hours", open: () => showModule(20) },
            { tag: "scheduler", open: () => showModule(5) },
            { tag: "operator scheduler", operator: true, open: () => {
                const dashboard = logIn()
                child("globalSignals", window).requestScheduler({})
                const wrapper = child("modulePane", dashboard).item
                // The contacts above make room for the pane.
                wait(300)
                return wrapper
            } },
            { tag: "operator user information", operator: true, open: () => showOperatorInformation() },
            { tag: "schedule details", open: () => showModule(8) },
            { tag: "exception details", open: () => showModule(23) },
            { tag: "log reader", open: () => {
                const reader = ownWindow("logsReaderOpener").open()
                tryVerify(() => reader.visible && !zentoLog.loading)
                waitForRendering(reader.contentItem)
                return reader
            } },
            { tag: "update offer", open: () => {
                const version = makeItem({ "branch": "stable" })
                version["id"] = "2.2.3"
                app.modules.updater.latestVersion = version
                app.modules.updater.newVersionDetected = true
                const overlay = child("updaterWindow")
                tryVerify(() => overlay.visible)
                return overlay
            } },
            { tag: "web chats strip", open: () => {
                const dashboard = logIn()
                webchatSession()
                const strip = child("webchats", dashboard)
                tryVerify(() => strip.height === 56)
                return strip
            } },
            { tag: "web chat", open: () => {
                const dashboard = logIn()
                const session = webchatSession()
                const strip = child("webchats", dashboard)
                app.models.selectedWebchatSession = session
                strip.popup.open()
                tryVerify(() => strip.popup.opened)
                return strip.popup.contentItem
            } },
            { tag: "web chat history", open: () => {
                const dashboard = logIn()
                app.models.webchatSessionHistory.add(createTemporaryObject(webchatHistoryComponent, null))
                mouseClick(child("historyButton", child("sideMenu")))
                const module = child("moduleArea", dashboard).item
                mouseClick(findChild(module, "chatHistoryTab"))
                tryVerify(() => findChild(module, "webchatHistoryRow_0") !== null)
                return module
            } },
            { tag: "web chat history details", open: () => {
                const dashboard = logIn()
                const entry = createTemporaryObject(webchatHistoryComponent, null)
                entry.partialInputs.add(createTemporaryObject(webchatInputComponent, null))
                entry.messages.add(createTemporaryObject(webchatMessageComponent, null, { "history": entry }))
                app.models.selectedWebchatSessionHistory = entry
                dashboard.setCurrentIndex(17, {})
                return child("moduleArea", dashboard).item
            } },
            { tag: "calls history", open: () => showHistory() },
            { tag: "calls history: AI summary", open: () => {
                const module = showHistory()
                mouseClick(findChild(findChild(module, "historyRow_0"), "summaryButton"))
                const popup = findChild(module, "historySummaryPopup")
                tryVerify(() => popup.opened)
                return popup.contentItem
            } },
            { tag: "transcript", open: () => {
                const dashboard = logIn()
                dashboard.setCurrentIndex(22, { "remoteName": "Ola Holm", "remoteNumber": "+4670",
                                                "direction": "IN" })
                return child("moduleArea", dashboard).item
            } },
            { tag: "calls strip", open: () => child("movableCalls", showCalls(false)) },
            { tag: "calls list", open: () => {
                const dashboard = showCalls(false)
                dashboard.listSwitcher.showTab(3)
                return child("calls", dashboard)
            } },
            { tag: "call details", open: () => {
                const dashboard = showCalls(false)
                dashboard.setCurrentIndex(1, {})
                return child("moduleArea", dashboard).item
            } },
            { tag: "dial pad", open: () => {
                const row = findChild(child("movableCalls", showCalls(false)), "movableCall_1")
                child("dialPadButton", row).clicked()
                const pad = child("dialPad", row)
                tryVerify(() => pad.opened)
                return pad.contentItem
            } },
            { tag: "merge picker", open: () => {
                const strip = child("movableCalls", showCalls(false))
                findChild(strip, "movableCall_1").mergeRequested(app.models.selectedCall)
                const picker = child("callsMerge", child("rootPage"))
                tryVerify(() => picker.visible)
                return picker
            } },
            { tag: "transfer options", open: () => showTransfer(false, "") },
            { tag: "transfer number", open: () => {
                const dialog = showTransfer(false, "0701234567")
                mouseClick(child("attendedTransferButton", dialog))
                tryCompare(dialog, "panel", "number")
                return dialog
            } },
            { tag: "transfer completion", open: () => showTransfer(true, "") },
            { tag: "operator calls strip", operator: true, open: () => child("operatorCalls",
                                                                               showCalls(true)) },
            { tag: "tray notification", open: () => {
                logIn()
                app.requestShowNotification(1, "default", 0, {
                    "itemId": "item-1", "itemType": "call", "headerText": "Anna Berg",
                    "subHeaderText": "+46 70 123 45 67", "contentText": "Missed call",
                    "iconName": "call.svg", "buttonName": "Call back" })
                const notification = child("notificationWindows", child("trayNotifications"))
                        .objectAt(0)
                tryVerify(() => notification.visible && notification.frameOpacity === 1)
                return notification
            } }
        ]
    }

    function test_screenIsReadable(data) {
        app.sharedAnna.fullscreenMode = data.operator === true
        createWindow()
        const root = data.open() || window
        waitForRendering(window.contentItem)
        const problems = accessibilityWalk.problems(root)
        verify(problems.length === 0, "\n" + problems.join("\n"))
    }

    // Tab reads the operator's user information row by row, each by its role and name, and the
    // page scrolls each into sight.
    function test_operatorInformationRowsAreRead() {
        app.sharedAnna.fullscreenMode = true
        createWindow()
        const page = showOperatorInformation()
        const info = child("informationColumn", page)
        const inInfo = item => {
            for (let up = item; up; up = up.parent) {
                if (up === info)
                    return true
            }
            return false
        }
        child("informationProfile", page).forceActiveFocus(Qt.TabFocusReason)
        const heard = []
        for (let i = 0; i < 40 && inInfo(window.activeFocusItem); ++i) {
            const item = window.activeFocusItem
            heard.push(accessibilityWalk.role(item) + ": " + accessibilityWalk.name(item))
            // The page scrolls the focused row into view, animated.
            tryVerify(() => {
                const top = item.mapToItem(page, 0, 0).y
                return top >= 0 && top + item.height <= page.height
            }, 5000, heard[heard.length - 1])
            keyClick(Qt.Key_Tab)
        }
        compare(heard, ["Button: Profile: No profile", "Button: Department: Sales",
                        "Button: Operator note: Empty note", "ListItem: +46701234567, mobile",
                        "Button: Send SMS", "Button: Call", "ListItem: anna.berg@example.com",
                        "Button: Send e-mail", "ListItem: Key accounts", "Button: Edit tags",
                        "Button: Search for north"])
    }
}
