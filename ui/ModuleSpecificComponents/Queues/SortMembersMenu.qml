import QtQuick
import QtQuick.Controls as QQC
import ui
import ui.Components as Components
import zov.registry

// How a queue's members are sorted: active first, by name or by priority, the current one
// marked; "Reorder" (by priority only, and only for a user who may log members in) lets the
// user drag the members into a new order.
Components.ContextMenu {
    id: root

    property var queue: null
    property bool reordering: false

    // Below `button`, with "Reorder" offered as the queue's rights allow.
    function openBelow(button) {
        const may = queue !== null && queue.permissions.canLoginMembers
        const offered = count > 3
        if (may && !offered)
            addAction(reorderAction)
        else if (!may && offered)
            takeAction(3)
        popup(button, 0, button.height)
    }

    function sortBy(order, event) {
        Assets.usage(event)
        queue.sortMembersBy = order
        reordering = false
    }

    objectName: "sortMembersMenu"

    QQC.Action {
        text: (root.queue && root.queue.sortMembersBy === ZOVQueue.Status ? "✓ " : "")
              + qsTr("Active (active first)")
        onTriggered: root.sortBy(ZOVQueue.Status, "queueDetails_sortMembersActive")
    }
    QQC.Action {
        text: (root.queue && root.queue.sortMembersBy === ZOVQueue.Name ? "✓ " : "")
              + qsTr("Name (A–Ö)")
        onTriggered: root.sortBy(ZOVQueue.Name, "queueDetails_sortMembersName")
    }
    QQC.Action {
        text: (root.queue && root.queue.sortMembersBy === ZOVQueue.Priority ? "✓ " : "")
              + qsTr("Priority (highest first)")
        onTriggered: root.sortBy(ZOVQueue.Priority, "queueDetails_sortMembersPrio")
    }

    property QQC.Action reorderAction: QQC.Action {
        text: (root.reordering ? "✓ " : "") + qsTr("Reorder")
        enabled: root.queue !== null && root.queue.sortMembersBy === ZOVQueue.Priority
        onTriggered: {
            Assets.usage("queueDetails_sortMembersReorder")
            root.reordering = !root.reordering
        }
    }
}
