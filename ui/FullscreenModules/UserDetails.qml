import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "userDetails"
    title: qsTr("User information")
    iconName: "person.svg"
}
