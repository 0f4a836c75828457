import QtQuick
import QtTest

// The preference pages over the stand-in application: each control reaches its preference,
// shortcuts are captured and refused, the language and theme choices and the System page.
WindowTestCase {
    name: "Preferences"

    property var module: null

    // Opens the preferences on the page of the given tab.
    function openPage(tab) {
        createWindow()
        const dashboard = logIn()
        mouseClick(child("preferencesButton", child("sideMenu")))
        // The operator dashboard shows modules in its pane.
        const area = findChild(dashboard, "moduleArea") || child("modulePane", dashboard)
        tryVerify(() => area.item !== null)
        module = area.item
        compare(module.objectName, "preferences")
        module.currentIndex = tab
        tryVerify(() => module.page !== null)
        waitForRendering(window.contentItem)
        return module.page
    }

    // A visible button of the message box by its text.
    function boxButton(text) {
        const box = child("messageBox", window)
        const search = item => {
            if (!item || !item.children)
                return null
            for (let k = 0; k < item.children.length; ++k) {
                const kid = item.children[k]
                if (kid.text === text && kid.visible && kid.clicked)
                    return kid
                const found = search(kid)
                if (found)
                    return found
            }
            return null
        }
        const button = search(box.contentItem)
        verify(button, "no button " + text)
        return button
    }

    function answer(text) {
        // The box takes clicks once it has come in.
        tryVerify(() => child("messageBox", window).opened)
        const button = boxButton(text)
        waitForRendering(button)
        mouseClick(button)
        tryCompare(child("messageBox", window), "visible", false)
    }

    function test_switchesWriteTheirPreferences_data() {
        return [
            { tag: "animations", box: "enableAnimationsBox", property: "enableAnimations" },
            { tag: "minimize on close", box: "appMinimizeOnCloseBox", property: "appMinimizeOnClose" },
            { tag: "raise on incoming", box: "appRaiseOnIncomingCallBox",
              property: "appRaiseOnIncomingCall" },
            { tag: "departments", box: "showContactsDepartmentsBox",
              property: "showContactsDepartments", regroups: true }
        ]
    }

    function test_switchesWriteTheirPreferences(data) {
        const page = openPage(0)
        const box = child(data.box, page)
        const before = app.sharedAnna[data.property]
        compare(box.checked, before)
        mouseClick(box)
        compare(app.sharedAnna[data.property], !before)
        compare(calls("contactsModel.sortAndUpdate").length, data.regroups ? 1 : 0)
        // A change made elsewhere shows at once.
        app.sharedAnna[data.property] = before
        compare(box.checked, before)
    }

    function test_startAtLogin() {
        const page = openPage(0)
        const box = child("startupBox", page)
        verify(!box.checked)
        mouseClick(box)
        compare(calls("addToStartup"), [[true]])
        verify(box.checked)
        mouseClick(box)
        compare(calls("addToStartup"), [[true], [false]])
        verify(!box.checked)
    }

    function test_interactionTrigger_data() {
        return [
            { tag: "stored", stored: "outAnswered", shown: "Outgoing answered call" },
            { tag: "unknown", stored: "sometimes", shown: "Never" }
        ]
    }

    function test_interactionTrigger(data) {
        app.sharedAnna.showInteractionsTrigger = data.stored
        const page = openPage(0)
        const dropdown = child("interactionsDropdown", page)
        compare(dropdown.displayText, data.shown)
        // Showing an entry does not rewrite what is stored.
        compare(app.sharedAnna.showInteractionsTrigger, data.stored)
        dropdown.clicked("in", 5, "Incoming call")
        compare(app.sharedAnna.showInteractionsTrigger, "in")
    }

    function test_languageKeptAfterCancel() {
        app.sharedAnna.language = "Svenska"
        const page = openPage(0)
        const dropdown = child("languageDropdown", page)
        compare(dropdown.displayText, "Svenska")
        dropdown.clicked("deutsch", 2, "Deutsch")
        const box = child("messageBox", window)
        tryCompare(box, "visible", true)
        compare(box.header, "Information")
        compare(box.text, "Changing language will take affect after application restart. Would you like to restart app now?")
        answer("Cancel")
        compare(app.sharedAnna.language, "Deutsch")
        compare(app.settings.lastSelectedLanguage, "Deutsch")
        compare(calls("selectLanguage"), [["deutsch"]])
        compare(calls("restart"), [])
        verify(!window.forceClose)

        dropdown.clicked("english", 0, "English")
        answer("OK")
        compare(calls("restart"), [[false]])
        verify(window.forceClose)
        window.forceClose = false
    }

    function test_themeSwitchesLive() {
        const page = openPage(0)
        const dropdown = child("themeDropdown", page)
        compare(dropdown.displayText, "Light")
        dropdown.clicked("dark", 1, "Dark")
        compare(calls("setStyle"), [[1]])
        compare(app.currentStyleIndex, 1)
        app.setStyle(0)
    }

    function test_notificationSwitches() {
        const page = openPage(1)
        const notifications = app.sharedAnna.notifications
        const box = child("callersWaitingBox", page)
        verify(box.checked)
        mouseClick(box)
        verify(!notifications.callersWaiting)
        mouseClick(box)
        verify(notifications.callersWaiting)
    }

    function shortcutRow(page, id) {
        const list = child("shortcutsList", page)
        list.positionViewAtIndex(app.sharedAnna.visibleShortcuts.findIndex(id), ListView.Center)
        waitForRendering(list)
        const button = child("change_" + id, list)
        verify(button.visible)
        return button
    }

    function test_shortcutCapture_data() {
        return [
            { tag: "free", id: "toggleHoldCall", keys: [Qt.Key_K, Qt.ControlModifier | Qt.ShiftModifier],
              answer: "OK", sequence: "Ctrl+Shift+K", display: "Ctrl + Shift + K",
              message: "Please select keyboard shortcut. The current one is: Ctrl+Shift+K" },
            { tag: "used by another", id: "hangupCall", keys: [Qt.Key_F, Qt.ControlModifier],
              answer: "OK",
              message: "Keyboard Shortcut (Ctrl+F) is already in use. Please select another one." },
            { tag: "its own", id: "hangupCall", keys: [Qt.Key_Backspace, Qt.AltModifier],
              answer: "OK",
              message: "Keyboard Shortcut (Alt+Backspace) is already in use. Please select another one." },
            { tag: "cancelled", id: "toggleHoldCall", keys: [Qt.Key_K, Qt.ControlModifier],
              answer: "Cancel",
              message: "Please select keyboard shortcut. The current one is: Ctrl+K" },
            // OK before any key: the box shows the spaced display text, which is no sequence.
            { tag: "no key pressed", id: "hangupCall", keys: null, answer: "OK",
              message: "Please select keyboard shortcut. The current one is: Alt + Backspace" }
        ]
    }

    function test_shortcutCapture(data) {
        const page = openPage(3)
        const shortcut = app.sharedAnna.findShortcut(data.id)
        const before = shortcut.displayText
        const beforeSequence = shortcut.sequence
        mouseClick(shortcutRow(page, data.id))
        const box = child("messageBox", window)
        tryCompare(box, "visible", true)
        compare(box.header, "Select Keyboard Shortcut")
        compare(box.text, "Please select keyboard shortcut. The current one is: " + before)
        verify(window.hotkeyCapturing)
        verify(child("hotkeyCapture", page).activeFocus)

        if (data.keys)
            keyClick(data.keys[0], data.keys[1])
        compare(box.text, data.message)
        answer(data.answer)
        verify(!window.hotkeyCapturing)
        verify(!child("hotkeyCapture", page).enabled)
        // A refused or cancelled choice leaves the shortcut as it was.
        compare(shortcut.sequence, data.sequence ? data.sequence : beforeSequence)
        compare(shortcut.displayText, data.display ? data.display : before)
        shortcut.setNewSequence(beforeSequence)
    }

    function test_shortcutsOfTheLayout_data() {
        return [
            { tag: "normal", operator: false, count: 23 },
            // The full-screen layout lists the shortcuts it has: the tab switches go.
            { tag: "full screen", operator: true, count: 19 }
        ]
    }

    function test_shortcutsOfTheLayout(data) {
        app.sharedAnna.fullscreenMode = data.operator
        const page = openPage(3)
        const list = child("shortcutsList", page)
        compare(list.count, data.count)
        const shown = []
        for (let row = 0; row < list.count; ++row)
            shown.push(app.sharedAnna.visibleShortcuts.qmlGetIdByIndex(row))
        for (const id of ["switchToContactsTab", "switchToChatsTab", "switchToQueuesTab",
                          "switchToCallsTab"])
            compare(shown.indexOf(id) >= 0, !data.operator)
    }

    function test_systemPage() {
        const page = openPage(4)
        compare(child("currentVersion", page).text, "2.2.2 stable")
        compare(child("branchDropdown", page).displayText, "stable")
        child("branchDropdown", page).currentIndex = 1
        mouseClick(child("checkUpdatesButton", page))
        compare(calls("updater.checkUpdates"), [["beta"]])
        app.modules.updater.upToDate()
        const box = child("messageBox", window)
        tryCompare(box, "visible", true)
        compare(box.text, "Everything is up to date")
        verify(!box.cancelButtonVisible)
        answer("OK")
        app.modules.updater.skipped()
        tryCompare(box, "visible", true)
        compare(box.text, "There is a new version, but it has been marked as skipped")
        answer("OK")
        app.modules.updater.changelog = "<html><body><h1>Changelog</h1><b>2.2.3</b></body></html>"
        verify(child("changelog", page).contentHeight > 20)
    }

    // A link of the change log opens in the browser only when it is a web address.
    function test_changelogLinks() {
        const page = openPage(4)
        windowTestSetup.catchLinks()
        app.modules.updater.changelog = "<html><body><a href=\"file:///etc/passwd\">local file</a>"
                                        + "<br><a href=\"https://portal.example/n?a=1&amp;b=2\">"
                                        + "notes</a></body></html>"
        const text = child("changelogText", page)
        waitForRendering(text)
        const linkAt = (target) => {
            for (let y = 2; y < text.height; y += 3) {
                for (let x = 2; x < text.width; x += 6) {
                    if (text.linkAt(x, y) === target)
                        return Qt.point(x, y)
                }
            }
            return null
        }
        const local = linkAt("file:///etc/passwd")
        verify(local !== null)
        // The click's answer is at once: the desktop takes a link in the same call.
        mouseClick(text, local.x, local.y)
        compare(windowTestSetup.openedLinks(), [])
        const web = linkAt("https://portal.example/n?a=1&b=2")
        verify(web !== null)
        mouseClick(text, web.x, web.y)
        compare(windowTestSetup.openedLinks(), ["https://portal.example/n?a=1&b=2"])
    }
}
