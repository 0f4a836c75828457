// The window's shared objects (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// A queue history (of one queue or of all): the filter buttons, which exclude each other, the
// rows grouped by day, the next page asked for at the end of the list, and the footer. A missed
// call's "Handle Call" form pops up at its row; a follow-up the service refuses is told, and OK
// opens the form again with the note that was typed.
ColumnLayout {
    id: root

    property var model: null
    property int totalCount: 0
    property bool answered: false
    property bool missedHandled: false
    property bool missedUnhandled: false
    property bool showQueue: false
    // A queue with a web chat: the filters' row also offers its chats' history.
    property bool chatsOffered: false
    readonly property int sectionHeight: 26
    // The filters, a day's heading and one whole (closed) call row: a pane that shares its
    // height with the history keeps at least this for it.
    readonly property real leastHeight: filters.implicitHeight + 2 * filters.Layout.margins
                                        + sectionHeight + 48
    function theme() { return CurrentStyle.object }

    signal requestMore
    signal filtersRequested(bool answered, bool missedHandled, bool missedUnhandled)
    signal kindChosen(int kind)

    spacing: 0

    HistoryBar {
        id: filters

        objectName: "historyFilters"
        kindShown: root.chatsOffered
        onKindChosen: chosen => root.kindChosen(chosen)

        Components.RectButton {
            objectName: "missedUnhandledFilter"
            width: Math.min(implicitWidth, filters.width)
            height: 28
            leftRightPadding: 10
            fontPixelSize: 13
            text: qsTr("Missed Unhandled")
            // The chosen filter is the marked one: filled and bold, the others plain.
            style: root.theme().segmentButton
            font.bold: checked
            checked: root.missedUnhandled
            Accessible.name: text
            onClicked: {
                Assets.usage("queueHistory_missedUnhandled")
                root.filtersRequested(false, false, !root.missedUnhandled)
            }
        }
        Components.RectButton {
            objectName: "missedHandledFilter"
            width: Math.min(implicitWidth, filters.width)
            height: 28
            leftRightPadding: 10
            fontPixelSize: 13
            text: qsTr("Missed Handled")
            style: root.theme().segmentButton
            font.bold: checked
            checked: root.missedHandled
            Accessible.name: text
            onClicked: {
                Assets.usage("queueHistory_missedHandled")
                root.filtersRequested(false, !root.missedHandled, false)
            }
        }
        Components.RectButton {
            objectName: "answeredFilter"
            width: Math.min(implicitWidth, filters.width)
            height: 28
            leftRightPadding: 10
            fontPixelSize: 13
            text: qsTr("Answered")
            style: root.theme().segmentButton
            font.bold: checked
            checked: root.answered
            Accessible.name: text
            onClicked: {
                Assets.usage("queueHistory_answered")
                root.filtersRequested(!root.answered, false, false)
            }
        }
    }
    ListView {
        id: list

        objectName: "historyListView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: root.model
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("History")
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
        section.property: "listItem.section"
        section.delegate: Text {
            required property string section

            width: ListView.view ? ListView.view.width : 0
            height: root.sectionHeight
            leftPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: section
            color: root.theme().module.headerTextColor
            font.family: fontMedium.name
            font.pixelSize: 11
        }
        onAtYEndChanged: if (atYEnd && count > 0) root.requestMore()
        Keys.onReturnPressed: (currentItem as HistoryDelegate)?.toggle()
        Keys.onEnterPressed: (currentItem as HistoryDelegate)?.toggle()

        delegate: HistoryDelegate {
            id: historyRow

            width: list.width
            focused: list.activeFocus && ListView.isCurrentItem
            showQueue: root.showQueue
            expanded: task.opened && task.row === listItem
            onSummaryRequested: summary.openWith("IN", listItem.srcContact ? callerText : "",
                                                 listItem.srcNumber, listItem.callDate)
            onTaskRequested: {
                list.currentIndex = index
                task.openFor(listItem, historyRow)
            }
            onTaskRefused: {
                refusedTask.row = listItem
                refusedTask.rowItem = historyRow
            }
        }
        footer: Text {
            objectName: "historyFooter"
            width: list.width
            height: 32
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: list.count < root.totalCount ? qsTr("Loading...") : qsTr("No more data")
            color: root.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
    }
    Components.Task {
        id: task

        objectName: "handleCallTask"
        // A missed-calls filter is on: a status change takes the row out of the list.
        missedFilterOn: root.missedHandled || root.missedUnhandled
        // The focus the form held goes back to the list, where the window's root would take it;
        // a click that closed the form on something that takes the focus keeps it there.
        onClosed: {
            const focused = list.Window.activeFocusItem
            if (list.visible && (!focused || focused === list.Window.contentItem))
                list.forceActiveFocus()
        }
    }
    // OK on a refused follow-up (the window tells it) opens the form again for its call, while
    // its row is shown, once the box has closed and given the focus back to where it was: the
    // form takes it then.
    Connections {
        id: refusedTask

        property var row: null
        property Item rowItem: null
        property bool reopen: false

        target: refusedFollowUp

        function onFormAsked(callId) { reopen = row !== null && row.id === callId }
    }
    Connections {
        target: refusedTask.reopen ? messageBox : null

        function onClosed() {
            refusedTask.reopen = false
            if (refusedTask.row && refusedTask.rowItem && refusedTask.rowItem.visible)
                task.openFor(refusedTask.row, refusedTask.rowItem)
        }
    }
    Transcriptions.SummaryPopup {
        id: summary

        objectName: "queueSummaryPopup"
    }
}
