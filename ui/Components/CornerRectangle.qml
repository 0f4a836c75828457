import QtQuick

// A rectangle whose four corners may have different radii (Qt Quick's Rectangle has one radius):
// the body takes the largest radius, and a patch covers each corner that is rounder than asked.
Item {
    id: root

    property color color: "transparent"
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomLeftRadius: radius
    property real bottomRightRadius: radius

    readonly property real __bodyRadius: Math.max(topLeftRadius, topRightRadius,
                                                  bottomLeftRadius, bottomRightRadius)

    Rectangle {
        anchors.fill: parent
        color: root.color
        radius: root.__bodyRadius
    }
    Repeater {
        model: [
            { "r": root.topLeftRadius, "left": true, "top": true },
            { "r": root.topRightRadius, "left": false, "top": true },
            { "r": root.bottomLeftRadius, "left": true, "top": false },
            { "r": root.bottomRightRadius, "left": false, "top": false }
        ]
        delegate: Rectangle {
            required property var modelData

            visible: modelData.r < root.__bodyRadius
            width: Math.min(root.__bodyRadius, root.width / 2)
            height: Math.min(root.__bodyRadius, root.height / 2)
            x: modelData.left ? 0 : root.width - width
            y: modelData.top ? 0 : root.height - height
            radius: modelData.r
            color: root.color
        }
    }
}
