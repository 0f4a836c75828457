import QtQuick
import QtQuick.Controls as QQC
import Styles

// The seven days of the week that begins at `beginOfWeek`: the day of the month over the
// weekday's name, with today marked.
QQC.DayOfWeekRow {
    id: root

    property QtObject style: CurrentStyle.object.datePicker
    property bool showWeekNumber: true
    property bool showToday: true
    property date currentDate: new Date()
    property date beginOfWeek: new Date()
    property int fontPixelSize: 13

    spacing: 1
    padding: 0

    delegate: Column {
        id: cell

        required property int index
        readonly property date date: new Date(root.beginOfWeek.getTime()
                                              + index * 24 * 3600 * 1000)
        readonly property bool isToday: root.showToday
                                        && date.toDateString() === new Date().toDateString()
        readonly property color textColor: isToday ? root.style.itemTodayTextColor
                                                   : root.style.itemNormalTextColor

        width: (root.availableWidth - 6 * root.spacing) / 7

        Text {
            width: parent.width
            visible: root.showWeekNumber
            horizontalAlignment: Text.AlignHCenter
            text: Qt.formatDate(cell.date, "dd")
            color: cell.textColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: root.fontPixelSize
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Qt.formatDate(cell.date, "ddd")
            color: cell.textColor
            font.family: fontRegular.name
            font.pixelSize: root.fontPixelSize
        }
    }
}
