import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "userDetails"
    title: qsTr("User details")
    iconName: "person.svg"
}
