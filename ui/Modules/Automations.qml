// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import ui.Components as Components
import ui.ModuleSpecificComponents.Automations as Automations
import ui.ModuleSpecificComponents.Integrations as Integrations

// The user's integrations and automations, one tab each.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Automations and integrations")
    property int selectedTabIndex: 0

    signal close(string previousModuleName, var initData)

    objectName: "automations"

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 0

            Components.TabBar {
                objectName: "automationsTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                currentIndex: root.selectedTabIndex
                onCurrentIndexChanged: root.selectedTabIndex = currentIndex

                Components.TabButton {
                    objectName: "integrationsTab"
                    text: qsTr("Integrations")
                }
                Components.TabButton {
                    objectName: "automationsTab"
                    text: qsTr("Automations")
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.selectedTabIndex === 1 ? automationsList : integrations
            }
            Component {
                id: automationsList

                Automations.AutomationsList {}
            }
            Component {
                id: integrations

                Integrations.IntegrationsList {}
            }
        }
    }
}
