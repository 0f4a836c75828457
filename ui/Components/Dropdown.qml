import QtQuick
import QtQuick.Controls as QQC
import Styles

// A drop-down field: the selected entry's text (or an editable text), and a drop arrow that
// opens the shared list popup.
GlobalListPopupConnector {
    id: root

    property QtObject style: CurrentStyle.object.dropdownForLightBackground
    property bool editable: false
    property string disabledText: ""
    property int currentTextLeftPadding: 0
    property var validator: null
    property int maximumInputLength: 9999999
    property int inputMethodHints: Qt.ImhNone
    property bool acceptableInput: false
    property bool editing: false
    property bool underlineVisible: true
    property alias inputText: field.text

    readonly property color __textColor: enabled ? style.inputStyle.textColor
                                                 : style.inputStyle.disabledTextColor

    implicitWidth: 100
    implicitHeight: 36
    // An editable drop-down takes the focus in its text field.
    activeFocusOnTab: !editable

    onClicked: (itemId, index, text) => {
        if (editable)
            field.text = text
    }

    Text {
        anchors.left: parent.left
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.editable
        leftPadding: root.currentTextLeftPadding
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: !root.enabled && root.disabledText !== "" ? root.disabledText : root.displayText
        color: root.__textColor
        font.family: fontRegular.name
        font.pixelSize: 14

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onPressed: root.setDropArrowPressed()
            onClicked: root.openPopup()
        }
    }
    QQC.TextField {
        id: field

        anchors.left: parent.left
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        visible: root.editable
        leftPadding: root.currentTextLeftPadding
        rightPadding: 0
        text: root.displayText
        validator: root.validator
        maximumLength: root.maximumInputLength
        inputMethodHints: root.inputMethodHints
        color: root.__textColor
        selectByMouse: true
        font.family: fontRegular.name
        font.pixelSize: 14
        background: Item {}
        Accessible.name: root.Accessible.name

        onTextChanged: {
            if (!root.editable)
                return
            root.displayText = text
            root.acceptableInput = text !== "" && acceptableInput
        }
        onTextEdited: root.editing = true
        onEditingFinished: root.editing = false
    }
    DropArrowButton {
        id: arrow

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        connector: root
        indicatorStyle: root.style.dropIndicatorStyle
    }
    FocusFrame {
        shown: root.activeFocus || (field.activeFocus && (field.focusReason === Qt.TabFocusReason
                                    || field.focusReason === Qt.BacktabFocusReason
                                    || field.focusReason === Qt.ShortcutFocusReason))
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        visible: root.underlineVisible
        color: root.activeFocus || field.activeFocus ? root.style.inputStyle.headlightLineActiveColor
                                 : root.style.inputStyle.headlightLineNormalColor
    }
}
