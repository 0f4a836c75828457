// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// One call recording: the other party, when and how long, and its actions.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool focused: false
    function theme() { return CurrentStyle.object }

    signal saveRequested
    signal playRequested
    signal removeRequested

    objectName: "recording_" + index
    height: 60
    color: hover.containsMouse ? theme().module.backgroundColor3 : "transparent"
    border.width: focused ? 1 : 0
    border.color: theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: nameText.text + ", " + timeText.text

    MouseArea {
        id: hover

        anchors.fill: parent
        hoverEnabled: true
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 12

        Components.SvgIcon {
            iconSize: 24
            source: ZOVUtility.getImage("mic_on.svg")
            color: root.theme().module.defaultIconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Components.Label {
                id: nameText

                Layout.fillWidth: true
                elide: Text.ElideRight
                text: root.listItem ? root.listItem.remoteName : ""
                font.pixelSize: 14
            }
            Components.Label {
                visible: root.listItem ? root.listItem.containsRemoteName : false
                text: root.listItem ? root.listItem.remoteCallerId : ""
            }
            Components.Label {
                id: timeText

                text: root.listItem ? Qt.formatDateTime(root.listItem.added, "hh:mm") + "  ·  "
                                      + ZOVUtility.formatSecs(root.listItem.duration) : ""
            }
        }
        Components.ToolButton {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconNormalColor: root.theme().module.defaultTextColor
            iconHoveredColor: root.theme().branding.mainColor
            objectName: "playButton"
            iconSource: ZOVUtility.getImage("play.svg")
            iconSize: 22
            tip: qsTr("Play")
            onClicked: root.playRequested()
        }
        Components.ToolButton {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconNormalColor: root.theme().module.defaultTextColor
            iconHoveredColor: root.theme().branding.mainColor
            id: moreButton

            objectName: "moreButton"
            iconSource: ZOVUtility.getImage("more_vert.svg")
            iconSize: 20
            tip: qsTr("More options")
            Accessible.name: tip
            onClicked: menu.popup(moreButton, 0, moreButton.height)
        }
    }
    Components.ContextMenu {
        id: menu

        QQC.Action {
            text: qsTr("Download")
            onTriggered: root.saveRequested()
        }
        QQC.Action {
            text: qsTr("Call")
            onTriggered: ZOVApplication.modules.calls.call(root.listItem.remoteCallerId, null)
        }
        QQC.Action {
            text: qsTr("Remove")
            onTriggered: root.removeRequested()
        }
    }
    Components.HorizontalLine {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
