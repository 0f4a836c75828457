// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.UserDetails as UserDetails

// The contact editor: a new address-book contact, or the selected one loaded for editing. The
// kind (common, department or private) is offered to those who may create common contacts.
// Save goes to the contact creator; the form closes once the service has taken the contact,
// and stays filled with a message when it did not.
Components.ModuleBackground {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property string initNumber
    // Where the editor was opened from: "history" for a call's row, else empty.
    property string origin
    property bool edit
    property string title: edit ? qsTr("Edit contact") : qsTr("New contact")
    readonly property var creator: ZOVApplication.modules.contactCreator
    readonly property var permissions: ZOVApplication.permissions
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property bool mayChooseKind:
        permissions.canCreate(permissions.commonContactsPermission)
    // 0 common, 1 department, 2 private.
    property int kind: mayChooseKind ? 0 : 2
    property bool saving: false
    // The entry the department drop-down shows.
    property int departmentIndex: 0

    signal close(string previousModuleName, var initData)

    function departments() {
        return sharedUser ? sharedUser.sortedAndFilteredDepartments : null
    }

    function departmentIdAt(index) {
        const list = departments()
        return list && index >= 0 && index < list.count ? list.qmlGetIdByIndex(index) : ""
    }

    function save() {
        if (root.saving || root.creator.contactName === "")
            return
        root.saving = true
        root.creator.commonContact = root.kind === 0 || root.kind === 1
        root.creator.departmentContact = root.kind === 1
        // A department is named only for a department contact.
        root.creator.departmentId = root.kind === 1 ? root.departmentIdAt(root.departmentIndex)
                                                    : ""
        if (root.edit)
            root.creator.update()
        else
            root.creator.send()
    }

    function clearAndClose() {
        root.creator.reset()
        root.close("", {})
    }

    objectName: "contactCreator"

    // Leaving the screen while the save is under way leaves its form: the answer then concerns
    // that contact only, and a refusal is told as its own on whatever screen is up.
    Component.onDestruction: {
        if (root.saving && root.creator)
            root.creator.reset()
    }
    Component.onCompleted: {
        if (root.edit) {
            root.creator.qmlEditSelectedContact()
            root.kind = root.creator.departmentContact ? 1 : root.creator.commonContact ? 0 : 2
            const index = root.departments() ? root.departments().findIndex(root.creator.departmentId)
                                             : -1
            root.departmentIndex = Math.max(index, 0)
        } else {
            root.creator.reset()
            if (root.initNumber !== "")
                root.creator.qmlCreateField("number", root.initNumber)
        }
    }

    Connections {
        target: root.creator

        function onSaved() {
            root.saving = false
            root.clearAndClose()
        }
        function onSaveFailed() {
            root.saving = false
            messageBox.show(qsTr("Error"), qsTr("The contact could not be saved. Please try again."),
                            true, false, null)
        }
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Flickable {
                id: page

                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: form.implicitHeight + 32
                boundsBehavior: Flickable.StopAtBounds
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                ColumnLayout {
                    id: form

                    x: 16
                    y: 16
                    width: page.width - 32
                    spacing: 8

                    Components.LineEdit {
                        id: nameInput

                        objectName: "contactNameInput"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Name")
                        text: root.creator.contactName
                        focus: true
                        onTextEdited: root.creator.contactName = text
                        onAccepted: root.save()
                        Component.onCompleted: forceActiveFocus()
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: root.mayChooseKind
                        spacing: 12

                        Components.Dropdown {
                            objectName: "contactKindDropdown"
                            Layout.preferredWidth: 160
                            popupModel: [{ "id": "common", "text": qsTr("Common") },
                                         { "id": "department", "text": qsTr("Department") },
                                         { "id": "private", "text": qsTr("Private") }]
                            currentIndex: root.kind
                            displayText: [qsTr("common"), qsTr("department"), qsTr("private")][root.kind]
                            Accessible.name: qsTr("Contact type")
                            onClicked: (itemId, index, text) => root.kind = index
                        }
                        Components.Dropdown {
                            objectName: "departmentDropdown"
                            Layout.fillWidth: true
                            visible: root.kind === 1
                            popupModel: root.departments()
                            maxVisibleItems: 6
                            currentIndex: root.departmentIndex
                            displayText: root.departments() && root.departments().count > 0
                                         ? root.departments().displayText(root.departmentIndex) : ""
                            Accessible.name: qsTr("Department")
                            onClicked: (itemId, index, text) => root.departmentIndex = index
                        }
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "number"
                        title: qsTr("Numbers")
                        model: root.creator.numbers
                        editable: true
                        kind: "number"
                        types: ["home", "mobile", "number", "work"]
                        placeholder: qsTr("New number")
                        onAddRequested: (type, value) => root.creator.qmlCreateField(type, value)
                        onRemoveRequested: field => root.creator.qmlRemoveField(field)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "email"
                        title: qsTr("E-mail")
                        model: root.creator.emails
                        editable: true
                        kind: "email"
                        types: ["email"]
                        placeholder: qsTr("New email")
                        onAddRequested: (type, value) => root.creator.qmlCreateField(type, value)
                        onRemoveRequested: field => root.creator.qmlRemoveField(field)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "custom"
                        title: qsTr("Custom fields")
                        model: root.creator.customFields
                        editable: true
                        types: ["custom"]
                        placeholder: qsTr("New custom field")
                        onAddRequested: (type, value) => root.creator.qmlCreateField(type, value)
                        onRemoveRequested: field => root.creator.qmlRemoveField(field)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "tag"
                        title: qsTr("Tags")
                        model: root.creator.tags
                        editable: true
                        types: ["tag"]
                        placeholder: qsTr("New tag")
                        onAddRequested: (type, value) => root.creator.qmlCreateField(type, value)
                        onRemoveRequested: field => root.creator.qmlRemoveField(field)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        spacing: 12

                        Item { Layout.fillWidth: true }
                        Components.RectButton {
                            objectName: "cancelButton"
                            Layout.preferredWidth: 120
                            Layout.preferredHeight: 34
                            style: root.theme().secondaryButton
                            text: qsTr("Cancel")
                            Accessible.name: text
                            onClicked: root.clearAndClose()
                        }
                        Components.RectButton {
                            objectName: "saveButton"
                            Layout.preferredWidth: 120
                            Layout.preferredHeight: 34
                            style: root.theme().primaryButton
                            text: qsTr("Save")
                            enabled: nameInput.text !== "" && !root.saving
                            Accessible.name: text
                            onClicked: root.save()
                        }
                    }
                }
            }
        }
    }
}
