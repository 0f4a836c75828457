// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Queues as Queues

// The selected queue: its name, transcription and opening state, the statistics, the members
// (sorted, paused, reordered) or the history, and the waiting callers and chats.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Queue details")
    readonly property var queue: ZOVApplication.models.selectedQueue
    readonly property var sharedUser: ZOVApplication.settings.selectedUserShared
    property int tabIndex: 0
    property bool reordering: false
    // The lower area: the callers (0) or, for a queue with a web chat, its waiting chats (1).
    property int lowerIndex: 0
    // The history's calls (0) or, for a queue with a web chat, its finished chats (1).
    property int historyKind: 0
    readonly property bool hasChats: queue !== null && queue.webchatChannelId !== ""
    // The upper area's height as last left, the default one when none was kept.
    readonly property int storedUpperHeight: sharedUser && sharedUser.queueDetailsSplitterSizes > 0
                                             ? sharedUser.queueDetailsSplitterSizes : 208
    function theme() { return CurrentStyle.object }

    function timeText(when) {
        const today = new Date()
        return when.toDateString() === today.toDateString() ? Qt.formatTime(when, "hh:mm")
                                                            : Qt.formatDateTime(when, "d MMM hh:mm")
    }
    readonly property string openingText: !queue || queue.tbrId === "" ? ""
        : !isNaN(queue.tbrOpenUntil) ? qsTr("Open until %1").arg(timeText(queue.tbrOpenUntil))
        : !isNaN(queue.tbrNextOpen) ? qsTr("Closed · Opens at %1").arg(timeText(queue.tbrNextOpen))
        : qsTr("Closed")

    signal close(string previousModuleName, var initData)

    objectName: "queueDetails"

    content: Component {
        Item {
            anchors.fill: parent

            AppWindow.EmptyState {
                anchors.fill: parent
                visible: root.queue === null
                iconName: "group.svg"
                title: root.title
                text: qsTr("No queue selected")
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                visible: root.queue !== null
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    // A long name gives way to the badge and the opening time, and elides.
                    Text {
                        objectName: "queueTitle"
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: root.queue ? root.queue.name : ""
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 18
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Rectangle {
                        objectName: "transcriptionBadge"
                        visible: root.queue !== null && root.queue.transcriptionEnabled
                        Layout.preferredWidth: 26
                        Layout.preferredHeight: 18
                        radius: 4
                        color: root.theme().branding.mainColor
                        Text {
                            anchors.centerIn: parent
                            text: "AI"
                            color: "white"
                            font.family: fontBold.name
                            font.pixelSize: 11
                        }
                        Components.ToolTip {
                            visible: badgeHover.containsMouse
                            text: qsTr("Transcription active")
                        }
                        MouseArea {
                            id: badgeHover

                            anchors.fill: parent
                            hoverEnabled: true
                        }
                    }
                    Text {
                        objectName: "openingText"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: root.openingText
                        color: root.theme().module.headerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 12
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Components.RectButton {
                        objectName: "queueStatisticsButton"
                        Layout.preferredHeight: 30
                        style: root.theme().button2
                        text: qsTr("Queue Statistics")
                        Accessible.name: text
                        onClicked: {
                            Assets.usage("queueDetails_showHideStats")
                            root.sharedUser.queueStatsExpanded = !root.sharedUser.queueStatsExpanded
                        }
                    }
                    Components.RectButton {
                        id: membersButton

                        objectName: "addRemoveMembersButton"
                        Layout.preferredHeight: 30
                        style: root.theme().button2
                        text: qsTr("Add/Remove Members")
                        Accessible.name: text
                        onClicked: {
                            Assets.usage("queueDetails_addMember")
                            root.queue.initMembersPopupModel()
                            picker.open()
                        }

                        Queues.MemberPicker {
                            id: picker

                            // Under its own button, kept inside the window.
                            y: membersButton.height + 4
                            queue: root.queue
                        }
                    }
                    Components.RectButton {
                        objectName: "callQueueButton"
                        Layout.preferredHeight: 30
                        text: qsTr("Call Queue")
                        Accessible.name: text
                        onClicked: {
                            Assets.usage("queueDetails_callQueue")
                            ZOVApplication.modules.calls.call(root.queue.number, null)
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Queues.QueueStats {
                    objectName: "queueStats"
                    Layout.fillWidth: true
                    visible: root.sharedUser !== null && root.sharedUser.queueStatsExpanded
                    queue: root.queue
                }
                // The members and history above, the callers and chats below; the upper height
                // snaps to whole rows and is kept for the next opening.
                Components.Splitter {
                    id: splitter

                    objectName: "queueDetailsSplitter"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    snapTo: 52
                    handleName: qsTr("Resize members and callers")
                    // The snapped size: the pane takes it on the next layout pass.
                    onHandleReleased: if (root.sharedUser)
                        root.sharedUser.queueDetailsSplitterSizes =
                            Math.round(upper.QQC.SplitView.preferredHeight)

                    // The upper pane keeps its chrome tight: it opens at a small height, and
                    // what it leaves goes to the members and the history rows.
                    ColumnLayout {
                        id: upper

                        objectName: "queueDetailsUpper"
                        spacing: 4
                        QQC.SplitView.minimumHeight: 52
                        QQC.SplitView.preferredHeight: root.storedUpperHeight

                        Components.TabBar {
                            objectName: "queueDetailsTabs"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 34
                            currentIndex: root.tabIndex
                            onCurrentIndexChanged: {
                                if (root.tabIndex !== currentIndex)
                                    Assets.usage(currentIndex === 0 ? "queueDetails_agentsTab"
                                                                    : "queueDetails_queueHistoryTab")
                                root.tabIndex = currentIndex
                            }

                            Components.TabButton {
                                objectName: "membersTab"
                                text: qsTr("Members (%1)").arg(root.queue ? root.queue.members.count : 0)
                            }
                            Components.TabButton {
                                objectName: "historyTab"
                                text: qsTr("History")
                            }
                        }
                        // The members tab's own tool, under the tabs as the history's filters
                        // are, at the list's right edge.
                        Components.RectButton {
                            id: sortButton

                            objectName: "sortMembersButton"
                            visible: root.tabIndex === 0
                            Layout.alignment: Qt.AlignRight
                            Layout.rightMargin: 12
                            Layout.preferredHeight: 26
                            leftRightPadding: 10
                            fontPixelSize: 13
                            style: root.theme().button2
                            text: qsTr("Sort members")
                            Accessible.name: text
                            onClicked: sortMenu.openBelow(sortButton)
                        }
                        Queues.SortMembersMenu {
                            id: sortMenu

                            queue: root.queue
                            onReorderingChanged: root.reordering = reordering
                        }
                        ListView {
                            id: members

                            objectName: "membersListView"
                            visible: root.tabIndex === 0
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            model: root.queue ? root.queue.members : null
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: true
                            keyNavigationEnabled: true
                            highlightMoveDuration: 0
                            Accessible.role: Accessible.List
                            Accessible.name: qsTr("Members")
                            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
                            // While reordering, Ctrl with an arrow moves the current member.
                            Keys.onPressed: event => {
                                if (!root.reordering || !(event.modifiers & Qt.ControlModifier))
                                    return
                                const to = event.key === Qt.Key_Up ? currentIndex - 1
                                         : event.key === Qt.Key_Down ? currentIndex + 1 : -1
                                if (to < 0 || to >= count)
                                    return
                                root.queue.members.move(currentIndex, to)
                                currentIndex = to
                                Qt.callLater(root.queue.updateMembersPriority)
                                event.accepted = true
                            }

                            delegate: Queues.MemberDelegate {
                                width: members.width
                                queue: root.queue
                                focused: members.activeFocus && ListView.isCurrentItem
                                reordering: root.reordering
                                animations: root.sharedUser ? root.sharedUser.enableAnimations
                                                            : false
                            }
                        }
                        // A queue with a web chat keeps a history of its chats beside its calls.
                        Queues.ChatHistoryList {
                            objectName: "queueChatHistory"
                            visible: root.tabIndex === 1 && root.hasChats && root.historyKind === 1
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            model: root.hasChats ? root.queue.webchatHistory : null
                            totalCount: root.queue ? root.queue.allWebchatsRowsCount : 0
                            onRequestMore: root.queue.requestNextWebchatRows()
                            onKindChosen: chosen => root.historyKind = chosen
                        }
                        Queues.HistoryList {
                            objectName: "queueHistory"
                            visible: root.tabIndex === 1 && (!root.hasChats || root.historyKind === 0)
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            chatsOffered: root.hasChats
                            model: root.queue ? root.queue.history : null
                            totalCount: root.queue ? root.queue.allCdrRowsCount : 0
                            answered: root.queue ? root.queue.historyFilterAnswered : false
                            missedHandled: root.queue ? root.queue.historyFilterMissedHandled : false
                            missedUnhandled: root.queue ? root.queue.historyFilterMissedUnhandled : false
                            onRequestMore: root.queue.requestNextCdrRows()
                            onFiltersRequested: (answered, handled, unhandled) =>
                                root.queue.updateFilters(answered, handled, unhandled)
                            onKindChosen: chosen => root.historyKind = chosen
                        }
                    }
                    ColumnLayout {
                        objectName: "queueDetailsLower"
                        spacing: 0
                        QQC.SplitView.minimumHeight: 52
                        QQC.SplitView.fillHeight: true

                        Components.TabBar {
                            id: lowerTabs

                            objectName: "callersTabs"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 34
                            // Without a web chat only the callers.
                            currentIndex: root.hasChats ? root.lowerIndex : 0
                            onCurrentIndexChanged: if (root.hasChats) root.lowerIndex = currentIndex

                            Components.TabButton {
                                objectName: "callersTitle"
                                text: qsTr("Callers (%1)").arg(root.queue ? root.queue.callers.count : 0)
                            }
                            Components.TabButton {
                                objectName: "chatsTitle"
                                visible: root.hasChats
                                text: qsTr("Chats (%1)").arg(root.queue ? root.queue.webchatSessions.count : 0)
                            }
                        }
                        ListView {
                            id: callers

                            objectName: "callersListView"
                            visible: lowerTabs.currentIndex === 0
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            model: root.queue ? root.queue.callers : null
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: count > 0
                            keyNavigationEnabled: true
                            highlightMoveDuration: 0
                            Accessible.role: Accessible.List
                            Accessible.name: qsTr("Callers")
                            Keys.onReturnPressed: (currentItem as Queues.CallerDelegate)?.listItem.answer()

                            delegate: Queues.CallerDelegate {
                                width: callers.width
                                focused: callers.activeFocus && ListView.isCurrentItem
                            }
                        }
                        ListView {
                            id: chats

                            objectName: "queueChatsListView"
                            visible: lowerTabs.currentIndex === 1
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            model: root.hasChats ? root.queue.webchatSessions : null
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: visible && count > 0
                            keyNavigationEnabled: true
                            highlightMoveDuration: 0
                            Accessible.role: Accessible.List
                            Accessible.name: qsTr("Chats")
                            Keys.onReturnPressed: (currentItem as Queues.ChatSessionDelegate)?.take()

                            delegate: Queues.ChatSessionDelegate {
                                width: chats.width
                                focused: chats.activeFocus && ListView.isCurrentItem
                            }
                        }
                    }
                }
            }
        }
    }
}
