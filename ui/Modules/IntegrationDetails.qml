import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property int selectedIntegrationIndex

    objectName: "integrationDetails"
    title: qsTr("Integration details")
    iconName: "flash_on.svg"
}
