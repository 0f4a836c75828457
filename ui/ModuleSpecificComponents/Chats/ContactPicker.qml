// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui.Components as Components

// Chooses colleagues for a chat: the company users of the contacts list (not the own user),
// each with a check; `membersOnly` shows the given members and nothing to choose. The button
// hands the checked ids on.
QQC.Popup {
    id: root

    property var contacts: null
    property var ownUser: null
    property var checkedIds: []
    property bool membersOnly: false
    property var members: null
    property string buttonText: qsTr("Create chat")

    signal chosen(var ids)

    function toggle(id) {
        const ids = checkedIds.slice()
        const at = ids.indexOf(id)
        if (at >= 0)
            ids.splice(at, 1)
        else
            ids.push(id)
        checkedIds = ids
    }

    objectName: "contactPicker"
    width: 280
    height: 360
    padding: 8
    focus: true
    onClosed: checkedIds = []
    background: Rectangle {
        color: Format.theme().popupForLightBackground.backgroundColor
        border.color: Format.theme().popupForLightBackground.borderColor
        radius: 6
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        ListView {
            id: people

            objectName: "contactPickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            model: root.membersOnly ? root.members : root.contacts
            Accessible.role: Accessible.List
            Accessible.name: root.membersOnly ? qsTr("Members") : qsTr("Colleagues")
            Keys.onSpacePressed: if (!root.membersOnly && currentIndex >= 0) root.toggle(model.qmlGetIdByIndex(currentIndex))
            delegate: Rectangle {
                id: row

                required property var listItem
                required property int index
                readonly property bool shown: listItem !== null && (root.membersOnly
                                              || (listItem.isUser && listItem !== root.ownUser))
                readonly property bool checked: listItem !== null && root.checkedIds.indexOf(listItem.id) >= 0
                function toggle() { if (!root.membersOnly) root.toggle(listItem.id) }

                objectName: "pick_" + (listItem ? listItem.id : index)
                width: people.width
                height: shown ? 36 : 0
                visible: shown
                color: checked ? Format.theme().module.backgroundColor3 : "transparent"
                border.width: ListView.isCurrentItem && people.activeFocus ? 1 : 0
                border.color: Format.theme().branding.mainColor
                Accessible.role: root.membersOnly ? Accessible.ListItem : Accessible.CheckBox
                Accessible.checkable: !root.membersOnly
                Accessible.checked: checked
                Accessible.name: listItem ? listItem.displayText : ""

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: (row.checked ? "✓ " : "") + (row.listItem ? row.listItem.displayText : "")
                    color: Format.theme().module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 14
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: row.toggle()
                }
            }
        }
        Components.RectButton {
            objectName: "contactPickerButton"
            visible: !root.membersOnly
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            enabled: root.checkedIds.length > 0
            text: root.buttonText
            Accessible.name: text
            onClicked: {
                root.chosen(root.checkedIds)
                root.close()
            }
        }
    }
}
