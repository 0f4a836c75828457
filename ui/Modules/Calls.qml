import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    objectName: "calls"
    iconName: "call.svg"
    emptyText: qsTr("No calls")
}
