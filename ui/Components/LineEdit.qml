import QtQuick
import QtQuick.Controls as QQC
import Styles
import zov.utility

// A single-line text field with a bottom line. Key presses reach the user's keyboard shortcuts
// first, so shortcuts also work while the field has focus.
QQC.TextField {
    id: root

    property QtObject style: CurrentStyle.object.defaultSingleLineInput
    property bool bottomLineVisible: true
    // Colour of the text cursor.
    property color verticalLineColor: style.textColor

    padding: 0
    font.family: fontRegular.name
    font.pixelSize: 14
    color: enabled ? style.textColor : style.disabledTextColor
    placeholderTextColor: style.placeholderTextColor
    selectByMouse: true
    selectionColor: CurrentStyle.object.textSelection.lightSelectionBackgroundColor
    selectedTextColor: CurrentStyle.object.textSelection.lightSelectedTextColor

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 36
        color: root.style.backgroundColor

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            visible: root.bottomLineVisible
            color: root.activeFocus ? root.style.headlightLineActiveColor
                                    : root.style.headlightLineNormalColor
        }
    }
    cursorDelegate: Rectangle {
        width: 1
        color: root.verticalLineColor
        visible: root.cursorVisible
    }

    // Keys the field needs itself never go to the shortcuts: typing, Tab, Return, the arrows and
    // the editing commands stay with the field, so only combinations with Ctrl, Alt or Meta that
    // edit nothing reach the user's shortcuts.
    function __fieldKeepsKey(event) {
        const chord = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)
        switch (event.key) {
        // A modifier pressed on its own is half a combination yet.
        case Qt.Key_Shift:
        case Qt.Key_Control:
        case Qt.Key_Alt:
        case Qt.Key_Meta:
        case Qt.Key_AltGr:
            return true
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Escape:
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Home:
        case Qt.Key_End:
        case Qt.Key_PageUp:
        case Qt.Key_PageDown:
            return chord === 0
        // Copy, cut, paste and select all. Undo is left out: some platforms also bind it to
        // Alt+Backspace, the hang-up key.
        case Qt.Key_C:
        case Qt.Key_X:
        case Qt.Key_V:
        case Qt.Key_A:
            return chord === 0 || (chord === Qt.ControlModifier
                                   && !(event.modifiers & Qt.ShiftModifier))
        // Moving, selecting and deleting by character or by word; Shift+Insert pastes.
        case Qt.Key_Left:
        case Qt.Key_Right:
        case Qt.Key_Backspace:
        case Qt.Key_Delete:
        case Qt.Key_Insert:
            return chord === 0 || chord === Qt.ControlModifier
        }
        return chord === 0 && event.text !== ""
    }

    Accessible.name: placeholderText

    Keys.onPressed: event => {
        const user = ZOVApplication.settings.selectedUserShared
        if (!user || __fieldKeepsKey(event))
            return
        const sequence = ZOVUtility.inputKeyToShortcutSequence(event.key, event.modifiers)
        if (user.processTextInputSequence(sequence))
            event.accepted = true
    }

    FocusFrame {
        // The text starts at the field's edge: the ring keeps clear of it.
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        // Focus taken from the keyboard; the cursor shows the rest.
        shown: (root.activeFocus && (root.focusReason === Qt.TabFocusReason
                                    || root.focusReason === Qt.BacktabFocusReason
                                    || root.focusReason === Qt.ShortcutFocusReason))
    }
}
