import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility

// A date field ("yyyy-MM-dd") with a calendar popup to pick the day from.
ColumnLayout {
    id: root

    property QtObject style: CurrentStyle.object.datePicker
    property string header: ""
    property date currentDate: new Date()
    readonly property alias currentText: input.text
    readonly property alias acceptableInput: input.acceptableInput
    property int popupLeftMargin: 0
    property string disabledText: ""

    signal clicked

    // A typed date, or an invalid date for text that names no real day.
    function __parseInput(text) {
        const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text)
        if (!match)
            return null
        const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]))
        return Qt.formatDate(date, "yyyy-MM-dd") === text ? date : null
    }

    spacing: 16

    Label {
        Layout.fillWidth: true
        visible: root.header !== ""
        text: root.header
    }
    Item {
        id: control

        Layout.fillWidth: true
        implicitWidth: 200
        implicitHeight: 36

        LineEdit {
            id: input

            anchors.left: parent.left
            anchors.right: button.left
            anchors.verticalCenter: parent.verticalCenter
            style: root.style.input
            validator: dateValidator
            Accessible.name: root.header !== "" ? root.header : qsTr("Date")
            text: !root.enabled && root.disabledText !== "" ? root.disabledText
                                                            : Qt.formatDate(root.currentDate, "yyyy-MM-dd")
            onTextChanged: {
                const date = root.__parseInput(text)
                if (date && date.getTime() !== root.currentDate.getTime())
                    root.currentDate = date
            }
        }
        ToolButton {
            id: button

            property bool popupWasOpen: false

            Accessible.name: qsTr("Choose a date")

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: height
            height: parent.height
            iconSize: 20
            iconSource: ZOVUtility.getImage("event.svg")
            iconNormalColor: CurrentStyle.object.dropIndicator.iconNormalColor
            iconPressedColor: iconNormalColor
            iconHoveredColor: iconNormalColor
            iconDisabledColor: iconNormalColor
            onPressed: popupWasOpen = popup.visible
            onClicked: {
                root.clicked()
                if (popupWasOpen)
                    popup.close()
                else
                    popup.open()
            }
        }

        QQC.Popup {
            id: popup

            y: control.height - 1
            x: control.width - width + root.popupLeftMargin
            width: 200
            height: 260
            padding: 0
            closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnReleaseOutside

            background: PopupBackground {
                style: root.style.popup
                radius: 0
            }

            contentItem: ColumnLayout {
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 30
                    spacing: 0

                    ToolButton {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        style: CurrentStyle.object.toolButton2
                        iconSize: 14
                        iconSource: ZOVUtility.getImage("arrow_back.svg")
                        onClicked: root.currentDate = ZOVUtility.subMonth(root.currentDate)
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Qt.formatDate(root.currentDate, "MMM yyyy")
                        color: root.style.itemNormalTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 12
                    }
                    ToolButton {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        style: CurrentStyle.object.toolButton2
                        iconSize: 14
                        iconSource: ZOVUtility.getImage("arrow_forward.svg")
                        onClicked: root.currentDate = ZOVUtility.addMonth(root.currentDate)
                    }
                }
                DayOfWeekView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 30
                    showWeekNumber: false
                    fontPixelSize: 10
                    currentDate: root.currentDate
                    beginOfWeek: ZOVUtility.beginOfWeek(root.currentDate)
                }
                QQC.MonthGrid {
                    id: grid

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    month: root.currentDate.getMonth()
                    year: root.currentDate.getFullYear()
                    locale: Qt.locale()
                    spacing: 0
                    padding: 0

                    delegate: Rectangle {
                        id: cell

                        required property var model
                        required property int index
                        readonly property bool isSelected: model.day === root.currentDate.getDate()
                                                           && model.month === root.currentDate.getMonth()
                                                           && model.year === root.currentDate.getFullYear()
                        readonly property bool highlighted: (mouseArea.containsMouse
                                                             && !mouseArea.pressed) || isSelected

                        clip: true
                        color: highlighted ? root.style.itemBackgroundSelectedColor
                             : Math.floor(index / 7) % 2 === 0 ? root.style.itemBackgroundColor1
                             : root.style.itemBackgroundColor2

                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: cell.model.day
                            opacity: cell.model.month === grid.month ? 1 : 0.5
                            color: cell.highlighted ? root.style.itemSelectedTextColor
                                 : cell.model.today ? root.style.itemTodayTextColor
                                 : root.style.itemNormalTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 12
                        }
                        Rectangle {
                            visible: cell.model.today
                            x: parent.width - width / 2
                            y: parent.height - height / 2
                            width: 12
                            height: 12
                            rotation: 45
                            color: CurrentStyle.object.basics.todayColor
                        }
                        Rectangle {
                            anchors.right: parent.right
                            visible: cell.index % 7 !== 6
                            width: 1
                            height: parent.height
                            color: root.style.popup.borderColor
                        }
                        MouseArea {
                            id: mouseArea

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                root.currentDate = new Date(cell.model.year, cell.model.month,
                                                            cell.model.day)
                                popup.close()
                            }
                        }
                    }
                }
            }
        }
    }
}
