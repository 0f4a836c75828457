import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    property bool enableDragAndDrop: false

    objectName: "contacts"
    iconName: "contact_phone.svg"
    emptyText: qsTr("No contacts")
}
