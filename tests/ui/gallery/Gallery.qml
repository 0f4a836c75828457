import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility
import "qrc:/ui/Components" as Components
import "qrc:/ui/Effects" as Effects

// Every control and popup of the component library on a few pages, for the screenshots of the
// gallery test. The window provides the shared objects that the main window provides.
Window {
    id: window

    property bool isClosing: false
    property string currentPage: "controls"
    readonly property var pages: ["controls", "inputs", "listPopup", "messageBox", "textEditor",
                                  "datePicker", "contextMenu", "layouts"]
    readonly property var entries: [
        { "id": "1", "text": "Available", "icon": "call.svg" },
        { "id": "2", "text": "In a meeting until half past four", "icon": "event.svg" },
        { "id": "3", "text": "Away", "icon": "person.svg" },
        { "id": "4", "text": "Do not disturb", "icon": "notifications.svg", "enabled": false },
        { "id": "5", "text": "Offline", "icon": "power.svg" }
    ]

    // Where the test clicks to open the date picker's calendar.
    function datePickerButtonCenter() {
        const button = datePicker.children[1].children[1]
        return button.mapToItem(null, button.width / 2, button.height / 2)
    }

    function showPage(name) {
        globalListPopup.close()
        messageBox.close()
        textEditor.visible = false
        contextMenu.close()
        currentPage = name
        if (name === "listPopup")
            statusDropdown.openPopup()
        else if (name === "messageBox")
            messageBox.show(qsTr("Warning"),
                            qsTr("Connection problem detected. Would you like to restart application?"),
                            true, true, null)
        else if (name === "textEditor")
            textEditor.open(qsTr("Note"), qsTr("Call back after the meeting about the renewal."),
                            true, true, null)
        else if (name === "contextMenu")
            contextMenu.popup(panel, 40, 40)
        else if (name === "layouts")
            longList.contentY = 900
    }

    width: 900
    height: 640
    visible: true
    color: CurrentStyle.object.module.backgroundColor2
    title: "Gallery"

    RegularExpressionValidator {
        id: dateValidator
        regularExpression: /^\d{4}-\d{2}-\d{2}$/
    }

    Item {
        id: rootPage

        anchors.fill: parent

        Components.ModuleHeader {
            id: header

            x: 16
            y: 16
            width: parent.width - 32
            text: qsTr("Component gallery")
            closeButtonVisible: true
            additionalButtons: Component {
                Row {
                    Components.ToolButton {
                        width: 40
                        height: 40
                        style: CurrentStyle.object.module.headerButtonStyle
                        iconSource: ZOVUtility.getImage("settings.svg")
                    }
                }
            }
        }
        Rectangle {
            id: panel

            anchors.top: header.bottom
            anchors.left: header.left
            anchors.right: header.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            color: CurrentStyle.object.module.backgroundColor1

            Components.RectShadow {
                target: panel
                z: -1
            }

            // Buttons, tabs, switches and indicators.
            GridLayout {
                anchors.fill: parent
                anchors.margins: 20
                visible: window.currentPage === "controls"
                columns: 2
                columnSpacing: 40
                rowSpacing: 16

                Components.TabBar {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    height: 42
                    currentIndex: 1

                    Components.TabButton { text: qsTr("Contacts") }
                    Components.TabButton {
                        text: qsTr("Chats")
                        unreadDot.count: 3
                    }
                    Components.TabButton { text: qsTr("Queues") }
                    Components.TabToolButton { iconSource: ZOVUtility.getImage("call.svg") }
                }
                Row {
                    spacing: 12
                    Components.RectButton { text: qsTr("Save") }
                    Components.RectButton {
                        text: qsTr("Call")
                        iconSource: ZOVUtility.getImage("call.svg")
                    }
                    Components.RectButton {
                        text: qsTr("Cancel")
                        style: CurrentStyle.object.button2
                    }
                    Components.RectButton {
                        text: qsTr("Disabled")
                        enabled: false
                    }
                }
                Row {
                    spacing: 12
                    Components.RectButton {
                        text: qsTr("Load more")
                        style: CurrentStyle.object.button5
                    }
                    Components.RoundButton {
                        iconSource: ZOVUtility.getImage("call.svg")
                        iconSize: 18
                        style: CurrentStyle.object.defaultButtonStyle
                    }
                    Components.RoundButton {
                        iconSource: ZOVUtility.getImage("call_end.svg")
                        iconSize: 18
                        backgroundNormalColor: CurrentStyle.object.basics.hangupColor
                    }
                }
                Row {
                    spacing: 4
                    Components.ToolButton {
                        iconSource: ZOVUtility.getImage("dialpad.svg")
                        text: qsTr("Keypad")
                        style: CurrentStyle.object.fullscreenButtonStyle
                        width: 70
                        height: 60
                    }
                    Components.ToolButton {
                        iconSource: ZOVUtility.getImage("mic_off.svg")
                        style: CurrentStyle.object.toolButton2
                        checkable: true
                        checked: true
                    }
                    Components.ToolButton {
                        iconSource: ZOVUtility.getImage("more_vert.svg")
                        style: CurrentStyle.object.toolButton5
                    }
                    Components.ToolButton {
                        iconSource: ZOVUtility.getImage("delete.svg")
                        enabled: false
                    }
                }
                Row {
                    spacing: 16
                    Components.ToolDropdown {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 54
                        iconSource: ZOVUtility.getImage("call.svg")
                        iconSize: 20
                        popupModel: window.entries
                    }
                    Components.RoundDropdown {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 54
                        iconSource: ZOVUtility.getImage("person_add.svg")
                        iconSize: 18
                        popupModel: window.entries
                    }
                    Components.CounterDot { count: 7; anchors.verticalCenter: parent.verticalCenter }
                    Components.CounterDot {
                        count: 120
                        size: 22
                        style: CurrentStyle.object.counter2
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Components.CounterDot {
                        count: 12
                        style: CurrentStyle.object.counter4
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Column {
                    spacing: 10
                    Components.CheckBox { text: qsTr("Incoming call"); checked: true }
                    Components.CheckBox { text: qsTr("Missed call") }
                    Components.CheckBox { text: qsTr("New voicemail"); enabled: false }
                }
                Column {
                    spacing: 10
                    Components.RadioButton { text: qsTr("Light"); checked: true }
                    Components.RadioButton { text: qsTr("Dark") }
                    Components.RadioButton { text: qsTr("System"); enabled: false }
                }
                Row {
                    spacing: 16
                    Components.Switcher { checked: true; anchors.verticalCenter: parent.verticalCenter }
                    Components.Switcher { anchors.verticalCenter: parent.verticalCenter }
                    Components.Switcher { enabled: false; anchors.verticalCenter: parent.verticalCenter }
                    Components.Slider { value: 0.6; anchors.verticalCenter: parent.verticalCenter }
                }
                Row {
                    spacing: 24
                    Components.CircleStat { value: 0.72 }
                    Components.CircleDoubleStat { innerValue: 0.4; outterValue: 0.85 }
                    Effects.OpacityMask {
                        width: 64
                        height: 64
                        radius: 32
                        source: Image {
                            width: 64
                            height: 64
                            source: "file://" + ZOVUtility.assetsDir() + "/icons/Icon.png"
                        }
                    }
                }
                Components.ListSection1 {
                    Layout.fillWidth: true
                    text: qsTr("Favourites")
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 8
                    Components.ListSection2 { width: parent.width; text: qsTr("Sales queue") }
                    Components.ListSection3 { width: parent.width; text: qsTr("Members"); expanded: false }
                }
            }

            // Text inputs, labels and selectable text.
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                visible: window.currentPage === "inputs"
                spacing: 14

                Components.SingleTabHeader {
                    Layout.fillWidth: true
                    text: qsTr("Profile")
                }
                Components.Label { text: qsTr("Display name") }
                Components.LineEdit { Layout.fillWidth: true; text: "Ada Lindqvist" }
                Components.LineEdit {
                    Layout.fillWidth: true
                    placeholderText: qsTr("E-mail address")
                }
                Components.Label {
                    text: qsTr("The number is not valid")
                    error: true
                }
                Components.TextArea {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    placeholderText: qsTr("Write a message")
                }
                Components.SearchBar { Layout.fillWidth: true }
                RowLayout {
                    spacing: 20
                    Components.Dropdown {
                        Layout.preferredWidth: 220
                        popupModel: window.entries
                    }
                    Components.Dropdown {
                        Layout.preferredWidth: 220
                        editable: true
                        popupModel: window.entries
                        currentIndex: 2
                    }
                }
                Components.SelectableTextLine {
                    id: selectable

                    Layout.fillWidth: true
                    text: "+46 70 123 45 67 · ada.lindqvist@brasmoor.example"
                    color: CurrentStyle.object.module.defaultTextColor
                }
                Components.SelectableTextArea {
                    Layout.fillWidth: true
                    color: CurrentStyle.object.module.defaultTextColor
                    text: "Meeting notes with a <a href=\"https://docs.brasmoor.example\">link</a> and <b>bold</b> text."
                }
                Components.TextSlider {
                    Layout.preferredWidth: 180
                    Layout.preferredHeight: 24
                    color: CurrentStyle.object.module.defaultTextColor
                    text: "A long queue name that does not fit into its column"
                }
                Components.VerticalLine { Layout.fillWidth: true }
                Components.HorizontalSpacer {}
            }

            Components.Dropdown {
                id: statusDropdown

                x: 20
                y: 20
                width: 240
                visible: window.currentPage === "listPopup"
                popupModel: window.entries
                horizontalPopupDirection: Components.GlobalListPopupConnector.Right
            }

            Components.DatePicker {
                id: datePicker

                x: 20
                y: 20
                width: 240
                visible: window.currentPage === "datePicker"
                header: qsTr("Start date")
                currentDate: new Date(2026, 11, 12)
            }

            Components.ContextMenu {
                id: contextMenu

                QQC.Action { text: qsTr("Copy") }
                QQC.Action { text: qsTr("Call") }
                QQC.Action { text: qsTr("Send SMS") }
            }

            // Splitter, lists, stacks and the module backdrop.
            Components.Splitter {
                anchors.fill: parent
                anchors.margins: 20
                visible: window.currentPage === "layouts"
                orientation: Qt.Horizontal

                Components.Splitter {
                    QQC.SplitView.preferredWidth: 300
                    snapTo: 42

                    Components.ExtListView {
                        id: longList

                        QQC.SplitView.preferredHeight: 300
                        model: 60
                        headerPositioning: ListView.OverlayHeader
                        header: Components.MoveTopButton {}
                        delegate: Rectangle {
                            required property int index
                            width: ListView.view.width
                            height: 42
                            color: CurrentStyle.object.listDelegate.backgroundNormalColor
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                x: 12
                                text: qsTr("Caller %1").arg(parent.index + 1)
                                color: CurrentStyle.object.listDelegate.textNormalColor
                                font.family: fontRegular.name
                                font.pixelSize: 14
                            }
                            Components.VerticalLine {
                                anchors.bottom: parent.bottom
                                width: parent.width
                            }
                        }
                    }
                    Components.DayOfWeekView {
                        currentDate: new Date()
                        beginOfWeek: ZOVUtility.beginOfWeek(new Date())
                    }
                }
                Components.ModuleBackground {
                    content: Component {
                        Components.AnimatedStackLayout {
                            currentIndex: 1
                            padding: 20

                            Item {}
                            Item {
                                Components.ModuleHeader {
                                    width: parent.width
                                    text: qsTr("Opening hours")
                                    closeButtonVisible: true
                                }
                            }
                        }
                    }
                }
            }
        }

        Components.GlobalListPopup {
            id: globalListPopup
        }
        Components.TextEditor {
            id: textEditor
        }
        Components.MessageBox {
            id: messageBox
        }
        Components.ToolTip {
            visible: window.currentPage === "controls"
            x: 620
            y: 110
            text: qsTr("Start a call")
            delay: 0
            timeout: -1
        }
    }
}
