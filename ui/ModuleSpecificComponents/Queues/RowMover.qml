import QtQuick

// Reorders a list view's rows by dragging: pressed on row `index` and moved over the other rows
// of `view`, it asks to move the row to each one the pointer reaches, so that the row goes with
// the pointer; `finished` follows the release of a drag that moved it. `moved` tells a click at
// the end of a drag from a plain click.
MouseArea {
    id: root

    // The list view (a ListView; its delegates reach it as an ItemView).
    property var view: null
    property int index: -1
    property bool moved: false

    signal moveRequested(int from, int to)
    signal finished

    preventStealing: true
    onPressed: moved = false
    onPositionChanged: mouse => {
        if (!pressed || !view)
            return
        const at = mapToItem(view.contentItem, mouse.x, mouse.y)
        const to = view.indexAt(at.x, at.y)
        if (to < 0 || to === index)
            return
        moved = true
        moveRequested(index, to)
    }
    onReleased: if (moved) finished()
    onCanceled: if (moved) finished()
}
