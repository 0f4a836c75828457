import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "queueDetails"
    title: qsTr("Queue details")
    iconName: "group.svg"
}
