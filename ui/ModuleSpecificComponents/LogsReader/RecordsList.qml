// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import "ModuleNames.js" as ModuleNames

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
    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object

    // A colour of the theme laid thinly over the pane.
    function tint(colour, strength) {
        return Qt.rgba(colour.r, colour.g, colour.b, strength)
    }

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
        color: root.theme.module.headerBackgroundColor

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
                        textFormat: Text.PlainText
                        text: parent.modelData.text
                        color: root.theme.module.headerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 14
                    }
                    Rectangle {
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: root.theme.lineStyle.normalColor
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
        readonly property bool marked: selected || (hover.pressed && hover.containsMouse)
        // Warnings and errors are tinted and marked at the left edge; their text keeps the
        // theme's text colour, readable on the tint.
        readonly property color level: {
            switch (listItem ? listItem.type : "") {
            case "warning":
                return root.theme.basics.favoriteColor
            case "error":
            case "fatal":
            case "critical":
                return root.theme.basics.errorColor
            }
            return "transparent"
        }

        color: marked ? root.theme.textSelection.lightSelectionBackgroundColor
             : level.a > 0 ? root.tint(level, 0.18) : "transparent"

        Rectangle {
            anchors.fill: parent
            color: root.theme.module.defaultTextColor
            opacity: row.marked ? 0 : hover.containsMouse ? 0.1 : (row.index % 2 ? 0.04 : 0)
        }
        Rectangle {
            width: 4
            height: parent.height
            visible: row.level.a > 0
            color: row.level
        }
        Row {
            id: cells

            Repeater {
                model: [
                    { "text": row.listItem ? Qt.formatTime(row.listItem.dateTime, "hh:mm:ss") : "",
                      "width": root.columns[0], "centred": true },
                    { "text": row.listItem ? ModuleNames.readable(row.listItem.moduleName) : "", "width": root.columns[1] },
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
                    color: row.marked ? root.theme.textSelection.lightSelectedTextColor
                                      : root.theme.module.defaultTextColor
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
