import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property string initNumber
    property bool edit

    objectName: "contactCreator"
    title: qsTr("Contact")
    iconName: "person.svg"
}
