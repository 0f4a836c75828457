import QtQuick
import "qrc:/ui/ModuleSpecificComponents/AppWindow" as AppWindow

AppWindow.EmptyModule {
    objectName: "webchatHistoryDetails"
    title: qsTr("Livechat History")
    iconName: "chat.svg"
}
