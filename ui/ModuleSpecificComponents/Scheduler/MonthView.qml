// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The month: six weeks from the Monday on or before the 1st, each day with its number and one
// icon per entry of the day.
Item {
    id: root

    required property var calendar
    required property date currentDate
    readonly property int shownMonth: calendar.beginOfMonth.getMonth()

    signal scheduleClicked(var schedule)

    function theme() { return CurrentStyle.object }

    function dayOf(index) {
        const first = calendar.firstVisibleMonthDay
        return new Date(first.getFullYear(), first.getMonth(), first.getDate() + index)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: 28

            Repeater {
                // The weekday names of a known Monday-first week.
                model: 7

                Text {
                    required property int index

                    width: root.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: Qt.formatDate(new Date(2024, 0, 1 + index), "ddd")
                    color: root.theme().scheduler.text2Color
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
            }
        }
        Grid {
            id: grid

            objectName: "monthGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 7
            Accessible.role: Accessible.Table
            Accessible.name: Qt.formatDate(root.calendar.beginOfMonth, "MMMM yyyy")

            Repeater {
                model: 42

                Rectangle {
                    id: dayCell

                    required property int index
                    readonly property date day: root.dayOf(index)
                    readonly property bool today: day.getFullYear() === root.currentDate.getFullYear()
                                                  && day.getMonth() === root.currentDate.getMonth()
                                                  && day.getDate() === root.currentDate.getDate()
                    readonly property var cell: root.calendar.monthSchedules.qmlGetByIndex(index)

                    objectName: "monthDay_" + index
                    width: grid.width / 7
                    height: grid.height / 6
                    color: day.getMonth() === root.shownMonth
                           ? root.theme().scheduler.backgroundNormal1Color
                           : root.theme().scheduler.backgroundNormal2Color
                    border.width: 1
                    border.color: root.theme().scheduler.backgroundNormal2Color
                    Accessible.role: Accessible.Cell
                    Accessible.name: Qt.formatDate(day, "d MMMM")
                                     + (icons.count > 0 ? ", " + qsTr("%n entries", "", icons.count) : "")

                    Rectangle {
                        x: 4
                        y: 4
                        width: 24
                        height: 24
                        radius: 12
                        visible: dayCell.today
                        color: root.theme().scheduler.selectionColor
                    }
                    Text {
                        x: 4
                        y: 4
                        width: 24
                        height: 24
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: dayCell.day.getDate()
                        color: dayCell.day.getMonth() === root.shownMonth
                               ? root.theme().scheduler.text1Color
                               : root.theme().scheduler.textDisabledColor
                        font.family: dayCell.today ? fontBold.name : fontRegular.name
                        font.bold: dayCell.today
                        font.pixelSize: 12
                    }
                    Flow {
                        anchors.fill: parent
                        anchors.topMargin: 32
                        anchors.margins: 4
                        spacing: 2
                        clip: true

                        Repeater {
                            id: icons

                            model: dayCell.cell ? dayCell.cell.schedules : null

                            Rectangle {
                                id: mark

                                required property var listItem
                                required property int index
                                // When the month is read again, the old entries go before their
                                // icons do: an icon whose entry is gone shows an empty one until
                                // the icon goes too.
                                readonly property var noEntry: ({
                                    "color": null, "profile": null, "icon": null, "displayName": ""
                                })

                                function entry() { return listItem ? listItem : noEntry }

                                function open() {
                                    if (listItem)
                                        root.scheduleClicked(listItem)
                                }

                                objectName: "monthSchedule_" + dayCell.index + "_" + index
                                width: 20
                                height: 20
                                radius: 10
                                color: entry().color && entry().color.hex !== "" ? entry().color.hex
                                                                                 : "#FF0000"
                                opacity: 0
                                Accessible.role: Accessible.Button
                                Accessible.name: entry().displayName
                                Accessible.focusable: true
                                Accessible.onPressAction: open()
                                activeFocusOnTab: true
                                Keys.onSpacePressed: open()
                                Keys.onReturnPressed: open()
                                Keys.onEnterPressed: open()
                                Component.onCompleted: fade.start()

                                NumberAnimation {
                                    id: fade

                                    target: mark
                                    property: "opacity"
                                    to: 1
                                    duration: 100 + 50 * mark.index
                                }
                                Image {
                                    anchors.centerIn: parent
                                    width: 14
                                    height: 14
                                    sourceSize.width: 14
                                    sourceSize.height: 14
                                    source: mark.entry().profile && mark.entry().profile.icon
                                            ? mark.entry().profile.icon.cacheUrl
                                            : mark.entry().icon ? mark.entry().icon.cacheUrl : ""
                                }
                                MouseArea {
                                    id: hover

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: mark.open()
                                }
                                Components.FocusFrame {
                                    controlRadius: mark.radius
                                }
                                Components.ToolTip {
                                    visible: hover.containsMouse || mark.activeFocus
                                    text: mark.entry().displayName
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
