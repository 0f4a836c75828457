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

    Keys.onPressed: event => {
        const user = ZOVApplication.settings.selectedUserShared
        if (!user)
            return
        const sequence = ZOVUtility.inputKeyToShortcutSequence(event.key, event.modifiers)
        if (user.processTextInputSequence(sequence))
            event.accepted = true
    }
}
