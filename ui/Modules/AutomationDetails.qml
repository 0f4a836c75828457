import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    property bool edit

    objectName: "automationDetails"
    title: qsTr("Automation")
    iconName: "flash_on.svg"
}
