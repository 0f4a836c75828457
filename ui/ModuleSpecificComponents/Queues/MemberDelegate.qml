// The window's shared objects (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// One agent of a queue: name, answered calls (and handled chats), the time in the current call or
// since the last one, and the pause switch.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property var queue: null
    property bool focused: false
    property bool reordering: false
    function theme() { return CurrentStyle.object }

    objectName: "member_" + index
    height: 48
    color: focused ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: (listItem ? listItem.name : "") + ", " + qsTr("Answered calls") + " "
                     + (listItem ? listItem.callsTaken : 0)
                     + (listItem && !listItem.active ? ", " + qsTr("paused") : "")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            radius: 15
            color: root.listItem && root.listItem.active ? root.theme().basics.successColor
                                                         : root.theme().module.backgroundColor3
            Text {
                anchors.centerIn: parent
                text: root.listItem ? root.listItem.name.substring(0, 1).toUpperCase() : ""
                color: "white"
                font.family: fontMedium.name
                font.pixelSize: 13
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            RowLayout {
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: root.listItem ? root.listItem.name : ""
                    color: root.theme().module.defaultTextColor
                    font.family: fontMedium.name
                    font.pixelSize: 13
                }
                Text {
                    visible: root.listItem !== null && root.listItem.pausedReason !== ""
                    text: qsTr("Autopaused")
                    color: root.theme().basics.warningColor
                    font.family: fontRegular.name
                    font.pixelSize: 11
                }
            }
            Text {
                objectName: "memberFigures"
                text: !root.listItem ? ""
                      : qsTr("Answered calls") + " " + root.listItem.callsTaken
                        + (root.queue && root.queue.webchatChannelId !== ""
                           ? " · " + qsTr("Handled chats") + " " + root.listItem.webchatsTaken : "")
                        + " · " + (root.listItem.durBridged >= 0
                                   ? Format.secs(root.listItem.durBridged)
                                   : Format.secs(root.listItem.lastCall))
                        + (root.listItem.remoteNumber !== "" ? " · " + root.listItem.remoteNumber : "")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Components.SvgIcon {
            visible: root.reordering
            iconSize: 18
            source: Format.image("drag_indicator.svg")
            color: root.theme().module.defaultIconColor
        }
        PauseSwitch {
            objectName: "memberPauseSwitch"
            member: root.listItem
            queue: root.queue
        }
    }
}
