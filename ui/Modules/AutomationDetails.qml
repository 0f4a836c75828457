import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property bool edit

    objectName: "automationDetails"
    title: qsTr("Automation")
    iconName: "flash_on.svg"
}
