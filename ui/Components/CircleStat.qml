import QtQuick
import Styles

// A progress ring: a full circle, and over it an arc from twelve o'clock clockwise for `value`.
Canvas {
    id: root

    property QtObject style: CurrentStyle.object.circleStat
    property real value: 0.0
    property int diameter: 64
    property color innerColor: style.progressBackgroundColor
    property color outterColor: style.progressColor1
    property int innerLineWidth: 6
    property int outterLineWidth: 8
    readonly property real valueAreaWidth: width - 2 * outterLineWidth

    width: diameter + 2 * Math.max(innerLineWidth, outterLineWidth)
    height: width

    Behavior on value { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    onValueChanged: requestPaint()
    // A theme switch recolours the ring.
    onInnerColorChanged: requestPaint()
    onOutterColorChanged: requestPaint()
    Component.onCompleted: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const centreX = Math.floor(width / 2)
        const centreY = Math.floor(height / 2)
        const radius = Math.floor(diameter / 2)
        ctx.reset()
        ctx.beginPath()
        ctx.lineWidth = innerLineWidth
        ctx.strokeStyle = innerColor
        ctx.arc(centreX, centreY, radius, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.beginPath()
        ctx.lineWidth = outterLineWidth
        ctx.lineCap = "round"
        ctx.strokeStyle = outterColor
        ctx.arc(centreX, centreY, radius, 1.5 * Math.PI, 1.5 * Math.PI + value * 2 * Math.PI)
        ctx.stroke()
    }
}
