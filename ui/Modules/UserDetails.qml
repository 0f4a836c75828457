// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Qt.labs.platform as Platform
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import ui.ModuleSpecificComponents.Profiles as Profiles
import ui.ModuleSpecificComponents.UserDetails as UserDetails
import "../ModuleSpecificComponents/Contacts/Utility.js" as ContactUtility

// The selected user or address-book contact: picture, name, profile and fields. The own user
// edits its name, fields and pictures here; an address-book contact the user may change offers
// Edit and Remove, and can be made a priority contact.
Components.ModuleBackground {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    readonly property var models: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.userDetails
    readonly property var permissions: ZOVApplication.permissions
    readonly property var contact: models.selectedContact
    readonly property var ownUser: models.ownUser
    readonly property bool isOwn: contact !== null && ownUser !== null && contact.id === ownUser.id
    readonly property bool editable: isOwn
    readonly property bool selfCreated: contact !== null && ownUser !== null && contact.isContact
                                        && contact.creatorId !== "" && contact.creatorId === ownUser.baseId
    readonly property bool fromExchange: contact !== null && contact.origin === "exchange"
    readonly property int commonRights: permissions.commonContactsPermission
    readonly property bool mayRemove: contact !== null && !fromExchange
                                      && ((contact.isCommon && permissions.canDelete(commonRights)) || selfCreated)
    readonly property bool mayEdit: contact !== null && !fromExchange
                                    && ((contact.isCommon && permissions.canUpdate(commonRights)) || selfCreated)
    property string title: isOwn ? qsTr("User editor") : qsTr("User details")

    signal close(string previousModuleName, var initData)

    function initials() {
        return contact ? ContactUtility.getInitials((contact.name + " " + contact.surname).trim()) : ""
    }

    // A name field left or accepted with a changed text. The note goes back as it is.
    function patchName(name, surname) {
        if (!contact || (name === contact.name && surname === contact.surname))
            return
        manager.qmlPatchContact(contact, name, surname, contact.textNote)
    }

    objectName: "userDetails"

    Connections {
        id: removeContactAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.manager.qmlRemoveContact(root.contact)
            root.close("", {})
        }
    }
    Connections {
        id: removeAvatarAnswer

        target: messageBox
        enabled: false

        function onOkClicked() { root.manager.qmlRemoveCurrentAvatar() }
    }
    Connections {
        target: root.manager

        function onRemoveContactFailed(name) {
            messageBox.show(qsTr("Error"), qsTr("%1 could not be removed.").arg(name), true, false,
                            null)
        }
    }
    Platform.FileDialog {
        id: avatarDialog

        title: qsTr("Choose image file")
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("image files (*.jpg *.png *.gif)")]
        onAccepted: root.manager.qmlUploadAvatar("" + file)
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // The actions on the contact, at the right above the page.
            Row {
                objectName: "contactActions"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 4
                Layout.rightMargin: 8
                spacing: 4

                Components.ToolButton {
                    objectName: "priorityButton"
                    width: 40
                    height: 40
                    visible: root.contact !== null && root.contact.isContact
                    style: root.theme().module.headerButtonStyle
                    iconSource: Assets.icon("star.svg")
                    checked: root.contact !== null && root.contact.containsProfileException
                    tip: checked ? qsTr("Remove as Priority Contact")
                                 : qsTr("Add as Priority Contact (allows this contact to reach you regardless of profile)")
                    Accessible.name: tip
                    onClicked: root.contact.toggleProfileException()
                }
                Components.ToolButton {
                    objectName: "editContactButton"
                    width: 40
                    height: 40
                    visible: root.mayEdit
                    style: root.theme().module.headerButtonStyle
                    iconSource: Assets.icon("edit.svg")
                    tip: qsTr("Edit Contact")
                    Accessible.name: tip
                    onClicked: {
                        root.models.selectedContact = root.contact
                        globalSignals.userDetailsEditClicked()
                    }
                }
                Components.ToolButton {
                    objectName: "removeContactButton"
                    width: 40
                    height: 40
                    visible: root.mayRemove
                    style: root.theme().module.headerButtonStyle
                    iconSource: Assets.icon("delete.svg")
                    tip: qsTr("Remove Contact")
                    Accessible.name: tip
                    onClicked: messageBox.show(qsTr("Information"),
                                               qsTr("Are you sure you want to remove this Contact?"),
                                               true, true, removeContactAnswer)
                }
                Components.ToolButton {
                    objectName: "closeDetailsButton"
                    width: 40
                    height: 40
                    style: root.theme().module.headerButtonStyle
                    iconSource: Assets.icon("close.svg")
                    tip: qsTr("Close")
                    Accessible.name: tip
                    onClicked: root.close("", {})
                }
            }
            Flickable {
                id: page

                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: body.implicitHeight + 32
                boundsBehavior: Flickable.StopAtBounds
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                ColumnLayout {
                    id: body

                    x: 16
                    y: 16
                    width: page.width - 32
                    spacing: 8
                    visible: root.contact !== null

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16

                        Item {
                            Layout.preferredWidth: 96
                            Layout.preferredHeight: 96

                            Contacts.Avatar {
                                objectName: "detailsAvatar"
                                anchors.fill: parent
                                initials: root.initials()
                                source: root.contact && root.contact.selectedAvatar
                                        ? root.contact.selectedAvatar.cacheUrl : ""
                            }
                            Rectangle {
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                width: 26
                                height: 26
                                radius: 13
                                visible: badge.source !== ""
                                color: root.theme().module.backgroundColor1
                                border.color: root.theme().lineStyle.normalColor

                                Components.SvgIcon {
                                    id: badge

                                    anchors.centerIn: parent
                                    iconSize: 18
                                    color: root.theme().module.defaultIconColor
                                    source: root.fromExchange ? Assets.icon("link.svg")
                                          : root.contact && root.contact.isCommon ? Assets.icon("public.svg") : ""
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Components.LineEdit {
                                id: nameInput

                                objectName: "firstNameInput"
                                Layout.fillWidth: true
                                readOnly: !root.editable
                                placeholderText: root.contact && root.contact.isUser ? qsTr("First Name")
                                                                                     : qsTr("Name")
                                text: root.contact ? root.contact.name : ""
                                bottomLineVisible: root.editable
                                font.family: fontBold.name
                                font.bold: true
                                font.pixelSize: 16
                                onAccepted: root.patchName(text, surnameInput.text)
                                onActiveFocusChanged: if (!activeFocus && root.editable)
                                                          root.patchName(text, surnameInput.text)
                            }
                            Components.LineEdit {
                                id: surnameInput

                                objectName: "surnameInput"
                                Layout.fillWidth: true
                                visible: root.contact !== null && root.contact.isUser
                                readOnly: !root.editable
                                placeholderText: qsTr("Surname")
                                text: root.contact ? root.contact.surname : ""
                                bottomLineVisible: root.editable
                                font.family: fontBold.name
                                font.bold: true
                                font.pixelSize: 16
                                onAccepted: root.patchName(nameInput.text, text)
                                onActiveFocusChanged: if (!activeFocus && root.editable)
                                                          root.patchName(nameInput.text, text)
                            }
                            Text {
                                objectName: "departmentText"
                                Layout.fillWidth: true
                                visible: root.contact !== null && root.contact.isUser
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: root.contact ? qsTr("Department: %1").arg(root.contact.department) : ""
                                color: root.theme().module.headerTextColor
                                font.family: fontRegular.name
                                font.pixelSize: 13
                            }
                            Text {
                                objectName: "extensionText"
                                Layout.fillWidth: true
                                visible: root.contact !== null && root.contact.isUser
                                         && root.contact.extension !== ""
                                textFormat: Text.PlainText
                                text: root.contact ? qsTr("Extension: %1").arg(root.contact.extension) : ""
                                color: root.theme().module.headerTextColor
                                font.family: fontRegular.name
                                font.pixelSize: 13
                            }
                        }
                    }
                    // The own user's pictures.
                    RowLayout {
                        Layout.fillWidth: true
                        visible: root.isOwn
                        spacing: 8

                        Components.RectButton {
                            objectName: "uploadAvatarButton"
                            Layout.preferredHeight: 30
                            text: qsTr("Upload")
                            iconSource: Assets.icon("upload.svg")
                            iconSize: 18
                            Accessible.name: qsTr("Upload picture")
                            onClicked: avatarDialog.open()
                        }
                        Components.RectButton {
                            objectName: "removeAvatarButton"
                            Layout.preferredHeight: 30
                            text: qsTr("Remove")
                            enabled: root.ownUser !== null && root.ownUser.avatarId !== ""
                            iconSource: Assets.icon("delete.svg")
                            iconSize: 18
                            Accessible.name: qsTr("Remove picture")
                            onClicked: messageBox.show(qsTr("Information"),
                                                       qsTr("Are you sure you want to remove this avatar?"),
                                                       true, true, removeAvatarAnswer)
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Flow {
                        objectName: "avatarGrid"
                        Layout.fillWidth: true
                        visible: root.isOwn && root.contact.avatars.count > 1
                        spacing: 8

                        Repeater {
                            model: root.isOwn ? root.contact.avatars : null

                            Contacts.Avatar {
                                required property var listItem
                                required property int index

                                objectName: "avatarChoice_" + index
                                width: 48
                                height: 48
                                source: ZOVApplication.serviceImage("/user/" + root.contact.baseId
                                                                    + "/avatar/" + listItem.id + "/image")
                                activeFocusOnTab: true
                                Accessible.role: Accessible.Button
                                Accessible.name: qsTr("Picture %1").arg(index + 1)
                                Accessible.focusable: true
                                Accessible.onPressAction: clicked()
                                Keys.onReturnPressed: clicked()
                                Keys.onSpacePressed: clicked()
                                onClicked: root.manager.qmlPatchAvatar(listItem, true)
                            }
                        }
                    }
                    // Another user's profile, for those who may change it.
                    RowLayout {
                        Layout.fillWidth: true
                        visible: root.contact !== null && root.contact.isUser && !root.isOwn
                        spacing: 8

                        Profiles.Icon {
                            readonly property var profile: root.contact ? root.contact.selectedProfile : null

                            size: 24
                            visible: profile !== null
                            color: profile ? profile.color : "transparent"
                            source: profile && profile.icon ? profile.icon.cacheUrl : ""
                        }
                        Profiles.Dropdown {
                            objectName: "profileDropdown"
                            Layout.fillWidth: true
                            contact: root.contact
                            enabled: root.permissions.changingUsersProfilePermitted
                        }
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "number"
                        title: qsTr("Numbers")
                        model: root.contact ? root.contact.allNumbers : null
                        editable: root.editable
                        kind: "number"
                        types: ["home", "mobile", "number", "work"]
                        placeholder: qsTr("New number")
                        callable: true
                        onAddRequested: (type, value) => root.manager.qmlCreateField(root.contact, type, value)
                        onRemoveRequested: field => root.manager.qmlRemoveField(root.contact, field)
                        onCallRequested: number => ZOVApplication.modules.calls.call(number, null)
                        onSmsRequested: number => globalSignals.initSms(number)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "email"
                        title: qsTr("E-mail")
                        model: root.contact ? root.contact.emails : null
                        editable: root.editable
                        kind: "email"
                        types: ["email"]
                        placeholder: qsTr("New email")
                        mailable: true
                        onAddRequested: (type, value) => root.manager.qmlCreateField(root.contact, type, value)
                        onRemoveRequested: field => root.manager.qmlRemoveField(root.contact, field)
                        onMailRequested: address => Qt.openUrlExternally("mailto:" + address)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "custom"
                        title: qsTr("Custom fields")
                        model: root.contact ? root.contact.customFields : null
                        editable: root.editable
                        types: ["custom"]
                        placeholder: qsTr("New Custom Field")
                        onAddRequested: (type, value) => root.manager.qmlCreateField(root.contact, type, value)
                        onRemoveRequested: field => root.manager.qmlRemoveField(root.contact, field)
                    }
                    UserDetails.FieldList {
                        Layout.fillWidth: true
                        namePrefix: "tag"
                        title: qsTr("Tags")
                        model: root.contact ? root.contact.searchTags : null
                        editable: root.editable
                        types: ["tag"]
                        placeholder: qsTr("New tag")
                        onAddRequested: (type, value) => root.manager.qmlCreateField(root.contact, type, value)
                        onRemoveRequested: field => root.manager.qmlRemoveField(root.contact, field)
                    }
                }
            }
        }
    }
}
