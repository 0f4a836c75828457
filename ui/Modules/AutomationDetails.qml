// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import QtQuick.Controls as QQC
import QtQuick.Layouts
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Automations as Automations
import ui.ModuleSpecificComponents.Preferences as Preferences

// The automation editor: every field edits the selected automation as the user types; Save
// stores it, Back leaves it unsaved.
Components.ModuleBackground {
    id: root

    // An automation that is stored (true) or a new one (false).
    property bool edit: false
    property string title: edit ? qsTr("Automation editor") : qsTr("Automation details")
    readonly property var editor: ZOVApplication.modules.automations
    readonly property var automation: editor ? editor.selectedAutomation : null
    // The theme in force, read without qmllint knowing its members; a function, since the
    // content may be built before this item's own properties.
    function theme() { return CurrentStyle.object }

    signal close(string previousModuleName, var initData)

    objectName: "automationDetails"

    content: Component {
        Flickable {
            id: page

            clip: true
            contentHeight: column.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

            ColumnLayout {
                id: column

                x: 16
                y: 16
                width: page.width - 32
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Components.RectButton {
                        objectName: "backButton"
                        style: root.theme().secondaryButton
                        iconSource: Assets.icon("arrow_back.svg")
                        text: qsTr("Back")
                        onClicked: root.close("", {})
                    }
                    Item { Layout.fillWidth: true }
                    Components.RectButton {
                        objectName: "removeButton"
                        visible: root.edit
                        style: root.theme().secondaryButton
                        text: qsTr("Remove")
                        onClicked: {
                            root.editor.qmlRemoveSelectedAutomation()
                            root.close("", {})
                        }
                    }
                    Components.RectButton {
                        objectName: "saveButton"
                        style: root.theme().primaryButton
                        text: qsTr("Save")
                        onClicked: {
                            root.editor.qmlSaveSelectedAutomation()
                            root.close("", {})
                        }
                    }
                }
                Preferences.PageHeader { text: qsTr("Name") }
                Components.LineEdit {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Name")
                    text: root.automation ? root.automation.name : ""
                    onTextChanged: if (root.automation) root.automation.name = text
                }
                Preferences.PageHeader { text: qsTr("Action") }
                Components.Dropdown {
                    objectName: "actionDropdown"
                    Layout.preferredWidth: 260
                    popupModel: [
                        { "id": "openApp", "text": qsTr("Open Application") },
                        { "id": "openWeb", "text": qsTr("Open Web page") },
                        { "id": "copy", "text": qsTr("Copy to clipboard") }
                    ]
                    currentIndex: root.automation ? root.automation.actionType : 0
                    Accessible.name: qsTr("Action")
                    onClicked: (itemId, index) => root.automation.actionType = index
                }
                Preferences.PageHeader {
                    visible: templateField.visible
                    text: qsTr("Clipboard content template")
                }
                Components.LineEdit {
                    id: templateField

                    objectName: "templateField"
                    Layout.fillWidth: true
                    visible: root.automation !== null && root.automation.actionType === 2
                    placeholderText: qsTr("Clipboard content template")
                    text: root.automation ? root.automation.clipboardContentTemplate : ""
                    onTextChanged: if (root.automation) root.automation.clipboardContentTemplate = text
                }
                Preferences.PageHeader {
                    visible: targetField.visible
                    text: qsTr("Target")
                }
                Components.LineEdit {
                    id: targetField

                    objectName: "targetField"
                    Layout.fillWidth: true
                    visible: root.automation !== null && (root.automation.actionType === 0
                                                          || root.automation.actionType === 1)
                    placeholderText: qsTr("Target")
                    text: root.automation ? root.automation.actionTarget : ""
                    onTextChanged: if (root.automation) root.automation.actionTarget = text
                }
                Preferences.PageHeader {
                    visible: argumentsField.visible
                    text: qsTr("Target parameters")
                }
                Components.LineEdit {
                    id: argumentsField

                    objectName: "argumentsField"
                    Layout.fillWidth: true
                    visible: root.automation !== null && root.automation.actionType === 0
                    placeholderText: qsTr("Target parameters")
                    text: root.automation ? root.automation.actionTargetArgs : ""
                    onTextChanged: if (root.automation) root.automation.actionTargetArgs = text
                }
                Preferences.PageHeader { text: qsTr("Triggers") }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    rowSpacing: 8

                    Repeater {
                        model: [
                            { "property": "triggerOnIncomingCall", "text": qsTr("Incoming call") },
                            { "property": "triggerOnOutgoingCall", "text": qsTr("Outgoing call") },
                            { "property": "triggerOnIncomingCallAnswer",
                              "text": qsTr("Incoming call answer") },
                            { "property": "triggerOnOutgoingCallAnswer",
                              "text": qsTr("Outgoing call answer") },
                            { "property": "triggerOnHangupCall", "text": qsTr("Call hangup") }
                        ]

                        Preferences.PreferenceCheckBox {
                            required property var modelData

                            objectName: modelData.property + "Box"
                            Layout.fillWidth: true
                            target: root.automation
                            key: modelData.property
                            text: modelData.text
                        }
                    }
                }
                Preferences.PageHeader { text: qsTr("Accounts") }
                Preferences.PreferenceCheckBox {
                    objectName: "allDevicesBox"
                    target: root.automation
                    key: "triggerOnAllPhoneDevices"
                    text: qsTr("All")
                }
                Repeater {
                    model: ZOVApplication.models.phoneDevices

                    Components.CheckBox {
                        required property var listItem

                        objectName: "device_" + listItem.id
                        text: listItem.label
                        checked: root.automation !== null
                                 && root.automation.phoneDevicesIds.indexOf(listItem.id) >= 0
                        Accessible.name: text
                        onClicked: {
                            if (checked)
                                root.automation.addPhoneDeviceId(listItem.id)
                            else
                                root.automation.removePhoneDeviceId(listItem.id)
                        }
                    }
                }
                Preferences.PageHeader { text: qsTr("Click to add value to clipboard") }
                Automations.VariablesGrid {
                    objectName: "variablesGrid"
                    Layout.fillWidth: true
                }
            }
        }
    }
}
