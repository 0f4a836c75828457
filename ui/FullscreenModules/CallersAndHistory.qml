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

    onHistoryOfChanged: if (historyOf === 1 && registry.allQueuesHistory.count === 0)
                            allCallers.requestNextCdrRows()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: parent.height * 0.4
            spacing: 4

            // The three choices wrap onto a second line in a narrow pane.
            Flow {
                id: callersChoice

                objectName: "operatorCallersChoice"
                Layout.fillWidth: true
                Layout.preferredHeight: childrenRect.height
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
                        checked: root.callersOf === index
                        Accessible.name: text
                        onClicked: root.callersOf = index
                    }
                }
            }
            ListView {
                id: callers

                objectName: "operatorCallersList"
                Layout.fillWidth: true
                Layout.fillHeight: true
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
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 4

            Components.TabBar {
                objectName: "operatorHistoryTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                currentIndex: root.historyOf
                onCurrentIndexChanged: root.historyOf = currentIndex

                Components.TabButton { text: qsTr("Selected Queue") }
                Components.TabButton { text: qsTr("All Queues") }
            }
            Queues.HistoryList {
                objectName: "operatorHistory"
                Layout.fillWidth: true
                Layout.fillHeight: true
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
}
