import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "callDetails"
    title: qsTr("Call details")
    iconName: "call.svg"
}
