// The application's context properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui
import ui.Components as Components

// The department filter of a folder row: its popup lists the departments with their shown or
// hidden mark, stays open on a click, and each click shows or hides that department's users.
Components.ToolDropdown {
    id: root

    property var departments: null

    objectName: "departmentFilter"
    width: 30
    height: 30
    dropButtonVisible: false
    defaultButtonExpandsPopup: true
    closeOnItemClicked: false
    // The popup stays open: the row last chosen stays the current one when the rows are rebuilt.
    holdsChoice: true
    popupModel: departments
    iconSource: Assets.icon("filter_list.svg")
    iconSize: 18
    tip: qsTr("Filter departments")
    Accessible.name: tip
    onClicked: (itemId, index, text) => {
        const user = ZOVApplication.settings.selectedUserShared
        if (!user)
            return
        user.toggleDepartmentVisible(itemId)
        ZOVApplication.models.contactsModel.update()
    }
}
