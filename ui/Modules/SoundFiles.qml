import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "soundFiles"
    title: qsTr("Sound files")
    iconName: "volume_up.svg"
}
