// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The inputs of a finished web chat in two columns, each with the icon of its key.
Rectangle {
    id: root

    property var entry: null
    function theme() { return CurrentStyle.object }
    function icon(key) {
        switch (key) {
        case "name": return "person.svg"
        case "customerid": return "flash_on.svg"
        case "callbacknumber": return "call.svg"
        case "groupname": return "group.svg"
        default: return "mail.svg"
        }
    }

    objectName: "webchatHistoryDetailsHeader"
    implicitHeight: grid.implicitHeight + 16
    color: theme().module.headerBackgroundColor
    radius: 8

    GridLayout {
        id: grid

        anchors.fill: parent
        anchors.margins: 8
        columns: 2
        columnSpacing: 16
        rowSpacing: 4

        Repeater {
            model: root.entry ? root.entry.partialInputs : null

            RowLayout {
                required property var listItem

                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: listItem.key + ": " + listItem.value

                Components.SvgIcon {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    source: Assets.icon(root.icon(listItem.key))
                    color: root.theme().module.defaultIconColor
                }
                Text {
                    Layout.fillWidth: true
                    text: listItem.value
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    color: root.theme().module.defaultTextColor
                }
            }
        }
    }
}
