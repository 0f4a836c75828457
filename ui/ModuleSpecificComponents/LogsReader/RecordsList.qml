// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import ui.Components as Components

// The records of the log reader, newest first. A click copies a row; with Shift held a drag
// selects a range of rows and copies it when released. From the keyboard the arrows move the
// current row, Shift with the arrows widens the range, and Enter or Ctrl+C copies.
ListView {
    id: root

    // The range being selected (rows of the filtered records), -1 when there is none.
    property int selectionAnchor: -1
    property int selectionEnd: -1
    readonly property int selectionLow: Math.min(selectionAnchor, selectionEnd)
    readonly property int selectionHigh: Math.max(selectionAnchor, selectionEnd)
    readonly property var columns: [60, 200, 400]

    function copySelection() {
        if (selectionAnchor >= 0)
            zentoLog.copyRowsToClipboard(selectionLow, selectionHigh)
        else if (currentIndex >= 0)
            zentoLog.copyRowsToClipboard(currentIndex, currentIndex)
    }

    function rowAt(y) {
        return indexAt(contentX + 1, contentY + y)
    }

    clip: true
    model: zentoLog.visibleRecords
    activeFocusOnTab: true
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    interactive: !selecting.active
    reuseItems: true
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Log records")
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier))) {
            copySelection()
            event.accepted = true
        } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                   && (event.modifiers & Qt.ShiftModifier)) {
            if (selectionAnchor < 0)
                selectionAnchor = currentIndex
            currentIndex = Math.max(0, Math.min(count - 1,
                                                currentIndex + (event.key === Qt.Key_Up ? -1 : 1)))
            selectionEnd = currentIndex
            event.accepted = true
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down
                   || event.key === Qt.Key_Escape) {
            selectionAnchor = -1
            selectionEnd = -1
        }
    }
    onCountChanged: {
        selectionAnchor = -1
        selectionEnd = -1
    }

    header: Rectangle {
        z: 2
        width: root.width
        height: 20
        color: "#111111"

        Row {
            height: parent.height

            Repeater {
                model: [
                    { "text": qsTr("time"), "width": root.columns[0] },
                    { "text": qsTr("module name"), "width": root.columns[1] },
                    { "text": qsTr("description"), "width": root.columns[2] },
                    { "text": qsTr("data"), "width": root.width - 660 }
                ]

                Item {
                    required property var modelData

                    width: modelData.width
                    height: parent.height

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData.text
                        color: "#FFFFFF"
                        font.family: fontRegular.name
                        font.pixelSize: 14
                    }
                    Rectangle {
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: "#000000"
                    }
                }
            }
        }
    }
    delegate: Rectangle {
        id: row

        required property var listItem
        required property int index
        readonly property bool selected: (root.selectionAnchor >= 0 && index >= root.selectionLow
                                          && index <= root.selectionHigh)
                                         || (root.activeFocus && ListView.isCurrentItem)

        width: root.width
        height: Math.max(20, cells.implicitHeight)
        color: {
            if (selected || (hover.pressed && hover.containsMouse))
                return "#999999"
            switch (listItem ? listItem.type : "") {
            case "warning":
                return "#EBB67C"
            case "error":
            case "fatal":
            case "critical":
                return "#E25957"
            }
            return "#222222"
        }

        Rectangle {
            anchors.fill: parent
            color: "#FFFFFF"
            opacity: hover.containsMouse ? 0.2 : (row.index % 2 ? 0.1 : 0)
        }
        Row {
            id: cells

            Repeater {
                model: [
                    { "text": row.listItem ? Qt.formatTime(row.listItem.dateTime, "hh:mm:ss") : "",
                      "width": root.columns[0], "centred": true },
                    { "text": row.listItem ? row.listItem.moduleName : "", "width": root.columns[1] },
                    { "text": row.listItem ? row.listItem.description : "", "width": root.columns[2] },
                    { "text": row.listItem ? row.listItem.data : "", "width": root.width - 660 }
                ]

                Text {
                    required property var modelData

                    width: modelData.width
                    leftPadding: 4
                    rightPadding: 4
                    topPadding: 2
                    bottomPadding: 2
                    horizontalAlignment: modelData.centred ? Text.AlignHCenter : Text.AlignLeft
                    wrapMode: Text.WrapAnywhere
                    textFormat: Text.PlainText
                    text: modelData.text
                    color: "#FFFFFF"
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
            }
        }
        MouseArea {
            id: hover

            anchors.fill: parent
            hoverEnabled: true
            onClicked: mouse => {
                if (mouse.modifiers & Qt.ShiftModifier)
                    return
                root.currentIndex = row.index
                zentoLog.copyRowsToClipboard(row.index, row.index)
            }
        }
    }

    // With Shift held, a drag selects rows instead of scrolling.
    DragHandler {
        id: selecting

        target: null
        acceptedModifiers: Qt.ShiftModifier
        onActiveChanged: {
            if (active) {
                root.selectionAnchor = root.rowAt(centroid.pressPosition.y)
                root.selectionEnd = root.selectionAnchor
            } else {
                if (root.selectionAnchor >= 0 && root.selectionEnd >= 0)
                    zentoLog.copyRowsToClipboard(root.selectionLow, root.selectionHigh)
                root.selectionAnchor = -1
                root.selectionEnd = -1
            }
        }
        onCentroidChanged: {
            if (active) {
                const row = root.rowAt(centroid.position.y)
                if (row >= 0)
                    root.selectionEnd = row
            }
        }
    }
}
