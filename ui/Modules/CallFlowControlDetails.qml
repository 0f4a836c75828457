import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    objectName: "callFlowControlDetails"
    title: qsTr("CFC details")
    iconName: "account_tree.svg"
}
