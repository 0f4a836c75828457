import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "company"
    title: qsTr("Company")
    iconName: "domain.svg"
}
