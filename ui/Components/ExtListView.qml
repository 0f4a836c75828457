import QtQuick
import QtQuick.Controls as QQC

// A list view that scrolls by itself while an item dragged over it (dragScrollConnectionTarget)
// nears its top or bottom edge.
ListView {
    id: root

    property Item dragScrollConnectionTarget: null

    // -1 scrolls up, 1 scrolls down, 0 stands still.
    property int __scrollDirection: 0

    clip: true
    cacheBuffer: Math.max(height + 80, 80)
    QQC.ScrollIndicator.vertical: ScrollIndicator {}

    // One Tab stop; the arrows move the current row, Home and End go to the first and the last.
    // Screens name the list (Accessible.name).
    activeFocusOnTab: count > 0
    keyNavigationEnabled: true
    Accessible.role: Accessible.List
    Keys.onPressed: event => {
        if (event.modifiers !== Qt.NoModifier || count === 0)
            return
        if (event.key === Qt.Key_Home)
            currentIndex = 0
        else if (event.key === Qt.Key_End)
            currentIndex = count - 1
        else
            return
        event.accepted = true
    }

    displaced: Transition {
        NumberAnimation { property: "y"; easing.type: Easing.OutQuad }
    }
    moveDisplaced: Transition {
        NumberAnimation { property: "y"; easing.type: Easing.OutQuad }
    }

    onDragScrollConnectionTargetChanged: if (!dragScrollConnectionTarget) __scrollDirection = 0

    Connections {
        target: root.dragScrollConnectionTarget

        function onYChanged() {
            const item = root.dragScrollConnectionTarget
            const y = item.mapToItem(root, 0, 0).y
            if (y < item.height)
                root.__scrollDirection = -1
            else if (y + item.height > root.height)
                root.__scrollDirection = 1
            else
                root.__scrollDirection = 0
        }
    }
    Timer {
        interval: 250
        repeat: true
        running: root.__scrollDirection !== 0
        onTriggered: {
            if (root.__scrollDirection < 0 && !root.atYBeginning)
                root.flick(0, 1000)
            else if (root.__scrollDirection > 0 && !root.atYEnd)
                root.flick(0, -1000)
        }
    }
    FocusFrame {
        parent: root
        shown: root.activeFocus
    }
}
