import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property string parentModuleObjectName
    property var parentState

    objectName: "soundFilesCreator"
    title: qsTr("Create soundfile")
    iconName: "volume_up.svg"
}
