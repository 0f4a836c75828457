// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import "../ModuleSpecificComponents/Contacts/Utility.js" as ContactUtility

// The operator dashboard's contacts: the folders and departments of the contacts list with two
// contacts a row, or one in the slim mode. The contacts folder offers a new contact, and the
// users' folder the department filter.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    readonly property var models: ZOVApplication.models
    readonly property var contactsModel: models.contactsModel
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    readonly property bool slim: sharedUser !== null && sharedUser.fullscreenMode
                                 && sharedUser.fullscreenContactsSlimMode

    objectName: "contacts"
    color: root.theme().module.backgroundColor1

    // The rows of the new mode are built, and the grid shows the current row list anew.
    onSlimChanged: {
        grid.model = null
        root.contactsModel.update()
        grid.model = root.contactsModel.currentModel
    }
    Contacts.Shortcuts {
        enabled: root.visible
    }

    ListView {
        id: grid

        objectName: "contactsGrid"
        anchors.fill: parent
        clip: true
        model: root.contactsModel.currentModel
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Contacts")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        delegate: Loader {
            id: rowLoader

            required property var listItem
            required property int index

            width: grid.width
            sourceComponent: listItem.folderType === ContactUtility.folder.NonFolder
                             ? (root.slim ? slimRow : pairRow)
                             : listItem.folderType === ContactUtility.folder.Department ? departmentRow : folderRow

            Component {
                id: pairRow

                Contacts.ContactsGridRowItem {
                    objectName: "gridRow_" + rowLoader.index
                    width: grid.width
                    row: rowLoader.listItem
                }
            }
            Component {
                id: slimRow

                Contacts.SlimContactDelegate {
                    objectName: "gridRow_" + rowLoader.index
                    width: grid.width
                    row: rowLoader.listItem
                }
            }
            Component {
                id: departmentRow

                Components.ListSection2 {
                    id: department

                    property bool collapsed: root.sharedUser
                                             ? root.sharedUser.isDepartmentCollapsed(rowLoader.listItem.departmentId)
                                             : false

                    width: grid.width
                    text: rowLoader.listItem.departmentName
                    expanded: !collapsed
                    onExpandClicked: root.contactsModel.collapseDepartment(expanded,
                                                                           rowLoader.listItem.departmentId)

                    Connections {
                        target: root.contactsModel

                        function onCollapsedDepartmentsChanged() {
                            department.collapsed = root.sharedUser.isDepartmentCollapsed(
                                rowLoader.listItem.departmentId)
                        }
                    }
                }
            }
            Component {
                id: folderRow

                Components.ListSection1 {
                    width: grid.width
                    text: rowLoader.listItem.header
                    expanded: !root.sharedUser
                              || root.sharedUser.collapsedFolders.indexOf(rowLoader.listItem.header) < 0
                    onExpandClicked: root.contactsModel.expandFolder(expanded, rowLoader.listItem.header)
                    additionalButtons: Row {
                        Contacts.DepartmentFilter {
                            visible: rowLoader.listItem.filteringEnabled
                            departments: root.sharedUser ? root.sharedUser.departments : null
                            maxVisibleItems: 8
                        }
                        Components.ToolButton {
                            objectName: "gridAddContactButton"
                            width: 30
                            height: 30
                            visible: rowLoader.listItem.folderType === ContactUtility.folder.HeaderContacts
                            iconSource: Assets.icon("add.svg")
                            iconSize: 20
                            tip: qsTr("Add contact")
                            Accessible.name: tip
                            onClicked: {
                                Assets.usage("createContact")
                                globalSignals.requestNewContact("", "")
                            }
                        }
                    }
                }
            }
        }
    }
    Contacts.ContactsEmptyState {
        objectName: "fullscreenContactsEmptyState"
        anchors.fill: parent
        listView: grid
    }
}
