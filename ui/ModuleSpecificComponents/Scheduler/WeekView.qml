// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The week: seven day columns of 24 hour rows beside the hour column. Dragging over the grid
// asks for a new entry over the marked hours; each day stacks its entries, overlapping ones side
// by side as the day layout placed them.
Item {
    id: root

    required property var calendar
    // The view clock: the today mark and the current-time marker follow it.
    required property date currentDate
    property int rowHeight: 40
    readonly property int hourColumnWidth: 56
    readonly property int headerHeight: 36
    readonly property int iconWidth: 20
    readonly property real dayWidth: (width - hourColumnWidth) / 7
    readonly property bool showsCurrentWeek: currentDate.getTime() >= calendar.beginOfWeek.getTime()
                                              && currentDate.getTime() <= calendar.endOfWeek.getTime()
    // The marked cells of a drag, or -1.
    property int markFrom: -1
    property int markTo: -1

    // A new entry over the marked hours.
    signal createRequested(date start, date end)
    signal scheduleClicked(var schedule)

    function theme() { return CurrentStyle.object }

    // Monday 0 ... Sunday 6.
    function weekdayOf(date) { return (date.getDay() + 6) % 7 }

    function dayDate(column) {
        const begin = calendar.beginOfWeek
        return new Date(begin.getFullYear(), begin.getMonth(), begin.getDate() + column)
    }

    function cellMoment(cell) {
        const day = dayDate(Math.floor(cell / 24))
        return new Date(day.getFullYear(), day.getMonth(), day.getDate(), cell % 24)
    }

    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth()
               && a.getDate() === b.getDate()
    }

    function cellAt(x, y) {
        const column = Math.max(0, Math.min(6, Math.floor(x / dayWidth)))
        const row = Math.max(0, Math.min(23, Math.floor(y / rowHeight)))
        return column * 24 + row
    }

    // The keyboard's cell: the arrows move it by a day or an hour, with Shift they mark the
    // hours from where the marking began, and Enter or Space asks for an entry over them.
    property int cursorCell: -1

    function moveCursor(days, hours, extend) {
        const from = cursorCell
        const column = Math.max(0, Math.min(6, Math.floor(from / 24) + days))
        const row = Math.max(0, Math.min(23, from % 24 + hours))
        cursorCell = column * 24 + row
        if (extend) {
            if (markFrom < 0)
                markFrom = from
            markTo = cursorCell
        } else {
            markFrom = markTo = -1
        }
        showRow(row)
    }

    function showRow(row) {
        const top = row * rowHeight
        if (top < flick.contentY)
            flick.contentY = top
        else if (top + rowHeight > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, top + rowHeight - flick.height)
    }

    function finishMark() {
        const first = Math.min(markFrom, markTo)
        const last = Math.max(markFrom, markTo)
        markFrom = markTo = -1
        const start = cellMoment(first)
        const end = cellMoment(last)
        end.setHours(end.getHours() + 1)
        createRequested(start, end)
    }

    // Day headers.
    Row {
        id: header

        x: root.hourColumnWidth
        width: root.width - root.hourColumnWidth
        height: root.headerHeight

        Repeater {
            model: 7

            Item {
                required property int index
                readonly property date day: root.dayDate(index)
                readonly property bool today: root.sameDay(day, root.currentDate)

                width: root.dayWidth
                height: header.height

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 4
                    visible: parent.today
                    color: root.theme().scheduler.selectionColor
                    opacity: 0.35
                }
                Text {
                    anchors.centerIn: parent
                    text: Qt.formatDate(parent.day, "ddd d")
                    color: parent.today ? root.theme().module.defaultTextColor
                                        : root.theme().scheduler.text2Color
                    font.family: parent.today ? fontBold.name : fontRegular.name
                    font.bold: parent.today
                    font.pixelSize: 12
                }
            }
        }
    }
    Flickable {
        id: flick

        objectName: "weekFlick"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: root.rowHeight * 24
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.markFrom < 0
        // The working day is in sight at first.
        contentY: Math.max(0, Math.min(contentHeight - height, root.rowHeight * 7))
        QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

        // The hour column; the working hours 8 to 16 stand out.
        Column {
            width: root.hourColumnWidth

            Repeater {
                model: 24

                Rectangle {
                    required property int index

                    width: root.hourColumnWidth
                    height: root.rowHeight
                    color: index >= 8 && index <= 16 ? root.theme().scheduler.backgroundNormal2Color
                                                     : root.theme().scheduler.backgroundNormal1Color
                    Text {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        topPadding: 2
                        text: (parent.index < 10 ? "0" : "") + parent.index + ":00"
                        color: root.theme().scheduler.text2Color
                        font.family: fontRegular.name
                        font.pixelSize: 11
                    }
                }
            }
        }
        Item {
            id: grid

            objectName: "weekGrid"
            x: root.hourColumnWidth
            width: root.width - root.hourColumnWidth
            height: root.rowHeight * 24
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: root.cursorCell < 0
                             ? qsTr("Week %1").arg(root.calendar.weekNumber)
                             : qsTr("Week %1").arg(root.calendar.weekNumber) + ", "
                               + Qt.formatDateTime(root.cellMoment(root.cursorCell), "dddd hh:mm")
            Accessible.description: qsTr("Arrow keys choose an hour, Shift with the arrows marks hours, Enter creates an entry over them")
            onActiveFocusChanged: {
                if (activeFocus && root.cursorCell < 0) {
                    // Today at the working day's start, or Monday when the week is another.
                    const column = root.showsCurrentWeek ? root.weekdayOf(root.currentDate) : 0
                    root.cursorCell = column * 24 + 8
                    root.showRow(8)
                }
            }
            Keys.onPressed: event => {
                const extend = (event.modifiers & Qt.ShiftModifier) !== 0
                switch (event.key) {
                case Qt.Key_Left: root.moveCursor(-1, 0, extend); break
                case Qt.Key_Right: root.moveCursor(1, 0, extend); break
                case Qt.Key_Up: root.moveCursor(0, -1, extend); break
                case Qt.Key_Down: root.moveCursor(0, 1, extend); break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space:
                    if (root.markFrom < 0)
                        root.markFrom = root.markTo = root.cursorCell
                    root.finishMark()
                    break
                case Qt.Key_Escape:
                    if (root.markFrom < 0) {
                        event.accepted = false
                        return
                    }
                    root.markFrom = root.markTo = -1
                    break
                default:
                    event.accepted = false
                    return
                }
                event.accepted = true
            }

            // Hour lines and day lines.
            Repeater {
                model: 24

                Rectangle {
                    required property int index

                    y: index * root.rowHeight
                    width: grid.width
                    height: 1
                    color: root.theme().scheduler.backgroundNormal2Color
                }
            }
            Repeater {
                model: 7

                Rectangle {
                    required property int index

                    x: index * root.dayWidth
                    width: 1
                    height: grid.height
                    color: root.theme().scheduler.backgroundNormal2Color
                }
            }
            // The marked cells of a drag.
            Repeater {
                model: root.markFrom < 0 ? 0 : Math.abs(root.markTo - root.markFrom) + 1

                Rectangle {
                    required property int index
                    readonly property int cell: Math.min(root.markFrom, root.markTo) + index

                    x: Math.floor(cell / 24) * root.dayWidth
                    y: (cell % 24) * root.rowHeight
                    width: root.dayWidth
                    height: root.rowHeight
                    color: root.theme().scheduler.selectionColor
                    opacity: 0.5
                }
            }
            // The keyboard's cell.
            Rectangle {
                objectName: "weekCursor"
                visible: grid.activeFocus && root.cursorCell >= 0
                x: Math.floor(root.cursorCell / 24) * root.dayWidth
                y: (root.cursorCell % 24) * root.rowHeight
                z: 1e12
                width: root.dayWidth
                height: root.rowHeight
                color: "transparent"
                border.width: 2
                border.color: "#2F6FDE"
            }
            MouseArea {
                id: marker

                objectName: "weekMarker"
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => root.markFrom = root.markTo = root.cellAt(mouse.x, mouse.y)
                onPositionChanged: mouse => {
                    if (root.markFrom >= 0)
                        root.markTo = root.cellAt(mouse.x, mouse.y)
                }
                onReleased: if (root.markFrom >= 0) root.finishMark()
                onCanceled: root.markFrom = root.markTo = -1
            }
            // Each day's entries.
            Repeater {
                model: 7

                Item {
                    id: day

                    required property int index
                    readonly property var cell: root.calendar.weekSchedules.qmlGetByIndex(index)
                    readonly property date dayStart: root.dayDate(index)
                    readonly property date dayEnd: new Date(dayStart.getFullYear(),
                                                            dayStart.getMonth(),
                                                            dayStart.getDate(), 23, 59, 59, 999)

                    objectName: "weekDay_" + index
                    x: index * root.dayWidth
                    width: root.dayWidth
                    height: grid.height

                    Repeater {
                        model: day.cell ? day.cell.schedules : null

                        ScheduleBox {
                            required property var listItem
                            required property int index

                            objectName: "weekSchedule_" + day.index + "_" + index
                            schedule: listItem
                            dayStart: day.dayStart
                            dayEnd: day.dayEnd
                            dayWidth: root.dayWidth
                            rowHeight: root.rowHeight
                            iconWidth: root.iconWidth
                            onClicked: root.scheduleClicked(listItem)
                        }
                    }
                }
            }
            // Now.
            Rectangle {
                objectName: "currentTimeMarker"
                visible: root.showsCurrentWeek
                x: root.weekdayOf(root.currentDate) * root.dayWidth
                y: (root.currentDate.getHours() + root.currentDate.getMinutes() / 60) * root.rowHeight
                z: 1e12
                width: root.dayWidth
                height: 2
                color: "#E53935"
            }
        }
    }
}
