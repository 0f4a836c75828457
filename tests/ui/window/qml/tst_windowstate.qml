import QtQuick
import QtTest
import zov.enums

WindowTestCase {
    name: "WindowState"

    function screenId() {
        const screen = Qt.application.screens[0]
        return screen.name + screen.model + screen.manufacturer + screen.serialNumber
    }

    function test_stateIsSavedOnlyWhileLoggedIn() {
        createWindow()
        window.x = 40
        tryCompare(window, "x", 40)
        compare(app.localAnna.windowGeometry, Qt.rect(-1, -1, 944, 754))
        logIn()
        window.x = 50
        window.y = 60
        tryCompare(app.localAnna, "windowGeometry", Qt.rect(50, 60, 952, 762))
        compare(app.localAnna.windowScreenId, screenId())
        compare(app.localAnna.windowVisibility, Window.Windowed)
        // A window below the minimum size is saved at the minimum.
        window.minimumHeight = 600
        window.height = 700
        tryCompare(window, "height", 700)
        tryVerify(() => app.localAnna.windowGeometry.height === 754)
    }

    function test_slimWindowSavesTheNormalWidth() {
        createWindow()
        logIn()
        app.localAnna.windowSlim = true
        tryCompare(window, "width", 416)
        compare(window.maximumWidth, 416)
        compare(app.localAnna.windowGeometry.width, 944)
    }

    function test_stateIsRestored_data() {
        return [
            { tag: "stored geometry", screen: "current", geometry: Qt.rect(100, 80, 1000, 760),
              slim: false, restored: Qt.rect(100, 80, 1000, 760), minimum: 944, maximum: 16777215 },
            { tag: "narrow geometry widened", screen: "current", geometry: Qt.rect(100, 80, 600, 760),
              slim: false, restored: Qt.rect(100, 80, 944, 760), minimum: 944, maximum: 16777215 },
            { tag: "slim", screen: "current", geometry: Qt.rect(100, 80, 944, 760), slim: true,
              restored: Qt.rect(100, 80, 416, 760), minimum: 416, maximum: 416 },
            { tag: "no stored screen", screen: "", geometry: Qt.rect(120, 90, 1000, 760), slim: false,
              restored: Qt.rect(120, 90, 1000, 760), minimum: 944, maximum: 16777215 },
            { tag: "screen gone", screen: "gone", geometry: Qt.rect(100, 80, 1000, 760),
              slim: true, restored: null, minimum: 416, maximum: 416 },
            { tag: "off the screen", screen: "current", geometry: Qt.rect(3000, 80, 1000, 760),
              slim: false, restored: null, minimum: 944, maximum: 16777215 },
            { tag: "never stored", screen: "", geometry: Qt.rect(-1, -1, 944, 754), slim: false,
              restored: null, minimum: 944, maximum: 16777215 }
        ]
    }

    function test_stateIsRestored(data) {
        app.localAnna.windowScreenId = data.screen === "current" ? screenId() : data.screen
        app.localAnna.windowGeometry = data.geometry
        app.localAnna.windowSlim = data.slim
        app.sharedAnna.stayOnTop = true
        createWindow()
        const before = Qt.rect(window.x, window.y, window.width, window.height)
        logIn()
        compare(window.minimumWidth, data.minimum)
        compare(window.maximumWidth, data.maximum)
        const restored = data.restored ? data.restored : before
        compare(window.x, restored.x)
        compare(window.y, restored.y)
        if (!data.slim || data.restored)
            compare(window.width, restored.width)
        compare(window.height, restored.height)
        compare((window.flags & Qt.WindowStaysOnTopHint) !== 0, data.restored !== null)
    }

    function test_restartPrompt() {
        createWindow()
        // Long enough that a loaded machine's short waits stay well inside it; the checks
        // below measure from the moment the wait must have started again.
        window.restartPromptInterval = 1000
        const box = child("messageBox", window)
        // Not while the login screen shows.
        app.websocket.connected = false
        wait(1200)
        verify(!box.visible)
        logIn()
        // A reconnection starts the wait again.
        app.websocket.connected = false
        wait(100)
        let since = Date.now()
        app.websocket.connected = true
        app.websocket.connected = false
        tryCompare(box, "visible", true)
        verify(Date.now() - since >= window.restartPromptInterval * 0.9) // coarse timers may be early
        box.close()
        tryCompare(box, "visible", false)
        // The machine asleep does not count, however long it sleeps.
        app.websocket.connected = true
        app.websocket.connected = false
        app.osServices.hibernated = true
        wait(1200)
        verify(!box.visible)
        since = Date.now()
        app.osServices.hibernated = false
        tryCompare(box, "visible", true)
        verify(Date.now() - since >= window.restartPromptInterval * 0.9) // coarse timers may be early
        compare(box.header, "Warning")
        compare(box.text, "Connection problem detected. Would you like to restart application?")
        verify(box.okButtonVisible && box.cancelButtonVisible)
        box.okClicked()
        compare(calls("restart"), [[false]])
    }

    // A session that ends while the restart prompt is up takes the prompt along: the login
    // screen shows with its form free, and nothing restarts.
    function test_restartPromptGoesWithTheSession() {
        createWindow()
        window.restartPromptInterval = 100
        const box = child("messageBox", window)
        logIn()
        app.websocket.connected = false
        tryCompare(box, "visible", true)
        compare(box.text, "Connection problem detected. Would you like to restart application?")
        app.connectionManager.connected = false
        app.modules.auth.status = AuthStatus.RefreshTokenError
        tryCompare(box, "visible", false)
        verify(child("auth", window).visible)
        compare(calls("restart"), [])
    }

    function test_windowWideMessages_data() {
        return [
            { tag: "hidden account", emit: () => app.modules.contacts.ownUserIsHidden(),
              header: "Warning", text: "Your user account is currently hidden" },
            { tag: "microphone", emit: () => app.sip.error(SipError.Microphone, 0, "", "", ""),
              header: "Error", text: "There seems to be a problem accessing your Microphone" },
            { tag: "microphone status", emit: () => app.sip.error(SipError.MakeCall, 450001, "", "", ""),
              header: "Error", text: "There seems to be a problem accessing your Microphone" },
            { tag: "other softphone error", emit: () => app.sip.error(SipError.MakeCall, 486, "", "", ""),
              header: "", text: "" },
            { tag: "call not placed", emit: () => app.modules.calls.callFailed("The call could not be placed."),
              header: "Error", text: "The call could not be placed." },
            { tag: "call flow control not switched",
              emit: () => addItem(app.models.cfc).changeFailed("The call flow control could not be switched."),
              header: "Error", text: "The call flow control could not be switched." }
        ]
    }

    function test_windowWideMessages(data) {
        createWindow()
        logIn()
        data.emit()
        const box = child("messageBox", window)
        compare(box.visible, data.header !== "")
        if (data.header !== "") {
            compare(box.header, data.header)
            verify(box.text.startsWith(data.text))
            verify(!box.cancelButtonVisible)
        }
    }

    function test_closing_data() {
        return [
            { tag: "minimise on close", minimise: true, force: false, closes: false },
            { tag: "forced close", minimise: true, force: true, closes: true },
            { tag: "plain close", minimise: false, force: false, closes: true }
        ]
    }

    function test_closing(data) {
        app.sharedAnna.appMinimizeOnClose = data.minimise
        createWindow()
        window.forceClose = data.force
        window.close()
        compare(window.isClosing, data.closes)
        if (!data.closes) {
            compare(window.visibility, Window.Minimized)
            verify(window.visible)
        }
    }

    function test_callsBringTheWindowForward() {
        createWindow()
        logIn()
        app.modules.calls.newIncomingCall()
        compare(calls("raiseAndActivate").length, 0)
        app.sharedAnna.appRaiseOnIncomingCall = true
        app.modules.calls.newIncomingCall()
        compare(calls("raiseAndActivate").length, 1)
        app.sharedAnna.appRaiseOnOutgoingCall = true
        addItem(app.models.outgoingCalls)
        compare(calls("raiseAndActivate").length, 2)
        app.models.outgoingCalls.clearItems()
        compare(calls("raiseAndActivate").length, 2)
        app.sharedAnna.appMinimizeOnCallHangup = true
        addCall()
        app.models.calls.clearItems()
        compare(window.visibility, Window.Minimized)
    }

    function test_badgeAndActivity() {
        createWindow()
        const badge = child("taskbarNotifier", window)
        app.models.unreadVoicemailsCount = 2
        app.models.unreadChatMessagesCount = 3
        app.models.unreadWebchatMessagesCount = 1
        compare(badge.value, 6)
        verify(!badge.error)
        logIn()
        app.websocket.connected = false
        verify(badge.error)
        verify(app.isWindowActive)
    }

    function test_styleFollowsTheApplication() {
        createWindow()
        app.currentStyleIndex = 1
        app.styleChanged()
        compare(child("auth").color, "#222222")
        app.currentStyleIndex = 0
        app.styleChanged()
        compare(child("auth").color, "#e1d9d3")
    }

    // Calls from links wait for the user: OK confirms, Cancel drops the call; one at a time.
    function test_pendingCallsAreConfirmed() {
        createWindow()
        const box = child("messageBox", window)
        const first = addItem(app.models.pendingCmdlActions, { "type": "call", "data": "0701" })
        const second = addItem(app.models.pendingCmdlActions, { "type": "call", "data": "0702" })
        addItem(app.models.pendingCmdlActions, { "type": "login", "data": "x" })
        tryCompare(box, "visible", true)
        compare(box.text, "Call 0701?")
        box.okClicked()
        verify(first.confirmed)
        tryCompare(box, "text", "Call 0702?")
        box.cancelClicked()
        verify(!second.confirmed)
    }

    // A message that comes while a call question is up waits for its answer: the user's OK
    // places the call, and the message follows. The number shows as plain text.
    function test_callPromptOutlastsOtherMessages() {
        createWindow()
        const box = child("messageBox", window)
        const call = addItem(app.models.pendingCmdlActions, { "type": "call", "data": "<b>0701</b>" })
        tryCompare(box, "opened", true)
        verify(box.plainText)
        app.modules.contacts.ownUserIsHidden()
        compare(box.text, "Call <b>0701</b>?")
        verify(box.plainText)
        keyClick(Qt.Key_Return)
        verify(call.confirmed)
        compare(box.header, "Warning")
        verify(box.plainText)
        keyClick(Qt.Key_Return)
        tryCompare(box, "visible", false)
    }
}
