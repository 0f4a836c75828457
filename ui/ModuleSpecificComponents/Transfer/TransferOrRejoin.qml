import QtQuick
import QtQuick.Layouts
import ui.Components as Components
import zov.utility

// Completes the attended transfer under way, or takes the call back; T and R do the same.
TransferPanel {
    id: root

    // While the selected call has a pending transfer.
    property bool pending: false

    signal transferClicked
    signal rejoinClicked

    objectName: "transferOrRejoin"
    title: qsTr("Transfer Options")
    text: qsTr("Choose if you want to transfer the call to your colleague, or rejoin the call")

    Shortcut {
        sequence: "T"
        enabled: root.visible && root.pending
        onActivated: root.transferClicked()
    }
    Shortcut {
        sequence: "R"
        enabled: root.visible && root.pending
        onActivated: root.rejoinClicked()
    }
    Components.RectButton {
        objectName: "completeTransferButton"
        Layout.fillWidth: true
        height: 36
        enabled: root.pending
        iconSource: ZOVUtility.getImage("call_forwarded.svg")
        iconSize: 18
        text: qsTr("Transfer")
        onClicked: root.transferClicked()
    }
    Components.RectButton {
        objectName: "rejoinButton"
        Layout.fillWidth: true
        height: 36
        enabled: root.pending
        iconSource: ZOVUtility.getImage("reply.svg")
        iconSize: 18
        text: qsTr("Rejoin")
        onClicked: root.rejoinClicked()
    }
}
