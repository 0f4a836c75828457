import QtQuick
import QtTest
import zov.enums

WindowTestCase {
    name: "TopBar"

    property var dashboard: null

    function open() {
        createWindow()
        dashboard = logIn()
    }

    function type(text) {
        const field = child("searchField")
        mouseClick(field)
        for (const c of text)
            keyClick(c)
    }

    function selectCall(channelStatus) {
        addCall()
        app.models.selectedCall = {
            "activeChannel": { "status": channelStatus },
            "startBlindTransfer": number => app.invoked("blindTransfer", [number]),
            "startAttendantTransfer": number => app.invoked("attendedTransfer", [number])
        }
    }

    function childrenOf(item) {
        const list = []
        for (let i = 0; i < item.children.length; ++i)
            list.push(item.children[i])
        return list
    }

    // The menu's pages slide; clicks wait until the shown page is in place.
    function settle(menu) {
        tryVerify(() => Math.abs(menu.currentPage.mapToItem(menu.contentItem, 0, 0).x) < 1)
        waitForRendering(menu.contentItem)
    }

    function menuItem(page, text) {
        return childrenOf(page).find(item => item.text === text)
    }

    function test_enterCallsTheSanitisedNumber_data() {
        return [
            { tag: "number with spaces", text: "+46 70 123 45 67", call: "0046701234567" },
            { tag: "name", text: "Anna", call: "" }
        ]
    }

    function test_enterCallsTheSanitisedNumber(data) {
        open()
        const accepted = createTemporaryObject(signalSpy, null, {
            target: child("globalSignals", window), signalName: "searchbarAccepted" })
        type(data.text)
        compare(app.models.searchText, data.text)
        keyClick(Qt.Key_Return)
        if (data.call !== "") {
            compare(calls("calls.call"), [[data.call]])
            compare(app.models.searchText, "")
            compare(accepted.count, 0)
        } else {
            compare(calls("calls.call"), [])
            compare(app.models.searchText, data.text)
            compare(accepted.count, 1)
        }
        verify(window.isSearchBarActive)
    }

    function test_callAndTransferButtons_data() {
        return [
            { tag: "no number", text: "Anna", call: false, up: false, callButton: false, transfer: false },
            { tag: "number", text: "0701234567", call: false, up: false, callButton: true, transfer: false },
            { tag: "call ringing", text: "0701234567", call: true, up: false, callButton: true,
              transfer: false },
            { tag: "call up", text: "0701234567", call: true, up: true, callButton: false, transfer: true }
        ]
    }

    function test_callAndTransferButtons(data) {
        open()
        if (data.call)
            selectCall(data.up ? ChannelStatus.Up : ChannelStatus.Ringing)
        app.models.searchText = data.text
        waitForRendering(window.contentItem)
        const callButton = child("callButton")
        const transferButton = child("transferButton")
        compare(callButton.visible, data.callButton)
        compare(transferButton.visible, data.transfer)
        if (data.callButton) {
            mouseClick(callButton)
            compare(calls("calls.call"), [[data.text]])
            compare(calls("sendLog"), [["diagnostic_desktop_searchBar_callButton"]])
            compare(app.models.searchText, "")
        }
        if (data.transfer) {
            const requests = createTemporaryObject(signalSpy, null, {
                target: child("globalSignals", window), signalName: "transferRequest" })
            app.models.selectedContact = app.ownUser
            mouseClick(transferButton)
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], "0701234567")
            compare(requests.signalArguments[0][1], false)
            compare(app.models.selectedContact, null)
            compare(app.models.searchText, "")
        }
    }

    // A search that finds no contact says so in the contacts list, the operator view's full
    // list as well, and offers the call where the text is a number.
    function test_searchWithoutMatch_data() {
        return [
            { tag: "name", text: "Zqx", callButton: false, operator: false },
            { tag: "number", text: "0701234567", callButton: true, operator: false },
            { tag: "operator view, name", text: "Zqx", callButton: false, operator: true },
            { tag: "operator view, number", text: "0701234567", callButton: true, operator: true }
        ]
    }

    function test_searchWithoutMatch(data) {
        app.sharedAnna.fullscreenMode = data.operator
        open()
        app.models.searchText = data.text
        waitForRendering(window.contentItem)
        const empty = child(data.operator ? "fullscreenContactsEmptyState" : "contactsEmptyState")
        verify(empty.visible)
        compare(empty.text, "No match for \"" + data.text + "\"")
        const call = child("callSearchedNumber", empty)
        compare(call.visible, data.callButton)
        if (data.callButton) {
            mouseClick(call)
            compare(calls("calls.call"), [[data.text]])
            compare(app.models.searchText, "")
            compare(empty.text, "No contacts")
        }
        if (data.operator) {
            // Back to the lists' dashboard, loaded whole while the window is still there: a
            // switch left to the next test's reset would start loading it as the window goes.
            app.sharedAnna.fullscreenMode = false
            const loader = child("rootLoader")
            tryVerify(() => loader.status === Loader.Ready && loader.item.objectName !== "operatorDashboard")
            waitForRendering(window.contentItem)
        }
    }

    function test_searchButtonClearsAndFocuses() {
        open()
        app.models.searchText = "Bert"
        mouseClick(child("searchButton"))
        compare(app.models.searchText, "")
        verify(child("searchField").activeFocus)
        child("globalSignals", window).requestSearchBarClear()
        app.models.searchText = "x"
        child("globalSignals", window).requestSearchBarClear()
        compare(app.models.searchText, "")
    }

    // With a search typed, Tab and Shift+Tab step through its results; an empty field lets
    // them move the focus on.
    function test_tabInTheSearchField() {
        open()
        const signals = child("globalSignals", window)
        const tabs = createTemporaryObject(signalSpy, null, { target: signals, signalName: "tabPressed" })
        const backtabs = createTemporaryObject(signalSpy, null,
                                               { target: signals, signalName: "backtabPressed" })
        const field = child("searchField")
        type("anna")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        compare([tabs.count, backtabs.count], [1, 1])
        verify(field.activeFocus)
        app.models.searchText = ""
        keyClick(Qt.Key_Tab)
        verify(!field.activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(field.activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(!field.activeFocus)
        compare([tabs.count, backtabs.count], [1, 1])
    }

    function test_shortcutsStartTransfers() {
        open()
        selectCall(ChannelStatus.Up)
        app.models.searchText = "070 123 45 67"
        keyClick(Qt.Key_Right, Qt.AltModifier)
        compare(calls("blindTransfer"), [["0701234567"]])
        compare(app.models.searchText, "")
        app.models.searchText = "Bert"
        keyClick(Qt.Key_Right, Qt.ControlModifier)
        compare(calls("attendedTransfer"), [])
    }

    function test_slimButton() {
        open()
        mouseClick(child("slimButton"))
        verify(app.localAnna.windowSlim)
        tryCompare(window, "width", 416)
        compare(child("topMenu").height, 80)
        mouseClick(child("slimButton"))
        verify(!app.localAnna.windowSlim)
        tryCompare(window, "width", 944)
        app.sharedAnna.fullscreenMode = true
        verify(!child("slimButton").visible)
    }

    function test_callSettingsMenu() {
        addItem(app.models.phoneDevices, { "label": "Desk phone" })
        addItem(app.models.phoneDevices, { "label": "Softphone" })
        addItem(app.models.outgoingNumbers, { "label": "Support" })
        open()
        const button = child("callSettingsButton")
        const menu = findChild(child("topMenu"), "callSettingsMenu")
        mouseClick(button)
        tryCompare(menu, "opened", true)
        compare(menu.currentPage.objectName, "userSettingsPage")
        mouseClick(child("callWaitingBox", menu.contentItem))
        compare(calls("requestCallWaiting"), [[true]])
        verify(!child("callWaitingBox", menu.contentItem).checked)

        mouseClick(child("changeButton", child("callDeviceRow", menu.contentItem)))
        compare(menu.currentPage.objectName, "devicePage")
        settle(menu)
        mouseClick(menuItem(menu.currentPage, "Softphone"))
        compare(app.models.selectedPhoneDevice.label, "Softphone")
        compare(menu.currentPage.objectName, "userSettingsPage")
        settle(menu)

        mouseClick(child("changeButton", child("displayNumberRow", menu.contentItem)))
        settle(menu)
        mouseClick(menuItem(menu.currentPage, "Support"))
        compare(menu.currentPage.objectName, "displayTimePage")
        menu.close()
        tryCompare(menu, "visible", false)
        mouseClick(button)
        tryCompare(menu, "opened", true)
        compare(menu.currentPage.objectName, "userSettingsPage")
        mouseClick(button)
        tryCompare(menu, "visible", false)
    }

    function test_displayNumberChoices_data() {
        return [
            { tag: "always", item: "alwaysItem", activate: [true], nextCall: [], previous: null },
            { tag: "next call", item: "nextCallItem", activate: [], nextCall: [true], previous: "Sales" }
        ]
    }

    function test_displayNumberChoices(data) {
        const sales = makeItem({ "label": "Sales" })
        const support = addItem(app.models.outgoingNumbers, { "label": "Support" })
        app.models.selectedOutgoingNumber = sales
        open()
        const menu = findChild(child("topMenu"), "callSettingsMenu")
        menu.open()
        tryCompare(menu, "opened", true)
        menu.chosenNumberIndex = 0
        menu.showPage(3)
        settle(menu)
        mouseClick(child(data.item, menu.contentItem))
        compare(app.models.selectedOutgoingNumber, support)
        compare(app.models.previousSelectedOutgoingNumber
                ? app.models.previousSelectedOutgoingNumber.label : null, data.previous)
        compare(support.activations, data.activate)
        compare(support.nextCalls, data.nextCall)
        menu.showPage(2)
        settle(menu)
        mouseClick(child("asProfileItem", menu.contentItem))
        compare(support.activations, data.activate.concat([false]))
        compare(app.models.selectedOutgoingNumber, null)
    }

    function test_listSwitcherKeys() {
        open()
        const switcher = child("listSwitcher", dashboard)
        keyClick(Qt.Key_2, Qt.ControlModifier)
        compare(switcher.currentIndex, 1)
        verify(child("searchField").activeFocus)
        keyClick(Qt.Key_4, Qt.ControlModifier)
        compare(switcher.currentIndex, 1)
        addCall()
        keyClick(Qt.Key_4, Qt.ControlModifier)
        compare(switcher.currentIndex, 3)
        app.models.calls.clearItems()
        compare(switcher.currentIndex, 0)
        addCall()
        app.modules.calls.showInteractions("answer")
        compare(switcher.currentIndex, 3)
    }

    function test_counterDots() {
        open()
        const chatsTab = child("chatsTab")
        app.models.unreadChatMessagesCount = 3
        const dots = childrenOf(chatsTab).filter(c => c.count !== undefined)
        compare(dots.length, 1)
        verify(dots[0].visible)
        mouseClick(chatsTab)
        verify(!dots[0].visible)
    }

    // The counter's bounce and the AI label's hop run as finite animations while they show and
    // animations are on, and stop in their resting place otherwise.
    function test_periodicEffects() {
        open()
        const user = app.settings.selectedUserShared
        const chatsTab = child("chatsTab")
        const dot = childrenOf(chatsTab).find(c => c.count !== undefined)
        const label = child("aiLabel")
        app.models.unreadChatMessagesCount = 3
        app.modules.calls.transcriptionStarted = true
        tryCompare(label, "opacity", 1)
        compare(dot.y, dot.minHeight)
        compare(label.y, 8)

        user.enableAnimations = true
        tryVerify(() => dot.y < dot.minHeight)
        tryVerify(() => label.y < 8)
        user.enableAnimations = false
        compare(dot.y, dot.minHeight)
        compare(label.y, 8)

        user.enableAnimations = true
        tryVerify(() => dot.y < dot.minHeight)
        mouseClick(chatsTab)
        verify(!dot.visible)
        compare(dot.y, dot.minHeight)
        app.modules.calls.transcriptionStarted = false
        tryCompare(label, "visible", false)
        compare(label.y, 8)
    }

    function test_connectionNoticeAndTitle() {
        open()
        const notice = child("connectionNotice", child("topMenu"))
        const title = child("moduleTitle", child("topMenu"))
        tryCompare(notice, "visible", false)
        tryCompare(title, "opacity", 1)
        compare(title.text, "Queue details")
        app.connectionManager.connected = false
        tryCompare(notice, "opacity", 1)
        tryCompare(title, "visible", false)
        app.connectionManager.connected = true
        tryCompare(notice, "visible", false)
    }

    function test_pinKeepsWindowOnTop() {
        open()
        mouseClick(child("pinButton", child("topMenu")))
        verify(app.sharedAnna.stayOnTop)
        verify(window.flags & Qt.WindowStaysOnTopHint)
        compare(calls("sendLog"), [["diagnostic_desktop_windowButton_alwaysOnTop"]])
        mouseClick(child("pinButton", child("topMenu")))
        verify(!app.sharedAnna.stayOnTop)
        verify(!(window.flags & Qt.WindowStaysOnTopHint))
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
