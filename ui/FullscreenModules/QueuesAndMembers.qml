import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    objectName: "queuesAndMembers"
    iconName: "group.svg"
    emptyText: qsTr("No queues")
}
