// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Chats as Chats
import ui.ModuleSpecificComponents.Contacts as Contacts

// The room list of the lists column: "Create new chat" with the member picker, and the
// visible rooms under their folders; a click reads the room, selects it and shows the chat view.
// Tab and Backtab walk the rooms.
Rectangle {
    id: root

    readonly property var registry: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.chats
    property string expandedId: ""
    function theme() { return CurrentStyle.object }

    function open(room) {
        if (!room)
            return
        room.unreadCount = 0
        root.registry.selectedChat = room
        root.expandedId = room.id
        globalSignals.requestChatDetails()
        const local = ZOVApplication.settings.selectedUserLocal
        if (local && local.windowSlim)
            local.windowSlim = false
    }

    objectName: "chats"
    color: root.theme().module.backgroundColor1

    Connections {
        target: root.registry
        function onSearchTextChanged() { root.expandedId = "" }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Components.RectButton {
            id: createButton

            objectName: "createChatButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Layout.margins: 8
            text: qsTr("Create new chat")
            iconSource: Chats.Format.image("add.svg")
            iconSize: 18
            Accessible.name: text
            onClicked: {
                if (picker.opened) {
                    picker.close()
                    return
                }
                // Everybody to choose from, no members: a picker left showing a room's members
                // only would offer nobody.
                const contacts = root.registry.contactsModel
                contacts.popupShowMembersOnly = false
                contacts.clearPopupMembersModel()
                picker.open()
            }

            Contacts.SelectorPopup {
                id: picker

                y: createButton.height + 4
                removeVisible: false
                addButtonText: qsTr("Create chat")
                onJoinMember: userId => root.manager.qmlStartChatWithSingleUser(userId)
                onJoinMembers: ids => {
                    if (ids.length === 1)
                        root.manager.qmlStartChatWithSingleUser(ids[0])
                    else if (ids.length > 1)
                        root.manager.qmlStartChatWithUsers(ids)
                }
            }
        }
        ListView {
            id: list

            objectName: "chatsListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.registry.visibleChats
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Chats")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            section.property: "listItem.folder"
            section.delegate: Components.ListSection1 {
                required property string section

                width: list.width
                text: section
                expandable: false
            }
            Keys.onReturnPressed: if (currentIndex >= 0) root.open(root.registry.chats.qmlGetById(model.qmlGetIdByIndex(currentIndex)))
            Keys.onEnterPressed: if (currentIndex >= 0) root.open(root.registry.chats.qmlGetById(model.qmlGetIdByIndex(currentIndex)))
            // Tab and Backtab move the highlighted room through the list (round), as the manager
            // walks it.
            Keys.onTabPressed: event => {
                if (count === 0) {
                    event.accepted = false
                    return
                }
                root.expandedId = root.manager.nextChatId(root.expandedId)
                currentIndex = root.registry.visibleChats.findIndex(root.expandedId)
            }
            Keys.onBacktabPressed: event => {
                if (count === 0) {
                    event.accepted = false
                    return
                }
                root.expandedId = root.manager.prevChatId(root.expandedId)
                currentIndex = root.registry.visibleChats.findIndex(root.expandedId)
            }

            delegate: Chats.ChatDelegate {
                width: list.width
                selected: listItem !== null && listItem === root.registry.selectedChat
                focused: list.activeFocus && ListView.isCurrentItem
                onClicked: root.open(listItem)
            }
        }
        AppWindow.EmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0
            iconName: "chat.svg"
            title: qsTr("Chats")
            text: qsTr("No chats")
        }
    }
}
