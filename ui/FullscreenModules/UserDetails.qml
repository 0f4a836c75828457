import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "userDetails"
    title: qsTr("User information")
    iconName: "person.svg"
}
