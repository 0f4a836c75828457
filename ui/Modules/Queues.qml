import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    signal showQueueDetails
    signal showAllCallersClicked

    objectName: "queues"
    iconName: "group.svg"
    emptyText: qsTr("No queues")
}
