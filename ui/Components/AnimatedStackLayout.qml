import QtQuick

// Pages on top of each other, one shown at a time; with animation the old page fades out
// before the new one fades in.
Rectangle {
    id: root

    property int currentIndex: 0
    property bool animationEnabled: false
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding

    property int __previousIndex: currentIndex
    property Item __fadingIn: null

    function __layoutPages() {
        for (let i = 0; i < children.length; ++i) {
            const page = children[i]
            page.x = Qt.binding(() => root.leftPadding)
            page.y = Qt.binding(() => root.topPadding)
            page.width = Qt.binding(() => root.width - root.leftPadding - root.rightPadding)
            page.height = Qt.binding(() => root.height - root.topPadding - root.bottomPadding)
            page.visible = i === currentIndex
            page.opacity = i === currentIndex ? 1 : 0
        }
    }

    color: "transparent"
    onChildrenChanged: __layoutPages()
    Component.onCompleted: __layoutPages()

    onCurrentIndexChanged: {
        const previous = children[__previousIndex]
        const next = children[currentIndex]
        if (previous && next) {
            if (!animationEnabled) {
                previous.opacity = 0
                previous.visible = false
                next.opacity = 1
                next.visible = true
            } else {
                fadeOut.target = previous
                __fadingIn = previous === next ? null : next
                fadeOut.restart()
            }
        }
        __previousIndex = currentIndex
    }

    NumberAnimation {
        id: fadeOut

        from: 1
        to: 0
        property: "opacity"
        duration: 200
        easing.type: Easing.InOutQuad
        // A handler rather than a ScriptAction: the layout may go while a page fades, and a
        // script would then be evaluated in a context that is gone.
        onFinished: {
            fadeOut.target.visible = false
            if (root.__fadingIn) {
                root.__fadingIn.visible = true
                fadeIn.restart()
            }
        }
    }
    NumberAnimation {
        id: fadeIn

        target: root.__fadingIn
        property: "opacity"
        to: 1
        duration: 200
        easing.type: Easing.InOutQuad
    }
}
