// qmllint disable unqualified
import QtQuick
import Styles

// Three dots that light one after another every 375 ms while the visitor types; stopped, the
// cycle runs to its end.
Row {
    id: root

    property bool running: false
    property int step: 0
    function theme() { return CurrentStyle.object }

    objectName: "webchatTypingIndicator"
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: running ? qsTr("The visitor is typing") : ""

    Timer {
        interval: 375
        repeat: true
        running: root.running || root.step !== 0
        onTriggered: root.step = (root.step + 1) % 4
    }

    Repeater {
        model: 3

        Rectangle {
            required property int index

            width: 8
            height: 8
            radius: 4
            color: root.theme().module.defaultTextColor
            opacity: root.step === index + 1 ? 1 : 0.25
            visible: root.running || root.step !== 0
        }
    }
}
