import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    objectName: "chats"
    iconName: "chat.svg"
    emptyText: qsTr("No chats")
}
