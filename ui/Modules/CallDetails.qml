import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "callDetails"
    title: qsTr("Call details")
    iconName: "call.svg"
}
