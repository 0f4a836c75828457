// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// The user's call history: the kinds as tabs, the search, the calls by day, newest first; the
// next page is asked for at the end of the list.
Item {
    id: root

    readonly property var manager: ZOVApplication.modules.history
    readonly property var models: ZOVApplication.models
    readonly property var kinds: ["all", "outgoing", "incoming", "missed", "internal"]

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // The row whose removal waits for the user's answer.
    property var removingRow: null

    function askRemove(row) {
        removingRow = row
        messageBox.show(qsTr("Information"), qsTr("Are you sure you want to remove this call?"),
                        true, true, removeAnswer)
    }

    // The row opens a day other than the row above it.
    function newDay(row) {
        const above = models.callHistory.qmlGetByIndex(row - 1)
        const here = models.callHistory.qmlGetByIndex(row)
        return !above || !here || above.sectionName !== here.sectionName
    }

    function showKind(index) {
        // The missed calls are seen when the user looks at them.
        if ((index === 0 || index === 3) && models.unreadMissedCallsCount > 0)
            manager.qmlResetMissedCallsCounter()
        manager.showType = kinds[index]
    }

    objectName: "callHistoryList"

    Connections {
        id: removeAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            if (root.removingRow)
                root.manager.qmlRemoveCallHistory(root.removingRow)
            root.removingRow = null
        }
    }
    Connections {
        id: removeAllAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            root.manager.qmlRemoveAll()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Components.TabBar {
            objectName: "historyKinds"
            Layout.fillWidth: true
            Layout.preferredHeight: 42
            currentIndex: Math.max(root.kinds.indexOf(root.manager.showType), 0)
            onCurrentIndexChanged: if (root.kinds[currentIndex] !== root.manager.showType)
                                       root.showKind(currentIndex)

            Components.TabButton {
                objectName: "historyAllTab"
                text: qsTr("All")
            }
            Components.TabButton {
                objectName: "historyOutgoingTab"
                text: qsTr("Outgoing")
            }
            Components.TabButton {
                objectName: "historyIncomingTab"
                text: qsTr("Incoming")
            }
            Components.TabButton {
                objectName: "historyMissedTab"
                text: qsTr("Missed")
            }
            Components.TabButton {
                objectName: "historyInternalTab"
                text: qsTr("Internal")
            }
        }
        Components.SearchBar {
            objectName: "historySearch"
            Layout.fillWidth: true
            // Taken once: the field writes every change back.
            Component.onCompleted: text = root.manager.searchText
            onTextChanged: root.manager.searchText = text
            onRemoveAllClicked: messageBox.show(qsTr("Information"),
                                                qsTr("Are you sure you want to remove all entries?"),
                                                true, true, removeAllAnswer)
        }
        ListView {
            id: list

            objectName: "historyListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.models.callHistory
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            cacheBuffer: 600
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Calls history")
            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
            onAtYEndChanged: if (atYEnd) root.manager.requestNextRows()
            Keys.onDeletePressed: if (currentIndex >= 0)
                                      root.askRemove(root.models.callHistory.qmlGetByIndex(currentIndex))

            delegate: HistoryDelegate {
                width: list.width
                focused: list.activeFocus && ListView.isCurrentItem
                showSection: index === 0 || root.newDay(index)
                onRemoveRequested: root.askRemove(listItem)
                onSummaryRequested: summary.openFor(listItem)
            }
            footer: Text {
                objectName: "historyFooter"
                width: list.width
                height: 40
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: list.count < root.manager.allRowsCount ? qsTr("Loading...")
                                                             : qsTr("No more data")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
        }
    }
    Transcriptions.SummaryPopup {
        id: summary

        objectName: "historySummaryPopup"
    }
}
