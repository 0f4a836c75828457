// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// A finished call's transcript: its AI summary and the whole conversation, one tab each; a
// transcript that is not a queue's can be removed.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Transcription summary")
    // The call, as the history row handed it over.
    property string remoteName: ""
    property string remoteNumber: ""
    property var callDate
    property string direction: ""
    property int selectedTabIndex: 0
    readonly property var transcript: ZOVApplication.models.selectedTranscription

    signal close(string previousModuleName, var initData)

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    objectName: "transcriptionSummary"

    Connections {
        id: removeAnswer

        target: messageBox
        enabled: false

        function onOkClicked() {
            if (root.transcript)
                ZOVApplication.modules.transcriptions.qmlRemoveTranscription(root.transcript.id)
            root.close("", {})
        }
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Components.ToolButton {

                    style: root.theme().toolButton5
                    objectName: "transcriptBackButton"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    iconSource: ZOVUtility.getImage("arrow_back.svg")
                    iconSize: 20
                    tip: qsTr("Back")
                    Accessible.name: tip
                    onClicked: root.close("", {})
                }
                Column {
                    Layout.fillWidth: true

                    Text {
                        objectName: "transcriptCaller"
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: root.remoteName !== "" ? root.remoteName : root.remoteNumber
                        color: root.theme().module.defaultTextColor
                        font.family: fontMedium.name
                        font.weight: Font.Medium
                        font.pixelSize: 16
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: (root.remoteName !== "" ? root.remoteNumber + "  ·  " : "")
                              + (root.callDate ? Qt.formatDateTime(root.callDate, "yyyy-MM-dd hh:mm")
                                               : "")
                        color: root.theme().module.headerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 12
                    }
                }
                Components.ToolButton {
                    style: root.theme().toolButton5
                    objectName: "transcriptMenuButton"
                    // A queue's transcript is the queue's to keep.
                    visible: root.transcript !== null && !root.transcript.hasQueueId
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    iconSource: ZOVUtility.getImage("more_vert.svg")
                    iconSize: 20
                    tip: qsTr("More")
                    Accessible.name: tip
                    onClicked: transcriptMenu.popup()

                    Components.ContextMenu {
                        id: transcriptMenu

                        QQC.Action {
                            text: qsTr("Remove")
                            onTriggered: messageBox.show(
                                             qsTr("Information"),
                                             qsTr("Are you sure you want to remove this transcript?"),
                                             true, true, removeAnswer)
                        }
                    }
                }
            }
            Components.TabBar {
                objectName: "transcriptTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                currentIndex: root.selectedTabIndex
                onCurrentIndexChanged: root.selectedTabIndex = currentIndex

                Components.TabButton {
                    objectName: "transcriptSummaryTab"
                    text: qsTr("Summary")
                }
                Components.TabButton {
                    objectName: "fullTranscriptTab"
                    text: qsTr("Full Transcript")
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.selectedTabIndex === 1 ? fullTranscript : summary
            }
            Component {
                id: summary

                Transcriptions.SummaryView {
                    transcript: root.transcript
                    direction: root.direction
                    remoteName: root.remoteName
                    remoteNumber: root.remoteNumber
                    callDate: root.callDate
                }
            }
            Component {
                id: fullTranscript

                Transcriptions.TranscriptionMessages {
                    messages: root.transcript ? root.transcript.messages : null
                }
            }
        }
    }
}
