import QtQuick
import ui.ModuleSpecificComponents.Contacts as Contacts

// The member picker of a queue: the user may join agents with the right to log members in and
// remove them with the right to log them out; the choices go to the queue. The caller hands the
// queue's members to the picker (`initMembersPopupModel`) before it opens.
Contacts.SelectorPopup {
    id: root

    property var queue: null

    objectName: "queueMemberPicker"
    addEnabled: queue !== null && queue.permissions.canLoginMembers
    removeEnabled: queue !== null && queue.permissions.canLogoutMembers
    onJoinMembers: ids => { if (root.queue) root.queue.requestJoinMembers(ids) }
    onJoinMember: userId => { if (root.queue) root.queue.requestJoinMember(userId) }
    onRemoveMember: userId => { if (root.queue) root.queue.requestRemoveMember(userId) }
}
