import QtQuick

// One line of text that may be too long: elided at rest, and scrolled back and forth while the
// mouse is over it (or always) so that the whole text can be read.
MouseArea {
    id: root

    property string text: ""
    property font font: Qt.font({ "family": fontRegular.name, "pixelSize": 14 })
    property color color: "black"
    property int verticalAlignment: Text.AlignVCenter
    property bool animateAlways: false
    property int animateDuration: 500 + 2 * label.implicitWidth
    readonly property real contentWidth: label.implicitWidth

    readonly property bool __scrolling: (containsMouse || animateAlways)
                                        && label.implicitWidth > width
    // Between two runs the text rests at its start, elided, so that it never looks cut off.
    readonly property bool __unrolled: __scrolling && scroll.running

    clip: true
    hoverEnabled: true
    acceptedButtons: Qt.NoButton
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label

        width: root.__unrolled ? implicitWidth : root.width
        height: root.height
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: root.color
        verticalAlignment: root.verticalAlignment
        elide: root.__unrolled ? Text.ElideNone : Text.ElideRight
    }

    // One run there and back at a time, each after a pause: a finite animation that the timer
    // starts, so the window draws nothing while the text rests.
    Timer {
        readonly property bool scrolling: root.__scrolling

        interval: 1500
        running: scrolling && !scroll.running
        onScrollingChanged: if (!scrolling) {
            scroll.stop()
            label.x = 0
        }
        onTriggered: scroll.restart()
    }
    SequentialAnimation {
        id: scroll

        NumberAnimation {
            target: label
            property: "x"
            to: root.width - label.implicitWidth
            duration: root.animateDuration
            easing.type: Easing.InOutQuad
        }
        PauseAnimation { duration: 1500 }
        NumberAnimation {
            target: label
            property: "x"
            to: 0
            duration: root.animateDuration
            easing.type: Easing.InOutQuad
        }
    }
}
