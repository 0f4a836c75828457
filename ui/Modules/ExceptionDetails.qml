// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Scheduler as SchedulerUi

// An exception of the selected time-based routing: a new one over a period, sending calls to an
// allowed destination or playing a sound file, or the selected one, moved or removed. Standard
// entries of the routing's schedule are only shown.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Create exception")
    property bool initSchedule: false
    property var initStartDate
    property var initEndDate
    property bool showSoundFiles: false
    property int initSoundFileIndex: -1
    readonly property var routing: ZOVApplication.models.selectedTimeBasedRouting
    readonly property var schedule: initSchedule ? ZOVApplication.models.selectedTbrSchedule : null
    readonly property bool editing: schedule !== null
    readonly property bool readOnly: editing && !schedule.editable

    signal close(string previousModuleName, var initData)

    objectName: "exceptionDetails"

    function theme() { return CurrentStyle.object }

    function clearSearches() {
        ZOVApplication.modules.soundFiles.searchText = ""
        if (routing)
            routing.searchText = ""
    }

    function back() {
        ZOVApplication.models.selectedTbrSchedule = null
        if (routing) {
            routing.requestScheduleDetails()
            routing.requestExceptions()
        }
        close("", {})
    }

    Component.onCompleted: clearSearches()
    onRoutingChanged: clearSearches()

    content: Component {
        // The loader sizes this item to the pane; the form keeps its margins inside it (a loaded
        // item with margins of its own lost them whenever the loader resized it).
        Item {
            ColumnLayout {
                id: form

                property int markedRow: -1
                property bool soundFiles: root.showSoundFiles
                readonly property var pickerModel: soundFiles
                                                   ? ZOVApplication.modules.soundFiles.visibleSoundFiles
                                                   : root.routing ? root.routing.visibleExceptions : null
                readonly property int pickerTotal: soundFiles ? ZOVApplication.models.soundFiles.count
                                                   : root.routing ? root.routing.exceptions.count : 0
                readonly property bool timesShown: root.editing || markedRow >= 0
                readonly property bool valid: from.valid && to.valid && from.moment < to.moment
                                              && (root.editing || markedRow >= 0)

                function save() {
                    if (root.editing) {
                        root.routing.requestUpdateException(from.moment, to.moment)
                    } else if (soundFiles) {
                        root.routing.requestCreateSoundFileException(from.moment, to.moment, markedRow)
                    } else {
                        root.routing.requestCreateException(from.moment, to.moment, markedRow)
                    }
                    Assets.usage("companyView_openingHours_saveException")
                    root.close("", {})
                }

                function record() {
                    Assets.usage("companyView_openingHours_createNewSoundFile")
                    globalSignals.soundFileCreatorRequest("exceptionDetails", {
                        "initStartDate": from.moment, "initEndDate": to.moment,
                        "showSoundFiles": true })
                }

                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                onSoundFilesChanged: {
                    markedRow = -1
                    root.clearSearches()
                }
                Component.onCompleted: {
                    if (root.editing) {
                        from.setMoment(root.schedule.start)
                        to.setMoment(root.schedule.end)
                    } else if (root.initStartDate && root.initEndDate) {
                        from.setMoment(root.initStartDate)
                        to.setMoment(root.initEndDate)
                    } else {
                        const now = new Date()
                        from.setMoment(now)
                        to.setMoment(new Date(now.getTime() + 3600000))
                    }
                    if (root.initSoundFileIndex >= 0)
                        markedRow = root.initSoundFileIndex
                }

                Connections {
                    id: removeAnswer

                    target: messageBox
                    enabled: false

                    function onOkClicked() {
                        Assets.usage("companyView_openingHours_removeException")
                        root.routing.requestRemoveException(root.schedule.id)
                        ZOVApplication.models.selectedTbrSchedule = null
                        root.close("", {})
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
                        onClicked: root.back()
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: root.editing ? root.schedule.displayName : root.title
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 16
                    }
                    Components.RectButton {
                        objectName: "removeButton"
                        visible: root.editing && !root.readOnly
                        Layout.preferredHeight: 34
                        style: root.theme().secondaryButton
                        text: qsTr("Remove")
                        Accessible.name: text
                        onClicked: messageBox.show(
                                       qsTr("Information"),
                                       qsTr("Are you sure you want to remove this exception?"), true,
                                       true, removeAnswer)
                    }
                    Components.RectButton {
                        objectName: "saveButton"
                        visible: !root.readOnly
                        enabled: form.valid
                        Layout.preferredHeight: 34
                        style: root.theme().primaryButton
                        text: qsTr("Save")
                        Accessible.name: text
                        onClicked: form.save()
                    }
                }
                // The picker and the times side by side where the pane is wide enough for both, the
                // times under the picker where it is not.
                GridLayout {
                    id: panes

                    readonly property bool sideBySide: width >= 240 + columnSpacing + 280

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    columns: sideBySide ? 2 : 1
                    columnSpacing: 20
                    rowSpacing: 12

                    ColumnLayout {
                        id: picker

                        objectName: "exceptionPicker"
                        visible: !root.editing
                        Layout.fillHeight: panes.sideBySide || !form.timesShown
                        Layout.fillWidth: !form.timesShown || !panes.sideBySide
                        Layout.preferredWidth: form.timesShown && panes.sideBySide ? 240 : panes.width
                        spacing: 6

                        Behavior on Layout.preferredWidth {
                            NumberAnimation { duration: 150 }
                        }

                        Text {
                            Layout.preferredHeight: 32
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                            text: form.soundFiles ? qsTr("Select soundfile") : qsTr("Select destination")
                            color: root.theme().module.defaultTextColor
                            font.family: fontBold.name
                            font.bold: true
                            font.pixelSize: 14
                        }
                        Components.SearchBar {
                            id: pickerSearch

                            objectName: "exceptionSearch"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 36
                            visible: form.pickerTotal > 10
                            onTextChanged: {
                                if (form.soundFiles)
                                    ZOVApplication.modules.soundFiles.searchText = text
                                else if (root.routing)
                                    root.routing.searchText = text
                            }
                        }
                        ListView {
                            id: choices

                            objectName: "exceptionChoices"
                            Layout.fillWidth: true
                            Layout.preferredHeight: Math.min(5, count) * 52
                            clip: true
                            model: form.pickerModel
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: count > 0
                            keyNavigationEnabled: true
                            Accessible.role: Accessible.List
                            Accessible.name: form.soundFiles ? qsTr("Select soundfile")
                                                             : qsTr("Select destination")
                            QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}
                            onModelChanged: form.markedRow = -1
                            Keys.onReturnPressed: form.markedRow = currentIndex
                            Keys.onSpacePressed: form.markedRow = currentIndex

                            delegate: Rectangle {
                                id: choice

                                required property var listItem
                                required property int index
                                readonly property bool marked: form.markedRow === index

                                objectName: "choice_" + index
                                width: choices.width
                                height: 52
                                radius: 6
                                color: marked ? root.theme().module.backgroundColor3
                                       : hover.containsMouse || (choices.activeFocus
                                                                && choice.ListView.isCurrentItem)
                                         ? root.theme().module.backgroundColor2
                                         : "transparent"
                                Accessible.role: Accessible.ListItem
                                Accessible.name: form.soundFiles ? listItem.name
                                                 : listItem.displayName + ", " + listItem.destinationLabel
                                Accessible.selected: marked

                                Rectangle {
                                    id: dot

                                    anchors.left: parent.left
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !form.soundFiles
                                    width: 12
                                    height: 12
                                    radius: 6
                                    color: form.soundFiles ? "transparent" : choice.listItem.colorHex
                                }
                                // The chosen one carries a check, as a chosen profile does:
                                // its fill alone was too near the others' to tell.
                                Components.SvgIcon {
                                    id: mark

                                    objectName: "choiceMark"
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: choice.marked
                                    iconSize: 16
                                    source: Assets.icon("done.svg")
                                    color: root.theme().module.defaultIconColor
                                }
                                Column {
                                    anchors.left: dot.right
                                    anchors.leftMargin: 10
                                    anchors.right: mark.left
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter

                                    Text {
                                        width: parent.width
                                        elide: Text.ElideRight
                                        textFormat: Text.PlainText
                                        text: form.soundFiles ? choice.listItem.name
                                                              : choice.listItem.displayName
                                        color: root.theme().module.defaultTextColor
                                        font.family: fontRegular.name
                                        font.pixelSize: 14
                                    }
                                    Text {
                                        width: parent.width
                                        visible: !form.soundFiles
                                        elide: Text.ElideRight
                                        textFormat: Text.PlainText
                                        text: form.soundFiles ? "" : choice.listItem.destinationLabel
                                        color: root.theme().module.headerTextColor
                                        font.family: fontRegular.name
                                        font.pixelSize: 12
                                    }
                                }
                                MouseArea {
                                    id: hover

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: form.markedRow = choice.index
                                }
                            }
                        }
                        // An empty list says so, rather than leave a bare heading.
                        Text {
                            objectName: "exceptionChoicesEmpty"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 52
                            visible: choices.count === 0
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: pickerSearch.visible && pickerSearch.text !== ""
                                  ? qsTr("No match for \"%1\"").arg(pickerSearch.text)
                                  : form.soundFiles ? qsTr("No sound files to choose from")
                                                    : qsTr("No destinations to choose from")
                            color: root.theme().module.headerTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 14
                        }
                        Components.HorizontalLine {
                            Layout.fillWidth: true
                            visible: !root.readOnly
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: !root.readOnly
                            wrapMode: Text.Wrap
                            text: form.soundFiles ? qsTr("Or record a new one and select it later")
                                                  : qsTr("Or create a new temporary destination")
                            color: root.theme().module.headerTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 12
                        }
                        Components.RectButton {
                            id: createNew

                            readonly property bool allowed: ZOVApplication.permissions.canRead(
                                                                ZOVApplication.permissions.soundFilesPermission)

                            objectName: form.soundFiles ? "recordButton" : "createNewButton"
                            Layout.preferredHeight: 34
                            enabled: allowed
                            style: root.theme().button2
                            text: form.soundFiles ? qsTr("Record") : qsTr("Create new")
                            Accessible.name: text
                            onClicked: {
                                if (form.soundFiles) {
                                    form.record()
                                } else {
                                    Assets.usage("companyView_openingHours_createNewDestination")
                                    form.soundFiles = true
                                }
                            }

                            Components.ToolTip {
                                visible: !createNew.allowed && createNewHover.containsMouse
                                text: qsTr("Missing Access")
                            }
                            MouseArea {
                                id: createNewHover

                                anchors.fill: parent
                                hoverEnabled: true
                                acceptedButtons: Qt.NoButton
                            }
                        }
                        Item {
                            Layout.fillHeight: true
                            visible: panes.sideBySide || !form.timesShown
                        }
                    }
                    ColumnLayout {
                        objectName: "exceptionTimes"
                        visible: opacity > 0
                        opacity: form.timesShown ? 1 : 0
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: 12

                        Behavior on opacity {
                            NumberAnimation { duration: 350 }
                        }

                        Text {
                            Layout.fillWidth: true
                            visible: root.readOnly
                            wrapMode: Text.Wrap
                            text: qsTr("It is not allowed to change standard schedules")
                            color: root.theme().module.headerTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 14
                        }
                        Text {
                            visible: !root.readOnly
                            text: qsTr("Select time")
                            color: root.theme().module.defaultTextColor
                            font.family: fontBold.name
                            font.bold: true
                            font.pixelSize: 14
                        }
                        SchedulerUi.MomentField {
                            id: from

                            objectName: "from"
                            Layout.fillWidth: true
                            visible: !root.readOnly
                            header: qsTr("From")
                        }
                        SchedulerUi.MomentField {
                            id: to

                            objectName: "to"
                            Layout.fillWidth: true
                            visible: !root.readOnly
                            header: qsTr("To")
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }
        }
    }
}
