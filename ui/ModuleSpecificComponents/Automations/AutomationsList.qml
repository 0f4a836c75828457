// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import QtQuick.Controls as QQC
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// The automations of this machine's account; a row opens its editor, the round button a new one.
Item {
    id: root

    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    readonly property var editor: ZOVApplication.modules.automations
    // The theme in force, read without qmllint knowing its members; a function, since the
    // content may be built before this item's own properties.
    function theme() { return CurrentStyle.object }

    // The row whose removal waits for the user's answer.
    property int removingRow: -1

    function askRemove(row) {
        removingRow = row
        messageBox.show(qsTr("Information"), qsTr("Are you sure you want to remove this entry?"),
                        true, true, removeAnswer)
    }

    function edit(row) {
        editor.qmlEditAutomation(row)
        globalSignals.automationClicked()
    }

    objectName: "automationsList"

    Connections {
        id: removeAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.editor.qmlRemoveAutomation(root.removingRow)
        }
    }

    ListView {
        id: list

        objectName: "automationsListView"
        anchors.fill: parent
        anchors.topMargin: 8
        clip: true
        model: root.localUser ? root.localUser.automations : null
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Automations")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        Keys.onReturnPressed: if (currentIndex >= 0) root.edit(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) root.edit(currentIndex)
        Keys.onDeletePressed: if (currentIndex >= 0) root.askRemove(currentIndex)

        delegate: AutomationDelegate {
            width: list.width
            focused: list.activeFocus && ListView.isCurrentItem
            actionIcon: ZOVUtility.getImage("flash_on.svg")
            removeIcon: ZOVUtility.getImage("close.svg")
            onOpened: root.edit(index)
            onRemoveRequested: root.askRemove(index)
        }
    }
    AppWindow.EmptyState {
        anchors.fill: parent
        visible: list.count === 0
        iconName: "flash_on.svg"
        title: qsTr("Automations")
        text: qsTr("No automations yet.")
    }
    Components.RoundButton {
        objectName: "createAutomationButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        size: 44
        style: root.theme().button3
        iconSource: ZOVUtility.getImage("add.svg")
        tip: qsTr("Create new automation")
        Accessible.name: tip
        onClicked: {
            root.editor.qmlCreateAutomation()
            globalSignals.createAutomation()
        }
    }
}
