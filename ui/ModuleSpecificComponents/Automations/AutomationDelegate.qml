// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import QtQuick.Layouts
import ui.Components as Components

// One automation of the list: its name, what it does and a remove button.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool focused: false
    // The icons of the action and of the remove button.
    property string actionIcon: ""
    property string removeIcon: ""
    // The theme in force, read without qmllint knowing its members; a function, since the
    // content may be built before this item's own properties.
    function theme() { return CurrentStyle.object }
    readonly property var actionNames: [qsTr("Open Application"), qsTr("Open Web page"),
                                        qsTr("Copy to clipboard")]

    signal opened
    signal removeRequested

    objectName: "automation_" + index
    height: 50
    color: hover.containsMouse ? root.theme().module.backgroundColor3 : "transparent"
    border.width: focused ? 1 : 0
    border.color: root.theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: (listItem ? listItem.name : "") + ", " + actionText.text

    MouseArea {
        id: hover

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.opened()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 12

        Text {
            Layout.preferredWidth: 160
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.listItem ? root.listItem.name : ""
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 14
        }
        Components.SvgIcon {
            iconSize: 20
            source: root.actionIcon
            color: root.theme().module.defaultIconColor
        }
        Text {
            id: actionText

            objectName: "actionText"
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.listItem && root.listItem.actionType >= 0 && root.listItem.actionType <= 2
                  ? root.actionNames[root.listItem.actionType] : qsTr("Unknown")
            color: root.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 13
        }
        Components.ToolButton {
            objectName: "removeAutomationButton"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconSource: root.removeIcon
            iconSize: 20
            tip: qsTr("Remove")
            // The list takes the keys for its rows (Delete removes).
            focusPolicy: Qt.NoFocus
            onClicked: root.removeRequested()
        }
    }
}
