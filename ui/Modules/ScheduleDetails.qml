import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property bool initSchedule
    property var initStartDate
    property var initEndDate

    objectName: "scheduleDetails"
    title: qsTr("Schedule details")
    iconName: "event_available.svg"
}
