import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyList {
    objectName: "queuesAndMembers"
    iconName: "group.svg"
    emptyText: qsTr("No queues")
}
