import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "allCallers"
    title: qsTr("All queues")
    iconName: "group.svg"
}
