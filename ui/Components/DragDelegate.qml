import QtQuick

// Lets the user drag `target` anywhere over `globalRoot`: the target is lifted into globalRoot
// while it moves, dropped on release, and then returns to this delegate.
MouseArea {
    id: root

    property Item target
    property Item globalRoot
    property bool getBackToOriginalPosition: true

    property point __origin

    function __returnHome() {
        target.parent = root
        target.x = 0
        target.y = 0
    }

    preventStealing: true
    drag.target: target

    onTargetChanged: {
        if (!target)
            return
        target.Drag.source = root
        target.Drag.hotSpot.x = 0
        target.Drag.hotSpot.y = 0
    }
    onReleased: if (target && drag.active) target.Drag.drop()

    drag.onActiveChanged: {
        if (!target)
            return
        if (drag.active) {
            __origin = target.mapToItem(globalRoot, 0, 0)
            target.parent = globalRoot
            target.x = __origin.x
            target.y = __origin.y
        } else if (getBackToOriginalPosition) {
            returnAnimation.restart()
        } else {
            __returnHome()
        }
        target.Drag.active = drag.active
    }

    // The last step is a handler, not a ScriptAction: a list may release the delegate while its
    // animation runs, and a script would then be evaluated in a context that is gone.
    ParallelAnimation {
        id: returnAnimation

        onFinished: root.__returnHome()

        NumberAnimation {
            target: root.target
            property: "x"
            to: root.__origin.x
            duration: 100
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: root.target
            property: "y"
            to: root.__origin.y
            duration: 100
            easing.type: Easing.OutQuad
        }
    }
}
