import QtQuick
import QtQuick.Controls as QQC
import Styles

// A read-only line of text that can be selected and copied (right click: "Copy"). The text is
// elided to the width.
Item {
    id: root

    property string text: ""
    property alias font: input.font
    property alias color: input.color
    property int elide: Text.ElideRight
    property alias horizontalAlignment: input.horizontalAlignment
    property alias verticalAlignment: input.verticalAlignment
    property alias selectionColor: input.selectionColor
    property alias selectedTextColor: input.selectedTextColor
    readonly property alias selectedText: input.selectedText
    property alias cursorShape: hover.cursorShape
    readonly property alias containsMouse: hover.hovered
    readonly property real contentWidth: metrics.advanceWidth

    signal clicked

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    implicitWidth: 150
    implicitHeight: input.implicitHeight

    TextMetrics {
        id: metrics

        font: input.font
        text: root.text
        elide: root.elide
        elideWidth: root.width - 5
    }
    TextInput {
        id: input

        anchors.fill: parent
        readOnly: true
        selectByMouse: true
        text: metrics.elidedText
        font.family: fontRegular.name
        font.pixelSize: 14
        color: root.theme().module.defaultTextColor
        selectionColor: CurrentStyle.object.textSelection.lightSelectionBackgroundColor
        selectedTextColor: CurrentStyle.object.textSelection.lightSelectedTextColor
        onEditingFinished: if (!menu.visible) deselect()

        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: root.clicked()
        }
    }
    HoverHandler {
        id: hover

        cursorShape: Qt.IBeamCursor
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            if (input.selectedText === "")
                input.selectAll()
            menu.popup()
        }
    }
    ContextMenu {
        id: menu

        onClosed: input.deselect()

        QQC.Action {
            text: qsTr("Copy")
            // The whole text, not its elided form, when all or nothing is selected.
            onTriggered: {
                if (input.selectedText === "" || input.selectedText === input.text)
                    ZOVApplication.setClipboardText(root.text)
                else
                    input.copy()
            }
        }
    }
}
