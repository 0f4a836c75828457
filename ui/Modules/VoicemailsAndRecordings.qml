// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Mailbox as Mailbox
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility
import "../Diagnostics.js" as Diagnostics

// The mailbox: the voicemail tab (personal and shared voicemails) and the recordings tab.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Voicemails and Recordings")
    property int selectedTabIndex: 0
    function theme() { return CurrentStyle.object }

    signal close(string previousModuleName, var initData)

    objectName: "voicemailsAndRecordings"
    Component.onDestruction: ZOVApplication.currentSubmoduleObjectName = ""

    content: Component {
        Item {
            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.bottomMargin: 16
                spacing: 8

                RowLayout {
                    id: header

                    Layout.fillWidth: true
                    Layout.preferredHeight: root.selectedTabIndex === 0 ? 52 : 10
                    opacity: root.selectedTabIndex === 0 ? 1 : 0
                    visible: opacity > 0

                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    Behavior on Layout.preferredHeight { NumberAnimation { duration: 200 } }

                    Item { Layout.fillWidth: true }
                    Components.Label {
                        text: qsTr("Voicemail Settings")
                        font.pixelSize: 13
                    }
                    Components.RoundButton {
                        objectName: "voicemailSettingsButton"
                        size: 44
                        style: root.theme().button3
                        iconSource: ZOVUtility.getImage("call.svg")
                        tip: qsTr("Voicemail Settings")
                        Accessible.name: tip
                        onClicked: ZOVApplication.modules.calls.call("555", null)
                    }
                }
                Components.TabBar {
                    objectName: "mailboxTabs"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 42
                    currentIndex: root.selectedTabIndex

                    Components.TabButton {
                        objectName: "voicemailTab"
                        text: qsTr("Voicemail")
                        unreadDot.count: ZOVApplication.models.unreadVoicemailsCount
                                         + ZOVApplication.models.unreadTicketsCommonCount
                        unreadDot.color: "#303F99"
                        onClicked: {
                            root.selectedTabIndex = 0
                            Diagnostics.sendDiagnosticsText("voicemailrecording_voicemailTab")
                        }
                    }
                    Components.TabButton {
                        objectName: "recordingsTab"
                        text: qsTr("Recordings")
                        unreadDot.count: ZOVApplication.models.unreadRecordingsCount
                        unreadDot.color: "#303F99"
                        onClicked: {
                            if (ZOVApplication.models.unreadRecordingsCount > 0)
                                ZOVApplication.modules.recordings.qmlResetUnreadRecordingsCounter()
                            root.selectedTabIndex = 1
                            Diagnostics.sendDiagnosticsText("voicemailrecording_recordingTab")
                        }
                    }
                }
                Loader {
                    id: tab

                    objectName: "mailboxTab"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    sourceComponent: root.selectedTabIndex === 0 ? voicemailsTab : recordingsTab
                    onItemChanged: ZOVApplication.currentSubmoduleObjectName = item ? item.objectName : ""
                }
            }
            Component {
                id: voicemailsTab

                Mailbox.VoicemailsTab {
                    handleDialog: handle
                    transcriptDialog: transcript
                }
            }
            Component {
                id: recordingsTab

                Mailbox.RecordingsTab {}
            }
            Mailbox.HandleVoicemailDialog {
                id: handle

                anchors.fill: parent
            }
            Mailbox.TranscriptDialog {
                id: transcript

                anchors.fill: parent
            }
        }
    }
}
