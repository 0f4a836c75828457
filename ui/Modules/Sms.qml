import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyModule {
    property string editorNumbersString
    property bool editorExpanded

    objectName: "sms"
    title: qsTr("Sms")
    iconName: "sms.svg"
}
