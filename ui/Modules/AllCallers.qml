// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Queues as Queues

// All incoming calls: the callers of every queue (or of the user's queues only) with their queue
// names, and the call history of all queues with, for a user with web chats, their chat history.
Components.ModuleBackground {
    id: root

    property string title: qsTr("All queues")
    readonly property var registry: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.allCallers
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    property int tabIndex: 0
    property bool ownQueuesOnly: false
    // The history's calls (0) or, for a user with web chats, its finished chats (1).
    property int historyKind: 0
    readonly property bool hasChats: registry.omnigroups.count > 0
    readonly property bool chatsShown: tabIndex === 1 && hasChats && historyKind === 1
    function theme() { return CurrentStyle.object }

    signal close(string previousModuleName, var initData)

    objectName: "allCallers"
    Component.onCompleted: manager.requestNextCdrRows()
    // The chats' first page is asked for when they are first shown, and again after a filter
    // change emptied them; further pages come as the list scrolls.
    onChatsShownChanged: if (chatsShown && registry.allQueuesWebchatsHistory.count === 0)
        manager.requestNextWebchatRows()

    // The end of a session empties both lists: the page, still here when the next user logs
    // in, asks for them again.
    Connections {
        target: window

        function onIsAuthorizedChanged() {
            if (!window.isAuthorized)
                return
            if (root.registry.allQueuesHistory.count === 0)
                root.manager.requestNextCdrRows()
            if (root.chatsShown && root.registry.allQueuesWebchatsHistory.count === 0)
                root.manager.requestNextWebchatRows()
        }
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: qsTr("All incoming calls")
                color: root.theme().module.defaultTextColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 18
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                Components.CheckBox {
                    objectName: "ownQueuesOnlyBox"
                    text: qsTr("Only queues you are a member of")
                    checked: root.ownQueuesOnly
                    onClicked: root.ownQueuesOnly = checked
                }
                Components.CheckBox {
                    objectName: "defaultViewBox"
                    text: qsTr("Default view")
                    checked: root.sharedUser ? root.sharedUser.allCallersAsDefaultView : false
                    onClicked: root.sharedUser.allCallersAsDefaultView = checked
                }
                Item { Layout.fillWidth: true }
            }
            Components.TabBar {
                objectName: "allCallersTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                currentIndex: root.tabIndex
                onCurrentIndexChanged: root.tabIndex = currentIndex

                Components.TabButton {
                    objectName: "allCallersCallersTab"
                    text: qsTr("Callers")
                }
                Components.TabButton {
                    objectName: "allCallersHistoryTab"
                    text: qsTr("History")
                }
            }
            ListView {
                id: callers

                objectName: "allCallersListView"
                visible: root.tabIndex === 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: root.ownQueuesOnly ? root.registry.queuesOwnCallers : root.registry.queuesCallers
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Callers")
                Keys.onReturnPressed: (currentItem as Queues.CallerDelegate)?.listItem.answer()

                delegate: Queues.CallerDelegate {
                    width: callers.width
                    showQueue: true
                    focused: callers.activeFocus && ListView.isCurrentItem
                }
            }
            Queues.ChatHistoryList {
                objectName: "allQueuesChatHistory"
                visible: root.chatsShown
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.registry.allQueuesWebchatsHistory
                totalCount: root.manager.allWebchatsRowsCount
                onRequestMore: root.manager.requestNextWebchatRows()
                onKindChosen: chosen => root.historyKind = chosen
            }
            Queues.HistoryList {
                objectName: "allQueuesHistory"
                visible: root.tabIndex === 1 && !root.chatsShown
                Layout.fillWidth: true
                Layout.fillHeight: true
                showQueue: true
                chatsOffered: root.hasChats
                model: root.registry.allQueuesHistory
                totalCount: root.manager.allCdrRowsCount
                answered: root.manager.historyFilterAnswered
                missedHandled: root.manager.historyFilterMissedHandled
                missedUnhandled: root.manager.historyFilterMissedUnhandled
                onRequestMore: root.manager.requestNextCdrRows()
                onFiltersRequested: (answered, handled, unhandled) =>
                    root.manager.updateFilters(answered, handled, unhandled)
                onKindChosen: chosen => root.historyKind = chosen
            }
        }
    }
}
