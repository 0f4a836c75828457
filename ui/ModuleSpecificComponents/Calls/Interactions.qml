// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components
import Styles
import ui.ModuleSpecificComponents.AppWindow as AppWindow
import ui.ModuleSpecificComponents.History as History
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// A live call's earlier calls with its party, by day, as the party's colleagues saw them.
ListView {
    id: root

    required property var call
    // The full-screen layout: two columns of rows, each with its whole date.
    property bool fullscreenLayout: false

    function newDay(row) {
        const rows = root.call ? root.call.history : null
        if (!rows || row === 0)
            return true
        const previous = rows.qmlGetByIndex(row - 1)
        const current = rows.qmlGetByIndex(row)
        return !previous || !current || previous.sectionName !== current.sectionName
    }

    objectName: "interactions"
    model: call ? call.history : null
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

    delegate: History.HistoryDelegate {
        width: ListView.view.width
        ownCallHistory: false
        fullscreenLayout: root.fullscreenLayout
        showSection: !root.fullscreenLayout && root.newDay(index)
        onSummaryRequested: summary.openFor(listItem)
    }

    Transcriptions.SummaryPopup {
        id: summary

        objectName: "interactionsSummaryPopup"
        showMoreVisible: false
    }
    AppWindow.EmptyState {
        anchors.fill: parent
        visible: root.count === 0
        iconName: "restore.svg"
        text: qsTr("No earlier calls with this party")
    }
}
