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
}
