import QtQuick
import QtQuick.Controls
import QtTest
import zov.utility
import "qrc:/ui/Components" as Components

// The shared list popup, message box and note editor, placed as the main window places them.
Item {
    id: rootPage

    width: 800
    height: 600

    RegularExpressionValidator {
        id: dateValidator
        regularExpression: /^\d{4}-\d{2}-\d{2}$/
    }
    Components.GlobalListPopup {
        id: globalListPopup
    }
    Components.MessageBox {
        id: messageBox
    }
    Components.TextEditor {
        id: textEditor
    }

    readonly property var entries: [
        { "id": "a", "text": "Alpha" },
        { "id": "b", "text": "Bravo, a rather longer entry for the width", "icon": "call.svg" },
        { "id": "c", "text": "Charlie", "enabled": false }
    ]

    Component {
        id: dropdownComponent
        // Keeps its choice, as a drop-down whose entry is not bound to a state does.
        Components.Dropdown { x: 20; y: 20; width: 160; popupModel: rootPage.entries; holdsChoice: true }
    }
    Component {
        id: boundDropdownComponent
        // Shows a state it does not own: a choice goes out, the state answers.
        Components.Dropdown {
            property int state: 0
            x: 20; y: 20; width: 160; popupModel: rootPage.entries
            currentIndex: state
        }
    }
    Component {
        id: toolDropdownComponent
        Components.ToolDropdown { x: 300; y: 20 }
    }
    Component {
        id: roundDropdownComponent
        Components.RoundDropdown { x: 400; y: 20 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: focusButtonComponent
        Components.RectButton { x: 20; y: 540; text: "Ask" }
    }
    Component {
        id: answerComponent

        Connections {
            property int ok: 0
            property int cancel: 0
            property string note: ""

            enabled: false
            ignoreUnknownSignals: true
            function onOkClicked(text) { ++ok; if (text !== undefined) note = text }
            function onCancelClicked() { ++cancel }
        }
    }
    Component {
        id: splitterComponent

        Components.Splitter {
            width: 200
            height: 400
            snapTo: 52

            Rectangle { color: "gray"; SplitView.preferredHeight: 110 }
            Rectangle { color: "white" }
        }
    }
    Component {
        id: listComponent

        Components.ExtListView {
            width: 200
            height: 200
            model: 100
            headerPositioning: ListView.OverlayHeader
            header: Components.MoveTopButton {}
            delegate: Rectangle { width: 200; height: 40 }
        }
    }
    Component {
        id: datePickerComponent
        Components.DatePicker { x: 20; y: 100; width: 240 }
    }
    Component {
        id: stackComponent

        Components.AnimatedStackLayout {
            width: 100
            height: 100
            padding: 10

            Item {}
            Item {}
            Item {}
        }
    }
    Component {
        id: shortcutComponent
        Components.AppShortcut {}
    }

    TestCase {
        name: "Popups"
        when: windowShown

        function cleanup() {
            globalListPopup.close()
            messageBox.close()
            tryCompare(globalListPopup, "visible", false)
            tryCompare(messageBox, "visible", false)
        }

        function arrowOf(dropdown) {
            for (let i = 0; i < dropdown.children.length; ++i) {
                const child = dropdown.children[i]
                if (child.connector === dropdown)
                    return child
            }
            return null
        }

        function rowAt(index) {
            return globalListPopup.contentItem.itemAtIndex(index)
        }

        function test_dropButtonWithOneEntry_data() {
            return [
                { tag: "dropdown", component: dropdownComponent, shown: true },
                { tag: "tool dropdown", component: toolDropdownComponent, shown: false },
                { tag: "round dropdown", component: roundDropdownComponent, shown: false }
            ]
        }

        function test_dropButtonWithOneEntry(data) {
            const control = createTemporaryObject(data.component, rootPage,
                                                  { popupModel: [{ "id": "x", "text": "Only" }] })
            compare(arrowOf(control).visible, data.shown)
            control.popupModel = rootPage.entries
            compare(arrowOf(control).visible, true)
            compare(control.width, data.component === dropdownComponent ? 160 : 54)
        }

        function test_popupOpensBelowAndGrows() {
            const dropdown = createTemporaryObject(dropdownComponent, rootPage)
            compare(dropdown.displayText, "Alpha")
            mouseClick(arrowOf(dropdown))
            tryCompare(globalListPopup, "opened", true)
            verify(dropdown.isPopupOpenedForThis)
            compare(globalListPopup.count, 3)
            tryCompare(globalListPopup, "height", 3 * 42 + 2)
            compare(globalListPopup.y, dropdown.y + dropdown.height + 8)
            // Grown to the widest row (with its icon), capped at 300, right edges aligned.
            verify(globalListPopup.width > 200 && globalListPopup.width <= 300)
            compare(globalListPopup.x, dropdown.x + dropdown.width - globalListPopup.width < 0
                    ? 0 : dropdown.x + dropdown.width - globalListPopup.width)
        }

        function test_popupStaysInsideWindow() {
            const dropdown = createTemporaryObject(dropdownComponent, rootPage,
                                                   { x: 700, horizontalPopupDirection: Components.GlobalListPopupConnector.Right,
                                                     popupFixedWidth: 250 })
            dropdown.openPopup()
            tryCompare(globalListPopup, "opened", true)
            compare(globalListPopup.width, 250)
            compare(globalListPopup.x, rootPage.width - 250)
            dropdown.verticalPopupDirection = Components.GlobalListPopupConnector.Up
            dropdown.y = 400
            globalListPopup.updatePosition()
            compare(globalListPopup.y, 400 - globalListPopup.height - 8)
        }

        function test_arrowClosesWithoutReopening() {
            const dropdown = createTemporaryObject(dropdownComponent, rootPage)
            const arrow = arrowOf(dropdown)
            mouseClick(arrow)
            tryCompare(globalListPopup, "opened", true)
            mouseClick(arrow)
            tryCompare(globalListPopup, "visible", false)
            wait(50)
            compare(globalListPopup.visible, false)
            mouseClick(arrow)
            tryCompare(globalListPopup, "opened", true)
        }

        // A choice answers the control that opened the popup, and nobody else.
        function test_choiceAnswersOnlyTheCaller() {
            const first = createTemporaryObject(dropdownComponent, rootPage)
            const second = createTemporaryObject(dropdownComponent, rootPage, { y: 300 })
            const firstSpy = createTemporaryObject(spyComponent, rootPage, { target: first, signalName: "clicked" })
            const secondSpy = createTemporaryObject(spyComponent, rootPage, { target: second, signalName: "clicked" })
            first.openPopup()
            tryCompare(globalListPopup, "height", 3 * 42 + 2)
            tryVerify(() => rowAt(1) !== null)
            mouseClick(rowAt(1))
            compare(firstSpy.count, 1)
            compare(firstSpy.signalArguments[0][0], "b")
            compare(firstSpy.signalArguments[0][1], 1)
            compare(first.currentIndex, 1)
            compare(first.displayText, rootPage.entries[1].text)
            compare(secondSpy.count, 0)
            tryCompare(globalListPopup, "visible", false)
            verify(!first.connection.enabled)
        }

        // A choice leaves a drop-down bound to a state following that state.
        function test_choiceKeepsTheBinding() {
            const dropdown = createTemporaryObject(boundDropdownComponent, rootPage)
            dropdown.openPopup()
            tryVerify(() => rowAt(1) !== null)
            mouseClick(rowAt(1))
            tryCompare(globalListPopup, "visible", false)
            compare(dropdown.currentIndex, 0)
            dropdown.state = 1
            compare(dropdown.currentIndex, 1)
        }

        function test_disabledEntryIgnoresClicks() {
            const dropdown = createTemporaryObject(dropdownComponent, rootPage)
            const spy = createTemporaryObject(spyComponent, rootPage, { target: dropdown, signalName: "clicked" })
            dropdown.openPopup()
            tryCompare(globalListPopup, "opened", true)
            tryCompare(globalListPopup, "height", 3 * 42 + 2)
            tryVerify(() => rowAt(2) !== null)
            verify(rowAt(0).entry.enabled)
            verify(!rowAt(2).entry.enabled)
            mouseClick(rowAt(2))
            compare(spy.count, 0)
            verify(globalListPopup.visible)
        }

        function test_messageBoxAnswers_data() {
            return [
                { tag: "ok", ok: true, cancel: true, action: "ok", answers: [1, 0] },
                { tag: "cancel", ok: true, cancel: true, action: "cancel", answers: [0, 1] },
                { tag: "escape with cancel", ok: true, cancel: true, action: "escape", answers: [0, 1] },
                { tag: "background with cancel", ok: true, cancel: true, action: "background", answers: [0, 1] },
                { tag: "background with ok only", ok: true, cancel: false, action: "background", answers: [1, 0] },
                { tag: "escape with ok only", ok: true, cancel: false, action: "escape", answers: [0, 0] },
                { tag: "return with both", ok: true, cancel: true, action: "return", answers: [1, 0] },
                { tag: "enter with ok only", ok: true, cancel: false, action: "enter", answers: [1, 0] },
                { tag: "return with cancel only", ok: false, cancel: true, action: "return", answers: [0, 1] },
                { tag: "space on the focused cancel", ok: true, cancel: true, action: "space", answers: [0, 1] }
            ]
        }

        function test_messageBoxAnswers(data) {
            const asking = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            const other = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            messageBox.show("Warning", "Restart?", data.ok, data.cancel, asking)
            tryCompare(messageBox, "opened", true)
            verify(asking.enabled && !other.enabled)
            const buttons = messageBox.contentItem.children[0].children[1].children[2].children
            if (data.action === "ok")
                mouseClick(buttons[0])
            else if (data.action === "cancel")
                mouseClick(buttons[1])
            else if (data.action === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.action === "return")
                keyClick(Qt.Key_Return)
            else if (data.action === "enter")
                keyClick(Qt.Key_Enter)
            else if (data.action === "space")
                keyClick(Qt.Key_Space)
            else
                mouseClick(messageBox.contentItem, 5, 5)
            compare([asking.ok, asking.cancel], data.answers)
            compare([other.ok, other.cancel], [0, 0])
            const answered = data.answers[0] + data.answers[1] > 0
            compare(asking.enabled, !answered)
            tryCompare(messageBox, "visible", !answered)
        }

        // What is shown while a question is up waits for its answer: the first asker hears only
        // its own answer, then the box shows the next, whose answer reaches only its asker.
        function test_messageBoxQueuesQuestions_data() {
            return [
                { tag: "a question, ok", second: true, action: "ok", answers: [1, 0] },
                { tag: "a question, cancel", second: true, action: "cancel", answers: [0, 1] },
                { tag: "a notice", second: false, action: "ok", answers: [0, 0] }
            ]
        }

        function test_messageBoxQueuesQuestions(data) {
            const first = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            const second = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            messageBox.show("Call", "Call 112?", true, true, first)
            tryCompare(messageBox, "opened", true)
            messageBox.show("Warning", "Remove settings?", true, data.second, data.second ? second : null)
            // The same question again waits once.
            messageBox.show("Warning", "Remove settings?", true, data.second, data.second ? second : null)
            compare([first.ok, first.cancel], [0, 0])
            verify(first.enabled && !second.enabled)
            compare(messageBox.text, "Call 112?")
            const buttons = messageBox.contentItem.children[0].children[1].children[2].children
            mouseClick(buttons[0])
            compare([first.ok, first.cancel], [1, 0])
            verify(!first.enabled)
            compare(messageBox.header, "Warning")
            compare(messageBox.text, "Remove settings?")
            compare(second.enabled, data.second)
            verify(messageBox.visible)
            mouseClick(buttons[data.action === "ok" ? 0 : 1])
            compare([first.ok, first.cancel], [1, 0])
            compare([second.ok, second.cancel], data.answers)
            verify(!second.enabled)
            tryCompare(messageBox, "visible", false)
        }

        // A box its owner closes without an answer shows what waited, once it is gone.
        function test_messageBoxClosedShowsTheNext() {
            const first = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            messageBox.show("Select", "Press a key", true, true, first)
            tryCompare(messageBox, "opened", true)
            messageBox.show("Error", "The call could not be held.", true, false, null)
            messageBox.close()
            verify(!first.enabled)
            tryCompare(messageBox, "text", "The call could not be held.")
            tryCompare(messageBox, "opened", true)
            compare([first.ok, first.cancel], [0, 0])
        }

        // An answer that asks the next question leaves the box up with that question's asker.
        function test_messageBoxAnswerAsksAgain() {
            const next = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            const first = createTemporaryObject(answerComponent, rootPage, { target: messageBox })
            const ask = () => messageBox.show("Call", "Call 113?", true, true, next)
            messageBox.okClicked.connect(ask)
            messageBox.show("Call", "Call 112?", true, true, first)
            tryCompare(messageBox, "opened", true)
            const buttons = messageBox.contentItem.children[0].children[1].children[2].children
            mouseClick(buttons[0])
            messageBox.okClicked.disconnect(ask)
            compare([first.ok, first.cancel], [1, 0])
            compare([next.ok, next.cancel], [0, 0])
            verify(next.enabled && !first.enabled)
            compare(messageBox.text, "Call 113?")
            wait(200)
            verify(messageBox.visible)
            mouseClick(buttons[1])
            compare([next.ok, next.cancel], [0, 1])
            tryCompare(messageBox, "visible", false)
        }

        function test_messageBoxKeepsTextsAndButtons() {
            messageBox.show("Warning", "First", true, true, null)
            tryCompare(messageBox, "opened", true)
            messageBox.close()
            tryCompare(messageBox, "visible", false)
            messageBox.show("", "", true, false, null)
            tryCompare(messageBox, "opened", true)
            compare(messageBox.header, "Warning")
            compare(messageBox.text, "First")
            const buttons = messageBox.contentItem.children[0].children[1].children[2].children
            verify(buttons[0].visible)
            verify(!buttons[1].visible)
            // A click on the panel answers nothing.
            const spy = createTemporaryObject(spyComponent, rootPage, { target: messageBox, signalName: "okClicked" })
            mouseClick(messageBox.contentItem.children[0], 10, 10)
            compare(spy.count, 0)
        }

        function inside(item, container) {
            for (; item; item = item.parent) {
                if (item === container)
                    return true
            }
            return false
        }

        // The box holds the keyboard while it is up: Tab and Shift+Tab stay on its buttons, and
        // the focus goes back where it was when the box closes.
        function test_messageBoxHoldsAndGivesBackTheFocus() {
            const button = createTemporaryObject(focusButtonComponent, rootPage)
            button.forceActiveFocus()
            messageBox.show("Warning", "Restart?", true, true, null)
            tryCompare(messageBox, "opened", true)
            const seen = []
            for (let i = 0; i < 4; ++i) {
                keyClick(i % 2 ? Qt.Key_Backtab : Qt.Key_Tab, i % 2 ? Qt.ShiftModifier : Qt.NoModifier)
                const item = rootPage.Window.activeFocusItem
                verify(inside(item, messageBox.contentItem), "the focus left the box")
                seen.push(accessibilityWalk.name(item))
            }
            verify(seen.indexOf("OK") >= 0 && seen.indexOf("Cancel") >= 0, seen.join())
            keyClick(Qt.Key_Escape)
            tryCompare(messageBox, "visible", false)
            verify(button.activeFocus)
        }

        // The list opens from the keyboard, the arrows, Home and End step over disabled rows,
        // Return chooses, Escape closes without a choice; the focus comes back each time.
        function test_dropdownByKeyboard_data() {
            return [
                { tag: "space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
                { tag: "alt+down", key: Qt.Key_Down, modifiers: Qt.AltModifier },
                { tag: "f4", key: Qt.Key_F4, modifiers: Qt.NoModifier }
            ]
        }

        function test_dropdownByKeyboard(data) {
            const dropdown = createTemporaryObject(dropdownComponent, rootPage)
            const spy = createTemporaryObject(spyComponent, rootPage, { target: dropdown, signalName: "clicked" })
            compare(accessibilityWalk.role(dropdown), "ComboBox")
            compare(accessibilityWalk.name(dropdown), "Alpha")
            dropdown.forceActiveFocus()
            keyClick(data.key, data.modifiers)
            tryCompare(globalListPopup, "opened", true)
            verify(dropdown.isPopupOpenedForThis)
            const list = globalListPopup.contentItem
            verify(list.activeFocus)
            compare(list.currentIndex, 0)
            tryVerify(() => rowAt(2) !== null)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Home)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_End)
            compare(list.currentIndex, 1)
            compare(accessibilityWalk.name(list), rootPage.entries[1].text)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "b")
            compare(dropdown.currentIndex, 1)
            tryCompare(globalListPopup, "visible", false)
            verify(dropdown.activeFocus)
            keyClick(data.key, data.modifiers)
            tryCompare(globalListPopup, "opened", true)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Escape)
            tryCompare(globalListPopup, "visible", false)
            compare(spy.count, 1)
            compare(dropdown.currentIndex, 1)
            verify(dropdown.activeFocus)
        }

        // The note editor keeps Tab inside, cancels on Escape and gives the focus back.
        function test_textEditorKeys() {
            const button = createTemporaryObject(focusButtonComponent, rootPage)
            const asking = createTemporaryObject(answerComponent, rootPage, { target: textEditor })
            button.forceActiveFocus()
            textEditor.open("Note", "old", true, true, asking)
            const area = textEditor.children[1].children[1].children[1]
            verify(area.activeFocus)
            const names = []
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Tab)
                names.push(accessibilityWalk.name(rootPage.Window.activeFocusItem))
            }
            compare(names, ["OK", "Cancel", "Enter note (max characters 255)"])
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(accessibilityWalk.name(rootPage.Window.activeFocusItem), "Cancel")
            compare(area.text, "old")
            keyClick(Qt.Key_Escape)
            compare(asking.cancel, 1)
            compare(asking.ok, 0)
            tryCompare(textEditor, "visible", false)
            verify(button.activeFocus)
        }

        function test_textEditorAnswersWithText() {
            const asking = createTemporaryObject(answerComponent, rootPage, { target: textEditor })
            textEditor.open("Note", "old", true, true, asking)
            verify(textEditor.visible && asking.enabled)
            const area = textEditor.children[1].children[1].children[1]
            compare(area.text, "old")
            area.text = "new note"
            const okButton = textEditor.children[1].children[1].children[2].children[0]
            mouseClick(okButton)
            compare(asking.ok, 1)
            compare(asking.note, "new note")
            verify(!asking.enabled)
            tryCompare(textEditor, "visible", false)
            textEditor.open("Note", "", true, true, null)
            compare(area.text, "")
            textEditor.close()
            tryCompare(textEditor, "visible", false)
        }

        function test_splitterSnaps_data() {
            return [
                { tag: "down", height: 110, snapped: 104 },
                { tag: "tie goes up", height: 130, snapped: 156 },
                { tag: "on a step", height: 104, snapped: 104 }
            ]
        }

        function test_splitterSnaps(data) {
            const splitter = createTemporaryObject(splitterComponent, rootPage)
            const first = splitter.contentChildren[0]
            first.SplitView.preferredHeight = data.height
            tryCompare(first, "height", data.height)
            const spy = createTemporaryObject(spyComponent, rootPage, { target: splitter, signalName: "handleReleased" })
            const handleY = data.height + splitter.handleWidth / 2
            mousePress(splitter, 100, handleY)
            mouseRelease(splitter, 100, handleY)
            tryCompare(spy, "count", 1)
            tryCompare(first, "height", data.snapped)
        }

        function test_moveTopButtonAfter500() {
            const list = createTemporaryObject(listComponent, rootPage)
            const button = list.headerItem
            compare(button.height, 0)
            list.contentY = 400
            compare(button.visible, false)
            list.contentY = 501
            tryCompare(button, "height", 30)
            mouseClick(button)
            tryCompare(list, "contentY", list.originY)
            tryCompare(button, "height", 0)
        }

        function test_datePickerMonths() {
            const picker = createTemporaryObject(datePickerComponent, rootPage,
                                                 { currentDate: new Date(2024, 0, 31) })
            compare(picker.currentText, "2024-01-31")
            picker.currentDate = ZOVUtility.addMonth(picker.currentDate)
            compare(picker.currentText, "2024-02-29")
            picker.currentDate = ZOVUtility.subMonth(new Date(2024, 2, 31))
            compare(picker.currentDate.getDate(), 29)
        }

        function test_datePickerTypedDate_data() {
            return [
                { tag: "valid", text: "2023-07-14", date: [2023, 6, 14] },
                { tag: "no such day", text: "2023-02-30", date: [2024, 4, 1] },
                { tag: "other form", text: "14.07.2023", date: [2024, 4, 1] }
            ]
        }

        function test_datePickerTypedDate(data) {
            const picker = createTemporaryObject(datePickerComponent, rootPage,
                                                 { currentDate: new Date(2024, 4, 1) })
            const input = picker.children[1].children[0]
            input.text = data.text
            compare(Qt.formatDate(picker.currentDate, "yyyy-MM-dd"),
                    Qt.formatDate(new Date(data.date[0], data.date[1], data.date[2]), "yyyy-MM-dd"))
            compare(picker.currentDate.getHours(), 0)
        }

        function test_animatedStackShowsCurrentPage() {
            const stack = createTemporaryObject(stackComponent, rootPage)
            const pages = [stack.children[0], stack.children[1], stack.children[2]]
            compare(pages.map(page => page.visible), [true, false, false])
            compare(pages[0].width, 80)
            compare(pages[0].x, 10)
            stack.currentIndex = 2
            compare(pages.map(page => page.visible), [false, false, true])
        }

        // Text fields hand keys to the shortcut list; that activation passes even when disabled.
        function test_appShortcutActivatedByTextInput() {
            const shortcut = createTemporaryObject(shortcutComponent, rootPage,
                                                   { shortcutId: "hangupCall", enabled: false })
            const spy = createTemporaryObject(spyComponent, rootPage, { target: shortcut, signalName: "activated" })
            verify(shortcut.shortcutObject !== null)
            verify(ZOVApplication.settings.selectedUserShared.processTextInputSequence("Alt+Backspace"))
            compare(spy.count, 1)
            shortcut.shortcutId = "noSuchShortcut"
            compare(shortcut.shortcutObject, null)
        }
    }
}
