import QtQuick
import zov.components

// An icon file drawn in one colour; hidden while it has no source.
Item {
    id: root

    property string source: ""
    property color color: "#000000"
    property int iconSize: 24
    property real iconRotation: 0

    implicitWidth: iconSize
    implicitHeight: iconSize
    visible: source !== ""

    LocalSvgIcon {
        anchors.centerIn: parent
        width: root.iconSize
        height: root.iconSize
        source: root.source
        color: root.color
        rotation: root.iconRotation
    }
}
