// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Queues as Queues

// The queues list of the lists column: the visible queues, one expanded (the selected one, whose
// details the module area shows); the queue preferences (hidden queues and their order) behind
// the settings button.
Rectangle {
    id: root

    readonly property var registry: ZOVApplication.models
    readonly property var manager: ZOVApplication.modules.queues
    property string expandedId: ""
    property bool editing: false
    // Flips every 8 s: queues with a web chat show their waiting chats in place of their callers.
    property bool showChats: false
    function theme() { return CurrentStyle.object }

    signal showQueueDetails
    signal showAllCallersClicked

    function expand(id) {
        expandedId = id
        const found = registry.queues ? registry.queues.qmlGetById(id) : null
        registry.selectedQueue = found
        if (found)
            showQueueDetails()
    }

    objectName: "queues"
    color: root.theme().module.backgroundColor1

    Connections {
        target: root.registry
        function onSearchTextChanged() { root.expandedId = "" }
    }
    Timer {
        interval: 8000
        repeat: true
        running: root.visible && !root.editing
        onTriggered: root.showChats = !root.showChats
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.leftMargin: 8
            Layout.rightMargin: 8

            Components.RectButton {
                objectName: "showAllCallersButton"
                Layout.preferredHeight: 30
                text: qsTr("Show all callers")
                Accessible.name: text
                onClicked: root.showAllCallersClicked()
            }
            Item { Layout.fillWidth: true }
            Components.ToolButton {
                objectName: "queueSettingsButton"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                iconSource: Queues.Format.image("settings.svg")
                iconSize: 20
                tip: qsTr("Hide/Show/Sort Queues")
                Accessible.name: tip
                onClicked: root.editing = !root.editing
            }
        }
        ListView {
            id: list

            objectName: "queuesListView"
            visible: !root.editing
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.registry.visibleQueues
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Queues")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            Keys.onReturnPressed: if (currentIndex >= 0) root.expand(model.qmlGetIdByIndex(currentIndex))
            Keys.onEnterPressed: if (currentIndex >= 0) root.expand(model.qmlGetIdByIndex(currentIndex))
            // Tab and Backtab step the expanded queue through the list, and leave it at its ends.
            Keys.onTabPressed: event => {
                const row = root.registry.visibleQueues.findIndex(root.expandedId)
                if (root.expandedId === "" || row < 0 || row === count - 1) {
                    event.accepted = false
                    return
                }
                root.expand(root.manager.nextQueueId(root.expandedId))
                currentIndex = row + 1
            }
            Keys.onBacktabPressed: event => {
                const row = root.registry.visibleQueues.findIndex(root.expandedId)
                if (root.expandedId === "" || row <= 0) {
                    event.accepted = false
                    return
                }
                root.expand(root.manager.prevQueueId(root.expandedId))
                currentIndex = row - 1
            }

            delegate: Queues.QueueDelegate {
                width: list.width
                focused: list.activeFocus && ListView.isCurrentItem
                expanded: listItem !== null && listItem.id === root.expandedId
                showChats: root.showChats && listItem !== null && listItem.webchatChannelId !== ""
                onSelected: root.expand(listItem.id)
            }
        }
        AppWindow.EmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.editing && list.count === 0
            iconName: "group.svg"
            title: qsTr("Queues")
            text: qsTr("No queues")
        }
        Queues.QueuesPreferences {
            objectName: "queuesPreferences"
            visible: root.editing
            Layout.fillWidth: true
            Layout.fillHeight: true
            onBack: root.editing = false
        }
    }
}
