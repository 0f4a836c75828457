// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts
import "../ModuleSpecificComponents/Contacts/Utility.js" as ContactUtility

// The contacts list of the lists column: the folders (favourites, users, contacts), the users'
// departments and the contacts. One contact row is open at a time, showing its options; Tab
// and Backtab move the open row, and the shortcuts act on the selected contact.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property bool enableDragAndDrop: false
    property string expandedId: ""
    readonly property var models: ZOVApplication.models
    readonly property var contactsModel: models.contactsModel
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared

    function expand(rowId, contact) {
        if (root.expandedId === rowId) {
            root.expandedId = ""
            return
        }
        root.expandedId = rowId
        root.models.selectedContact = contact
        const row = root.contactsModel.currentModel.findIndex(rowId)
        if (row >= 0)
            list.currentIndex = row
    }

    function moveExpansion(toId) {
        if (toId === "")
            return
        const row = root.contactsModel.currentModel.findIndex(toId)
        const item = row >= 0 ? root.contactsModel.currentModel.qmlGetByIndex(row) : null
        root.expandedId = toId
        if (item && item.contact)
            root.models.selectedContact = item.contact
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
    }

    // The tutorial's transfer-by-button step opens the row of the first company user shown and
    // points at its transfer button, the next step at the open row; the own-user step closes it.
    function openForTutorial() {
        const userId = root.contactsModel.firstVisibleUserId()
        const rows = root.contactsModel.currentModel
        for (let row = 0; userId !== "" && row < rows.count; ++row) {
            const item = rows.qmlGetByIndex(row)
            if (!item.contact || item.contact.id !== userId)
                continue
            root.expandedId = item.id
            list.currentIndex = row
            list.positionViewAtIndex(row, ListView.Contain)
            const delegate = list.itemAtIndex(row)
            const contactRow = delegate ? delegate.item : null
            window.guides.transferToUser.target = contactRow ? contactRow.transferButton : null
            window.guides.userExtDelegate.target = contactRow
            return
        }
    }

    objectName: "contacts"
    color: root.theme().module.backgroundColor1

    Connections {
        target: window.guides ? window.guides.searchBar : null

        function onShowStarted() { list.positionViewAtBeginning() }
    }
    Connections {
        target: window.guides ? window.guides.transferToUser : null

        function onShowStarted() { root.openForTutorial() }
    }
    Connections {
        target: window.guides ? window.guides.ownUser : null

        function onShowStarted() { root.expandedId = "" }
    }

    Connections {
        target: root.models

        function onSearchTextChanged() { root.expandedId = "" }
    }
    Connections {
        target: globalSignals
        enabled: root.visible

        function onTabPressed() { root.moveExpansion(root.contactsModel.nextContactId(root.expandedId)) }
        function onBacktabPressed() { root.moveExpansion(root.contactsModel.prevContactId(root.expandedId)) }
    }
    Contacts.Shortcuts {
        enabled: root.visible
    }

    ListView {
        id: list

        objectName: "contactsListView"
        anchors.fill: parent
        clip: true
        model: root.contactsModel.currentModel
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        currentIndex: -1
        reuseItems: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Contacts")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        Keys.onReturnPressed: {
            const item = currentIndex >= 0 ? model.qmlGetByIndex(currentIndex) : null
            if (item && item.contact)
                root.expand(item.id, item.contact)
        }

        delegate: Loader {
            id: rowLoader

            required property var listItem
            required property int index

            width: list.width
            sourceComponent: listItem.folderType === ContactUtility.folder.NonFolder ? contactRow
                           : listItem.folderType === ContactUtility.folder.Department ? departmentRow
                           : folderRow

            Component {
                id: contactRow

                Contacts.ContactDelegate {
                    objectName: "contactRow_" + rowLoader.index
                    width: list.width
                    height: implicitHeight
                    contact: rowLoader.listItem.contact
                    expanded: root.expandedId !== "" && root.expandedId === rowLoader.listItem.id
                    focused: list.activeFocus && rowLoader.ListView.isCurrentItem
                    onClicked: root.expand(rowLoader.listItem.id, rowLoader.listItem.contact)
                }
            }
            Component {
                id: departmentRow

                Components.ListSection2 {
                    id: department

                    property bool collapsed: root.sharedUser
                                             ? root.sharedUser.isDepartmentCollapsed(rowLoader.listItem.departmentId)
                                             : false

                    objectName: "departmentRow_" + rowLoader.index
                    width: list.width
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
                    objectName: "folderRow_" + rowLoader.index
                    width: list.width
                    text: rowLoader.listItem.header
                    expanded: !root.sharedUser
                              || root.sharedUser.collapsedFolders.indexOf(rowLoader.listItem.header) < 0
                    onExpandClicked: root.contactsModel.expandFolder(expanded, rowLoader.listItem.header)
                    additionalButtons: Row {
                        Contacts.DepartmentFilter {
                            visible: rowLoader.listItem.filteringEnabled
                            departments: root.sharedUser ? root.sharedUser.sortedDepartments : null
                            maxVisibleItems: 6
                        }
                    }
                }
            }
        }
    }
    Contacts.ContactsEmptyState {
        objectName: "contactsEmptyState"
        anchors.fill: parent
        listView: list
    }
}
