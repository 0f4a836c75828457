// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Scheduler as SchedulerUi
import zov.registry

// The calendar: the own user's profile schedules, or the exceptions of the selected time-based
// routing, by week or by month. Dragging over the week asks for a new entry; an entry opens in
// its editor.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Scheduler")
    // The shown week or month, over the calendar.
    readonly property string periodTitle: monthly ? Qt.formatDate(calendar.beginOfMonth, "MMM yyyy")
                                                  : qsTr("Week %1").arg(calendar.weekNumber)
    property bool initCurrent: false
    readonly property var calendar: ZOVApplication.modules.scheduler
    readonly property bool routing: calendar.tbrSchedules
    readonly property bool monthly: calendar.viewMode === ZOVScheduler.Monthly
    // The view clock.
    property date currentDate: new Date()

    signal close(string previousModuleName, var initData)

    objectName: "scheduler"

    function theme() { return CurrentStyle.object }

    function openSchedule(schedule) {
        if (routing) {
            Assets.usage("companyView_openingHours_selectException")
            ZOVApplication.models.selectedTbrSchedule = schedule
            globalSignals.tbrScheduleClicked()
        } else {
            calendar.selectedSchedule = schedule
            globalSignals.scheduleClicked()
        }
    }

    function createOver(start, end) {
        if (routing) {
            Assets.usage("companyView_openingHours_dragCreateException")
            ZOVApplication.models.selectedTbrSchedule = null
            globalSignals.createException(start, end)
        } else {
            globalSignals.createSchedule(start, end)
        }
    }

    function showTab(index) {
        if (index === 1) {
            calendar.setCurrentMonth()
            calendar.viewMode = ZOVScheduler.Monthly
        } else {
            calendar.setCurrentWeek()
            calendar.viewMode = ZOVScheduler.Weekly
        }
    }

    Component.onCompleted: {
        calendar.viewMode = ZOVScheduler.Weekly
        if (ZOVApplication.models.ownUser) {
            if (initCurrent)
                calendar.setCurrentWeek()
            else
                calendar.refreshView()
        }
    }

    Timer {
        interval: 5000
        repeat: true
        running: true
        onTriggered: root.currentDate = new Date()
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            // The opening hours' own buttons, on a row of their own so that the calendar's
            // fit a narrow pane.
            RowLayout {
                Layout.fillWidth: true
                visible: root.routing
                spacing: 8

                Components.RectButton {
                    objectName: "backButton"
                    visible: root.routing
                    Layout.preferredWidth: 110
                    Layout.preferredHeight: 34
                    style: root.theme().secondaryButton
                    text: qsTr("Back")
                    iconSource: Assets.icon("arrow_back.svg")
                    Accessible.name: text
                    onClicked: globalSignals.requestOpeningHours()
                }
                Item { Layout.fillWidth: true }
                Components.ToolButton {
                    objectName: "legendButton"
                    style: root.theme().toolButton5
                    visible: root.routing
                    Layout.preferredWidth: 34
                    Layout.preferredHeight: 34
                    iconSize: 20
                    iconSource: Assets.icon("info.svg")
                    Accessible.name: qsTr("Information")
                    onClicked: legend.open()
                }
                Components.RectButton {
                    objectName: "createButton"
                    visible: root.routing
                    Layout.preferredHeight: 34
                    style: root.theme().primaryButton
                    text: qsTr("Create")
                    iconSource: Assets.icon("add.svg")
                    Accessible.name: text
                    onClicked: {
                        Assets.usage("companyView_openingHours_createException")
                        ZOVApplication.models.selectedTbrSchedule = null
                        const now = new Date()
                        globalSignals.createException(now, new Date(now.getTime() + 3600000))
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Components.ToolButton {
                    objectName: "previousButton"
                    style: root.theme().toolButton5
                    Layout.preferredWidth: 34
                    Layout.preferredHeight: 34
                    iconSize: 20
                    iconSource: Assets.icon("arrow_back.svg")
                    Accessible.name: root.monthly ? qsTr("Previous month") : qsTr("Previous week")
                    onClicked: root.monthly ? root.calendar.setPrevMonth()
                                            : root.calendar.setPrevWeek()
                }
                Text {
                    objectName: "schedulerTitle"
                    Layout.preferredWidth: 110
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.periodTitle
                    color: root.theme().module.defaultTextColor
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 16
                }
                Components.ToolButton {
                    objectName: "nextButton"
                    style: root.theme().toolButton5
                    Layout.preferredWidth: 34
                    Layout.preferredHeight: 34
                    iconSize: 20
                    iconSource: Assets.icon("arrow_forward.svg")
                    Accessible.name: root.monthly ? qsTr("Next month") : qsTr("Next week")
                    onClicked: root.monthly ? root.calendar.setNextMonth()
                                            : root.calendar.setNextWeek()
                }
                Components.RectButton {
                    objectName: "currentButton"
                    readonly property bool elsewhere: root.monthly
                        ? root.calendar.beginOfMonth.getTime() !== root.calendar.currentMonth.getTime()
                        : root.calendar.weekNumber !== root.calendar.currentWeekNumber
                          || !(root.currentDate >= root.calendar.beginOfWeek
                               && root.currentDate <= root.calendar.endOfWeek)
                    visible: elsewhere
                    Layout.preferredHeight: 34
                    text: qsTr("Current %1").arg(root.monthly
                                                 ? Qt.formatDate(root.calendar.currentMonth, "MMM")
                                                 : root.calendar.currentWeekNumber)
                    Accessible.name: text
                    onClicked: root.monthly ? root.calendar.setCurrentMonth()
                                            : root.calendar.setCurrentWeek()
                }
                Item { Layout.fillWidth: true }
            }
            Components.TabBar {
                objectName: "schedulerTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                currentIndex: root.monthly ? 1 : 0

                Components.TabButton {
                    objectName: "weekTab"
                    text: qsTr("Week")
                    onClicked: root.showTab(0)
                }
                Components.TabButton {
                    objectName: "monthTab"
                    text: qsTr("Month")
                    onClicked: root.showTab(1)
                }
            }
            SchedulerUi.WeekView {
                objectName: "weekView"
                visible: !root.monthly
                Layout.fillWidth: true
                Layout.fillHeight: true
                calendar: root.calendar
                currentDate: root.currentDate
                onCreateRequested: (start, end) => root.createOver(start, end)
                onScheduleClicked: schedule => root.openSchedule(schedule)
            }
            SchedulerUi.MonthView {
                objectName: "monthView"
                visible: root.monthly
                Layout.fillWidth: true
                Layout.fillHeight: true
                calendar: root.calendar
                currentDate: root.currentDate
                onScheduleClicked: schedule => root.openSchedule(schedule)
            }
            SchedulerUi.ExceptionLegend {
                id: legend

                routing: ZOVApplication.models.selectedTimeBasedRouting
            }
        }
    }
}
