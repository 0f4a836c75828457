import QtQuick
import QtQml
import Styles
import zov.utility
import ui
import ui.Components as Components
import "../../Diagnostics.js" as Diagnostics

// The tabs above the lists column: contacts, chats, queues and calls.
Rectangle {
    id: root

    readonly property var models: ZOVApplication.models
    readonly property var calls: ZOVApplication.modules.calls
    property alias currentIndex: bar.currentIndex
    property alias callsTab: callsTab
    readonly property bool hasCalls: models.calls.count > 0

    function showTab(index) {
        bar.currentIndex = index
    }

    function activateTab(index) {
        showTab(index)
        globalSignals.activateSearchBar()
    }

    height: 52
    color: CurrentStyle.object.toolButton4.backgroundNormalColor

    onHasCallsChanged: {
        if (!hasCalls && bar.currentIndex === ModuleIndex.callsList)
            showTab(ModuleIndex.contactsList)
    }

    Connections {
        target: root.calls

        function onShowInteractions() {
            root.showTab(ModuleIndex.callsList)
            globalSignals.requestInteractionsTab()
        }
    }
    Connections {
        target: ZOVApplication.modules.chats

        function onUnreadMessageReceived() {
            chatsBounce.restart()
        }
    }
    Instantiator {
        model: 4

        Shortcut {
            required property int index

            sequence: "Ctrl+" + (index + 1)
            enabled: !window.hotkeyCapturing
                     && (index !== ModuleIndex.callsList || callsTab.enabled)
            onActivated: root.activateTab(index)
        }
    }

    Components.TabBar {
        id: bar

        anchors.fill: parent

        Components.TabToolButton {
            objectName: "contactsTab"
            height: 52
            iconSource: ZOVUtility.getImage("contact_phone.svg")
            Accessible.name: qsTr("Contacts")
            onClicked: Diagnostics.sendDiagnosticsText("tabButton_contacts")
            onDoubleClicked: {
                root.showTab(ModuleIndex.contactsList)
                globalSignals.requestDefaultModule()
            }

            Components.ToolButton {
                objectName: "addContactButton"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 4
                width: 20
                height: 20
                style: CurrentStyle.object.toolButton5
                iconSize: 16
                iconSource: ZOVUtility.getImage("add.svg")
                tip: qsTr("Add New Contact")
                onClicked: {
                    Diagnostics.sendDiagnosticsText("createContact")
                    globalSignals.requestNewContact("", "")
                }
            }
        }
        Components.TabToolButton {
            id: chatsTab

            objectName: "chatsTab"
            height: 52
            iconSource: ZOVUtility.getImage("chat.svg")
            Accessible.name: qsTr("Chats")
            Accessible.description: root.models.unreadChatMessagesCount > 0
                                    ? qsTr("%n unread message(s)", "", root.models.unreadChatMessagesCount)
                                    : ""
            onClicked: Diagnostics.sendDiagnosticsText("tabButton_chat")

            SequentialAnimation {
                id: chatsBounce

                loops: 3

                NumberAnimation { target: chatsTab; property: "iconSize"; to: 28; duration: 150 }
                NumberAnimation { target: chatsTab; property: "iconSize"; to: 24; duration: 150 }
            }
            TabCounter {
                count: root.models.unreadChatMessagesCount
                animateInterval: 20000
                visible: count > 0 && !chatsTab.checked
            }
        }
        Components.TabToolButton {
            id: queuesTab

            objectName: "queuesTab"
            height: 52
            iconSource: ZOVUtility.getImage("group.svg")
            Accessible.name: qsTr("Queues")
            Accessible.description: root.models.queuesOwnCallers.count > 0
                                    ? qsTr("%n caller(s) waiting", "", root.models.queuesOwnCallers.count)
                                    : ""
            onClicked: Diagnostics.sendDiagnosticsText("tabButton_queues")

            TabCounter {
                count: root.models.queuesOwnCallers.count
                animateInterval: 10000
                visible: count > 0 && !queuesTab.checked
            }
        }
        Components.TabToolButton {
            id: callsTab

            objectName: "callsTab"
            height: 52
            enabled: root.hasCalls
            iconSource: ZOVUtility.getImage("call.svg")
            onClicked: Diagnostics.sendDiagnosticsText("tabButton_call")
            Accessible.name: qsTr("Calls")
            Accessible.description: aiLabel.shown ? qsTr("Transcription running") : ""

            Text {
                id: aiLabel

                readonly property bool shown: root.calls.transcriptionStarted === true
                readonly property bool hopping: shown && visible && Window.visibility !== Window.Hidden
                                                && Window.visibility !== Window.Minimized
                                                && ZOVApplication.settings.selectedUserShared.enableAnimations

                objectName: "aiLabel"
                x: parent.width / 2 + 10
                y: 8
                text: "AI"
                color: CurrentStyle.object.toolButton4.iconPressedColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 10
                opacity: shown ? 1 : 0
                visible: opacity > 0

                Behavior on opacity { NumberAnimation { duration: 300 } }

                // A finite hop every period, so the window draws nothing in between.
                Timer {
                    interval: 11000
                    repeat: true
                    triggeredOnStart: true
                    running: aiLabel.hopping
                    onRunningChanged: if (!running) {
                        aiHop.stop()
                        aiLabel.y = 8
                    }
                    onTriggered: aiHop.restart()
                }
                SequentialAnimation {
                    id: aiHop

                    NumberAnimation { target: aiLabel; property: "y"; from: 8; to: 4; duration: 200; easing.type: Easing.OutExpo }
                    NumberAnimation { target: aiLabel; property: "y"; to: 8; duration: 800; easing.type: Easing.OutBounce }
                }
            }
        }
    }

    component TabCounter: Components.CounterDot {
        x: parent.width / 2 + 6
    }
}
