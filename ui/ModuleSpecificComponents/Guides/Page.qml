import QtQuick

// One tutorial page: a dimmed layer over the whole window that swallows the pointer, a pulsing
// hole over the element it points at (none for the welcome page, whose box is centred) and
// the text box beside it. show() and hide() fade it in and out.
MouseArea {
    id: root

    property string title: ""
    property string text: ""
    property string arrowIcon: ""
    // The element pointed at: its centre, size and corner radius.
    property bool pointing: true
    property real pointerCenterX: width / 2
    property real pointerCenterY: height / 2
    property real pointerWidth: 100
    property real pointerHeight: 100
    property bool flipped: false
    property real labelXOffset: -15
    property real labelYOffset: 15
    property bool preventHide: true
    property bool animated: true
    // Where the hole is drawn: at the centre, or where it was when the page began to hide.
    property bool frozen: false
    property real frozenX: 0
    property real frozenY: 0
    readonly property real holeCenterX: frozen ? frozenX : pointerCenterX
    readonly property real holeCenterY: frozen ? frozenY : pointerCenterY

    signal showStarted
    signal showFinished
    signal hideStarted
    signal hideFinished
    signal nextClicked
    signal skipClicked

    function show() {
        frozen = false
        visible = true
        showStarted()
        fade.to = 1
        fade.restart()
    }

    function hide() {
        hideStarted()
        // The hole stays where it is while the page fades; the screens' bindings of the centre
        // stay too, for the next time the page shows.
        frozenX = pointerCenterX
        frozenY = pointerCenterY
        frozen = true
        fade.to = 0
        fade.restart()
    }

    visible: false
    opacity: 0
    hoverEnabled: true
    acceptedButtons: Qt.AllButtons
    onWheel: wheel => wheel.accepted = true
    onClicked: {
        if (!preventHide)
            hide()
    }

    NumberAnimation {
        id: fade

        target: root
        property: "opacity"
        duration: 200
        easing.type: Easing.InOutQuad
        onFinished: {
            if (to === 1) {
                root.showFinished()
            } else {
                root.visible = false
                root.hideFinished()
            }
        }
    }
    // The dim with its hole: four bands around the element pointed at.
    Item {
        id: dim

        property real grow: pulse.grown ? 10 : 0
        readonly property real holeWidth: root.pointing ? root.pointerWidth + grow : 0
        readonly property real holeHeight: root.pointing ? root.pointerHeight + grow : 0
        readonly property real holeLeft: root.holeCenterX - holeWidth / 2
        readonly property real holeTop: root.holeCenterY - holeHeight / 2

        anchors.fill: parent

        Behavior on grow { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        Rectangle { x: 0; y: 0; width: parent.width; height: Math.max(0, dim.holeTop); color: "#80000000" }
        Rectangle {
            x: 0
            y: dim.holeTop + dim.holeHeight
            width: parent.width
            height: Math.max(0, parent.height - y)
            color: "#80000000"
        }
        Rectangle {
            x: 0
            y: dim.holeTop
            width: Math.max(0, dim.holeLeft)
            height: dim.holeHeight
            color: "#80000000"
        }
        Rectangle {
            x: dim.holeLeft + dim.holeWidth
            y: dim.holeTop
            width: Math.max(0, parent.width - x)
            height: dim.holeHeight
            color: "#80000000"
        }
    }
    Timer {
        id: pulse

        property bool grown: false

        interval: 200
        repeat: true
        // A periodic effect: only while shown, and only with animations on.
        running: root.visible && root.pointing && root.animated
        onTriggered: grown = !grown
    }
    Label {
        objectName: "guideLabel"
        x: root.pointing ? root.holeCenterX + root.labelXOffset : (root.width - width) / 2
        y: !root.pointing ? (root.height - height) / 2
                          : root.flipped ? root.holeCenterY - root.labelYOffset - height
                                         : root.holeCenterY + root.labelYOffset
        title: root.title
        text: root.text
        arrowIcon: root.arrowIcon
        flipped: root.flipped
        tipVisible: root.pointing
        onNextClicked: root.nextClicked()
        onSkipClicked: root.skipClicked()
    }
}
