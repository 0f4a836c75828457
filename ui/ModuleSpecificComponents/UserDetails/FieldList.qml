// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// One kind of a contact's fields (numbers, e-mail addresses, custom values or tags) under a
// title: each entry with its actions and, where the list is editable, a remove button; below
// them, where editable, a line that adds a new entry of the chosen type.
ColumnLayout {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property string title: ""
    // A view of field items ("value", "type").
    property var model: null
    property bool editable: false
    property string placeholder: ""
    // The types a new entry may take; with more than one a drop-down chooses among them.
    property var types: []
    // "number", "email" or "text": what the new entry must be before it can be added.
    property string kind: "text"
    property bool callable: false
    property bool mailable: false
    property string namePrefix: "field"

    signal addRequested(string type, string value)
    signal removeRequested(var field)
    signal callRequested(string number)
    signal smsRequested(string number)
    signal mailRequested(string address)

    // The icon of a number's type.
    function iconOf(type) {
        switch (type) {
        case "work": return "business.svg"
        case "mobile": return "smartphone.svg"
        case "home": return "home.svg"
        case "email": return "mail.svg"
        case "tag": return "label.svg"
        case "custom": return "edit.svg"
        }
        return "call.svg"
    }

    function typeWord(type) {
        switch (type) {
        case "work": return qsTr("work")
        case "mobile": return qsTr("mobile")
        case "home": return qsTr("home")
        case "number": return qsTr("number")
        }
        return ""
    }

    function acceptable(text) {
        if (text === "")
            return false
        if (kind === "number")
            return Assets.isPhoneNumber(text)
        if (kind === "email")
            return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text)
        return true
    }

    function addEntry() {
        if (!acceptable(input.text))
            return
        root.addRequested(root.types.length > 1 ? root.types[typeChoice.currentIndex]
                                                : root.types[0], input.text)
        input.text = ""
    }

    spacing: 4
    visible: editable || (model !== null && model.count > 0)

    Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        textFormat: Text.PlainText
        text: root.title
        color: root.theme().module.defaultTextColor
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 13
    }
    Repeater {
        model: root.model

        Item {
            id: entry

            required property var listItem
            required property int index

            objectName: root.namePrefix + "_" + index
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            // Tab stops on each entry, so that a screen reader reads it before its buttons.
            activeFocusOnTab: true
            Accessible.role: Accessible.ListItem
            Accessible.name: root.typeWord(listItem.type) !== ""
                             ? qsTr("%1, %2").arg(listItem.value).arg(root.typeWord(listItem.type))
                             : listItem.value
            Accessible.description: root.title
            Accessible.focusable: true

            Components.FocusFrame {
                controlRadius: 4
            }
            RowLayout {
                anchors.fill: parent
                spacing: 8

                Components.SvgIcon {
                    iconSize: 18
                    source: Assets.icon(root.iconOf(entry.listItem.type))
                    color: root.theme().module.defaultTextColor
                }
                Components.SelectableTextLine {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignVCenter
                    text: entry.listItem.value
                    color: root.theme().module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 14
                }
                Text {
                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: root.typeWord(entry.listItem.type)
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
                Components.RoundButton {
                    objectName: "smsButton"
                    size: 28
                    iconSize: 18
                    visible: root.callable && entry.listItem.type === "mobile"
                    iconSource: Assets.icon("sms.svg")
                    tip: qsTr("Send SMS")
                    onClicked: root.smsRequested(entry.listItem.value)
                }
                Components.RoundButton {
                    objectName: "callButton"
                    size: 28
                    iconSize: 18
                    visible: root.callable
                    iconSource: Assets.icon("call.svg")
                    tip: qsTr("Call")
                    onClicked: root.callRequested(entry.listItem.value)
                }
                Components.RoundButton {
                    objectName: "mailButton"
                    size: 28
                    iconSize: 18
                    visible: root.mailable
                    iconSource: Assets.icon("mail.svg")
                    tip: qsTr("Send e-mail")
                    onClicked: root.mailRequested(entry.listItem.value)
                }
                Components.RoundButton {
                    objectName: "removeButton"
                    size: 28
                    iconSize: 18
                    visible: root.editable
                    iconSource: Assets.icon("delete.svg")
                    tip: qsTr("Remove %1").arg(entry.listItem.value)
                    onClicked: root.removeRequested(entry.listItem)
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: root.editable
        spacing: 8

        Components.Dropdown {
            id: typeChoice

            objectName: root.namePrefix + "TypeDropdown"
            Layout.preferredWidth: 100
            visible: root.types.length > 1
            popupModel: root.types.map(type => ({ "id": type, "text": root.typeWord(type) }))
            holdsChoice: true
            displayText: root.typeWord(root.types[currentIndex] ?? "")
            Accessible.name: qsTr("Number type")
        }
        Components.LineEdit {
            id: input

            objectName: root.namePrefix + "Input"
            Layout.fillWidth: true
            placeholderText: root.placeholder
            onAccepted: root.addEntry()
        }
        Components.RoundButton {
            objectName: root.namePrefix + "AddButton"
            size: 28
            iconSize: 18
            enabled: root.acceptable(input.text)
            iconSource: Assets.icon("add.svg")
            tip: root.placeholder
            onClicked: root.addEntry()
        }
    }
}
