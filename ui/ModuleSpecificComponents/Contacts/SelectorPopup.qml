// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import "Utility.js" as Utility

// The member picker of the queue and chat screens: the contacts model's picker rows, searched
// by its own field. A member can be removed, anyone else joined at once, or several checked and
// joined together with the button; the checked users show as chips, five by name and the rest
// as "+N".
QQC.Popup {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    readonly property int contactDelegateHeight: 76
    readonly property int maxVisibleUsers: 5
    readonly property var contactsModel: ZOVApplication.models.contactsModel
    property bool multiSelection: true
    property bool addEnabled: true
    property bool removeEnabled: true
    property bool addVisible: true
    property bool removeVisible: true
    property string addButtonText: qsTr("Add member(s)")
    // The checked users in the order checked: [{ "id", "name" }].
    property var usersToAdd: []
    readonly property var visibleUsersToAdd: {
        const shown = usersToAdd.slice(0, maxVisibleUsers)
        if (usersToAdd.length > maxVisibleUsers)
            shown.push({ "id": "", "name": "+" + (usersToAdd.length - maxVisibleUsers) })
        return shown
    }

    signal joinMembers(var userIds)
    signal joinMember(string userId)
    signal removeMember(string userId)

    function isChecked(id) {
        return usersToAdd.some(user => user.id === id)
    }

    function toggle(id, name) {
        const users = usersToAdd.filter(user => user.id !== id)
        if (users.length === usersToAdd.length)
            users.push({ "id": id, "name": name })
        usersToAdd = users
    }

    // The names of the users behind the "+N" chip, one a line.
    function hiddenNames() {
        return usersToAdd.slice(maxVisibleUsers).map(user => user.name).join("\n")
    }

    objectName: "selectorPopup"
    width: 340
    height: 460
    padding: 8
    // Opened under its button, it moves in from the window's edges rather than run past them.
    margins: 8
    modal: false
    focus: true
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnReleaseOutside
    onAboutToShow: {
        usersToAdd = []
        search.text = ""
        root.contactsModel.popupSearchText = ""
        root.contactsModel.updatePopupModel()
    }
    background: Components.PopupBackground {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Components.LineEdit {
            id: search

            objectName: "selectorSearch"
            Layout.fillWidth: true
            placeholderText: qsTr("Search")
            onTextChanged: root.contactsModel.popupSearchText = text
        }
        ListView {
            id: list

            objectName: "selectorList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.contactsModel.popupModel
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("People")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

            delegate: Loader {
                id: rowLoader

                required property var listItem
                required property int index

                width: list.width
                sourceComponent: listItem.folderType === Utility.folder.NonFolder ? personRow
                               : listItem.folderType === Utility.folder.Department ? departmentRow
                               : headingRow

                Component {
                    id: headingRow

                    Components.ListSection1 {
                        width: list.width
                        text: rowLoader.listItem.header
                        expandable: false
                    }
                }
                // A department is a group inside the users: a smaller heading, set in as far
                // as the people under it, so that "Users" reads as the folder that holds it.
                Component {
                    id: departmentRow

                    Text {
                        objectName: "selectorDepartment_" + rowLoader.index
                        width: list.width
                        height: 30
                        leftPadding: 12
                        rightPadding: 12
                        verticalAlignment: Text.AlignBottom
                        bottomPadding: 4
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: rowLoader.listItem.departmentName
                        color: root.theme().listSection.textColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 12
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Component {
                    id: personRow

                    RowLayout {
                        id: person

                        readonly property var contact: rowLoader.listItem.contact
                        readonly property string fullName: contact
                            ? (contact.name + " " + contact.surname).trim() : ""
                        readonly property bool member: contact !== null && contact.isMember

                        objectName: "selectorRow_" + rowLoader.index
                        width: list.width
                        height: 48
                        spacing: 8

                        // Where people can be checked, every row keeps the check box's place,
                        // so that members (who have none) line up with the others.
                        Item {
                            id: checkPlace

                            Layout.leftMargin: 12
                            Layout.preferredWidth: check.implicitWidth
                            Layout.preferredHeight: check.implicitHeight
                            visible: root.multiSelection && root.addEnabled

                            Components.CheckBox {
                                id: check

                                objectName: "selectorCheck"
                                visible: !person.member
                                checked: root.isChecked(person.contact ? person.contact.id : "")
                                Accessible.name: qsTr("Choose %1").arg(person.fullName)
                                onClicked: root.toggle(person.contact.id, person.fullName)
                            }
                        }
                        StatusAvatar {
                            objectName: "selectorAvatar"
                            Layout.leftMargin: checkPlace.visible ? 0 : 12
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                            contact: person.contact
                            animations: false
                        }
                        Text {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: person.fullName
                            color: root.theme().module.defaultTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 13
                        }
                        Components.RoundButton {
                            objectName: person.member ? "removeMemberButton" : "joinMemberButton"
                            // The picker's action, as its text button below: the primary look,
                            // which shows on the raised popup.
                            style: root.theme().primaryButton
                            size: 28
                            iconSize: 18
                            visible: person.member ? root.removeVisible : root.addVisible
                            enabled: person.member ? root.removeEnabled : root.addEnabled
                            iconSource: Assets.icon(person.member ? "person_remove.svg"
                                                                  : "person_add.svg")
                            tip: person.member ? qsTr("Remove %1").arg(person.fullName)
                                               : qsTr("Add %1").arg(person.fullName)
                            onClicked: {
                                const id = person.contact.id
                                if (person.member) {
                                    root.removeMember(id)
                                } else {
                                    root.usersToAdd = []
                                    root.joinMember(id)
                                }
                                root.close()
                            }
                        }
                    }
                }
            }
        }
        Flow {
            objectName: "selectorChips"
            Layout.fillWidth: true
            visible: root.usersToAdd.length > 0
            spacing: 4

            Repeater {
                model: root.visibleUsersToAdd

                Rectangle {
                    id: chip

                    required property var modelData
                    required property int index

                    objectName: "chip_" + index
                    width: chipText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Utility.getRandomPastelColor(modelData.id === "" ? "+" : modelData.id)

                    Text {
                        id: chipText

                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: chip.modelData.name
                        color: "#3D3D3D"
                        font.family: fontRegular.name
                        font.pixelSize: 12
                    }
                    MouseArea {
                        id: chipMouse

                        anchors.fill: parent
                        hoverEnabled: true
                    }
                    Components.ToolTip {
                        visible: chip.modelData.id === "" && chipMouse.containsMouse
                        text: root.hiddenNames()
                    }
                }
            }
        }
        Components.RectButton {
            objectName: "joinMembersButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            visible: root.multiSelection && root.addVisible
            enabled: root.addEnabled && root.usersToAdd.length > 0
            text: root.addButtonText
            Accessible.name: text
            onClicked: {
                const ids = root.usersToAdd.map(user => user.id)
                root.usersToAdd = []
                root.joinMembers(ids)
                root.close()
            }
        }
    }
}
