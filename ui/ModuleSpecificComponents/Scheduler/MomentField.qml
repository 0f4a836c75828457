// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// A moment to the minute: a date, an hour (00 to 23) and a minute (00 to 59), each typed or
// picked. `moment` is that date at that hour and minute, with zero seconds. The header stands
// above the fields, which keep widths their texts fit in; a narrower pane is the layout's to
// avoid.
ColumnLayout {
    id: root

    property string header: ""
    readonly property bool valid: date.acceptableInput && hour.acceptableInput
                                  && minute.acceptableInput
    readonly property date moment: {
        const day = date.currentDate
        return new Date(day.getFullYear(), day.getMonth(), day.getDate(),
                        Number(hour.inputText), Number(minute.inputText), 0, 0)
    }

    function theme() { return CurrentStyle.object }

    function twoDigits(value) { return (value < 10 ? "0" : "") + value }

    function setMoment(value) {
        date.currentDate = new Date(value.getFullYear(), value.getMonth(), value.getDate())
        hour.inputText = twoDigits(value.getHours())
        minute.inputText = twoDigits(value.getMinutes())
    }

    function numbers(count) {
        const entries = []
        for (let i = 0; i < count; ++i)
            entries.push({ "id": String(i), "text": twoDigits(i) })
        return entries
    }

    spacing: 4

    Text {
        textFormat: Text.PlainText
        text: root.header
        color: root.theme().module.defaultTextColor
        font.family: fontRegular.name
        font.pixelSize: 14
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Components.DatePicker {
            id: date

            objectName: root.objectName + "Date"
            // A day, without the time of day its text cannot show.
            currentDate: {
                const now = new Date()
                return new Date(now.getFullYear(), now.getMonth(), now.getDate())
            }
            Layout.fillWidth: true
            // "yyyy-MM-dd" and the calendar button.
            Layout.minimumWidth: 130
            Accessible.name: root.header + " " + qsTr("Date")
        }
        Components.Dropdown {
            id: hour

            objectName: root.objectName + "Hour"
            Layout.preferredWidth: 64
            Layout.minimumWidth: 64
            editable: true
            popupModel: root.numbers(24)
            holdsChoice: true
            validator: IntValidator { bottom: 0; top: 23 }
            maximumInputLength: 2
            Accessible.name: root.header + " " + qsTr("Hour")
        }
        Components.Dropdown {
            id: minute

            objectName: root.objectName + "Minute"
            Layout.preferredWidth: 64
            Layout.minimumWidth: 64
            editable: true
            popupModel: root.numbers(60)
            holdsChoice: true
            validator: IntValidator { bottom: 0; top: 59 }
            maximumInputLength: 2
            Accessible.name: root.header + " " + qsTr("Minute")
        }
    }
}
