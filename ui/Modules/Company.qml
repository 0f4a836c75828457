import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "company"
    title: qsTr("Company")
    iconName: "domain.svg"
}
