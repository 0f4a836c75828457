import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "chats"
    title: qsTr("Chats")
    iconName: "chat.svg"
}
