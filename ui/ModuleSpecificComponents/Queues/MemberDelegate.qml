// The window's shared objects (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts

// One agent of a queue: the avatar framed by the line status, name, answered calls (and handled
// chats), the time in the current call or since the last one, the number on the line, and the
// pause switch. While the members are reordered, the row is dragged to its place.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property var queue: null
    property bool focused: false
    property bool reordering: false
    property bool animations: false
    function theme() { return CurrentStyle.object }

    // The agent's line status (the program's ContactStatus values; below 0 the line is gone).
    readonly property int status: listItem && listItem.contact ? listItem.contact.status : 0
    readonly property bool inCall: status === 1 && listItem.durBridged >= 0
    readonly property bool onLine: status !== 0 && status !== 4 && status >= 0


    objectName: "member_" + index
    height: 48
    color: focused ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: (listItem ? listItem.name : "") + ", " + qsTr("Answered calls") + " "
                     + (listItem ? listItem.callsTaken : 0)
                     + (listItem && !listItem.active ? ", " + qsTr("paused") : "")

    // Pressed, moved and let go over another row, the row takes that row's place and the order
    // is kept. The pause switch above it still takes its clicks.
    RowMover {
        objectName: "movableAgentDelegate"
        anchors.fill: parent
        enabled: root.reordering
        hoverEnabled: true
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        view: root.ListView.view
        index: root.index
        onMoveRequested: (from, to) => {
            root.queue.members.move(from, to)
            view.currentIndex = to
        }
        // The service learns the order once the event loop is free, as after the keys.
        onFinished: Qt.callLater(root.queue.updateMembersPriority)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Contacts.StatusAvatar {
            objectName: "memberAvatar"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            contact: root.listItem ? root.listItem.contact : null
            animations: root.animations
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "memberName"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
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
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: !root.listItem ? ""
                      : qsTr("Answered calls") + " " + root.listItem.callsTaken
                        + (root.queue && root.queue.webchatChannelId !== ""
                           ? " · " + qsTr("Handled chats") + " " + root.listItem.webchatsTaken : "")
                        + " · " + Format.secs(root.inCall ? root.listItem.durBridged
                                                          : root.listItem.lastCall)
                        + (root.onLine && root.listItem.remoteNumber !== ""
                           ? " · " + root.listItem.remoteNumber : "")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Components.SvgIcon {
            objectName: "dragHandle"
            visible: root.reordering
            iconSize: 18
            source: Format.image("drag_indicator.svg")
            color: root.theme().module.defaultIconColor

            HoverHandler {
                id: handleHover
            }
            Components.ToolTip {
                visible: handleHover.hovered
                text: qsTr("Drag to reorder, or Ctrl+Up / Ctrl+Down")
            }
        }
        PauseSwitch {
            objectName: "memberPauseSwitch"
            member: root.listItem
            queue: root.queue
        }
    }
}
