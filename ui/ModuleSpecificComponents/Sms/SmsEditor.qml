// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import "SmsRules.js" as Rules

// The editor of a new SMS: sender, receivers and text, the length counter and Send. What was
// written stays until the service has taken the message, so a refused send loses nothing.
Rectangle {
    id: root

    property alias numbersString: receiversField.text
    property alias messageText: messageField.text
    property alias senderText: senderBox.displayText
    property bool expanded: false
    property bool sending: false
    property bool sendFailed: false
    readonly property var manager: ZOVApplication.modules.sms
    readonly property bool senderInError: !ZOVUtility.isPhoneNumber(senderBox.displayText)
                                          && senderBox.displayText.length > 11
    readonly property bool canSend: !sending && !senderInError && senderBox.displayText.length > 0
                                    && receiversValid() && messageField.text.length > 0
    function theme() { return CurrentStyle.object }

    function receiversValid() {
        const text = receiversField.text.replace(/\s/g, "")
        if (text.length === 0)
            return false
        return text.split(";").every(part => part.length === 0 || ZOVUtility.isPhoneNumber(part))
    }

    function send() {
        if (!canSend)
            return
        sending = true
        sendFailed = false
        manager.qmlSendRequest(senderBox.displayText, messageField.text,
                               Rules.receivers(receiversField.text))
    }

    // A dragged contact's mobile numbers go after what is there.
    function appendNumbers(numbers) {
        const present = receiversField.text.trim()
        receiversField.text = present.length > 0 && !present.endsWith(";")
                ? present + "; " + numbers : receiversField.text + numbers
    }

    objectName: "smsEditor"
    height: expanded ? column.implicitHeight + 24 : 0
    visible: height > 0
    clip: true
    color: theme().module.backgroundColor1
    radius: 5
    onExpandedChanged: if (expanded) messageField.forceActiveFocus()

    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Connections {
        target: root.manager

        function onSendFinished(sent) {
            if (!root.sending)
                return
            root.sending = false
            root.sendFailed = !sent
            if (!sent)
                return
            messageField.text = ""
            receiversField.text = ""
            root.expanded = false
        }
    }
    Connections {
        target: globalSignals

        function onTemplateSelected(text) { messageField.text = text }
    }
    DropArea {
        anchors.fill: parent
        onDropped: drop => {
            if (drop.source && drop.source.objectName === "movableAvatar")
                root.appendNumbers(root.manager.buildMobileNumbersString(
                                       ZOVApplication.models.draggingContact))
        }
    }
    ColumnLayout {
        id: column

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Item { Layout.fillWidth: true }
            Components.RectButton {
                objectName: "closeEditorButton"
                style: root.theme().secondaryButton
                text: qsTr("Close")
                Accessible.name: text
                onClicked: root.expanded = false
            }
            Components.RectButton {
                objectName: "sendButton"
                text: qsTr("Send")
                enabled: root.canSend
                Accessible.name: text
                onClicked: root.send()
            }
        }
        RowLayout {
            Components.Label {
                objectName: "fromLabel"
                text: qsTr("From")
                error: root.senderInError
            }
            Components.SvgIcon {
                iconSize: 16
                source: ZOVUtility.getImage("help.svg")
                color: root.theme().module.defaultTextColor

                Components.ToolTip {
                    visible: helpHover.hovered
                    text: qsTr("Select a from number in the dropdown list, or enter a customized text with maximum 11 characters.")
                }
                HoverHandler { id: helpHover }
            }
        }
        Components.Dropdown {
            id: senderBox

            objectName: "senderBox"
            Layout.fillWidth: true
            editable: true
            popupModel: ZOVApplication.models.outgoingNumbers
            holdsChoice: true
            validator: RegularExpressionValidator { regularExpression: /[A-Za-z0-9 "*()+,\-.\/?%&#'!]*/ }
            Accessible.name: qsTr("From")
        }
        Components.Label { text: qsTr("To") }
        Components.LineEdit {
            id: receiversField

            objectName: "receiversField"
            Layout.fillWidth: true
            placeholderText: qsTr("Enter numbers separated with semicolon")
            Accessible.name: qsTr("To")
        }
        RowLayout {
            Components.Label { text: qsTr("Message") }
            Item { Layout.fillWidth: true }
            Components.RectButton {
                objectName: "selectTemplateButton"
                style: root.theme().button2
                text: qsTr("Select Template")
                fontPixelSize: 12
                Accessible.name: text
                onClicked: globalSignals.requestMessageTemplates()
            }
        }
        Components.TextArea {
            id: messageField

            objectName: "messageField"
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            triggerAcceptedOnEnter: false
            placeholderText: qsTr("Enter message (max characters per sms: 160, max characters total: 1024)")
            Accessible.name: qsTr("Message")
            Keys.onPressed: event => {
                const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                const held = event.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)
                if (enter && held && !window.hotkeyCapturing) {
                    event.accepted = true
                    root.send()
                }
            }
        }
        Components.Label {
            objectName: "counterText"
            text: Rules.countBodyCharacters(messageField.text)[0]
        }
        Components.Label {
            objectName: "sendFailedText"
            visible: root.sendFailed
            error: true
            text: qsTr("The SMS could not be sent.")
        }
    }
}
