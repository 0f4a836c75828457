// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Contacts as Contacts

// One room of the room list: its avatar with the members counter, its name (bold while unread),
// the unread counter, the time and summary of its last message (one line of its text), or
// "Members unavailable" for a room without visible members, which is dimmed.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool selected: false
    property bool focused: false
    function theme() { return CurrentStyle.object }

    readonly property bool unread: listItem !== null && listItem.unreadCount > 0
    readonly property int membersCount: listItem ? listItem.members.count : 0

    signal clicked

    objectName: "chat_" + (listItem ? listItem.id : index)
    height: 76
    opacity: listItem && !listItem.isBot && membersCount === 0 ? 0.5 : 1
    color: selected ? root.theme().module.backgroundColor3
         : hover.containsMouse ? root.theme().module.backgroundColor2 : "transparent"
    border.width: focused ? 1 : 0
    border.color: root.theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: (listItem ? listItem.name : "")
                     + (unread ? ", " + qsTr("%n unread message(s)", "", listItem.unreadCount) : "")
    Accessible.onPressAction: root.clicked()

    MouseArea {
        id: hover

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Item {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44

            Contacts.Avatar {
                anchors.fill: parent
                initials: root.listItem && root.listItem.isBot ? "AI"
                          : Format.initials(root.listItem ? root.listItem.name : "")
                source: root.listItem && root.listItem.firstMember
                        && root.listItem.firstMember.selectedAvatar
                        ? root.listItem.firstMember.selectedAvatar.cacheUrl : ""
                onClicked: root.clicked()
            }
            MembersCounter {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                membersCount: root.membersCount
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Text {
                    objectName: "chatName"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.listItem ? root.listItem.name : ""
                    color: root.theme().module.defaultTextColor
                    font.family: root.unread ? fontBold.name : fontMedium.name
                    font.bold: root.unread
                    font.pixelSize: 14
                }
                Components.CounterDot {
                    objectName: "unreadCounter"
                    visible: root.unread
                    count: root.listItem ? root.listItem.unreadCount : 0
                }
                Text {
                    objectName: "lastMessageTime"
                    visible: root.listItem !== null && root.listItem.lastMessageContent !== ""
                    text: root.listItem && !isNaN(root.listItem.lastMessageCreated)
                          ? Qt.formatDateTime(root.listItem.lastMessageCreated, "dd/MM hh:mm") : ""
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 11
                }
            }
            Text {
                objectName: "lastMessage"
                Layout.fillWidth: true
                elide: Text.ElideRight
                // One line of the summary's text, cut with an ellipsis; a room without visible
                // members says so.
                textFormat: Text.PlainText
                text: !root.listItem ? ""
                      : root.membersCount === 0 && !root.listItem.isBot ? qsTr("Members unavailable")
                      : Format.plainSummary(root.listItem.lastMessageContent)
                color: root.theme().module.headerTextColor
                font.family: root.unread ? fontBold.name : fontRegular.name
                font.bold: root.unread
                font.pixelSize: 12
            }
        }
    }
}
