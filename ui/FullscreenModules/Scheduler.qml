import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property bool initCurrent

    objectName: "schedulerWrapper"
    title: qsTr("Scheduler")
    iconName: "event_available.svg"
}
