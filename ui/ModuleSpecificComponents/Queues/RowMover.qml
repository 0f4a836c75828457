import QtQuick
import Styles

// Reorders a list view's rows by dragging: pressed on row `index` and moved over the other rows
// of `view`, it notes the row under the pointer as `target`, marks that place with a line, and
// on release asks once to move the row there; `finished` follows. The move waits for the
// release: a view over a sorting or filtering proxy makes every row anew when the order below
// it changes, the pressed one with its pointer grab included, so a move at each step would end
// the drag after one row. `moved` tells a click at the end of a drag from a plain click.
MouseArea {
    id: root

    // The list view (a ListView; its delegates reach it as an ItemView).
    property var view: null
    property int index: -1
    property bool moved: false
    // The row the pressed one goes to once let go; -1 while it would stay where it is.
    property int target: -1
    function theme() { return CurrentStyle.object }

    signal moveRequested(int from, int to)
    signal finished

    preventStealing: true
    onPressed: {
        moved = false
        target = -1
    }
    onPositionChanged: mouse => {
        if (!pressed || !view)
            return
        const at = mapToItem(view.contentItem, mouse.x, mouse.y)
        const to = view.indexAt(at.x, at.y)
        if (to < 0)
            return
        if (to !== index)
            moved = true
        target = to === index ? -1 : to
    }
    onReleased: {
        const to = target
        target = -1
        if (to < 0)
            return
        moveRequested(index, to)
        finished()
    }
    onCanceled: target = -1

    // Where the row will go: a line on the far side of the target row, as the row takes its
    // place and pushes it towards where the drag came from.
    Rectangle {
        objectName: "rowMoverMarker"

        readonly property Item row: root.target >= 0 && root.view ? root.view.itemAtIndex(root.target)
                                                                  : null

        parent: root.view ? root.view.contentItem : root
        visible: row !== null
        z: 2
        x: row ? row.x : 0
        y: !row ? 0 : root.target > root.index ? row.y + row.height - height / 2 : row.y - height / 2
        width: row ? row.width : 0
        height: 2
        color: root.theme().module.defaultIconColor
    }
}
