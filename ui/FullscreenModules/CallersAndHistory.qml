import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    objectName: "callersAndHistory"
    iconName: "restore.svg"
    emptyText: qsTr("No callers waiting")
}
