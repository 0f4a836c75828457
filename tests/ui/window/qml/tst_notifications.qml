import QtQuick
import QtTest

WindowTestCase {
    name: "TrayNotifications"

    property var windows: null

    function open() {
        answers.clear()
        createWindow()
        windows = child("notificationWindows", child("trayNotifications"))
    }

    function request(id, type, timeout, extra) {
        const data = { "itemId": "item-" + id, "itemType": "call", "headerText": "Anna Berg",
                       "subHeaderText": "+46 70 123 45 67", "contentText": "Incoming call",
                       "iconName": "call.svg" }
        for (const key in extra)
            data[key] = extra[key]
        app.requestShowNotification(id, type, timeout, data)
    }

    function shown(row) {
        const notification = windows.objectAt(row)
        tryVerify(() => notification.visible)
        return notification
    }

    function test_requestsStackUpwards() {
        open()
        request("1", "default", 0)
        request("2", "withCall", 0)
        request("3", "withTextInput", 0)
        compare(windows.count, 3)
        const expected = [[920, 722, 58], [920, 552, 150], [920, 382, 150]]
        for (let row = 0; row < 3; ++row) {
            const notification = shown(row)
            tryCompare(notification, "frameOpacity", 1)
            compare(notification.x, expected[row][0])
            tryCompare(notification, "y", expected[row][1])
            compare(notification.height, expected[row][2])
            verify(notification.flags & Qt.FramelessWindowHint)
            verify(notification.flags & Qt.WindowStaysOnTopHint)
        }
        // Closing the lowest lets the others slide down.
        mouseClick(child("closeButton", windows.objectAt(0).contentItem))
        tryCompare(windows, "count", 2)
        tryCompare(windows.objectAt(0), "y", 630)
        tryCompare(windows.objectAt(1), "y", 460)
        compare(answers.count, 0)
    }

    function test_sameIdIsIgnored() {
        open()
        request("7", "default", 0)
        request("7", "withCall", 0, { "headerText": "Other" })
        compare(windows.count, 1)
        compare(windows.objectAt(0).kind, "default")
        compare(windows.objectAt(0).content.headerText, "Anna Berg")
    }

    function test_timeouts_data() {
        return [
            { tag: "kept without timeout", timeout: 0, closes: false },
            { tag: "closes by itself", timeout: 50, closes: true }
        ]
    }

    function test_timeouts(data) {
        open()
        request("1", "default", data.timeout)
        shown(0)
        if (data.closes) {
            tryCompare(windows, "count", 0)
        } else {
            wait(300)
            compare(windows.count, 1)
        }
        compare(answers.count, 0)
    }

    function test_answers_data() {
        return [
            { tag: "default button", type: "default", extra: { "buttonName": "Call back" },
              button: "actionButton", answer: {} },
            { tag: "answer call", type: "withCall", extra: {}, button: "answerButton",
              answer: { "action": "answer" } },
            { tag: "hang up", type: "withCall", extra: {}, button: "hangupButton",
              answer: { "action": "hangup" } }
        ]
    }

    function test_answers(data) {
        open()
        request("5", data.type, 0, data.extra)
        const notification = shown(0)
        mouseClick(child(data.button, notification.contentItem))
        compare(answers.count, 1)
        compare(answers.signalArguments[0][0], "item-5")
        compare(answers.signalArguments[0][1], "call")
        compare(JSON.stringify(answers.signalArguments[0][2]), JSON.stringify(data.answer))
        tryCompare(windows, "count", 0)
    }

    function test_defaultWithoutButtonName() {
        open()
        request("5", "default", 0)
        verify(!child("actionButton", shown(0).contentItem).visible)
    }

    function test_reply() {
        open()
        // The time-out is long enough for a loaded machine to activate and click before it ends.
        request("9", "withTextInput", 1000)
        const notification = shown(0)
        const field = child("replyField", notification.contentItem)
        notification.requestActivate()
        tryVerify(() => notification.active)
        mouseClick(field)
        verify(field.activeFocus)
        // The time-out waits while the field has the focus.
        wait(1200)
        compare(windows.count, 1)
        keyClick(Qt.Key_Return)
        compare(answers.count, 0)
        compare(windows.count, 1)
        keyClick("O")
        keyClick("k")
        keyClick(Qt.Key_Return)
        compare(answers.count, 1)
        compare(JSON.stringify(answers.signalArguments[0][2]), JSON.stringify({ "inputText": "Ok" }))
        compare(field.text, "")
        tryCompare(windows, "count", 0)
    }

    function test_leavingTheReplyRestartsTheTimeout() {
        open()
        // The time-out is long enough for a loaded machine to give the focus before it ends.
        request("9", "withTextInput", 1000)
        const notification = shown(0)
        const field = child("replyField", notification.contentItem)
        field.forceActiveFocus()
        wait(1200)
        compare(windows.count, 1)
        field.focus = false
        tryCompare(windows, "count", 0)
    }

    function test_removeNotification() {
        open()
        request("1", "default", 0)
        request("2", "default", 0)
        app.requestRemoveNotification("unknown")
        compare(windows.count, 2)
        app.requestRemoveNotification("1")
        compare(windows.count, 1)
        compare(windows.objectAt(0).notificationId, "2")
        tryCompare(windows.objectAt(0), "y", 722)
        // The id is free again.
        request("1", "default", 0)
        compare(windows.count, 2)
    }

    function test_unknownKindShowsNothing() {
        open()
        request("1", "banner", 0)
        request("2", "default", 0)
        compare(windows.count, 2)
        verify(!windows.objectAt(0).visible)
        tryCompare(shown(1), "y", 722)
    }

    function test_closingTheWindowClosesNotifications() {
        open()
        request("1", "default", 0)
        request("2", "withCall", 0)
        shown(1)
        window.close()
        verify(window.isClosing)
        verify(!windows.objectAt(0).visible)
        verify(!windows.objectAt(1).visible)
    }

    // A notification is a notification window: closing fades it out with its close button
    // disabled, and the manager removes it once the window says the fade has finished.
    function test_closingFadesOutBeforeRemoval() {
        open()
        request("1", "default", 0)
        const notification = shown(0)
        tryCompare(notification, "frameOpacity", 1)
        faded.clear()
        faded.target = notification
        const close = child("closeButton", notification.contentItem)
        mouseClick(close)
        verify(notification.hiding)
        verify(!close.enabled)
        compare(windows.count, 1)
        tryCompare(windows, "count", 0)
        compare(faded.count, 1)
    }

    SignalSpy {
        id: faded

        signalName: "hideAnimationFinished"
    }
    SignalSpy {
        id: answers

        target: ZOVApplication
        signalName: "notificationUiEvent"
    }
}
