// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import ui.Components as Components
import ui.ModuleSpecificComponents.Calls as CallsUi
import ui.ModuleSpecificComponents.Transfer as TransferUi

// The transfer dialog of the selected call, over the dimmed window: the transfer's kind, then
// the number when the target has no extension, then (attended) the completion or the return to
// the call. It opens for a transfer request (a call dropped on a contact, a typed number) and
// closes with a click outside, Escape, the end of the selection or of the pending transfer;
// closing hands the focus to the emptied search bar.
Item {
    id: root

    // The typed number of a transfer request; empty for a contact (the drag target).
    property string externalNumber: ""
    // Open straight on the completion panel.
    property bool transferOptionsVisible: false
    // "options", "number" or "completion".
    property string panel: "options"
    // The number panel's mode: blind, else attended.
    property bool blindMode: true
    // Whether the completion panel has seen the pending transfer, whose end closes it.
    property bool transferSeen: false
    readonly property var models: ZOVApplication.models
    readonly property var call: models.selectedCall
    readonly property var target: models.contactDragTarget
    readonly property string extension: target ? target.extension : ""
    readonly property bool pending: (call?.atxferId ?? "") !== ""

    function show() {
        panel = transferOptionsVisible ? "completion" : "options"
        transferSeen = pending
        visible = true
        focusLater.restart()
    }

    function hide() {
        if (!visible)
            return
        visible = false
        transferOptionsVisible = false
        externalNumber = ""
        globalSignals.requestSearchBarClear()
        globalSignals.activateSearchBar()
    }

    function focusPanel() {
        const shown = panel === "options" ? typeSelector
                    : panel === "number" ? numberSelector : transferOrRejoin
        shown.forceActiveFocus()
        // Its first button, or whatever of it takes the keys first.
        const next = shown.nextItemInFocusChain(true)
        for (let item = next; item; item = item.parent) {
            if (item === shown) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    function showPanel(name) {
        panel = name
        transferSeen = pending
        focusLater.restart()
    }

    function attended(number) {
        call.startAttendantTransfer(number)
        showPanel("completion")
    }

    function blind(number) {
        call.startBlindTransfer(number)
        hide()
    }

    objectName: "transfer"
    visible: false
    z: 20

    onCallChanged: if (!call) hide()
    onPendingChanged: {
        if (pending)
            transferSeen = true
        else if (visible && panel === "completion" && transferSeen)
            hide()
    }

    Connections {
        target: globalSignals

        function onTransferRequest(number, options) {
            root.externalNumber = number
            root.transferOptionsVisible = options
            root.show()
        }
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible
        onActivated: root.hide()
    }
    // The panel takes the focus once it shows.
    Timer {
        id: focusLater

        interval: 0
        onTriggered: root.focusPanel()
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
    TransferUi.TypeSelector {
        id: typeSelector

        anchors.centerIn: parent
        visible: root.panel === "options"
        target: root.target
        operatorView: ZOVApplication.settings.selectedUserShared?.fullscreenMode ?? false
        onAttendedClicked: {
            CallsUi.Format.report("transfer_attendedTransfer")
            root.blindMode = false
            if (root.extension !== "")
                root.attended(root.extension)
            else
                root.showPanel("number")
        }
        onBlindClicked: {
            CallsUi.Format.report("transfer_directTransfer")
            root.blindMode = true
            if (root.extension !== "")
                root.blind(root.extension)
            else
                root.showPanel("number")
        }
        onWaitOnUserClicked: {
            CallsUi.Format.report("transfer_waitOnUser")
            if (root.target && root.target.isUser)
                root.call.waitOnUser(root.target.baseId)
            root.hide()
        }
        onVoicemailClicked: {
            CallsUi.Format.report("transfer_voiceMailTransfer")
            root.blindMode = true
            if (root.extension !== "")
                root.blind(root.extension + "**1")
            else
                root.showPanel("number")
        }
    }
    TransferUi.NumberSelector {
        id: numberSelector

        anchors.centerIn: parent
        visible: root.panel === "number"
        externalNumber: root.externalNumber
        target: root.target
        onBack: root.showPanel("options")
        onTransfer: number => {
            if (root.blindMode)
                root.blind(number)
            else
                root.attended(number)
        }
    }
    TransferUi.TransferOrRejoin {
        id: transferOrRejoin

        anchors.centerIn: parent
        visible: root.panel === "completion"
        pending: root.pending
        onTransferClicked: {
            root.call.acceptTransfer()
            root.hide()
        }
        onRejoinClicked: {
            root.call.cancelTransfer()
            root.hide()
        }
    }
}
