// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components

// A user's current presence profile as a drop-down: it opens the user's profiles (at most seven
// rows in sight) and then the time editor for the one clicked.
Components.RectButton {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    readonly property var profile: contact ? contact.selectedProfile : null

    implicitHeight: 32
    text: profile ? profile.name : qsTr("No profile")
    iconSource: Assets.icon("arrow_drop_down.svg")
    iconSize: 20
    Accessible.name: qsTr("Profile: %1").arg(text)
    onClicked: popup.opened ? popup.close() : popup.open()

    QQC.Popup {
        id: popup

        objectName: "profilePopup"
        y: root.height + 4
        width: Math.max(root.width, 260)
        height: Math.min(7 * 40, picker.model ? picker.model.count * 40 : 40) + 24
                + (picker.currentIndex === 1 ? 200 : 0)
        padding: 12
        focus: true
        closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnReleaseOutside
        onClosed: picker.back()
        background: Components.PopupBackground {}

        Picker {
            id: picker

            anchors.fill: parent
            contact: popup.opened ? root.contact : null
            onDone: popup.close()
        }
    }
}
