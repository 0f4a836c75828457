// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import "Durations.js" as Durations

// How long the checked profile stays on: "Always" (until further notice, null), the proposals
// for the profile's kind, or a custom end moment in the future.
ColumnLayout {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var checkedProfile: null
    property QtObject style: root.theme().sideMenu
    // The moment a test makes the editor take as now; otherwise it reads the system clock.
    property var testNow: null
    // The moment the proposals start from; taken anew whenever a profile is checked.
    property date now: clock()

    function clock() {
        return testNow ? new Date(testNow) : new Date()
    }
    readonly property var proposals: Durations.proposals(checkedProfile, now)
    property bool customOpen: false
    property int customHour: 0
    property int customMinute: 0
    readonly property var customEnd: Durations.customEnd(customDate.currentDate, customHour,
                                                         customMinute, now)

    signal accepted(var endDate)

    spacing: 6

    // A custom end is checked against the moment of Accept: the editor may have stood open
    // past it since the profile was checked.
    function acceptCustom() {
        now = clock()
        if (customEnd !== null)
            accepted(customEnd)
        else
            messageBox.show(qsTr("Information"),
                            qsTr("The end time has passed. Choose a later one."), true, false, null)
    }

    onCheckedProfileChanged: {
        now = clock()
        customOpen = false
        const later = new Date(now.getTime() + 3600000)
        // The picker holds whole days.
        customDate.currentDate = new Date(later.getFullYear(), later.getMonth(), later.getDate())
        customHour = later.getHours()
        customMinute = 0
    }

    Text {
        Layout.fillWidth: true
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.checkedProfile ? root.checkedProfile.name : ""
        color: root.style.textColor
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 13
    }
    Repeater {
        model: root.proposals

        Components.RectButton {
            required property var modelData
            required property int index

            objectName: "proposal_" + index
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            style: root.theme().button5
            text: modelData.text
            Accessible.name: text
            onClicked: root.accepted(Durations.endOf(modelData, root.clock()))
        }
    }
    Components.RectButton {
        objectName: "customDuration"
        Layout.fillWidth: true
        Layout.preferredHeight: 32
        style: root.theme().button5
        text: qsTr("Custom")
        checked: root.customOpen
        // Chosen, it carries a check: its shade alone was too near the others' to tell.
        iconSource: checked ? Assets.icon("done.svg") : ""
        iconSize: 16
        textWithIconCentered: true
        Accessible.name: text
        onClicked: root.customOpen = !root.customOpen
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.customOpen
        spacing: 4

        Components.DatePicker {
            id: customDate

            objectName: "customEndDate"
            // A whole day: the picker's text names days only.
            currentDate: {
                const today = new Date()
                return new Date(today.getFullYear(), today.getMonth(), today.getDate())
            }
            Layout.fillWidth: true
            header: qsTr("End Date")
        }
        Text {
            text: qsTr("End Time")
            color: root.style.textColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Components.Dropdown {
                objectName: "customEndHour"
                Layout.fillWidth: true
                popupModel: Array.from({ length: 24 }, (_, h) => ({ "id": String(h), "text": Durations.two(h) }))
                maxVisibleItems: 6
                highlightFollowsCurrentItem: true
                currentIndex: root.customHour
                displayText: Durations.two(root.customHour)
                Accessible.name: qsTr("Hour")
                onClicked: (itemId, index, text) => root.customHour = index
            }
            Components.Dropdown {
                objectName: "customEndMinute"
                Layout.fillWidth: true
                popupModel: Array.from({ length: 60 }, (_, m) => ({ "id": String(m), "text": Durations.two(m) }))
                maxVisibleItems: 6
                highlightFollowsCurrentItem: true
                currentIndex: root.customMinute
                displayText: Durations.two(root.customMinute)
                Accessible.name: qsTr("Minute")
                onClicked: (itemId, index, text) => root.customMinute = index
            }
        }
        Components.RectButton {
            objectName: "acceptCustom"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            text: qsTr("Accept")
            enabled: root.customEnd !== null
            Accessible.name: text
            onClicked: root.acceptCustom()
        }
    }
}
