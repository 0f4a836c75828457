// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import ui.ModuleSpecificComponents.Calls as CallsUi

// The operator dashboard's strip of live calls, in 48-pixel rows with the selected call opened
// to three times that: at most two closed rows and the selected one show at once. It has no
// height while there are no calls. The user's call shortcuts live here.
Item {
    id: root

    property Item globalRoot: null
    readonly property var models: ZOVApplication.models
    readonly property int spacing: 4
    readonly property real maxListHeight: 2 * 48 + 144 + 2 * spacing

    signal acceptTransferClicked
    signal cancelTransferClicked
    signal clicked(var call)

    objectName: "operatorCalls"
    implicitHeight: list.count === 0 ? 0 : Math.min(list.contentHeight, maxListHeight) + spacing
    clip: true

    CallsUi.CallShortcuts {}

    ListView {
        id: list

        objectName: "operatorCallsList"
        x: root.spacing
        y: root.spacing
        width: root.width - 2 * root.spacing
        height: Math.max(root.height - root.spacing, 0)
        spacing: root.spacing
        model: root.models.calls
        boundsBehavior: Flickable.StopAtBounds
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        delegate: CallsUi.ExtMovableCallDelegate {
            width: ListView.view.width
            height: implicitHeight
            globalRoot: root.globalRoot
            onAvatarClicked: call => {
                root.models.selectedCall = call
                root.clicked(call)
            }
            onMergeRequested: merge.show()
            onConferenceRequested: conference.show()
        }
    }
    CallsUi.CallsMerge {
        id: merge

        parent: root.globalRoot ?? root
        anchors.fill: parent
        z: 10
    }
    CallsUi.CallsConference {
        id: conference

        parent: root.globalRoot ?? root
        anchors.fill: parent
        z: 10
    }
}
