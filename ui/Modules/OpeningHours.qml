import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "openingHours"
    title: qsTr("Opening Hours")
    iconName: "event_available.svg"
}
