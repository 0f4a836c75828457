// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// The user's message templates over the dimmed screen: one is put into the SMS, edited or
// removed, and new ones are made with the form below the list.
Item {
    id: root

    readonly property var manager: ZOVApplication.modules.messageTemplates
    // The template the form edits; empty for a new one.
    property string editedId: ""
    property string removingId: ""
    // The template sent by Save, until the service answers: the form keeps it meanwhile, and
    // is emptied only when it still shows what was sent.
    property var sending: null
    function theme() { return CurrentStyle.object }

    function show() {
        visible = true
        templatesList.forceActiveFocus()
    }
    function hide() { visible = false }
    function edit(item) {
        editedId = item ? item.id : ""
        nameField.text = item ? item.name : ""
        textField.text = item ? item.text : ""
        nameField.forceActiveFocus()
    }

    objectName: "messageTemplatesDialog"
    visible: false
    Keys.onEscapePressed: hide()

    Components.DialogFocus { active: root.visible }
    Components.DimRect {
        anchors.fill: parent
        enabled: root.visible
        animationDuration: 0
        onClicked: root.hide()
    }
    Connections {
        id: removeAnswer

        target: messageBox
        enabled: false

        function onOkClicked() { root.manager.remove(root.removingId) }
    }
    Connections {
        target: root.manager

        function onSaved() {
            const sent = root.sending
            root.sending = null
            if (sent && sent.id === root.editedId && sent.name === nameField.text
                    && sent.text === textField.text)
                root.edit(null)
        }
        function onSaveFailed() {
            root.sending = null
            messageBox.show(qsTr("Error"),
                            qsTr("The template could not be saved. Please try again."), true,
                            false, null)
        }
        function onRemoveFailed(name) {
            messageBox.show(qsTr("Error"), name !== "" ? qsTr("%1 could not be removed.").arg(name)
                                                       : qsTr("The template could not be removed."),
                            true, false, null)
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        height: Math.min(parent.height - 32, 520)
        radius: 5
        color: root.theme().module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Message templates")

        MouseArea { anchors.fill: parent }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            RowLayout {
                Components.Label {
                    Layout.fillWidth: true
                    text: qsTr("Message templates")
                    font.pixelSize: 16
                }
                Components.RectButton {
                    objectName: "createTemplateButton"
                    style: root.theme().button2
                    text: qsTr("Create new")
                    Accessible.name: text
                    onClicked: root.edit(null)
                }
                Components.ToolButton {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    iconNormalColor: root.theme().module.defaultTextColor
                    iconHoveredColor: root.theme().branding.mainColor
                    objectName: "closeTemplatesButton"
                    iconSource: ZOVUtility.getImage("close.svg")
                    tip: qsTr("Close")
                    Accessible.name: tip
                    onClicked: root.hide()
                }
            }
            ListView {
                id: templatesList

                objectName: "templatesList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: ZOVApplication.models.messageTemplates
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Message templates")
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                delegate: Rectangle {
                    id: row

                    required property var listItem
                    required property int index

                    objectName: "template_" + index
                    width: ListView.view.width
                    height: 44
                    color: ListView.isCurrentItem && templatesList.activeFocus
                           ? root.theme().module.backgroundColor3 : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: listItem ? listItem.name : ""

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        spacing: 4

                        Components.Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: row.listItem ? row.listItem.name : ""
                            font.pixelSize: 14
                        }
                        Components.RectButton {
                            objectName: "selectTemplate"
                            // A row's own action: the form's Save is the dialog's one primary.
                            style: root.theme().button2
                            text: qsTr("Select")
                            fontPixelSize: 12
                            onClicked: {
                                globalSignals.templateSelected(row.listItem.text)
                                root.hide()
                            }
                        }
                        Components.ToolButton {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            iconNormalColor: root.theme().module.defaultTextColor
                            iconHoveredColor: root.theme().branding.mainColor
                            iconSource: ZOVUtility.getImage("edit.svg")
                            iconSize: 20
                            tip: qsTr("Edit")
                            focusPolicy: Qt.NoFocus
                            onClicked: root.edit(row.listItem)
                        }
                        Components.ToolButton {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            iconNormalColor: root.theme().module.defaultTextColor
                            iconHoveredColor: root.theme().branding.mainColor
                            iconSource: ZOVUtility.getImage("delete.svg")
                            iconSize: 20
                            tip: qsTr("Remove")
                            focusPolicy: Qt.NoFocus
                            onClicked: {
                                root.removingId = row.listItem.id
                                messageBox.show(qsTr("Information"),
                                                qsTr("Are you sure you want to remove this template?"),
                                                true, true, removeAnswer)
                            }
                        }
                    }
                }
            }
            Components.HorizontalLine { Layout.fillWidth: true }
            Components.Label { text: qsTr("Name") }
            Components.LineEdit {
                id: nameField

                objectName: "templateNameField"
                Layout.fillWidth: true
                Accessible.name: qsTr("Name")
            }
            Components.Label { text: qsTr("Message") }
            Components.TextArea {
                id: textField

                objectName: "templateTextField"
                Layout.fillWidth: true
                Layout.preferredHeight: 72
                triggerAcceptedOnEnter: false
                Accessible.name: qsTr("Message")
            }
            Components.RectButton {
                objectName: "saveTemplateButton"
                Layout.alignment: Qt.AlignRight
                style: root.theme().primaryButton
                text: qsTr("Save")
                enabled: root.sending === null && nameField.text.length > 0
                         && textField.text.length > 0
                Accessible.name: text
                onClicked: {
                    root.sending = { "id": root.editedId, "name": nameField.text,
                                     "text": textField.text }
                    if (root.editedId.length > 0)
                        root.manager.update(root.editedId, nameField.text, textField.text, "sms")
                    else
                        root.manager.create(nameField.text, textField.text, "sms")
                }
            }
        }
    }
}
