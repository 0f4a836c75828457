import QtQuick
import QtTest
import Styles
import zov.utility
import "qrc:/ui/Components" as Components

Item {
    id: page

    width: 600
    height: 400

    Component {
        id: counterComponent
        Components.CounterDot {}
    }
    Component {
        id: hiddenTabBarComponent

        // A bar made on a hidden page, as the queue details' while no queue is selected.
        Item {
            property alias bar: bar

            visible: false

            Components.TabBar {
                id: bar

                width: 120
                height: 28

                Components.TabButton { text: "Members" }
                Components.TabButton { text: "History" }
            }
        }
    }
    Component {
        id: tabBarComponent

        Components.TabBar {
            width: 300
            height: 42

            Components.TabButton { text: "One" }
            Components.TabButton { text: "Two"; visible: false }
            Components.TabButton { text: "Three" }
            Components.TabToolButton { iconSource: ZOVUtility.getImage("call.svg") }
        }
    }
    Component {
        id: textAreaComponent
        Components.TextArea { width: 200; height: 100 }
    }
    Component {
        id: lineEditComponent
        Components.LineEdit { width: 200 }
    }
    Component {
        id: passwordFieldComponent

        Components.LineEdit {
            width: 200
            placeholderText: "Your password"
            text: "hunter2"
            Accessible.name: "Password"
        }
    }
    Component {
        id: rectButtonComponent
        Components.RectButton { width: 200 }
    }
    Component {
        id: switcherComponent
        Components.Switcher {}
    }
    Component {
        id: labelComponent
        Components.Label { text: "Label" }
    }
    Component {
        id: svgIconComponent
        Components.SvgIcon {}
    }

    Component {
        id: roundButtonComponent
        Components.RoundButton { tip: "Call" }
    }
    Component {
        id: toolButtonComponent
        Components.ToolButton { tip: "Search" }
    }
    Component {
        id: tabButtonComponent
        Components.TabButton { text: "Contacts" }
    }
    Component {
        id: tabToolButtonComponent
        Components.TabToolButton { tip: "Chats" }
    }
    Component {
        id: checkBoxComponent
        Components.CheckBox { text: "Auto login" }
    }
    Component {
        id: radioButtonComponent
        Components.RadioButton { text: "Work" }
    }
    Component {
        id: sliderComponent
        Components.Slider { Accessible.name: "Volume" }
    }
    Shortcut {
        id: answerShortcut
        sequence: "Alt+Return"
        context: Qt.WindowShortcut
        enabled: false
    }
    Component {
        id: keyRowComponent

        // A control between two plain buttons, for Tab to pass through.
        Row {
            property alias before: before
            property alias after: after

            Components.RectButton { id: before; text: "Before" }
            Components.RectButton { id: after; text: "After" }
        }
    }

    Component {
        id: faultyScreenComponent

        // What the walk of the window tests must find: a nameless button, a role-less focus stop,
        // a button nobody sees, one clipped away and a password field without a name (its
        // placeholder, read as its description, does not name it); not a button below the fold of
        // a page that scrolls to the focused control.
        Item {
            width: 300
            height: 200

            Components.LineEdit {
                objectName: "namelessPassword"
                x: 120
                width: 150
                echoMode: TextInput.Password
                placeholderText: "Password"
                text: "hunter2"
                Accessible.name: ""
            }

            Rectangle {
                objectName: "nameless"
                width: 20
                height: 20
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
            }
            Item {
                objectName: "roleless"
                y: 40
                width: 20
                height: 20
                activeFocusOnTab: true
            }
            Components.RectButton {
                objectName: "unseen"
                y: 80
                text: "Unseen"
                opacity: 0
            }
            Components.RectButton {
                objectName: "fine"
                y: 120
                text: "Fine"
            }
            Item {
                y: 160
                width: 140
                height: 40
                clip: true

                Components.RectButton {
                    objectName: "clipped"
                    y: 60
                    text: "Clipped"
                }
            }
            Flickable {
                id: scroller

                x: 150
                y: 160
                width: 140
                height: 40
                clip: true
                contentHeight: 200

                Components.RectButton {
                    objectName: "scrolled"
                    y: 120
                    text: "Scrolled"
                    onActiveFocusChanged: if (activeFocus) scroller.contentY = y
                }
            }
        }
    }

    Component {
        id: listComponent

        Components.ExtListView {
            width: 200
            height: 100
            model: 5
            Accessible.name: "Numbers"
            delegate: Text { required property int index; height: 30; text: "Row " + index }
        }
    }

    TestCase {
        name: "Keys"
        when: windowShown

        function test_listKeys() {
            const row = createTemporaryObject(keyRowComponent, page)
            const list = createTemporaryObject(listComponent, row)
            list.parent = row
            row.after.parent = null
            row.after.parent = row
            row.before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(list.activeFocus)
            compare(accessibilityWalk.role(list), "List")
            compare(accessibilityWalk.name(list), "Numbers")
            const steps = [[Qt.Key_Down, 1], [Qt.Key_End, 4], [Qt.Key_Down, 4], [Qt.Key_Home, 0],
                           [Qt.Key_Up, 0], [Qt.Key_Down, 1]]
            for (const step of steps) {
                keyClick(step[0])
                compare(list.currentIndex, step[1])
            }
            keyClick(Qt.Key_Tab)
            verify(row.after.activeFocus)
        }

        function test_walkFindsFaults() {
            const problems = accessibilityWalk.problems(createTemporaryObject(faultyScreenComponent, page))
            const found = problems.map(line => line.split(" ")[0] + ": " + line.split(" but ")[1]).sort()
            // The nameless button twice: among the focus stops and in the accessibility tree.
            compare(found, ["clipped: lies outside the window or its clipped parent",
                            "nameless: has no accessible name", "nameless: has no name",
                            "namelessPassword: has no accessible name",
                            "namelessPassword: has no name",
                            "roleless: has no accessible role", "unseen: is invisible to AT",
                            "unseen: is transparent"])
        }

        // A password field reaches a screen reader by its name, marked as a password field, and
        // with one mask character for each typed character at most, in every echo mode that
        // hides the text; typing more changes nothing of that.
        function test_passwordFieldIsNamedAndMasked_data() {
            return [
                { tag: "password", echoMode: TextInput.Password, masked: true },
                { tag: "password echo on edit", echoMode: TextInput.PasswordEchoOnEdit,
                  masked: true },
                { tag: "no echo", echoMode: TextInput.NoEcho, masked: false }
            ]
        }

        function test_passwordFieldIsNamedAndMasked(data) {
            const row = createTemporaryObject(keyRowComponent, page)
            const field = createTemporaryObject(passwordFieldComponent, row,
                                                { echoMode: data.echoMode })
            field.parent = row
            row.after.parent = null
            row.after.parent = row
            row.before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(field.activeFocus)
            compare(accessibilityWalk.role(field), "EditableText")
            compare(accessibilityWalk.name(field), "Password")
            compare(accessibilityWalk.description(field), "Your password")
            verify(accessibilityWalk.hidesText(field))
            const shown = data.masked ? field.passwordCharacter.repeat(7) : ""
            compare(accessibilityWalk.shownText(field), shown + "\n" + shown)
            // (A field that shows the text while edited starts afresh on the first key.)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_X)
            verify(field.text.endsWith("x"))
            const typed = data.masked ? field.passwordCharacter.repeat(field.text.length) : ""
            compare(accessibilityWalk.shownText(field), typed + "\n" + typed)
            compare(accessibilityWalk.name(field), "Password")
            compare(accessibilityWalk.problems(row), [])
        }

        function focusFrameOf(control) {
            for (let i = 0; i < control.children.length; ++i) {
                if (control.children[i].controlRadius !== undefined)
                    return control.children[i]
            }
            return null
        }

        // Each control: Tab reaches it and shows the focus ring, its keys act, and a screen
        // reader reads its role and name.
        function test_controlKeys_data() {
            return [
                { tag: "RectButton space", component: rectButtonComponent, props: { text: "Save" },
                  key: Qt.Key_Space, signal: "clicked", role: "Button", name: "Save" },
                { tag: "RectButton return", component: rectButtonComponent, props: { text: "Save" },
                  key: Qt.Key_Return, signal: "clicked", role: "Button", name: "Save" },
                { tag: "RectButton enter", component: rectButtonComponent, props: { text: "Save" },
                  key: Qt.Key_Enter, signal: "clicked", role: "Button", name: "Save" },
                { tag: "RectButton icon only", component: rectButtonComponent,
                  props: { tip: "Add", iconSource: ZOVUtility.getImage("add.svg") },
                  key: Qt.Key_Space, signal: "clicked", role: "Button", name: "Add" },
                { tag: "RoundButton space", component: roundButtonComponent, props: {},
                  key: Qt.Key_Space, signal: "clicked", role: "Button", name: "Call" },
                { tag: "RoundButton return", component: roundButtonComponent, props: {},
                  key: Qt.Key_Return, signal: "clicked", role: "Button", name: "Call" },
                { tag: "ToolButton space", component: toolButtonComponent, props: {},
                  key: Qt.Key_Space, signal: "clicked", role: "Button", name: "Search" },
                { tag: "ToolButton return", component: toolButtonComponent, props: {},
                  key: Qt.Key_Return, signal: "clicked", role: "Button", name: "Search" },
                { tag: "TabButton", component: tabButtonComponent, props: {},
                  key: Qt.Key_Space, signal: "clicked", role: "PageTab", name: "Contacts" },
                { tag: "TabToolButton", component: tabToolButtonComponent, props: {},
                  key: Qt.Key_Return, signal: "clicked", role: "PageTab", name: "Chats" },
                { tag: "Switcher", component: switcherComponent, props: { tip: "Call waiting" },
                  key: Qt.Key_Space, signal: "clicked", role: "CheckBox", name: "Call waiting",
                  toggles: true },
                { tag: "CheckBox", component: checkBoxComponent, props: {},
                  key: Qt.Key_Space, signal: "clicked", role: "CheckBox", name: "Auto login",
                  toggles: true },
                { tag: "RadioButton", component: radioButtonComponent, props: {},
                  key: Qt.Key_Space, signal: "clicked", role: "RadioButton", name: "Work",
                  toggles: true },
                { tag: "Slider", component: sliderComponent, props: {},
                  key: Qt.Key_Right, signal: "moved", role: "Slider", name: "Volume" }
            ]
        }

        function test_controlKeys(data) {
            const row = createTemporaryObject(keyRowComponent, page)
            const control = createTemporaryObject(data.component, row, data.props)
            control.parent = row
            row.after.parent = null
            row.after.parent = row
            const spy = createTemporaryObject(spyComponent, page,
                                              { target: control, signalName: data.signal })
            row.before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(control.activeFocus, "Tab reaches the control")
            const ring = focusFrameOf(control)
                    || (control.handle ? focusFrameOf(control.handle) : null)
            verify(ring !== null && ring.visible, "the focus ring shows")
            const wasChecked = control.checked
            keyClick(data.key)
            compare(spy.count, 1)
            if (data.toggles)
                compare(control.checked, !wasChecked)
            compare(accessibilityWalk.role(control), data.role)
            compare(accessibilityWalk.name(control), data.name)
            keyClick(Qt.Key_Tab)
            verify(row.after.activeFocus, "Tab leaves the control")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(control.activeFocus, "Shift+Tab comes back")
            verify(!focusFrameOf(row.after).visible)
        }

        // A focused button takes Return pressed alone; held with a modifier it stays the window's
        // shortcut (Alt+Return answers the ringing call wherever the focus is).
        function test_focusedButtonLeavesShortcutKeys_data() {
            return [
                { tag: "RectButton", component: rectButtonComponent, props: { text: "Save" } },
                { tag: "RoundButton", component: roundButtonComponent, props: {} },
                { tag: "ToolButton", component: toolButtonComponent, props: {} },
                { tag: "TabButton", component: tabButtonComponent, props: {} },
                { tag: "TabToolButton", component: tabToolButtonComponent, props: {} }
            ]
        }

        function test_focusedButtonLeavesShortcutKeys(data) {
            const button = createTemporaryObject(data.component, page, data.props)
            // One shortcut for all rows: a second one on the same keys would make both ambiguous.
            const answer = answerShortcut
            answer.enabled = true
            const clicks = createTemporaryObject(spyComponent, page,
                                                 { target: button, signalName: "clicked" })
            const answers = createTemporaryObject(spyComponent, page,
                                                  { target: answer, signalName: "activated" })
            button.forceActiveFocus()
            keyClick(Qt.Key_Return, Qt.AltModifier)
            compare(answers.count, 1)
            compare(clicks.count, 0)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(clicks.count, 2)
            compare(answers.count, 1)
        }

        function cleanup() {
            answerShortcut.enabled = false
        }

        // Not every press comes from the keyboard: a disabled button takes no keys.
        function test_disabledButtonTakesNoFocus() {
            const row = createTemporaryObject(keyRowComponent, page)
            const button = createTemporaryObject(rectButtonComponent, row, { text: "Off", enabled: false })
            button.parent = row
            row.after.parent = null
            row.after.parent = row
            row.before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(row.after.activeFocus)
        }
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function test_counterDot_data() {
            return [
                { tag: "zero", count: 0, visible: false, text: "0" },
                { tag: "five", count: 5, visible: true, text: "5" },
                { tag: "99", count: 99, visible: true, text: "99" },
                { tag: "100", count: 100, visible: true, text: "99+" }
            ]
        }

        function test_counterDot(data) {
            const dot = createTemporaryObject(counterComponent, page, { count: data.count })
            compare(dot.visible, data.visible)
            compare(dot.text, data.text)
            compare(dot.radius, 8)
        }

        function test_tabBarSharesWidth() {
            const bar = createTemporaryObject(tabBarComponent, page)
            const tabs = [bar.children[1], bar.children[2], bar.children[3], bar.children[4]]
            tryCompare(tabs[0], "width", 100)
            compare(tabs[2].width, 100)
            compare(tabs[3].x, 200)
            compare(tabs[3].width, bar.width - tabs[3].x)
            compare(tabs[0].checked, true)

            mouseClick(tabs[2])
            compare(bar.currentIndex, 2)
            verify(tabs[2].checked && !tabs[0].checked)
            mouseClick(tabs[3])
            compare(bar.currentIndex, 3)
            verify(tabs[3].checked && !tabs[2].checked)

            // Showing the hidden tab shares the width among four.
            tabs[1].visible = true
            tryCompare(tabs[0], "width", 75)
            tryCompare(tabs[3], "width", 75)
        }

        // The tabs of a bar made while its page hid it share the bar once it shows: the last
        // one is not left at the bar's end with no width.
        function test_tabBarMadeHiddenWholeWhenShown() {
            const holder = createTemporaryObject(hiddenTabBarComponent, page)
            holder.visible = true
            const tabs = [holder.bar.children[1], holder.bar.children[2]]
            tryCompare(tabs[0], "width", 60)
            tryCompare(tabs[1], "x", 60)
            compare(tabs[1].width, 60)
        }

        function test_textAreaCutsAtLimit() {
            const area = createTemporaryObject(textAreaComponent, page, { charactersLimit: 255 })
            area.insert(0, "x".repeat(300))
            compare(area.length, 255)
            area.insert(10, "yy")
            compare(area.length, 255)
        }

        function test_textAreaEnter_data() {
            return [
                { tag: "enter accepts", modifiers: Qt.NoModifier, trigger: true, accepted: 1, text: "ab" },
                { tag: "shift enter breaks", modifiers: Qt.ShiftModifier, trigger: true, accepted: 0, text: "a\nb" },
                { tag: "ctrl enter breaks", modifiers: Qt.ControlModifier, trigger: true, accepted: 0, text: "a\nb" },
                { tag: "switched off", modifiers: Qt.NoModifier, trigger: false, accepted: 0, text: "a\nb" }
            ]
        }

        function test_textAreaEnter(data) {
            const area = createTemporaryObject(textAreaComponent, page,
                                               { triggerAcceptedOnEnter: data.trigger })
            const spy = createTemporaryObject(spyComponent, page, { target: area, signalName: "accepted" })
            area.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return, data.modifiers)
            keyClick(Qt.Key_B)
            compare(spy.count, data.accepted)
            compare(area.text, data.text)
        }

        // A key that is a shortcut of the user fires it and never reaches the field.
        function test_lineEditHandsKeysToShortcuts() {
            const field = createTemporaryObject(lineEditComponent, page)
            const user = ZOVApplication.settings.selectedUserShared
            const answer = user.findShortcut("answerIncomingCall")
            const spy = createTemporaryObject(spyComponent, page,
                                              { target: answer, signalName: "triggeredByTextInput" })
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return, Qt.AltModifier)
            keyClick(Qt.Key_B)
            compare(spy.count, 1)
            compare(field.text, "ab")
        }

        // Keys the field needs itself never reach the shortcuts, even when a shortcut has them.
        function test_lineEditKeepsItsOwnKeys_data() {
            return [
                { tag: "letter", key: Qt.Key_A, modifiers: Qt.NoModifier, offered: false },
                { tag: "space", key: Qt.Key_Space, modifiers: Qt.NoModifier, offered: false },
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, offered: false },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, offered: false },
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier, offered: false },
                { tag: "Backspace", key: Qt.Key_Backspace, modifiers: Qt.NoModifier, offered: false },
                { tag: "Home", key: Qt.Key_Home, modifiers: Qt.NoModifier, offered: false },
                { tag: "Ctrl+A selects all", key: Qt.Key_A, modifiers: Qt.ControlModifier, offered: false },
                { tag: "Ctrl+V pastes", key: Qt.Key_V, modifiers: Qt.ControlModifier, offered: false },
                { tag: "Ctrl+Right moves a word", key: Qt.Key_Right, modifiers: Qt.ControlModifier,
                  offered: false },
                { tag: "Alt+Return", key: Qt.Key_Return, modifiers: Qt.AltModifier, offered: true },
                { tag: "Alt+Backspace", key: Qt.Key_Backspace, modifiers: Qt.AltModifier, offered: true },
                { tag: "Ctrl+F", key: Qt.Key_F, modifiers: Qt.ControlModifier, offered: true },
                { tag: "F5", key: Qt.Key_F5, modifiers: Qt.NoModifier, offered: true }
            ]
        }

        function test_lineEditKeepsItsOwnKeys(data) {
            const field = createTemporaryObject(lineEditComponent, page)
            const user = ZOVApplication.settings.selectedUserShared
            field.forceActiveFocus()
            user.processedSequences = []
            keyClick(data.key, data.modifiers)
            compare(user.processedSequences.length > 0, data.offered)
        }

        function test_rectButtonLayout() {
            const plain = createTemporaryObject(rectButtonComponent, page, { text: "Save" })
            const row = plain.children[1]
            compare(row.x, (plain.width - row.implicitWidth) / 2)
            compare(plain.implicitWidth, plain.contentWidth + 36)
            const withIcon = createTemporaryObject(rectButtonComponent, page,
                                                   { text: "Save", iconSource: ZOVUtility.getImage("save.svg") })
            compare(withIcon.children[1].x, 18)
            compare(withIcon.contentWidth, withIcon.children[1].children[1].implicitWidth + 24 + 8)
        }

        // The handler of clicked() reads the new state.
        function test_switcherTogglesBeforeClicked() {
            const switcher = createTemporaryObject(switcherComponent, page)
            let seen = []
            switcher.clicked.connect(() => seen.push(switcher.checked))
            mouseClick(switcher)
            mouseClick(switcher)
            compare(seen, [true, false])
        }

        function test_labelColours() {
            const label = createTemporaryObject(labelComponent, page)
            const style = CurrentStyle.object.label
            compare(label.color, style.textNormalColor)
            label.error = true
            compare(label.color, style.textErrorColor)
            label.enabled = false
            compare(label.color, style.textDisabledColor)
        }

        function test_svgIconHiddenWithoutSource() {
            const icon = createTemporaryObject(svgIconComponent, page, { iconSize: 20 })
            compare(icon.visible, false)
            compare(icon.implicitWidth, 20)
            icon.source = ZOVUtility.getImage("call.svg")
            compare(icon.visible, true)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
