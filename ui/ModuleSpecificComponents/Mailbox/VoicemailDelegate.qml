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
import zov.enums

// One voicemail: the caller, on the shared tab the ticket's department and owner, when it came
// and how long it is, and its actions.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool shared: false
    property bool focused: false
    readonly property bool valid: listItem ? listItem.isValid : false
    readonly property string ownerText: listItem && listItem.ticketOwner
                                        ? listItem.ticketOwner.name + " " + listItem.ticketOwner.surname
                                        : qsTr("Not assigned")
    function theme() { return CurrentStyle.object }

    signal saveRequested
    signal playRequested
    signal removeRequested
    signal transcriptRequested
    signal handleRequested

    // The menu's entries as the voicemail and the tab allow them now.
    function openMenu() {
        while (menu.count > 0)
            menu.takeItem(0)
        menu.addAction(downloadAction)
        menu.addAction(callAction)
        if (!shared)
            menu.addAction(removeAction)
        else if (listItem.canUpdateCmsDepartment && listItem.ticketState !== Ticket.Closed)
            menu.addAction(quickCloseAction)
        menu.popup(moreButton, 0, moreButton.height)
    }

    objectName: "voicemail_" + index
    height: 82
    color: hover.containsMouse ? theme().module.backgroundColor3 : "transparent"
    border.width: focused ? 1 : 0
    border.color: theme().module.defaultIconColor
    Accessible.role: Accessible.ListItem
    Accessible.name: valid ? firstLine.text + ", " + timeText.text : qsTr("Invalid data")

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
            source: ZOVUtility.getImage("voicemail.svg")
            color: root.theme().module.defaultIconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Components.Label {
                visible: !root.valid
                text: qsTr("Invalid data")
            }
            Components.Label {
                id: firstLine

                objectName: "callerText"
                visible: root.valid
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: root.listItem ? (root.listItem.containsRemoteName ? root.listItem.remoteName
                                                                          : root.listItem.number) : ""
                font.pixelSize: 14
                font.bold: !root.shared && root.listItem && root.listItem.unread
            }
            Components.Label {
                visible: root.valid && !root.shared && root.listItem.containsRemoteName
                text: root.listItem ? root.listItem.number : ""
                font.bold: !root.shared && root.listItem && root.listItem.unread
            }
            Components.Label {
                visible: root.valid && root.shared
                text: root.listItem ? root.listItem.cmsDepartmentName : ""
            }
            Components.Label {
                objectName: "ownerText"
                visible: root.valid && root.shared
                text: root.ownerText
            }
            Components.Label {
                id: timeText

                visible: root.valid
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
            visible: root.valid && (!root.shared || root.listItem.attachmentId.length > 0)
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
            objectName: "transcriptButton"
            visible: root.valid && root.listItem.transcriptText.length > 0
            iconSource: ZOVUtility.getImage("speech_to_text.svg")
            iconSize: 20
            tip: qsTr("AI transcription")
            Accessible.name: tip
            onClicked: root.transcriptRequested()
        }
        Components.ToolButton {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconNormalColor: root.theme().module.defaultTextColor
            iconHoveredColor: root.theme().branding.mainColor
            objectName: "handleButton"
            visible: root.valid && root.shared && root.listItem.canReadCmsDepartment
            iconSource: ZOVUtility.getImage("assignment_turned_in.svg")
            iconSize: 20
            tip: qsTr("Handle voicemail")
            Accessible.name: tip
            onClicked: root.handleRequested()
        }
        Components.ToolButton {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconNormalColor: root.theme().module.defaultTextColor
            iconHoveredColor: root.theme().branding.mainColor
            id: moreButton

            objectName: "moreButton"
            visible: root.valid
            iconSource: ZOVUtility.getImage("more_vert.svg")
            iconSize: 20
            tip: qsTr("More options")
            Accessible.name: tip
            onClicked: root.openMenu()
        }
    }
    Components.ContextMenu {
        id: menu

        objectName: "voicemailMenu"
    }
    QQC.Action {
        id: downloadAction

        text: qsTr("Download")
        onTriggered: root.saveRequested()
    }
    QQC.Action {
        id: callAction

        text: qsTr("Call")
        onTriggered: ZOVApplication.modules.calls.call(root.listItem.number, null)
    }
    QQC.Action {
        id: removeAction

        text: qsTr("Remove")
        onTriggered: root.removeRequested()
    }
    QQC.Action {
        id: quickCloseAction

        text: qsTr("Quick Close")
        onTriggered: root.listItem.quickCloseRequest()
    }
    Components.HorizontalLine {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
