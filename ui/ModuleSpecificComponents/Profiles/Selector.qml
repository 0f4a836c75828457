// The application's context properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles

// The profiles of a calendar's owner, to check the one a schedule puts on. Where the schedule can
// be changed, the own user's profile in force shows how it was chosen and, when forced or
// scheduled, a button that goes back to the default profile.
Rectangle {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    // The owner of the calendar being edited.
    property var contact: null
    property bool editable: true
    // A detached copy of the checked profile (null until one is checked).
    property alias checkedProfile: list.checkedProfile
    readonly property bool ownUser: contact !== null && ZOVApplication.models.ownUser !== null
                                    && contact.baseId === ZOVApplication.models.ownUser.baseId

    // Checks the profile with that id of the owner's (a copy from the shared list), or none.
    function check(profileId) {
        const shared = ZOVApplication.models.profiles
        const row = profileId && shared ? shared.findIndex(profileId) : -1
        list.checkedProfile = row >= 0 ? shared.copyAt(row) : null
    }

    implicitHeight: Math.min(list.implicitHeight + 8, 180)
    radius: 5
    color: "transparent"
    border.width: 1
    border.color: root.theme().dropdownForLightBackground.inputStyle.headlightLineNormalColor

    Flickable {
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        contentHeight: list.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        List {
            id: list

            width: parent.width
            enabled: root.editable
            model: root.contact ? root.contact.profiles : null
            contact: root.contact
            marksChecked: true
            showsType: root.editable && root.ownUser
            cancelsAtSchedule: false
            style: QtObject {
                readonly property color textColor: root.theme().module.defaultTextColor
            }
        }
    }
}
