// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// Picks one of the other calls that can join the selected call (the calls manager's inactive
// calls), over the dimmed window; a click outside or Escape closes it.
Item {
    id: root

    property string title: ""
    property string text: ""
    property string iconName: ""
    readonly property var calls: ZOVApplication.modules.calls.inactiveCalls ?? null
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    signal picked(var call)

    function show() {
        visible = true
        panel.forceActiveFocus()
    }

    function hide() {
        visible = false
    }

    visible: false

    Shortcut {
        sequence: "Escape"
        enabled: root.visible
        onActivated: root.hide()
    }

    Components.DialogFocus {
        active: root.visible
    }
    Components.DimRect {
        anchors.fill: parent
        enabled: root.visible
        animationDuration: 0
        onClicked: root.hide()
    }
    Rectangle {
        id: panel

        anchors.centerIn: parent
        width: 300
        height: content.implicitHeight + 40
        radius: 5
        color: root.theme().module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
        Accessible.description: root.text

        // Clicks on the panel stay in it.
        MouseArea {
            anchors.fill: parent
        }
        ColumnLayout {
            id: content

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12

            Components.SvgIcon {
                Layout.alignment: Qt.AlignHCenter
                iconSize: 32
                source: Format.image(root.iconName)
                color: root.theme().module.defaultIconColor
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.title
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 15
                color: root.theme().module.defaultTextColor
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.text
                font.family: fontRegular.name
                font.pixelSize: 13
                color: root.theme().module.headerTextColor
            }
            Repeater {
                model: root.visible ? root.calls : null

                Components.RectButton {
                    required property var listItem
                    required property int index

                    objectName: "pickedCall_" + index
                    Layout.fillWidth: true
                    height: 36
                    text: listItem ? listItem.contactNameOrNumber() : ""
                    onClicked: {
                        root.picked(listItem)
                        root.hide()
                    }
                }
            }
        }
    }
}
