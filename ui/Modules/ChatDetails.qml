import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "chatDetails"
    title: qsTr("Chat")
    iconName: "chat.svg"
}
