// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.ModuleSpecificComponents.History as History
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// A live call of the operator's strip: the row of the calls strip in 48 pixels; the selected
// call opens to three times that, with the row and the call's path on the left half and its
// earlier calls with the party in two columns on the right. In the half row the call's buttons
// take a line of their own under the party, which keeps the line's width for its name.
Item {
    id: root

    required property var listItem
    required property int index
    property Item globalRoot: null
    readonly property int collapsedHeight: 48
    readonly property bool selected: listItem !== null
                                     && ZOVApplication.models.selectedCall === listItem
    function theme() { return CurrentStyle.object }

    signal avatarClicked(var call)
    signal mergeRequested(var call)
    signal conferenceRequested(var call)

    objectName: "operatorCall_" + index
    implicitHeight: selected ? 3 * collapsedHeight : collapsedHeight
    clip: true

    Behavior on implicitHeight {
        NumberAnimation { duration: 200 }
    }

    MovableCallDelegate {
        id: row

        width: root.selected ? root.width / 2 - 2 : root.width
        height: root.height
        index: root.index
        listItem: root.listItem
        globalRoot: root.globalRoot
        lineHeight: root.collapsedHeight
        barBelow: root.selected
        barHeight: 38
        travelHeight: 3 * root.collapsedHeight - lineHeight - barHeight
        travelAllowed: true
        onAvatarClicked: call => root.avatarClicked(call)
        onMergeRequested: call => root.mergeRequested(call)
        onConferenceRequested: call => root.conferenceRequested(call)
    }
    Rectangle {
        objectName: "operatorInteractions"
        x: root.width / 2 + 2
        width: root.width / 2 - 2
        height: root.height
        visible: root.selected
        radius: 5
        color: root.theme().module.backgroundColor1

        Text {
            id: label

            // A vertical label, read from the bottom up.
            x: 4
            width: 20
            height: parent.height
            text: qsTr("Interactions")
            rotation: -90
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: root.theme().module.headerTextColor
            font.family: fontMedium.name
            font.pixelSize: 12
        }
        GridView {
            id: grid

            // Two columns while each half leaves a party's name its room beside the date and
            // the talk time; one where halves would cut the names, and for a single row.
            readonly property int columns: count > 1 && width >= 2 * 300 ? 2 : 1

            objectName: "operatorInteractionsGrid"
            x: 28
            width: parent.width - x
            height: parent.height
            cellWidth: width / columns
            cellHeight: 60
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.selected && root.listItem ? root.listItem.history : null

            delegate: History.HistoryDelegate {
                width: grid.cellWidth
                ownCallHistory: false
                fullscreenLayout: true
                onSummaryRequested: summary.openFor(listItem)
            }
        }
        Transcriptions.SummaryPopup {
            id: summary

            objectName: "operatorSummaryPopup"
            showMoreVisible: false
        }
    }
}
