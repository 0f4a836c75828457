import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "userDetails"
    title: qsTr("User details")
    iconName: "person.svg"
}
