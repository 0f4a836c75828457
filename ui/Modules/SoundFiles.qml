import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "soundFiles"
    title: qsTr("Sound files")
    iconName: "volume_up.svg"
}
