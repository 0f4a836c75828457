import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "callFlowControl"
    title: qsTr("Call flow control")
    iconName: "account_tree.svg"
}
