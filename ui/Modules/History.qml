import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property int selectedTabIndex

    objectName: "history"
    title: qsTr("Calls history")
    iconName: "restore.svg"
}
