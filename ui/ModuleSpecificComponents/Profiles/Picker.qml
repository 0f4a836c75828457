// The application's context properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles

// Chooses a presence profile for a user and how long it stays on: the user's profiles first,
// then the time editor for the one clicked. "Always" activates the profile; an end moment makes
// a one-off schedule of it from now on.
StackLayout {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    property var model: contact ? contact.profiles : null
    property QtObject style: root.theme().sideMenu
    // The list of profiles (the guided tour points at it).
    readonly property alias list: list

    // The choice was made or cancelled: the picker is back on its list.
    signal done

    function apply(profile, end) {
        if (!profile)
            return
        if (end)
            ZOVApplication.modules.scheduler.qmlCreateSchedule(profile, editor.clock(), end,
                                                               new Date(NaN), "no-repeat", 0,
                                                               profile.name)
        else
            profile.activate()
    }

    function back() {
        currentIndex = 0
    }

    currentIndex: 0

    Flickable {
        clip: true
        contentHeight: list.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        List {
            id: list

            width: parent.width
            model: root.model
            contact: root.contact
            style: root.style
            onClicked: root.currentIndex = 1
            onCancelClicked: root.done()
        }
    }
    Flickable {
        clip: true
        contentHeight: editor.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Editor {
            id: editor

            objectName: "profileEditor"
            width: parent.width
            style: root.style
            checkedProfile: list.checkedProfile
            onAccepted: endDate => {
                root.apply(checkedProfile, endDate)
                root.currentIndex = 0
                root.done()
            }
        }
    }
}
