// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// A user's presence profiles to pick from. The profile the user is in shows how it was chosen
// ("Default", "Forced", "Scheduled") and, on hover, a cancel button for a forced or scheduled
// one. A click checks a detached copy of the profile for the time editor.
ColumnLayout {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var model: null
    // The user whose profiles these are; its selected profile is marked.
    property var contact: null
    property var checkedProfile: null
    // Whether the checked profile is marked (a choice that stays, as in the schedule editor).
    property bool marksChecked: false
    // Whether the selected profile shows how it was chosen, with its cancel button.
    property bool showsType: true
    // Whether a scheduled profile is cancelled at its schedule, or by going back to the default.
    property bool cancelsAtSchedule: true
    // How the contact's profile was chosen (the program's ProfileType values).
    readonly property var profileTypes: ({ "Unknown": -1, "Default": 0, "Forced": 1, "Scheduled": 2 })
    property QtObject style: root.theme().sideMenu

    signal clicked(var profile)
    signal cancelClicked

    function typeWord(type) {
        switch (type) {
        case root.profileTypes.Default: return qsTr("Default")
        case root.profileTypes.Forced: return qsTr("Forced")
        case root.profileTypes.Scheduled: return qsTr("Scheduled")
        }
        return ""
    }

    // A copy of the shared list's profile with that id, so that later changes of the list do
    // not reach the choice.
    function detached(profile) {
        const shared = ZOVApplication.models.profiles
        const row = shared ? shared.findIndex(profile.id) : -1
        return row >= 0 ? shared.copyAt(row) : profile
    }

    spacing: 0

    Repeater {
        model: root.model

        Rectangle {
            id: row

            required property var listItem
            required property int index
            readonly property bool selected: root.contact !== null && root.contact.selectedProfile !== null
                                             && root.contact.selectedProfile.id === listItem.id
            readonly property int type: selected && root.showsType ? root.contact.selectedProfileType
                                                                   : root.profileTypes.Unknown
            readonly property bool checked: root.marksChecked && root.checkedProfile !== null
                                            && root.checkedProfile.id === listItem.id

            objectName: "profile_" + index
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            color: mouse.containsMouse || checked ? root.theme().listDelegate.backgroundHoveredColor
                                                  : "transparent"
            radius: 5
            activeFocusOnTab: true
            Accessible.role: root.marksChecked ? Accessible.RadioButton : Accessible.Button
            Accessible.checkable: root.marksChecked
            Accessible.checked: checked
            Accessible.name: listItem.name
            Accessible.description: typeWord.text
            Accessible.focusable: true
            Accessible.onPressAction: mouse.clicked(null)
            Keys.onReturnPressed: mouse.clicked(null)
            Keys.onEnterPressed: mouse.clicked(null)
            Keys.onSpacePressed: mouse.clicked(null)

            Components.FocusFrame {
                controlRadius: row.radius
            }
            MouseArea {
                id: mouse

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.checkedProfile = root.detached(row.listItem)
                    root.clicked(root.checkedProfile)
                }
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 10

                Icon {
                    size: 22
                    color: row.listItem.color
                    source: row.listItem.icon ? row.listItem.icon.cacheUrl : ""
                }
                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.listItem.name
                    color: root.style.textColor
                    font.family: row.selected ? fontBold.name : fontRegular.name
                    font.bold: row.selected
                    font.pixelSize: 13
                }
                Components.SvgIcon {
                    objectName: "checkedMark"
                    visible: row.checked
                    iconSize: 16
                    source: Assets.icon("done.svg")
                    color: root.style.textColor
                }
                Text {
                    id: typeWord

                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: root.typeWord(row.type)
                    color: root.style.textColor
                    font.family: fontRegular.name
                    font.pixelSize: 11
                }
                Components.RoundButton {
                    objectName: "cancelProfile"
                    size: 24
                    iconSize: 16
                    visible: (row.type === root.profileTypes.Forced || row.type === root.profileTypes.Scheduled)
                             && (mouse.containsMouse || containsMouse || activeFocus)
                    iconSource: Assets.icon("close.svg")
                    tip: qsTr("Cancel profile")
                    onClicked: {
                        if (row.type === root.profileTypes.Scheduled && root.cancelsAtSchedule)
                            row.listItem.cancel(root.contact.selectedProfileScheduleId)
                        else
                            row.listItem.cancel("")
                        root.cancelClicked()
                    }
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: !root.model || root.model.count === 0
        wrapMode: Text.Wrap
        text: qsTr("No profiles")
        color: root.style.textColor
        font.family: fontRegular.name
        font.pixelSize: 13
    }
}
