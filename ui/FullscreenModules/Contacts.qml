import QtQuick
import ui.ModuleSpecificComponents.AppWindow as AppWindow

AppWindow.EmptyList {
    objectName: "contacts"
    iconName: "contact_phone.svg"
    emptyText: qsTr("No contacts")
}
