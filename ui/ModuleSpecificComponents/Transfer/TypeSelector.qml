import QtQuick
import QtQuick.Layouts
import ui.Components as Components
import zov.utility

// The transfer's kinds: attended, blind, waiting on a colleague, and (operator view) the
// colleague's voicemail.
TransferPanel {
    id: root

    // The company user, the other contact or nothing (a typed number) to transfer to.
    property var target: null
    property bool operatorView: false
    readonly property bool targetIsUser: target !== null && target.isUser

    signal attendedClicked
    signal blindClicked
    signal waitOnUserClicked
    signal voicemailClicked

    objectName: "transferTypeSelector"
    title: qsTr("Transfer Options")
    text: qsTr("Decide if you want to stay on the line after the call being transferred (Attended transfer)")

    Components.RectButton {
        objectName: "attendedTransferButton"
        Layout.fillWidth: true
        height: 36
        iconSource: ZOVUtility.getImage("call.svg")
        iconSize: 18
        text: qsTr("Attended transfer")
        onClicked: root.attendedClicked()
    }
    Components.RectButton {
        objectName: "blindTransferButton"
        Layout.fillWidth: true
        height: 36
        iconSource: ZOVUtility.getImage("call_forwarded.svg")
        iconSize: 18
        text: qsTr("Blind transfer")
        onClicked: root.blindClicked()
    }
    Components.RectButton {
        objectName: "waitOnUserButton"
        Layout.fillWidth: true
        height: 36
        visible: root.targetIsUser
        iconSource: ZOVUtility.getImage("group.svg")
        iconSize: 18
        text: qsTr("Wait on user")
        onClicked: root.waitOnUserClicked()
    }
    Components.RectButton {
        objectName: "voicemailTransferButton"
        Layout.fillWidth: true
        height: 36
        visible: root.operatorView && root.targetIsUser
        iconSource: ZOVUtility.getImage("voicemail.svg")
        iconSize: 18
        text: qsTr("Transfer to voicemail")
        onClicked: root.voicemailClicked()
    }
}
