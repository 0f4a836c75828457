import QtQuick
import Styles

// Two progress rings, one inside the other.
Item {
    id: root

    property real innerValue: 0.0
    property real outterValue: 0.0
    readonly property alias valueAreaWidth: inner.valueAreaWidth

    implicitWidth: outer.width
    implicitHeight: outer.height

    CircleStat {
        id: outer

        anchors.centerIn: parent
        diameter: 68
        value: root.outterValue
        innerLineWidth: 4
        outterLineWidth: 6
    }
    CircleStat {
        id: inner

        anchors.centerIn: parent
        diameter: 52
        value: root.innerValue
        outterColor: style.progressColor2
        innerLineWidth: 4
        outterLineWidth: 6
    }
}
