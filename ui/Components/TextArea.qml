import QtQuick
import QtQuick.Controls as QQC
import Styles

// A multi-line text input. Enter alone accepts (unless switched off); Ctrl+Enter and Shift+Enter
// break the line. Text beyond `charactersLimit` is cut off at once, pasted text included.
QQC.TextArea {
    id: root

    property QtObject style: CurrentStyle.object.defaultMultiLineInput
    property int charactersLimit: 999999
    property color backgroundColor: style.backgroundColor
    property bool triggerAcceptedOnEnter: true
    property real radius: 5

    signal accepted

    font.family: fontRegular.name
    font.pixelSize: 14
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    color: style.textColor
    placeholderTextColor: style.placeholderTextColor
    selectionColor: CurrentStyle.object.textSelection.darkSelectionBackgroundColor
    selectedTextColor: CurrentStyle.object.textSelection.darkSelectedTextColor
    padding: 10

    background: Rectangle {
        color: root.backgroundColor
        radius: root.radius
    }

    onTextChanged: if (length > charactersLimit) remove(charactersLimit, length)

    function __onEnter(event) {
        const breakLine = event.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)
        if (triggerAcceptedOnEnter && !breakLine) {
            accepted()
            event.accepted = true
        } else if (event.modifiers & Qt.ControlModifier) {
            // The text edit itself ignores Ctrl+Enter.
            remove(selectionStart, selectionEnd)
            insert(cursorPosition, "\n")
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    Keys.onReturnPressed: event => __onEnter(event)
    Keys.onEnterPressed: event => __onEnter(event)

    // Tab and Shift+Tab move the focus on instead of typing a tab, so the area is no trap. A dialog
    // names the items they lead to, to keep them inside.
    property Item tabTarget: null
    property Item backtabTarget: null

    Keys.onTabPressed: (tabTarget ? tabTarget : nextItemInFocusChain(true))
                       .forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: (backtabTarget ? backtabTarget : nextItemInFocusChain(false))
                           .forceActiveFocus(Qt.BacktabFocusReason)
    Accessible.name: placeholderText

    FocusFrame {
        // Focus taken from the keyboard; the cursor shows the rest.
        shown: (root.activeFocus && (root.focusReason === Qt.TabFocusReason
                                    || root.focusReason === Qt.BacktabFocusReason
                                    || root.focusReason === Qt.ShortcutFocusReason))
        controlRadius: root.radius
    }
}
