import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property bool initSchedule
    property var initStartDate
    property var initEndDate

    objectName: "exceptionDetails"
    title: qsTr("Create exception")
    iconName: "event_available.svg"
}
