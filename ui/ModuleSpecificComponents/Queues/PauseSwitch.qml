// The window's shared objects (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import ui.Components as Components

// A member's pause switch: on while the member takes calls. Pausing the last available agent of
// the queue asks first.
Components.Switcher {
    id: root

    required property var member
    required property var queue

    function restore() { checked = Qt.binding(() => root.member ? root.member.active : false) }

    checked: member ? member.active : false
    enabled: member !== null && queue !== null && queue.permissions.canPauseMembers
    tip: enabled ? qsTr("Pause / Activate") : qsTr("Missing access")
    Accessible.name: (member ? member.name + ": " : "") + tip

    onClicked: {
        if (!member)
            return
        if (!checked && queue.memberAvailable === 1 && !member.paused) {
            messageBox.show(qsTr("Warning"),
                            qsTr("There will be no available agents in the queue if you proceed."),
                            true, true, lastAgentAnswer)
            return
        }
        if (member.paused)
            member.resume()
        else
            member.pause()
        restore()
    }

    Connections {
        id: lastAgentAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.member.pause()
            root.restore()
        }
        function onCancelClicked() { root.restore() }
    }
}
