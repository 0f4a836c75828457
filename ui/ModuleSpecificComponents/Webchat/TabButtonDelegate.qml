// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Controls as QQC
import Styles
import "Utility.js" as Utility

// The tab of one reserved chat: a circle in the tab's colour with the visitor's initials (a
// close mark once the chat has ended), the name and channel while hovered or open, and the
// unread count. A tab button, so a screen reader reads it as a tab (a plain button's role would
// win over one set here); it does not check itself: the open chat is `current`.
QQC.TabButton {
    id: root

    property var session: null
    property int tabIndex: 0
    property bool current: false
    readonly property int unread: session ? session.unreadMessageCount : 0
    readonly property string name: Utility.sessionName(session, qsTr("Anonymous"))
    function theme() { return CurrentStyle.object }

    objectName: "webchatTab_" + tabIndex
    width: (hovered || current ? 215 : 56)
    padding: 0
    checkable: false
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: name + (session && session.channelName ? ", " + session.channelName : "")
                     + (unread > 0 ? ", " + qsTr("%n unread", "", unread) : "")
                     + (session && session.isEnded ? ", " + qsTr("ended") : "")
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    Behavior on width { NumberAnimation { duration: 150 } }

    // The tab writes its colour into the session, which its queue's list shows as well.
    onTabIndexChanged: if (session) session.tabColor = Utility.tabColor(tabIndex)
    onSessionChanged: if (session) session.tabColor = Utility.tabColor(tabIndex)

    background: Rectangle {
        radius: 8
        color: root.current ? root.theme().module.backgroundColor3
             : root.hovered ? root.theme().module.backgroundColor1 : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: root.theme().module.defaultTextColor
    }

    contentItem: Item {}

    Item {
        anchors.fill: parent

        Rectangle {
            id: circle

            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: root.session ? root.session.tabColor : Utility.tabColor(root.tabIndex)

            Text {
                anchors.centerIn: parent
                visible: !(root.session && root.session.isEnded)
                text: Utility.acronym(root.session)
                textFormat: Text.PlainText
                font.family: fontBold.name
                font.pixelSize: 14
                color: "#3D3D3D"
            }
            Image {
                anchors.centerIn: parent
                visible: root.session !== null && root.session.isEnded
                source: Assets.icon("close.svg")
                sourceSize.width: 20
                sourceSize.height: 20
            }
            Rectangle {
                objectName: "unreadCount"
                visible: root.unread > 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -4
                anchors.topMargin: -2
                width: Math.max(18, unreadText.implicitWidth + 8)
                height: 18
                radius: 9
                color: "#D64545"

                Text {
                    id: unreadText

                    anchors.centerIn: parent
                    text: root.unread
                    color: "white"
                    font.family: fontBold.name
                    font.pixelSize: 11
                }
            }
        }
        Column {
            anchors.left: circle.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.width > 120

            Text {
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: fontMedium.name
                font.pixelSize: 13
                color: root.theme().module.defaultTextColor
            }
            Text {
                width: parent.width
                text: root.session ? root.session.channelName : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: fontRegular.name
                font.pixelSize: 11
                color: root.theme().module.headerTextColor
            }
        }
    }
}
