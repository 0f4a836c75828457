import QtQuick
import QtQuick.Controls as QQC
import Styles

// Read-only text that wraps and can be selected and copied (right click: "Copy"). Plain text
// unless a screen asks for rich text that the program built itself.
Item {
    id: root

    property alias text: edit.text
    property alias font: edit.font
    property alias color: edit.color
    property alias textFormat: edit.textFormat
    property alias horizontalAlignment: edit.horizontalAlignment
    property alias selectionColor: edit.selectionColor
    property alias selectedTextColor: edit.selectedTextColor
    property alias wrapMode: edit.wrapMode

    signal linkActivated(string link)

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    implicitWidth: edit.implicitWidth
    implicitHeight: edit.implicitHeight

    TextEdit {
        id: edit

        anchors.fill: parent
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font.family: fontRegular.name
        font.pixelSize: 14
        color: root.theme().module.defaultTextColor
        selectionColor: CurrentStyle.object.textSelection.lightSelectionBackgroundColor
        selectedTextColor: CurrentStyle.object.textSelection.lightSelectedTextColor
        onLinkActivated: link => root.linkActivated(link)
        onEditingFinished: if (!menu.visible) deselect()
    }
    HoverHandler {
        cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            if (edit.selectedText === "")
                edit.selectAll()
            menu.popup()
        }
    }
    ContextMenu {
        id: menu

        onClosed: edit.deselect()

        QQC.Action {
            text: qsTr("Copy")
            onTriggered: {
                if (edit.selectedText === "")
                    edit.selectAll()
                edit.copy()
            }
        }
    }
}
