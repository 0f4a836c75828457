import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles

// The window's one note editor, over a dimmed window. Like the message box it answers only the
// screen that opened it, through the Connections object given to open().
MouseArea {
    id: root

    property string header: ""
    property string text: ""
    property bool okButtonVisible: true
    property bool cancelButtonVisible: true
    property Connections connector: null
    property bool closing: false
    property bool __open: false

    signal okClicked(string text)
    signal cancelClicked

    function open(header, text, okVisible, cancelVisible, connection) {
        root.header = header
        root.text = text
        input.text = text
        okButtonVisible = okVisible
        cancelButtonVisible = cancelVisible
        connector = connection ? connection : null
        if (connector)
            connector.enabled = true
        closing = false
        __open = true
        visible = true
        input.forceActiveFocus()
    }

    function close() {
        closing = true
        if (connector)
            connector.enabled = false
    }

    objectName: "textEditor"
    anchors.fill: parent
    visible: false
    z: 100

    Keys.onEscapePressed: if (cancelButtonVisible) cancelButton.clicked()

    DimRect {
        anchors.fill: parent
        enabled: root.__open && !root.closing
        onHideFinished: {
            root.__open = false
            root.closing = false
            root.visible = false
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 400
        height: column.implicitHeight + 32
        radius: 5
        visible: root.__open && !root.closing
        color: CurrentStyle.object.module.backgroundColor1
        Accessible.role: Accessible.Dialog
        Accessible.name: root.header

        MouseArea {
            anchors.fill: parent
        }
        ColumnLayout {
            id: column

            anchors.fill: parent
            anchors.margins: 16
            spacing: 16

            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.header
                color: CurrentStyle.object.module.defaultTextColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13
            }
            TextArea {
                id: input

                objectName: "textEditorInput"
                // A note is edited as the text it is, whatever it holds that looks like markup.
                textFormat: TextEdit.PlainText
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                charactersLimit: 255
                backgroundColor: CurrentStyle.object.messageInput.backgroundColor
                color: CurrentStyle.object.messageInput.textColor
                placeholderTextColor: CurrentStyle.object.messageInput.input.placeholderTextColor
                placeholderText: qsTr("Enter note (max characters 255)")
                tabTarget: okButton.visible ? okButton : cancelButton
                backtabTarget: cancelButton.visible ? cancelButton : okButton
            }
            Row {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                RectButton {
                    id: okButton

                    objectName: "textEditorOk"
                    visible: root.okButtonVisible
                    style: CurrentStyle.object.primaryButton
                    text: qsTr("OK")
                    onClicked: {
                        root.okClicked(input.text)
                        root.close()
                    }
                }
                RectButton {
                    id: cancelButton

                    visible: root.cancelButtonVisible
                    style: CurrentStyle.object.secondaryButton
                    text: qsTr("Cancel")
                    onClicked: {
                        root.cancelClicked()
                        root.close()
                    }
                }
            }
        }
    }
    DialogFocus {
        active: root.__open && !root.closing
    }
}
