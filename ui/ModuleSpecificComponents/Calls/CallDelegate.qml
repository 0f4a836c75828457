// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts

// One call of the calls list: the party, whether it talks, rings or waits on hold, and the
// hang-up button. A click (or Return) selects the call.
Rectangle {
    id: root

    required property var listItem
    required property int index
    readonly property var call: listItem
    readonly property bool selected: call !== null && ZOVApplication.models.selectedCall === call
    readonly property int partyCount: call ? call.callContacts.count : 0
    function theme() { return CurrentStyle.object }

    signal activated

    objectName: "callRow_" + index
    height: 76
    color: selected || mouse.containsMouse ? theme().module.backgroundColor3 : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: name.text + (stateLine.text !== "" ? ", " + stateLine.text : "")
    Accessible.focusable: true
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
    Components.FocusFrame {
        shown: root.activeFocus
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        Contacts.Avatar {
            objectName: "callRowAvatar"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            initials: root.partyCount > 1 ? "" : Format.initials(root.call)
            iconSource: root.partyCount > 1 ? Format.image("group.svg") : ""
            source: root.partyCount > 1 ? "" : Format.picture(root.call)
            onClicked: root.activated()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                id: name

                objectName: "callName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.call ? root.call.contactNameOrNumber() : ""
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 14
            }
            Text {
                id: stateLine

                objectName: "callState"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: Format.stateText(root.call)
                color: root.call && root.call.hold ? root.theme().label.textHoldColor
                                                   : root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 12
            }
        }
        Components.RoundButton {
            objectName: "callRowHangupButton"
            size: 36
            iconSize: 20
            iconSource: Format.image("call_end.svg")
            iconNormalColor: "white"
            backgroundNormalColor: root.theme().basics.hangupColor
            tip: qsTr("Hang up %1").arg(name.text)
            onClicked: root.call.hangup()
        }
    }
}
