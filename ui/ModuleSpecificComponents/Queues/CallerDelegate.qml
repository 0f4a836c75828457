// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts

// One waiting caller: the name (the contact's, else the caller's, else the number), optionally its
// queue, the waiting time and the answer button.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool showQueue: false
    property bool focused: false
    function theme() { return CurrentStyle.object }

    readonly property string displayName: !listItem ? ""
        : listItem.contact ? (listItem.contact.name + " " + listItem.contact.surname).trim()
        : listItem.name !== "" ? listItem.name : listItem.number

    objectName: "caller_" + index
    height: 44
    color: focused ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: displayName + ", " + waitText.text

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        // The contact's picture, else the initials of a name; a number gets the phone symbol.
        Contacts.Avatar {
            objectName: "callerAvatar"
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            initials: root.displayName.split(" ").map(part => part.substring(0, 1)).join("")
                      .substring(0, 2).toUpperCase()
            source: root.listItem && root.listItem.contact && root.listItem.contact.selectedAvatar
                    ? root.listItem.contact.selectedAvatar.cacheUrl : ""
            iconSource: source === "" && !/^[^0-9+]/.test(root.displayName) ? Format.image("call.svg")
                                                                              : ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "callerName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.displayName
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 13
            }
            Text {
                visible: root.showQueue
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.listItem && root.listItem.queue ? root.listItem.queue.name : ""
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Text {
            id: waitText

            objectName: "callerWaitTime"
            text: root.listItem ? Format.secs(root.listItem.waitTime) : ""
            color: root.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
        Components.ToolButton {
            objectName: "answerCallerButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            iconSource: Format.image("call.svg")
            iconSize: 18
            iconNormalColor: root.theme().basics.answerColor
            tip: qsTr("Pick up")
            Accessible.name: tip + " " + root.displayName
            onClicked: root.listItem.answer()
        }
    }
}
