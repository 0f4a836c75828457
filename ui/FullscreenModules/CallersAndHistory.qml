// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Queues as Queues

// The operator dashboard's callers and history: the callers of the selected queue, of the
// user's queues or of all queues, and the history of the selected queue or of all queues.
Rectangle {
    id: root

    readonly property var registry: ZOVApplication.models
    readonly property var queue: registry.selectedQueue
    readonly property var allCallers: ZOVApplication.modules.allCallers
    // 0: the selected queue, 1: the user's queues, 2: all queues.
    property int callersOf: 0
    // 0: the selected queue, 1: all queues.
    property int historyOf: 0
    function theme() { return CurrentStyle.object }

    objectName: "callersAndHistory"
    color: root.theme().module.backgroundColor1
    // What the pane needs: the callers' choices, one caller, the history's tabs and its filters
    // with one whole call (the split it lies in keeps at least this).
    implicitHeight: 2 * layout.anchors.margins + callersChoice.implicitHeight + callers.rowHeight
                    + historyTabs.Layout.topMargin + historyTabs.Layout.preferredHeight
                    + 3 * layout.spacing + history.leastHeight

    onHistoryOfChanged: if (historyOf === 1 && registry.allQueuesHistory.count === 0)
                            allCallers.requestNextCdrRows()
    // The end of a session empties the history of all queues: shown when the next user logs
    // in, it is asked for again.
    Connections {
        target: window

        function onIsAuthorizedChanged() {
            if (window.isAuthorized && root.historyOf === 1
                    && root.registry.allQueuesHistory.count === 0)
                root.allCallers.requestNextCdrRows()
        }
    }

    ColumnLayout {
        id: layout

        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        // The three choices wrap onto a second line in a narrow pane.
        Flow {
            id: callersChoice

            objectName: "operatorCallersChoice"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            spacing: 4

            Repeater {
                model: [qsTr("Selected Queue"), qsTr("Queues you are a member of"),
                        qsTr("All Queues")]

                Components.RectButton {
                    required property string modelData
                    required property int index

                    width: Math.min(implicitWidth, callersChoice.width)
                    height: 28
                    leftRightPadding: 10
                    fontPixelSize: 13
                    text: modelData
                    style: root.theme().segmentButton
                    checked: root.callersOf === index
                    Accessible.name: text
                    onClicked: root.callersOf = index
                }
            }
        }
        ListView {
            id: callers

            // Whole caller rows, as many as wait and at least one: up to 40 % of the pane with
            // the choices above them, and no more than the history's least height leaves. The
            // history takes the rest, with no empty band between the two.
            readonly property int rowHeight: 44
            readonly property int shareRows: Math.floor((root.height * 0.4 - callersChoice.implicitHeight
                                                         - layout.spacing) / rowHeight)
            readonly property int roomRows: Math.floor((root.height - root.implicitHeight) / rowHeight) + 1

            objectName: "operatorCallersList"
            Layout.fillWidth: true
            Layout.preferredHeight: rowHeight * Math.max(1, Math.min(count, shareRows, roomRows))
            clip: true
            model: root.callersOf === 0 ? (root.queue ? root.queue.callers : null)
                 : root.callersOf === 1 ? root.registry.queuesOwnCallers
                 : root.registry.queuesCallers
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: count > 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Callers")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            Keys.onReturnPressed: (currentItem as Queues.CallerDelegate)?.listItem.answer()

            delegate: Queues.CallerDelegate {
                width: callers.width
                showQueue: root.callersOf !== 0
                focused: callers.activeFocus && ListView.isCurrentItem
            }
        }
        Components.TabBar {
            id: historyTabs

            objectName: "operatorHistoryTabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            Layout.topMargin: 4
            currentIndex: root.historyOf
            onCurrentIndexChanged: root.historyOf = currentIndex

            Components.TabButton { text: qsTr("Selected Queue") }
            Components.TabButton { text: qsTr("All Queues") }
        }
        Queues.HistoryList {
            id: history

            objectName: "operatorHistory"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: leastHeight
            showQueue: root.historyOf === 1
            model: root.historyOf === 0 ? (root.queue ? root.queue.history : null)
                                        : root.registry.allQueuesHistory
            totalCount: root.historyOf === 0 ? (root.queue ? root.queue.allCdrRowsCount : 0)
                                             : root.allCallers.allCdrRowsCount
            answered: root.historyOf === 0 ? (root.queue ? root.queue.historyFilterAnswered : false)
                                           : root.allCallers.historyFilterAnswered
            missedHandled: root.historyOf === 0
                           ? (root.queue ? root.queue.historyFilterMissedHandled : false)
                           : root.allCallers.historyFilterMissedHandled
            missedUnhandled: root.historyOf === 0
                             ? (root.queue ? root.queue.historyFilterMissedUnhandled : false)
                             : root.allCallers.historyFilterMissedUnhandled
            onRequestMore: root.historyOf === 0 ? root.queue.requestNextCdrRows()
                                                : root.allCallers.requestNextCdrRows()
            onFiltersRequested: (answered, handled, unhandled) => {
                if (root.historyOf === 0)
                    root.queue.updateFilters(answered, handled, unhandled)
                else
                    root.allCallers.updateFilters(answered, handled, unhandled)
            }
        }
    }
}
