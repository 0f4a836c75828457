// The delegates reach this file's ids, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// A button with a menu beside it: the main part acts, the arrow offers the audio devices of a
// list; choosing one reports its id.
Item {
    id: root

    property string iconName: ""
    property string tip: ""
    property string menuTip: ""
    property var devices: null
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    signal clicked
    signal deviceChosen(string id)

    implicitWidth: main.implicitWidth + arrow.implicitWidth
    implicitHeight: 30

    Components.ToolButton {
        style: root.theme().toolButton5
        id: main

        objectName: root.objectName + "Main"
        implicitWidth: 30
        width: root.width - arrow.width
        height: root.height
        enabled: root.enabled
        iconSource: Format.image(root.iconName)
        iconSize: 20
        tip: root.tip
        onClicked: root.clicked()
    }
    Components.ToolButton {
        style: root.theme().toolButton5
        id: arrow

        objectName: root.objectName + "Menu"
        x: main.width
        implicitWidth: 16
        width: implicitWidth
        height: root.height
        enabled: root.enabled
        iconSource: Format.image("arrow_drop_down.svg")
        iconSize: 18
        tip: root.menuTip
        onClicked: menu.popup(arrow, 0, arrow.height)
    }
    Components.ContextMenu {
        id: menu

        objectName: root.objectName + "Devices"

        Instantiator {
            model: root.devices
            delegate: QQC.Action {
                id: action

                required property var listItem

                text: action.listItem.name
                onTriggered: root.deviceChosen(action.listItem.id)
            }
            onObjectAdded: (index, object) => menu.insertAction(index, object)
            onObjectRemoved: (index, object) => menu.removeAction(object)
        }
    }
}
