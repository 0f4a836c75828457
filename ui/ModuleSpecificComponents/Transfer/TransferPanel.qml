// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles

// One panel of the transfer dialog: a title, a line of text and the panel's buttons below.
Rectangle {
    id: root

    property string title: ""
    property string text: ""
    default property alias buttons: column.data
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    width: 300
    height: content.implicitHeight + 40
    radius: 5
    color: root.theme().module.backgroundColor1
    Accessible.role: Accessible.Dialog
    Accessible.name: title !== "" ? title : text
    Accessible.description: title !== "" ? text : ""

    // Clicks on the panel stay in it.
    MouseArea {
        anchors.fill: parent
    }
    ColumnLayout {
        id: content

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12

        Text {
            Layout.fillWidth: true
            visible: root.title !== ""
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.title
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 15
            color: root.theme().module.defaultTextColor
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.text
            font.family: fontRegular.name
            font.pixelSize: 13
            color: root.theme().module.headerTextColor
        }
        ColumnLayout {
            id: column

            Layout.fillWidth: true
            spacing: 8
        }
    }
}
