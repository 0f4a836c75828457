// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import "IntegrationTable.js" as Table

// The CRM and help-desk integrations: a row opens its details, its switch turns it on (and the
// others off). Nothing can be chosen until the service's CRM records have come.
Item {
    id: root

    readonly property bool blocked: ZOVApplication.integrations.blocked

    objectName: "integrationsList"

    ListView {
        id: list

        objectName: "integrationsListView"
        anchors.fill: parent
        anchors.topMargin: 8
        clip: true
        model: Table.rows.length
        enabled: !root.blocked
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Integrations")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        Keys.onReturnPressed: if (currentIndex >= 0) globalSignals.integrationClicked(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) globalSignals.integrationClicked(currentIndex)

        delegate: IntegrationDelegate {
            width: list.width
            focused: list.activeFocus && ListView.isCurrentItem
            onOpened: globalSignals.integrationClicked(index)
        }
    }
}
