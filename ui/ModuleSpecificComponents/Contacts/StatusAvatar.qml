// The rings of the halo reach the avatar by its id.
// qmllint disable unqualified
import QtQuick
import Styles
import "Utility.js" as Utility

// A contact's picture framed by its line status: ringing in the incoming colour with a quick
// halo, in a call in the hang-up colour with a slow one, otherwise a plain frame. No halo runs
// while animations are off.
Item {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    property bool animations: true
    readonly property int status: contact ? contact.status : Utility.status.Idle
    readonly property bool ringing: status === Utility.status.Ringing
                                    || status === Utility.status.InUseAndRinging
    readonly property bool inCall: status === Utility.status.InUse || status === Utility.status.Busy
                                   || status === Utility.status.Hold
                                   || status === Utility.status.InUseAndHold
    readonly property color statusColor: ringing ? root.theme().basics.incomingColor
                                                 : root.theme().basics.hangupColor
    readonly property string statusTip: ringing ? qsTr("Ringing") : inCall ? qsTr("In call") : ""

    signal clicked

    implicitWidth: 40
    implicitHeight: 40

    Repeater {
        model: root.animations && root.visible && (root.ringing || root.inCall) ? 3 : 0

        Rectangle {
            id: ring

            required property int index

            anchors.centerIn: parent
            width: root.width
            height: root.height
            radius: width / 2
            color: root.statusColor
            opacity: 0
            scale: 0.8

            SequentialAnimation {
                running: true
                loops: Animation.Infinite

                PauseAnimation { duration: ring.index * (root.ringing ? 300 : 600) }
                ParallelAnimation {
                    NumberAnimation {
                        target: ring; property: "scale"; from: 0.8; to: 1.13
                        duration: root.ringing ? 800 : 1400
                    }
                    SequentialAnimation {
                        NumberAnimation {
                            target: ring; property: "opacity"; from: 0; to: 0.35
                            duration: root.ringing ? 200 : 350
                        }
                        NumberAnimation {
                            target: ring; property: "opacity"; to: 0
                            duration: root.ringing ? 600 : 1050
                        }
                    }
                }
                PauseAnimation {
                    duration: (root.ringing ? 1700 - 800 : 3200 - 1400)
                              - ring.index * (root.ringing ? 300 : 600)
                }
            }
        }
    }
    Avatar {
        anchors.fill: parent
        initials: root.contact ? Utility.getInitials((root.contact.name + " " + root.contact.surname).trim())
                               : "?"
        source: root.contact && root.contact.selectedAvatar ? root.contact.selectedAvatar.cacheUrl : ""
        onClicked: root.clicked()
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        visible: root.ringing || root.inCall
        border.width: 2
        border.color: root.statusColor
    }
}
