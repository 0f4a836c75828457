// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components
import ui.ModuleSpecificComponents.Calls as Calls

// One call of a history: who, when, how long and how it ended. A row of the user's own history
// calls back, shows the call's path, and offers a menu (add the contact, send an SMS, remove,
// run an automation); a row with a transcript offers its AI summary.
Item {
    id: root

    required property var listItem
    required property int index
    // False for the rows listed under a live call, which show another user's point of view.
    property bool ownCallHistory: true
    // The operator's full-screen layout shows the whole date of another party's rows.
    property bool fullscreenLayout: false
    // A day heading above the row (the first row of its day).
    property bool showSection: false
    property bool focused: false

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // The row; a delegate whose row the list has just dropped (and freed) reads an empty one
    // until it goes. A function, so that no property of this item holds the row itself.
    function row() {
        return listItem ? listItem : { "direction": "", "disposition": "", "srcNumber": "",
                                       "dstNumber": "", "orgSrcNumber": "", "remoteName": "",
                                       "haveRemoteName": false, "remoteNumber": "",
                                       "sectionName": "", "callDate": null, "billsec": 0,
                                       "transcriptionId": "", "transcriptionStatus": "",
                                       "expanded": false, "contact": null, "callTravel": null }
    }
    readonly property bool isOut: row().direction === "OUT"
    readonly property string number: isOut ? row().dstNumber
                                           : row().orgSrcNumber !== "" ? row().orgSrcNumber
                                                                     : row().srcNumber
    readonly property bool hasSummary: row().transcriptionId !== ""
                                       && row().transcriptionStatus !== "error"

    signal removeRequested
    signal summaryRequested

    function iconName() {
        switch (row().disposition) {
        case "ANSWER": case "BUSY": case "CANCEL": case "NOANSWER": case "NO ANSWER":
            return isOut ? "call_made.svg" : "call_received.svg"
        case "VOICEMAIL":
            return "voicemail.svg"
        }
        return "warning.svg"
    }

    function iconColor() {
        if (row().disposition === "ANSWER")
            return theme().basics.answerColor
        if (row().disposition === "VOICEMAIL")
            return theme().module.defaultIconColor
        return theme().basics.hangupColor
    }

    objectName: "historyRow_" + index
    height: (showSection ? 44 : 0) + (row().expanded ? 48 + travel.barHeight : 60)
    clip: true
    Accessible.role: Accessible.ListItem
    Accessible.name: firstLine.text + ", " + (isOut ? qsTr("Outgoing call") : qsTr("Incoming call"))
                     + ", " + row().disposition + ", " + time.text

    Behavior on height {
        NumberAnimation { duration: 150 }
    }

    Components.ListSection1 {
        id: section

        visible: root.showSection
        width: parent.width
        height: 44
        text: root.row().sectionName
        expandable: false
    }
    Rectangle {
        id: body

        anchors.top: root.showSection ? section.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: hover.hovered ? root.theme().module.backgroundColor2 : "transparent"
        border.width: root.focused ? 1 : 0
        border.color: root.theme().module.defaultIconColor

        HoverHandler {
            id: hover
        }
        RowLayout {
            id: line

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            height: root.row().expanded ? 48 : 60
            spacing: 10

            Components.SvgIcon {
                objectName: "dispositionIcon"
                iconSize: 20
                source: ZOVUtility.getImage(root.iconName())
                color: root.iconColor()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    id: firstLine

                    objectName: "firstLine"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.row().haveRemoteName ? root.row().remoteName : root.row().remoteNumber
                    color: root.theme().module.defaultTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 14
                }
                Text {
                    objectName: "secondLine"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.row().haveRemoteName ? root.row().remoteNumber
                          : (root.row().orgSrcNumber !== "" && root.row().orgSrcNumber !== root.row().srcNumber
                             && root.row().direction === "IN") ? root.row().orgSrcNumber : ""
                    visible: text !== ""
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
            }
            Column {
                Layout.preferredWidth: root.fullscreenLayout && !root.ownCallHistory ? 110 : 52
                spacing: 2

                Text {
                    id: time

                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    textFormat: Text.PlainText
                    text: root.row().callDate
                          ? Qt.formatDateTime(root.row().callDate,
                                              root.fullscreenLayout && !root.ownCallHistory
                                              ? "yyyy-MM-dd hh:mm" : "hh:mm")
                          : ""
                    color: root.theme().module.defaultTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
                Text {
                    objectName: "talkTime"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: ZOVUtility.formatSecs(root.row().billsec)
                    color: root.theme().module.headerTextColor
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "summaryButton"
                visible: root.hasSummary
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                iconSource: ZOVUtility.getImage("assignment.svg")
                iconSize: 20
                tip: qsTr("AI Summary")
                Accessible.name: tip
                focusPolicy: Qt.NoFocus
                onClicked: {
                    ZOVApplication.modules.transcriptions.requestTranscription(
                                root.row().transcriptionId)
                    root.summaryRequested()
                }
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "callBackButton"
                visible: root.ownCallHistory
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                iconSource: ZOVUtility.getImage("call.svg")
                iconSize: 20
                tip: qsTr("Call")
                Accessible.name: tip
                focusPolicy: Qt.NoFocus
                onClicked: ZOVApplication.modules.calls.call(root.number, null)
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "callTravelButton"
                visible: root.ownCallHistory
                enabled: root.row().direction === "IN" && root.row().disposition === "ANSWER"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                iconSource: ZOVUtility.getImage(root.row().expanded ? "keyboard_arrow_up.svg"
                                                                  : "keyboard_arrow_down.svg")
                iconSize: 20
                tip: qsTr("Call travel")
                Accessible.name: tip
                focusPolicy: Qt.NoFocus
                onClicked: {
                    if (!root.listItem)
                        return
                    if (root.row().callTravel.count === 0)
                        root.row().requestCallTravel()
                    root.row().expanded = !root.row().expanded
                }
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "rowMenuButton"
                visible: root.ownCallHistory
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                iconSource: ZOVUtility.getImage("more_vert.svg")
                iconSize: 20
                tip: qsTr("More")
                Accessible.name: tip
                focusPolicy: Qt.NoFocus
                onClicked: menu.popup()
            }
        }
        Loader {
            id: travel

            // The call-travel bar's height.
            readonly property int barHeight: 110

            anchors.top: line.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            height: barHeight
            active: root.row().expanded && root.row().callTravel !== null
            sourceComponent: Calls.CallTravel {
                travel: root.row().callTravel
                // As on the calls strip's rows: the style's path colour is lost on a dark row.
                lineColor: root.theme().movableCallDelegate.borderColor
            }
        }
    }
    Components.ContextMenu {
        id: menu

        objectName: "historyRowMenu"

        // Only for a number without a contact (taken out below).
        QQC.Action {
            id: addContact

            text: qsTr("Add contact")
            onTriggered: globalSignals.requestNewContact(root.row().remoteNumber, "history")
        }
        QQC.Action {
            text: qsTr("Send SMS")
            onTriggered: globalSignals.initSms(root.row().remoteNumber)
        }
        QQC.Action {
            text: qsTr("Remove")
            onTriggered: root.removeRequested()
        }
        Instantiator {
            model: ZOVApplication.settings.selectedUserLocal
                   ? ZOVApplication.settings.selectedUserLocal.automations : null
            delegate: QQC.Action {
                required property var listItem

                text: listItem.name
                onTriggered: root.row().triggerAutomation(listItem.id)
            }
            onObjectAdded: (index, object) => menu.insertAction(menu.count, object)
            onObjectRemoved: (index, object) => menu.removeAction(object)
        }

        Component.onCompleted: if (root.row().contact) menu.removeAction(addContact)
    }
}
