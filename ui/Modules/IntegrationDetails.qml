// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import ui.ModuleSpecificComponents.Integrations as Integrations

// The details page of the integration chosen in the integrations list.
Components.ModuleBackground {
    id: root

    property int selectedIntegrationIndex
    property string title: qsTr("Integration details")

    signal close(string previousModuleName, var initData)

    objectName: "integrationDetails"

    content: Component {
        Flickable {
            id: page

            clip: true
            contentHeight: details.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

            Integrations.IntegrationPage {
                id: details

                x: 16
                y: 16
                width: page.width - 32
                index: root.selectedIntegrationIndex
                onClosed: root.close("", {})
            }
        }
    }
}
