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

// The selected room: its header (avatar with members, name, rename, add members, leave), its
// messages from the bottom up with older pages loaded at the top, who is typing, and the input.
// In the AI assistant's room the input waits for the answer, is blocked after 20 answers and
// can clear the topic.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Chat")
    readonly property var room: ZOVApplication.models.selectedChat
    readonly property var ownUser: ZOVApplication.models.ownUser
    readonly property var assistant: ZOVApplication.integrations.gptIntegration
    readonly property bool botRoom: room !== null && room.isBot
    readonly property int maxResponsesCount: 20
    property bool editMessage: false
    property string messageId: ""
    // The edited message's text as the edit began: an edit left as it was is no new text.
    property string editedContent: ""
    // The room whose text the input holds; none once the session ended, whose text is not kept.
    property string inputRoomId: ""
    // While a held text is put back: the user did not type it, the room is not told of typing.
    property bool puttingBack: false
    // The shown messages' sender names and times ("hh:mm" only today) are read anew every
    // `refreshInterval` ms, against `now`.
    property int refreshInterval: 3600000
    property date now: new Date()
    // How long a message takes to fade in or out while the others make room for it, in ms.
    property int fadeDuration: 150
    function theme() { return CurrentStyle.object }

    signal close(string previousModuleName, var initData)

    function focusInput() {
        if (root.inputItem)
            root.inputItem.focusField()
    }
    property Chats.Input inputItem: null

    function acceptText(text) {
        if (!root.room)
            return
        if (root.editMessage) {
            if (text.trim() !== "")
                ZOVApplication.modules.chats.qmlUpdateMessage(root.messageId, text)
        } else if (root.botRoom) {
            root.assistant.qmlSendMessage(root.room, text)
        } else {
            ZOVApplication.modules.chats.qmlSendMessage(root.room, text)
        }
        root.editMessage = false
        root.messageId = ""
        // A text held while the edit was under way comes back now.
        root.takeBackUnsent()
    }

    // The text of the room's messages and edits the service refused, and what the input held
    // when it left the room, comes back into the input as a new message's text, before what is
    // typed there. An edit under way is left alone: the text waits until it is sent.
    function takeBackUnsent() {
        if (!root.inputItem || root.inputRoomId === "" || root.editMessage)
            return
        const held = ZOVApplication.modules.chats.takeUnsent(root.inputRoomId)
        if (held === "")
            return
        const typed = root.inputItem.text
        root.puttingBack = true
        root.inputItem.text = typed === "" ? held : held + "\n" + typed
        root.puttingBack = false
        root.inputItem.field.cursorPosition = root.inputItem.text.length
    }

    // The input leaves its room: what it holds waits in the chats manager until the room is
    // shown again, as a new message's text. An edit under way ends here; left unchanged, it is
    // dropped, or Return would send a copy of the message.
    function keepInputText() {
        const roomId = root.inputRoomId
        const unchanged = root.editUnchanged()
        root.inputRoomId = ""
        root.editMessage = false
        root.messageId = ""
        if (root.inputItem && roomId !== "" && !unchanged)
            ZOVApplication.modules.chats.holdUnsent(roomId, root.inputItem.text)
    }

    // An edit under way whose text the user has not changed: it holds nothing to keep.
    function editUnchanged() {
        return root.editMessage && root.inputItem !== null
               && root.inputItem.text === root.editedContent
    }

    // The input takes the shown room, and what waits for it.
    function showRoomInput() {
        root.inputRoomId = root.room ? root.room.id : ""
        root.takeBackUnsent()
    }

    objectName: "chatDetails"

    Connections {
        target: ZOVApplication.modules.chats
        function onOpenView() { root.focusInput() }
        function onUnsentWaiting(roomId) {
            if (roomId === root.inputRoomId)
                root.takeBackUnsent()
        }
        function onUnsentDropped() { root.inputRoomId = "" }
    }
    Shortcut {
        objectName: "focusInputShortcut"
        sequences: ["Ctrl+Return", "Ctrl+Enter", "Shift+Return", "Shift+Enter"]
        enabled: root.visible && !window.hotkeyCapturing
        onActivated: root.focusInput()
    }
    Timer {
        interval: root.refreshInterval
        repeat: true
        running: root.visible
        onTriggered: root.now = new Date()
    }

    content: Component {
        Item {
            anchors.fill: parent
            Component.onCompleted: {
                root.inputItem = input
                root.showRoomInput()
            }
            Component.onDestruction: root.keepInputText()

            AppWindow.EmptyState {
                anchors.fill: parent
                visible: root.room === null
                iconName: "chat.svg"
                title: root.title
                text: qsTr("No chat selected")
            }
            ColumnLayout {
                anchors.fill: parent
                visible: root.room !== null
                spacing: 0

                // Header
                RowLayout {
                    objectName: "chatHeader"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 72
                    Layout.leftMargin: 16
                    Layout.rightMargin: 12
                    spacing: 10

                    Item {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44

                        Contacts.Avatar {
                            objectName: "chatAvatar"
                            anchors.fill: parent
                            initials: root.botRoom ? "AI" : Chats.Format.initials(root.room ? root.room.name : "")
                            source: root.room && root.room.firstMember && root.room.firstMember.selectedAvatar
                                    ? root.room.firstMember.selectedAvatar.cacheUrl : ""
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("Members")
                            onClicked: {
                                if (root.botRoom)
                                    return
                                root.room.initMembersOnlyPopupModel()
                                members.open()
                            }
                        }
                        Chats.MembersCounter {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            membersCount: root.room ? root.room.members.count : 0
                        }
                        // The room's members to look at; nothing to add or remove.
                        Contacts.SelectorPopup {
                            id: members

                            objectName: "membersPopup"
                            y: 48
                            multiSelection: false
                            addVisible: false
                            removeVisible: false
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            objectName: "chatTitle"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: root.room ? root.room.name : ""
                            color: root.theme().module.defaultTextColor
                            font.family: fontBold.name
                            font.bold: true
                            font.pixelSize: 18
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            visible: root.botRoom
                            text: qsTr("powered by OpenAI")
                            color: root.theme().module.headerTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 11
                        }
                    }
                    Components.ToolButton {
                        id: renameButton

                        objectName: "renameChatButton"
                        visible: root.room !== null && root.room.isOwn && !root.botRoom
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        iconSource: Chats.Format.image("edit.svg")
                        iconSize: 20
                        tip: qsTr("Rename")
                        Accessible.name: tip
                        onClicked: nameEditor.open()

                        Chats.RoomNameEditor {
                            id: nameEditor

                            x: renameButton.width - width
                            y: renameButton.height + 4
                            onRenamed: name => root.room.changeName(name)
                        }
                    }
                    Components.ToolButton {
                        id: addButton

                        objectName: "addMembersButton"
                        visible: root.room !== null && root.room.isOwn && !root.botRoom
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        iconSource: Chats.Format.image("person_add.svg")
                        iconSize: 20
                        tip: qsTr("Add members")
                        Accessible.name: tip
                        onClicked: {
                            root.room.initMembersPopupModel()
                            addPicker.open()
                        }

                        // Everybody, the members first: one joined at once or several
                        // together, and a member removed.
                        Contacts.SelectorPopup {
                            id: addPicker

                            objectName: "addMembersPopup"
                            x: addButton.width - width
                            y: addButton.height + 4
                            onJoinMembers: ids => root.room.requestJoinMembers(ids)
                            onJoinMember: userId => root.room.requestJoinMember(userId)
                            onRemoveMember: userId => root.room.requestRemoveMember(userId)
                        }
                    }
                    Components.ToolButton {
                        objectName: "leaveChatButton"
                        visible: root.room !== null && !root.botRoom
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        iconSource: Chats.Format.image("exit_to_app.svg")
                        iconSize: 20
                        tip: qsTr("Leave chat")
                        Accessible.name: tip
                        onClicked: messageBox.show(qsTr("Information"),
                                                   qsTr("Are you sure you want to leave this chat?"),
                                                   true, true, leaveAnswer)
                    }
                    Connections {
                        id: leaveAnswer

                        target: messageBox
                        enabled: false

                        function onOkClicked() { root.room.exit() }
                    }
                }
                Components.HorizontalLine { Layout.fillWidth: true }

                ListView {
                    id: messages

                    objectName: "messagesView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 8
                    verticalLayoutDirection: ListView.BottomToTop
                    cacheBuffer: height * 6
                    model: root.room ? root.room.messages : null
                    activeFocusOnTab: true
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Messages")
                    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
                    // No view transitions: one holds its row at the place the row had when it
                    // began, and a picture or link card fetched meanwhile laid the row over its
                    // neighbours. The rows fade and slide themselves.

                    function more() {
                        if (root.room && !root.botRoom)
                            root.room.requestNextRows()
                    }
                    onModelChanged: more()
                    // Bottom to top: the oldest loaded message is at the end.
                    onAtYBeginningChanged: if (atYBeginning) more()
                    onAtYEndChanged: if (atYEnd && count > 0 && contentHeight > height) more()

                    // Shown at the top (the list's end): paging state.
                    footer: Text {
                        objectName: "pagingText"
                        width: messages.width
                        height: root.botRoom ? 0 : 28
                        visible: !root.botRoom
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        text: root.room && messages.count < root.room.allRowsCount
                              ? qsTr("Loading...") : qsTr("No more data")
                        color: root.theme().chatMessage.footerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 12
                    }
                    // Shown at the bottom: who is typing.
                    header: Text {
                        id: typing

                        property int dots: 1
                        readonly property var writer: root.room ? root.room.writtingContact : null
                        readonly property bool shown: writer !== null && writer !== root.ownUser

                        objectName: "typingText"
                        width: messages.width
                        height: shown ? 24 : 0
                        visible: shown
                        leftPadding: 16
                        // The colleague's name as it stands, never as markup.
                        textFormat: Text.PlainText
                        text: shown ? qsTr("%1 is typing").arg(writer.name) + " " + ".".repeat(dots) : ""
                        color: root.theme().chatMessage.footerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 12
                        // The line grows the list below its end: while the newest messages are
                        // in sight, the list follows it into sight.
                        onHeightChanged: {
                            if (height > 0 && messages.contentY + messages.height
                                    >= messages.originY + messages.contentHeight - height - 0.5)
                                messages.positionViewAtBeginning()
                        }

                        Timer {
                            interval: 1000
                            repeat: true
                            running: typing.shown
                            onTriggered: typing.dots = typing.dots % 3 + 1
                        }
                    }

                    delegate: Chats.MessageDelegate {
                        listWidth: messages.width
                        fadeDuration: root.fadeDuration
                        now: root.now
                        ownUser: root.ownUser
                        botRoom: root.botRoom
                        onRemoveRequested: id => ZOVApplication.modules.chats.qmlRemoveMessage(id)
                        onEditRequested: (id, content) => {
                            // What the user was writing waits, as for another room, and comes
                            // back when the edit ends; so does a changed edit left for this one.
                            const typed = root.editUnchanged() ? "" : input.text
                            root.editMessage = true
                            root.messageId = id
                            ZOVApplication.modules.chats.holdUnsent(root.inputRoomId, typed)
                            input.text = content
                            // As the field holds it: it turns line ends and some spaces into
                            // its own.
                            root.editedContent = input.text
                            // Words typed on extend the message.
                            input.field.cursorPosition = input.text.length
                            input.focusField()
                        }
                    }
                }
                Chats.Input {
                    id: input

                    Layout.fillWidth: true
                    Layout.margins: 10
                    clearButtonVisible: root.botRoom
                    waiting: root.botRoom && root.room.writtingContact !== null
                    blocked: root.botRoom && root.assistant.responsesCount >= root.maxResponsesCount
                    onTextChanged: {
                        if (root.room && !root.botRoom && !root.puttingBack)
                            root.room.writting = text !== ""
                    }
                    onAccepted: text => root.acceptText(text)
                    onClearClicked: {
                        root.assistant.clear()
                        root.room.clear()
                    }
                }
            }
            Connections {
                target: ZOVApplication.models
                function onSelectedChatChanged() {
                    // A reload of the rooms selects none, then maybe the same room anew: the
                    // input stays with its room, an edit under way too, until another is shown.
                    if (!root.room || root.room.id === root.inputRoomId)
                        return
                    // The name editor belongs to the room it was opened for; closing empties it.
                    nameEditor.close()
                    root.keepInputText()
                    input.text = ""
                    root.showRoomInput()
                }
            }
        }
    }
}
