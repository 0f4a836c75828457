import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "allCallers"
    title: qsTr("All queues")
    iconName: "group.svg"
}
