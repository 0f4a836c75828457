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
            verify(user.processedSequences.indexOf("A") >= 0)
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
