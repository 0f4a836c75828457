// The window's shared objects (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import "SmsRules.js" as Rules

// One sent SMS: who sent it and when, to whom and when it was confirmed, and its text.
Rectangle {
    id: root

    required property var listItem
    required property int index
    function theme() { return CurrentStyle.object }

    // The receiving numbers in the order written.
    function destinationsText() {
        const numbers = []
        const destinations = listItem ? listItem.destinations : null
        for (let i = 0; destinations && i < destinations.count; ++i)
            numbers.push(destinations.qmlGetByIndex(i).destination)
        return numbers.join(", ")
    }

    objectName: "smsCard_" + index
    height: column.implicitHeight + 24
    radius: 5
    color: theme().module.backgroundColor1
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("SMS to %1: %2").arg(destinationsText()).arg(listItem ? listItem.body : "")

    ColumnLayout {
        id: column

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 8
            rowSpacing: 4

            Components.Label { text: qsTr("From") }
            Components.SelectableTextLine {
                Layout.fillWidth: true
                text: root.listItem ? root.listItem.sender : ""
            }
            Components.Label {
                text: qsTr("Sent") + " " + Rules.messageTime(root.listItem ? root.listItem.added : undefined)
            }
            Components.Label { text: qsTr("To") }
            Components.Label {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: root.destinationsText()
            }
            Components.Label {
                objectName: "confirmedText"
                text: qsTr("Confirmed") + " "
                      + Rules.messageTime(root.listItem ? root.listItem.confirmed : undefined)
            }
        }
        Components.HorizontalLine { Layout.fillWidth: true }
        Components.SelectableTextArea {
            Layout.fillWidth: true
            text: root.listItem ? root.listItem.body : ""
        }
    }
}
