// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components

// The company's opening hours (time-based routings), those of queues first: whether each is
// open now and until when, or when it opens next. A routing opens its exceptions in the week
// view.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Opening Hours")

    signal close(string previousModuleName, var initData)

    objectName: "openingHours"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // "hh:mm" today, "d MMM hh:mm" on another day.
    function timeText(value) {
        const today = new Date()
        const sameDay = value.getFullYear() === today.getFullYear()
                        && value.getMonth() === today.getMonth()
                        && value.getDate() === today.getDate()
        return Qt.formatDateTime(value, sameDay ? "hh:mm" : "d MMM hh:mm")
    }

    function statusText(routing) {
        const valid = value => value instanceof Date && !isNaN(value.getTime())
        if (routing.containsLinkedQueues) {
            if (valid(routing.openUntil))
                return qsTr("Open until %1").arg(timeText(routing.openUntil))
            if (valid(routing.nextOpen))
                return qsTr("Closed · Opens at %1").arg(timeText(routing.nextOpen))
            return qsTr("Closed")
        }
        if (routing.activeScheduleName !== "" && valid(routing.openUntil))
            return qsTr("%1 until %2").arg(routing.activeScheduleName).arg(timeText(routing.openUntil))
        return qsTr("Closed")
    }

    function openRouting(routing) {
        Assets.usage("companyView_openingHours_selectTbr")
        ZOVApplication.modules.scheduler.tbrSchedules = true
        ZOVApplication.modules.scheduler.setCurrentWeek()
        ZOVApplication.models.selectedTimeBasedRouting = routing
        routing.requestScheduleDetails()
        routing.requestExceptions()
        globalSignals.requestScheduler({})
    }

    Component.onCompleted: ZOVApplication.modules.openingHours.searchText = ""

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Components.RectButton {
                objectName: "backButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                style: root.theme().secondaryButton
                text: qsTr("Back")
                iconSource: Assets.icon("arrow_back.svg")
                Accessible.name: text
                onClicked: root.close("", {})
            }
            Components.SearchBar {
                objectName: "openingHoursSearch"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                visible: ZOVApplication.models.timeBasedRoutings.count > 10
                onTextChanged: ZOVApplication.modules.openingHours.searchText = text
            }
            ListView {
                id: list

                objectName: "openingHoursList"
                Layout.fillWidth: true
                // The rows follow the list's width, not the other way round.
                Layout.preferredWidth: 1
                Layout.maximumWidth: parent.width
                Layout.fillHeight: true
                clip: true
                spacing: 14
                model: ZOVApplication.modules.openingHours.visibleTimeBasedRoutings
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: root.title
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
                Keys.onReturnPressed: if (currentItem) root.openRouting(currentItem.listItem)
                Keys.onEnterPressed: if (currentItem) root.openRouting(currentItem.listItem)

                delegate: Column {
                    id: entry

                    required property var listItem
                    required property int index
                    // The first routing of its section carries the section's header.
                    readonly property var previous: index > 0 ? list.model.qmlGetByIndex(index - 1)
                                                              : null

                    width: ListView.view.width
                    spacing: 6

                    Text {
                        objectName: "routingSection"
                        width: parent.width
                        visible: !entry.previous
                                 || entry.previous.sectionName !== entry.listItem.sectionName
                        topPadding: entry.index > 0 ? 8 : 0
                        textFormat: Text.PlainText
                        text: entry.listItem.sectionName.toUpperCase()
                        color: root.theme().listSection.textColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 12
                        font.letterSpacing: 1
                    }
                    Rectangle {
                        objectName: "routing_" + entry.index
                        width: parent.width
                        height: 64
                        radius: 8
                        color: hover.containsMouse || (list.activeFocus && entry.ListView.isCurrentItem)
                               ? root.theme().module.backgroundColor3
                               : root.theme().module.backgroundColor2
                        Accessible.role: Accessible.ListItem
                        Accessible.name: entry.listItem.name + ", " + status.text

                        MouseArea {
                            id: hover

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.openRouting(entry.listItem)
                        }
                        Rectangle {
                            id: dot

                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: entry.listItem.colorHex !== "" ? entry.listItem.colorHex
                                                                  : root.theme().listSection.textColor
                        }
                        Column {
                            anchors.left: dot.right
                            anchors.leftMargin: 14
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4

                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: entry.listItem.name
                                color: root.theme().module.defaultTextColor
                                font.family: fontBold.name
                                font.bold: true
                                font.pixelSize: 14
                            }
                            Text {
                                id: status

                                objectName: "routingStatus"
                                width: parent.width
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: root.statusText(entry.listItem)
                                color: root.theme().module.headerTextColor
                                font.family: fontRegular.name
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
    }
}
