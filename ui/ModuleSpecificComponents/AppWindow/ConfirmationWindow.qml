import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// A question over the dimmed window with a "Forget my account" box; a click on the dim closes it.
Item {
    id: root

    property string title: ""
    property string text: ""
    property string confirmText: ""
    property alias forgetAccount: forget.checked

    signal confirmed
    signal cancelled

    function show() {
        visible = true
    }

    function hide() {
        visible = false
    }

    visible: false

    Components.DimRect {
        anchors.fill: parent
        enabled: root.visible
        animationDuration: 0
        onClicked: root.hide()
    }
    Rectangle {
        anchors.centerIn: parent
        width: 340
        height: content.implicitHeight + 48
        radius: 4
        color: CurrentStyle.object.module.backgroundColor1

        // Clicks on the box stay in it.
        MouseArea {
            anchors.fill: parent
        }
        ColumnLayout {
            id: content

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13
                color: CurrentStyle.object.module.defaultTextColor
            }
            Text {
                Layout.fillWidth: true
                text: root.text
                wrapMode: Text.Wrap
                font.family: fontRegular.name
                font.pixelSize: 13
                color: "#757575"
            }
            Components.CheckBox {
                id: forget

                objectName: "forgetAccountBox"
                text: qsTr("Forget my account")
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 12

                Components.RectButton {
                    objectName: "cancelButton"
                    style: CurrentStyle.object.button2
                    text: qsTr("Cancel")
                    onClicked: root.cancelled()
                }
                Components.RectButton {
                    objectName: "confirmButton"
                    text: root.confirmText
                    onClicked: root.confirmed()
                }
            }
        }
    }
}
