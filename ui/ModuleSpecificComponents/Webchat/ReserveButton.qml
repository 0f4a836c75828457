// qmllint disable unqualified
import QtQuick
import ui
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
import "Utility.js" as Utility

// Takes the chat that has waited longest: shows while one waits, with its visitor and channel.
QQC.AbstractButton {
    id: root

    property var session: null
    readonly property string name: Utility.sessionName(session, qsTr("Anonymous"))
    function theme() { return CurrentStyle.object }

    objectName: "webchatReserveButton"
    visible: session !== null
    width: 200
    height: 44
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Take chat from %1").arg(name)
                     + (session && session.channelName ? ", " + session.channelName : "")
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    // Drawn as the outlined buttons are: an outline that shows on the page in both styles.
    background: Rectangle {
        objectName: "reserveBody"
        radius: 8
        color: root.down ? root.theme().button5.backgroundPressedColor
                         : root.hovered ? root.theme().button5.backgroundHoveredColor
                                        : root.theme().button5.backgroundNormalColor
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? root.theme().module.defaultTextColor
                                       : root.theme().button5.borderNormalColor
    }
    contentItem: Row {
        spacing: 8
        leftPadding: 8

        Components.SvgIcon {
            objectName: "reserveIcon"
            anchors.verticalCenter: parent.verticalCenter
            iconSize: 20
            source: Assets.icon("chat.svg")
            color: root.theme().module.defaultIconColor
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 44

            Text {
                width: parent.width
                text: qsTr("Take chat") + " · " + root.name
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
