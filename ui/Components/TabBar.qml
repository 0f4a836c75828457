import QtQuick
import Styles

// A row of tabs (TabButton, TabToolButton) that share the bar's width, with the highlight under
// the selected one. The highlight is the bar's first child; the tabs are the children after it.
Row {
    id: root

    property int currentIndex: 0
    property real radius: 5

    property var __watchedTabs: []

    function select(tab) {
        for (let k = 1; k < children.length; ++k) {
            const child = children[k]
            child.checked = child === tab
            if (child === tab)
                currentIndex = k - 1
        }
    }

    function layoutTabs() {
        // A tab of a bar that is being torn down may still report its visibility.
        if (!children)
            return
        const tabs = []
        for (let k = 1; k < children.length; ++k)
            tabs.push(children[k])
        const visibleCount = tabs.filter(tab => tab.visible).length
        tabs.forEach((tab, i) => {
            tab.checked = i === currentIndex
            if (__watchedTabs.indexOf(tab) < 0) {
                __watchedTabs.push(tab)
                tab.visibleChanged.connect(layoutTabs)
            }
            if (i === tabs.length - 1) {
                // While the bar is hidden its tabs read invisible, each gets the whole width and
                // the row, which still places them, puts the last one at the bar's end with no
                // width; the row then passes it over for good. Shown again, it starts from the
                // bar's start and the row places it after the others.
                if (root.visible && tab.visible && tab.x > 0 && tab.x >= root.width)
                    tab.x = 0
                tab.width = Qt.binding(() => root.width - tab.x)
            } else
                tab.width = Qt.binding(() => (root.width - (visibleCount - 1) * root.spacing)
                                             / Math.max(visibleCount, 1))
        })
    }

    spacing: 0
    onChildrenChanged: layoutTabs()
    // Tabs change their visibility while the bar is torn down; the bar no longer listens then.
    Component.onDestruction: __watchedTabs.forEach(tab => tab.visibleChanged.disconnect(layoutTabs))
    onCurrentIndexChanged: {
        for (let k = 1; k < children.length; ++k)
            children[k].checked = k - 1 === currentIndex
    }

    Item {
        id: highlight

        readonly property Item tab: root.currentIndex + 1 < root.children.length
                                    ? root.children[root.currentIndex + 1] : null

        width: 0
        height: root.height

        Rectangle {
            y: parent.height - height
            width: root.width
            height: 1
            color: CurrentStyle.object.tabBar.lineColor
        }
        Rectangle {
            y: parent.height - height
            x: highlight.tab ? highlight.tab.x : 0
            width: highlight.tab && highlight.tab.visible ? highlight.tab.width : 0
            height: 3
            color: CurrentStyle.object.tabBar.highlightColor

            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
    }
}
