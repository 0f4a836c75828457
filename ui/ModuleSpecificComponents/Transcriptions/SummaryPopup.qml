// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components

// The "AI Summary" popup of a history row: the selected transcript's summary for the row's call;
// "Show more" opens the transcript screen with the call's details.
QQC.Popup {
    id: root

    property string direction: ""
    property string remoteName: ""
    property string remoteNumber: ""
    property var callDate
    // Not offered for the rows listed under a call.
    property bool showMoreVisible: true

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // The texts that are not empty, with a dot between.
    function joined(parts) {
        let text = ""
        for (let i = 0; i < parts.length; ++i) {
            if (parts[i] !== "")
                text += (text !== "" ? "  ·  " : "") + parts[i]
        }
        return text
    }

    function openFor(row) {
        openWith(row.direction, row.haveRemoteName ? row.remoteName : "", row.remoteNumber,
                 row.callDate)
    }

    // For a call that is not a call-history row (a queue's call record).
    function openWith(callDirection, name, number, when) {
        direction = callDirection
        remoteName = name
        remoteNumber = number
        callDate = when
        open()
    }

    parent: QQC.Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 400
    modal: true
    padding: 16
    focus: true

    background: Components.PopupBackground {
        radius: 8
    }

    contentItem: ColumnLayout {
        spacing: 10
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("AI Summary")

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: qsTr("AI Summary")
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.weight: Font.Medium
                font.pixelSize: 18
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "closeSummaryButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                iconSource: ZOVUtility.getImage("close.svg")
                iconSize: 20
                tip: qsTr("Close")
                Accessible.name: tip
                onClicked: root.close()
            }
        }
        Text {
            objectName: "summaryCall"
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.joined([root.remoteName, root.remoteNumber,
                               root.callDate ? Qt.formatDateTime(root.callDate, "yyyy-MM-dd hh:mm")
                                             : ""])
            color: root.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 12
        }
        // The transcript asked for could not be fetched: said instead of a summary.
        Text {
            objectName: "summaryFailed"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: ZOVApplication.modules.transcriptions.failed
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("The summary could not be loaded. Please try again later.")
            color: root.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 13
        }
        SummaryView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !ZOVApplication.modules.transcriptions.failed
            transcript: ZOVApplication.models.selectedTranscription
            direction: root.direction
            remoteName: root.remoteName
            remoteNumber: root.remoteNumber
            callDate: root.callDate
        }
        Components.RectButton {
            objectName: "showMoreButton"
            visible: root.showMoreVisible
            Layout.alignment: Qt.AlignRight
            Layout.preferredHeight: 36
            text: qsTr("Show more")
            Accessible.name: text
            onClicked: {
                globalSignals.transcriptionSummaryRequest({ "remoteName": root.remoteName,
                                                            "remoteNumber": root.remoteNumber,
                                                            "callDate": root.callDate,
                                                            "direction": root.direction })
                root.close()
            }
        }
    }
}
