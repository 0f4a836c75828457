import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "webchatHistoryDetails"
    title: qsTr("Livechat History")
    iconName: "chat.svg"
}
