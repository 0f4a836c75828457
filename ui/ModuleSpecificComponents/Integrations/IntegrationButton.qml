// The window's fonts (ids of the main window) exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import zov.utility
import ui.Components as Components

// What an integration found for a call: the CRM's name in a pill, then the record's name. A
// click opens the record's page.
Item {
    id: root

    // The record's name, the caption (the CRM's name) and the record's page.
    property string text: ""
    property string buttonName: ""
    property string url: ""

    signal clicked

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    implicitWidth: pill.width + 6 + nameText.implicitWidth
    implicitHeight: 16
    Accessible.role: Accessible.Button
    Accessible.name: buttonName + ": " + text
    Accessible.onPressAction: area.clicked(null)

    Rectangle {
        id: pill

        anchors.verticalCenter: parent.verticalCenter
        width: caption.implicitWidth + 8
        height: 14
        radius: 7
        color: area.pressed ? "#999999" : area.containsMouse ? "#3D3D3D" : "#606060"

        Text {
            id: caption

            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.buttonName
            color: "#FFFFFF"
            font.family: fontMedium.name
            font.pixelSize: 11
        }
    }
    Text {
        id: nameText

        anchors.left: pill.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.text
        elide: Text.ElideRight
        color: root.theme().module.defaultTextColor
        font.family: fontRegular.name
        font.pixelSize: 12
    }
    Components.ToolTip {
        visible: area.containsMouse && root.text !== ""
        text: root.text
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            ZOVLinks.open(root.url)
            root.clicked()
        }
    }
}
