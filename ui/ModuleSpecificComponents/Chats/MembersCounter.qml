// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import Styles

// "+N" on a room's avatar: how many more visible members the room has beyond the first.
Rectangle {
    id: root

    property int membersCount: 0

    visible: membersCount > 1
    width: Math.max(18, label.implicitWidth + 6)
    height: 16
    radius: 8
    color: Format.theme().branding.mainColor
    Accessible.ignored: true

    Text {
        id: label

        anchors.centerIn: parent
        text: "+" + (root.membersCount - 1)
        color: "white"
        font.family: fontMedium.name
        font.pixelSize: 10
    }
}
