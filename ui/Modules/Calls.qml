// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import Styles
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Calls as CallsUi

// The calls list of the lists column: every live call with its state and hang-up button; a
// click selects the call and leaves the slim window. The user's call shortcuts live here.
Rectangle {
    id: root

    readonly property var models: ZOVApplication.models
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    objectName: "calls"
    color: theme().module.backgroundColor1

    CallsUi.CallShortcuts {}

    AppWindow.EmptyState {
        anchors.fill: parent
        visible: list.count === 0
        iconName: "call.svg"
        text: qsTr("No calls")
    }
    ListView {
        id: list

        objectName: "callsList"
        anchors.fill: parent
        model: root.models.calls
        boundsBehavior: Flickable.StopAtBounds
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        delegate: CallsUi.CallDelegate {
            width: ListView.view.width
            onActivated: {
                root.models.selectedCall = listItem
                const local = ZOVApplication.settings.selectedUserLocal
                if (local)
                    local.windowSlim = false
            }
        }
    }
}
