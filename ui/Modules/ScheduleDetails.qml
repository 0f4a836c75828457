// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Profiles as Profiles
import ui.ModuleSpecificComponents.Scheduler as SchedulerUi

// The schedule editor: a new entry over the hours marked in the week, or the selected entry,
// with its profile, span, repeat and description. Entries synced from another calendar are only
// shown.
Components.ModuleBackground {
    id: root

    property bool initSchedule: false
    property var initStartDate
    property var initEndDate
    readonly property var calendar: ZOVApplication.modules.scheduler
    readonly property var schedule: initSchedule ? calendar.selectedSchedule : null
    readonly property bool editing: schedule !== null
    // Entries synced from another calendar are shown only.
    readonly property bool editable: !editing || schedule.origin === "api"
    property string title: editing ? qsTr("Schedule editor") : qsTr("Schedule details")

    signal close(string previousModuleName, var initData)

    objectName: "scheduleDetails"

    function theme() { return CurrentStyle.object }

    content: Component {
        // The loader sizes this item; the form keeps its margins inside it.
        Item {
            ColumnLayout {
                id: form

                // "no-repeat", "daily", "monthly", or a stored kind the editor cannot show
                // ("workdays", ...), which is kept as it is unless another is chosen.
                property string repeat: "no-repeat"
                property string keptRepeat: ""
                property int keptEvery: 0
                // One of the profiles of the calendar's owner: the entry goes to that
                // profile's calendar.
                readonly property var profile: profileSelector.checkedProfile
                readonly property bool countValid:
                    repeat === "no-repeat" || repeat === keptRepeat
                    || (count.acceptableInput && Number(count.text) >= 1)
                readonly property bool canSave:
                    profile !== null && from.valid && to.valid && countValid
                    && (!tillBox.checked || tillDate.acceptableInput)

                function chooseRepeat(kind, every) {
                    repeat = kind
                    if (kind === "daily")
                        count.text = String(every)
                    else if (kind === "monthly")
                        count.text = String(every)
                }

                function save() {
                    if (root.editing && root.schedule.origin !== "api") {
                        messageBox.show(qsTr("Information"),
                                        qsTr("You can't edit a schedule that is synced"), false,
                                        false, null)
                        return
                    }
                    const kept = repeat === keptRepeat && keptRepeat !== ""
                    const every = repeat === "no-repeat" ? 0 : kept ? keptEvery : Number(count.text)
                    const till = tillBox.checked ? tillDate.currentDate : new Date(NaN)
                    if (root.editing)
                        root.calendar.qmlEditSchedule(profile, from.moment, to.moment, till,
                                                      repeat, every, description.text)
                    else
                        root.calendar.qmlCreateSchedule(profile, from.moment, to.moment, till,
                                                        repeat, every, description.text)
                    root.close("", {})
                }

                anchors.fill: parent
                anchors.margins: 16
                spacing: 14

                Connections {
                    id: removeAnswer

                    target: messageBox
                    enabled: false

                    function onOkClicked() {
                        root.schedule.remove()
                        root.close("", {})
                    }
                }

                Component.onCompleted: {
                    if (root.editing) {
                        const entry = root.schedule
                        from.setMoment(entry.start)
                        to.setMoment(entry.end)
                        const validTill = entry.repeatEveryEnd instanceof Date
                                          && !isNaN(entry.repeatEveryEnd.getTime())
                        tillBox.checked = validTill
                        const tillDay = validTill ? entry.repeatEveryEnd : entry.end
                        tillDate.currentDate = new Date(tillDay.getFullYear(), tillDay.getMonth(),
                                                        tillDay.getDate())
                        profileSelector.check(entry.profile ? entry.profile.id : "")
                        description.text = entry.profile && entry.name === entry.profile.name
                                           ? "" : entry.name
                        switch (entry.repeat) {
                        case "daily": chooseRepeat("daily", entry.repeatEvery); break
                        case "weekly": chooseRepeat("daily", entry.repeatEvery * 7); break
                        case "monthly": chooseRepeat("monthly", entry.repeatEvery); break
                        case "yearly": chooseRepeat("monthly", entry.repeatEvery * 12); break
                        case "":
                        case "no-repeat": chooseRepeat("no-repeat", 0); break
                        default:
                            keptRepeat = entry.repeat
                            keptEvery = entry.repeatEvery
                            repeat = entry.repeat
                        }
                    } else if (root.initStartDate && root.initEndDate) {
                        from.setMoment(root.initStartDate)
                        to.setMoment(root.initEndDate)
                        tillDate.currentDate = new Date(root.initEndDate.getFullYear(),
                                                        root.initEndDate.getMonth(),
                                                        root.initEndDate.getDate())
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Components.RectButton {
                        objectName: "backButton"
                        Layout.preferredWidth: 110
                        Layout.preferredHeight: 34
                        style: root.theme().secondaryButton
                        text: qsTr("Back")
                        iconSource: Assets.icon("arrow_back.svg")
                        Accessible.name: text
                        onClicked: root.close("", {})
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: root.title
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 16
                    }
                    Components.RectButton {
                        objectName: "removeButton"
                        visible: root.editing
                        Layout.preferredHeight: 34
                        style: root.theme().secondaryButton
                        text: qsTr("Remove")
                        Accessible.name: text
                        onClicked: messageBox.show(
                                       qsTr("Information"),
                                       qsTr("Are you sure you want to remove this schedule?"), true,
                                       true, removeAnswer)
                    }
                    Components.RectButton {
                        objectName: "saveButton"
                        Layout.preferredHeight: 34
                        enabled: form.canSave
                        style: root.theme().primaryButton
                        text: qsTr("Save")
                        Accessible.name: text
                        onClicked: form.save()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Text {
                        Layout.preferredWidth: 50
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 12
                        text: qsTr("Profile")
                        color: root.theme().module.defaultTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 14
                    }
                    Profiles.Selector {
                        id: profileSelector

                        objectName: "profileSelector"
                        Layout.fillWidth: true
                        contact: root.calendar.selectedContact
                        editable: root.editable
                        Accessible.name: qsTr("Profile")
                    }
                }
                SchedulerUi.MomentField {
                    id: from

                    objectName: "from"
                    Layout.fillWidth: true
                    header: qsTr("From")
                }
                SchedulerUi.MomentField {
                    id: to

                    objectName: "to"
                    Layout.fillWidth: true
                    header: qsTr("To")
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Components.RadioButton {
                        objectName: "noRepeatButton"
                        text: qsTr("Don't repeat")
                        checked: form.repeat === "no-repeat"
                        onClicked: form.chooseRepeat("no-repeat", 0)
                    }
                    Components.RadioButton {
                        objectName: "daysButton"
                        text: qsTr("Days")
                        checked: form.repeat === "daily"
                        onClicked: form.chooseRepeat("daily", 7)
                    }
                    Components.RadioButton {
                        objectName: "monthsButton"
                        text: qsTr("Months")
                        checked: form.repeat === "monthly"
                        onClicked: form.chooseRepeat("monthly", 1)
                    }
                    Components.RadioButton {
                        objectName: "keptRepeatButton"
                        visible: form.keptRepeat !== ""
                        //: A repeat kind that the editor cannot change, such as workdays.
                        text: qsTr("As stored (%1)").arg(form.keptRepeat)
                        checked: form.repeat === form.keptRepeat && form.keptRepeat !== ""
                        onClicked: form.repeat = form.keptRepeat
                    }
                    Components.LineEdit {
                        id: count

                        objectName: "repeatCount"
                        Layout.preferredWidth: 60
                        visible: form.repeat === "daily" || form.repeat === "monthly"
                        text: "7"
                        validator: IntValidator { bottom: 1; top: 9999 }
                        Accessible.name: form.repeat === "daily" ? qsTr("Days") : qsTr("Months")
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    visible: form.repeat !== "no-repeat"

                    Components.CheckBox {
                        id: tillBox

                        objectName: "tillBox"
                        text: qsTr("Till")
                    }
                    Components.DatePicker {
                        id: tillDate

                        objectName: "tillDate"
                        currentDate: {
                            const now = new Date()
                            return new Date(now.getFullYear(), now.getMonth(), now.getDate())
                        }
                        Layout.fillWidth: true
                        enabled: tillBox.checked
                        Accessible.name: qsTr("Till")
                    }
                }
                Components.LineEdit {
                    id: description

                    objectName: "descriptionField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Description")
                    maximumLength: 30
                    Accessible.name: qsTr("Description")
                }
                Text {
                    objectName: "syncedWarning"
                    Layout.fillWidth: true
                    visible: root.editing && root.schedule.origin !== "api"
                    wrapMode: Text.Wrap
                    text: qsTr("You can't edit a schedule that is synced")
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
