import QtQuick

// The keyboard focus ring of the controls: a blue ring with a white inner edge, so that it shows
// on the light and on the dark theme alike. It lies 2 px outside its control.
Rectangle {
    id: root

    // Whether the control has the keyboard focus.
    property bool shown: parent ? parent.activeFocus : false
    property real controlRadius: 0

    anchors.fill: parent
    anchors.margins: -2
    z: 100
    visible: shown
    color: "transparent"
    radius: controlRadius > 0 ? controlRadius + 2 : 0
    border.width: 2
    border.color: "#2F6FDE"

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        radius: Math.max(0, root.radius - 2)
        border.width: 1
        border.color: "#FFFFFF"
    }
}
