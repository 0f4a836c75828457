// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components
import ui.Modules as Modules
import ui.ModuleSpecificComponents.Chats as Chats

// The chats in the fullscreen layout: the room list, 360 pixels wide, a line, and the chat view.
Item {
    id: root

    property string title: qsTr("Chats")

    signal close(string previousModuleName, var initData)

    objectName: "chats"

    Modules.Chats {
        id: list

        objectName: "chatsList"
        width: 360
        height: parent.height
    }
    Rectangle {
        x: list.width
        width: 1
        height: parent.height
        color: Chats.Format.theme().module.backgroundColor3
    }
    Modules.ChatDetails {
        x: list.width + 1
        width: parent.width - x
        height: parent.height
    }
}
