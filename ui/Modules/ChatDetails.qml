import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "chatDetails"
    title: qsTr("Chat")
    iconName: "chat.svg"
}
