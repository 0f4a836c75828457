import QtQuick

// Shows `source` only where the mask is opaque (or only where it is clear, inverted); by default
// the mask is a rounded rectangle over the whole effect, which gives rounded avatars.
ShaderEffect {
    id: root

    property Item source
    property Item opacityMaskSource: defaultMask
    property bool opacityMaskInvert: false
    property real radius: 5

    readonly property real invertMask: opacityMaskInvert ? 1.0 : 0.0

    vertexShader: "qrc:/ui/Effects/OpacityMask.vert.qsb"
    fragmentShader: "qrc:/ui/Effects/OpacityMask.frag.qsb"

    Rectangle {
        id: defaultMask

        anchors.fill: parent
        radius: root.radius
        visible: false
        layer.enabled: true
    }
}
