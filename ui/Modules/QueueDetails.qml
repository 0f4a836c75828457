import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "queueDetails"
    title: qsTr("Queue details")
    iconName: "group.svg"
}
