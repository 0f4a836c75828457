import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "chats"
    title: qsTr("Chats")
    iconName: "chat.svg"
}
