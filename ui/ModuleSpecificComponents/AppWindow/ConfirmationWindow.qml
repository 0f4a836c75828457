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
        cancelButton.forceActiveFocus()
    }

    function hide() {
        visible = false
    }

    visible: false

    // The keys stay in the box while it shows: Return confirms, Escape cancels.
    Keys.onReturnPressed: confirmButton.clicked()
    Keys.onEnterPressed: confirmButton.clicked()
    Keys.onEscapePressed: cancelButton.clicked()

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
        anchors.centerIn: parent
        width: 340
        height: content.implicitHeight + 48
        radius: 4
        color: CurrentStyle.object.module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
        Accessible.description: root.text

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
                textFormat: Text.PlainText
                text: root.title
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13
                color: CurrentStyle.object.module.defaultTextColor
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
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
                    id: cancelButton

                    objectName: "cancelButton"
                    enterActivates: false
                    style: CurrentStyle.object.secondaryButton
                    text: qsTr("Cancel")
                    onClicked: root.cancelled()
                }
                Components.RectButton {
                    id: confirmButton

                    objectName: "confirmButton"
                    enterActivates: false
                    Accessible.defaultButton: true
                    text: root.confirmText
                    onClicked: root.confirmed()
                }
            }
        }
    }
}
