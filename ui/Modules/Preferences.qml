import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "preferences"
    title: qsTr("Preferences")
    iconName: "settings.svg"
}
