import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property int selectedTabIndex

    objectName: "automations"
    title: qsTr("Integrations / Automations")
    iconName: "flash_on.svg"
}
