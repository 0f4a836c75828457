import QtQuick
import QtTest

WindowTestCase {
    name: "SideMenu"

    function open() {
        createWindow()
        logIn()
        return child("sideMenu")
    }

    function test_itemsFollowRights_data() {
        return [
            { tag: "no rights", sms: false, operator: false, soundFiles: 0, cfc: false,
              shown: { "sms": false, "company": false, "fullscreenMode": false, "chats": false } },
            { tag: "sms", sms: true, operator: false, soundFiles: 0, cfc: false,
              shown: { "sms": true } },
            { tag: "sound files readable", sms: false, operator: false, soundFiles: 2, cfc: false,
              shown: { "company": true } },
            { tag: "sound files without read", sms: false, operator: false, soundFiles: 1, cfc: false,
              shown: { "company": false } },
            { tag: "call flow controls", sms: false, operator: false, soundFiles: 0, cfc: true,
              shown: { "company": true } },
            { tag: "operator", sms: false, operator: true, soundFiles: 0, cfc: false,
              shown: { "fullscreenMode": true, "chats": false } }
        ]
    }

    function test_itemsFollowRights(data) {
        app.permissions.smsEditorPermitted = data.sms
        app.permissions.desktopOperatorPermitted = data.operator
        app.permissions.soundFilesPermission = data.soundFiles
        if (data.cfc)
            addItem(app.models.cfc)
        const menu = open()
        for (const id in data.shown)
            compare(child(id + "Button", menu).visible, data.shown[id], id)
        for (const id of ["voicemails", "history", "scheduler", "automations", "preferences"])
            verify(child(id + "Button", menu).visible, id)
        verify(child("helpButton", menu).visible)
    }

    function test_historyResetsMissedCallsOnlyWhenThereAreAny() {
        const menu = open()
        mouseClick(child("historyButton", menu))
        compare(calls("resetMissedCalls").length, 0)
        app.models.unreadMissedCallsCount = 2
        mouseClick(child("historyButton", menu))
        compare(calls("resetMissedCalls").length, 1)
    }

    function test_clickInSlimModeExpands() {
        const menu = open()
        app.localAnna.windowSlim = true
        tryCompare(window, "width", 416)
        mouseClick(child("historyButton", menu))
        verify(!app.localAnna.windowSlim)
        tryCompare(window, "width", 944)
        compare(menu.currentButtonId, "history")
    }

    function test_altKeysSelectItems_data() {
        return [
            { tag: "Alt+1", key: Qt.Key_1, item: "voicemails" },
            { tag: "Alt+3", key: Qt.Key_3, item: "scheduler" },
            { tag: "Alt+6 in operator mode", key: Qt.Key_6, item: "chats", operator: true },
            { tag: "Alt+6 otherwise", key: Qt.Key_6, item: "" },
            { tag: "Alt+8 without company", key: Qt.Key_8, item: "" }
        ]
    }

    function test_altKeysSelectItems(data) {
        app.sharedAnna.fullscreenMode = data.operator === true
        const menu = open()
        clicked.clear()
        clicked.target = menu
        keyClick(data.key, Qt.AltModifier)
        compare(menu.currentButtonId, data.item)
        compare(clicked.count, data.item === "" ? 0 : 1)
        // Keys send no usage event and skip the item's own steps.
        compare(calls("sendLog"), [])
        compare(app.modules.scheduler.tbrSchedules, true)
    }

    // Within a second only the first event of the side menu is sent; the search bar reports on
    // its own; the operator mode has its own prefix.
    function test_usageEvents_data() {
        return [
            { tag: "normal", operator: false, prefix: "diagnostic_desktop_" },
            { tag: "operator", operator: true, prefix: "diagnostic_desktop_telefonist_" }
        ]
    }

    function test_usageEvents(data) {
        app.sharedAnna.fullscreenMode = data.operator
        const menu = open()
        mouseClick(child("voicemailsButton", menu))
        mouseClick(child("historyButton", menu))
        compare(calls("sendLog"), [[data.prefix + "sideMenu_voicemailsrecordings"]])
        mouseClick(child("callSettingsButton"))
        compare(calls("sendLog")[1], [data.prefix + "searchBar_callSettings"])
        compare(calls("sendLog").length, 2)
    }

    function test_operatorModeItem() {
        app.permissions.desktopOperatorPermitted = true
        const menu = open()
        const item = child("fullscreenModeButton", menu)
        mouseClick(item)
        verify(app.sharedAnna.fullscreenMode)
        verify(item.checked)
        compare(window.minimumWidth, 1920)
        compare(window.visibility, Window.Maximized)
        compare(calls("sendLog"), [["diagnostic_desktop_telefonist_sideMenu_telefonistMode"]])
        compare(calls("contactsModel.update").length, 1)
        const loader = child("rootLoader")
        tryVerify(() => loader.item && loader.item.objectName === "operatorDashboard")
        verify(child("chatsButton", menu).visible)
        mouseClick(item)
        verify(!app.sharedAnna.fullscreenMode)
        compare(window.minimumWidth, 944)
        tryVerify(() => loader.item && loader.item.objectName === "dashboard")
    }

    function test_expandedMenu() {
        const menu = open()
        mouseClick(child("ownUserAvatar", menu))
        verify(menu.expanded)
        tryCompare(child("sideMenuBar", menu), "width", 286)
        compare(child("ownUserName", menu).text, "Anna Berg")
        // A click on the dimmed page closes it.
        mouseClick(window.contentItem, 600, 400)
        verify(!menu.expanded)
        mouseClick(child("ownUserAvatar", menu))
        mouseClick(child("historyButton", menu))
        mouseClick(child("ownUserAvatar", menu))
        mouseClick(child("editOwnUserButton", menu))
        verify(!menu.expanded)
        compare(menu.currentButtonId, "")
        compare(app.models.selectedContact, app.ownUser)
        compare(child("moduleArea").item.objectName, "userDetails")
    }

    function test_confirmations_data() {
        return [
            { tag: "logout", button: "logoutButton", dialog: "logoutConfirmationWindow",
              forget: false, call: "logout" },
            { tag: "logout forgetting", button: "logoutButton", dialog: "logoutConfirmationWindow",
              forget: true, call: "logout" },
            { tag: "exit forgetting", button: "exitButton", dialog: "exitConfirmationWindow",
              forget: true, call: "" }
        ]
    }

    function test_confirmations(data) {
        const menu = open()
        mouseClick(child("ownUserAvatar", menu))
        tryCompare(child("sideMenuBar", menu), "width", 286)
        mouseClick(child(data.button, menu))
        verify(!menu.expanded)
        const dialog = child(data.dialog)
        verify(dialog.visible)
        if (data.forget)
            mouseClick(child("forgetAccountBox", dialog))
        if (data.call === "") {
            // Exit quits the application; here only the cancel path is taken.
            mouseClick(child("cancelButton", dialog))
            verify(!dialog.visible)
            verify(!dialog.forgetAccount)
            return
        }
        mouseClick(child("confirmButton", dialog))
        compare(calls("removeCurrentAccount").length, data.forget ? 1 : 0)
        compare(calls(data.call).length, 1)
        verify(window.forceClose)
    }

    // By keyboard: Space on the own user opens the menu and Escape closes it; in the logout
    // question Tab stays in the box, Escape cancels and Return confirms.
    function test_keyboard() {
        const menu = open()
        const avatar = child("ownUserAvatar", menu)
        avatar.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(menu.expanded)
        keyClick(Qt.Key_Escape)
        verify(!menu.expanded)
        verify(avatar.activeFocus)
        keyClick(Qt.Key_Return)
        verify(menu.expanded)
        tryCompare(child("sideMenuBar", menu), "width", 286)
        child("logoutButton", menu).forceActiveFocus()
        keyClick(Qt.Key_Return)
        const dialog = child("logoutConfirmationWindow")
        verify(dialog.visible)
        const reached = []
        for (let i = 0; i < 3; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(accessibilityWalk.name(window.activeFocusItem))
        }
        compare(reached, ["Logout", "Forget my account", "Cancel"])
        keyClick(Qt.Key_Escape)
        verify(!dialog.visible)
        compare(calls("logout").length, 0)
        dialog.show()
        keyClick(Qt.Key_Return)
        compare(calls("logout").length, 1)
    }

    // The open menu lies on its own surface beside the column of items: the counters stay
    // within the column, and beside them the grab shows the menu's own colour.
    function test_openMenuStaysClearOfTheCounters() {
        app.models.unreadVoicemailsCount = 7
        app.models.unreadRecordingsCount = 1
        app.models.unreadMissedCallsCount = 4
        const menu = open()
        mouseClick(child("ownUserAvatar", menu))
        // The part of the menu that opens, around the own user's name.
        const opened = child("ownUserName", menu).parent.parent
        tryCompare(child("sideMenuBar", menu), "width", 286)
        tryCompare(opened, "opacity", 1)
        waitForRendering(window.contentItem)
        const image = grabImage(window.contentItem)
        for (const id of ["voicemails", "history"]) {
            const button = child(id + "Button", menu)
            const top = button.mapToItem(window.contentItem, 0, 0)
            for (let y = top.y; y < top.y + button.height; ++y) {
                for (let x = menu.collapsedWidth; x < menu.collapsedWidth + 6; ++x)
                    verify(Qt.colorEqual(image.pixel(x, y), menu.style.backgroundColor),
                           id + " at " + x + "," + y + ": " + image.pixel(x, y))
            }
        }
    }

    // Whether `a` is drawn over `b`: below their nearest common ancestor, the branch that holds
    // `a` stacks higher (a greater z, or the same z and later among the children).
    function drawnOver(a, b) {
        const chain = item => {
            const items = []
            for (let at = item; at; at = at.parent)
                items.unshift(at)
            return items
        }
        const above = chain(a), below = chain(b)
        let depth = 0
        while (above[depth] === below[depth])
            ++depth
        const mine = above[depth], theirs = below[depth]
        if (mine.z !== theirs.z)
            return mine.z > theirs.z
        const siblings = Array.from(above[depth - 1].children)
        return siblings.indexOf(mine) > siblings.indexOf(theirs)
    }

    // An item's counters sit within the column of items, side by side without touching, and are
    // drawn over the item's icon: the voicemail item's two overlapped each other and its icon,
    // and the icons were drawn over their own counters.
    function test_countersClearOfEachOtherAndOverTheirIcon_data() {
        return [
            { tag: "voicemails and recordings", item: "voicemails", dots: 2,
              counts: { unreadVoicemailsCount: 7, unreadRecordingsCount: 1 } },
            { tag: "voicemails and recordings past 99", item: "voicemails", dots: 2,
              counts: { unreadVoicemailsCount: 120, unreadTicketsCommonCount: 3, unreadRecordingsCount: 100 } },
            { tag: "missed calls", item: "history", dots: 1, counts: { unreadMissedCallsCount: 2 } },
            { tag: "chats in the operator mode", item: "chats", dots: 1, operator: true,
              counts: { unreadChatMessagesCount: 3 } }
        ]
    }

    function test_countersClearOfEachOtherAndOverTheirIcon(data) {
        for (const name in data.counts)
            app.models[name] = data.counts[name]
        if (data.operator) {
            app.permissions.desktopOperatorPermitted = true
            app.sharedAnna.fullscreenMode = true
        }
        const menu = open()
        const button = child(data.item + "Button", menu)
        tryVerify(() => button.visible)
        const dots = Array.from(button.counters).filter(dot => dot.visible)
        compare(dots.length, data.dots)
        const boxes = dots.map(dot => {
            const at = dot.mapToItem(button, 0, 0)
            return { x: at.x, y: at.y, right: at.x + dot.width, bottom: at.y + dot.height }
        })
        for (const [index, box] of boxes.entries()) {
            // The column's right edge is the rail's dividing line.
            verify(box.x >= 0 && box.right <= menu.collapsedWidth - 1 && box.y >= 0
                   && box.bottom <= button.height, JSON.stringify(box))
            verify(drawnOver(dots[index], button.contentItem), "counter " + index + " under the icon")
        }
        for (let i = 1; i < boxes.length; ++i) {
            const a = boxes[i - 1], b = boxes[i]
            verify(a.right <= b.x || b.right <= a.x || a.bottom <= b.y || b.bottom <= a.y,
                   JSON.stringify(a) + " on " + JSON.stringify(b))
        }
    }

    SignalSpy {
        id: clicked

        signalName: "itemClicked"
    }
}
