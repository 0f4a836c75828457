import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "openingHours"
    title: qsTr("Opening Hours")
    iconName: "event_available.svg"
}
