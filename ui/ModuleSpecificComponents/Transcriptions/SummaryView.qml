// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import zov.utility
import ui.Components as Components

// A transcript's AI summary, short or long: its text, a word that none could be written, or a
// waiting text while the service writes it; the copy button puts the call's details and the
// summary on the clipboard.
Item {
    id: root

    // The transcript (the selected one); null until it is fetched.
    property var transcript: null
    property string direction: ""
    property string remoteName: ""
    property string remoteNumber: ""
    property var callDate
    property bool showLong: false

    readonly property var summary: transcript ? (showLong ? transcript.longSummary
                                                          : transcript.shortSummary) : null
    readonly property bool failed: summary !== null && summary.state === "failed"
    readonly property bool waiting: !failed && (summary === null || summary.summary === "")
    readonly property var waitingTexts: [qsTr("Generating your summary..."),
                                         qsTr("Processing the transcription..."),
                                         qsTr("Almost ready with your summary!"),
                                         qsTr("Analyzing the conversation..."),
                                         qsTr("Putting the summary together...")]
    property int waitingIndex: 0

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    function clipboardText() {
        let text = ""
        if (remoteName !== "")
            text += qsTr("Name: ") + remoteName + "\n"
        if (remoteNumber !== "")
            text += qsTr("Number: ") + remoteNumber + "\n"
        const date = callDate ? Qt.formatDateTime(callDate, "yyyy-MM-dd hh:mm") : ""
        if (date !== "")
            text += qsTr("Date: ") + date + "\n"
        const type = transcript && transcript.hasQueueId ? qsTr("Incoming queue call")
                   : direction === "IN" ? qsTr("Incoming call")
                   : direction === "OUT" ? qsTr("Outgoing call") : ""
        if (type !== "")
            text += qsTr("Type: ") + type + "\n"
        return text + "\n" + (summary ? summary.summary : "")
    }

    objectName: "summaryView"

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Components.TabBar {
                objectName: "summaryLength"
                Layout.preferredWidth: 180
                Layout.preferredHeight: 36
                currentIndex: root.showLong ? 1 : 0
                onCurrentIndexChanged: root.showLong = currentIndex === 1

                Components.TabButton {
                    objectName: "shortSummaryTab"
                    text: qsTr("Short")
                }
                Components.TabButton {
                    objectName: "longSummaryTab"
                    text: qsTr("Long")
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Components.ToolButton {
                style: root.theme().toolButton5
                objectName: "copySummaryButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                enabled: !root.waiting && !root.failed
                iconSource: ZOVUtility.getImage("content_copy.svg")
                iconSize: 20
                tip: qsTr("Copy")
                Accessible.name: tip
                onClicked: ZOVApplication.setClipboardText(root.clipboardText())
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: text.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Text {
                id: text

                objectName: "summaryText"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.failed ? qsTr("Sorry, we couldn't generate a summary for this call.")
                      : root.waiting ? root.waitingTexts[root.waitingIndex]
                      : root.summary.summary
                color: root.failed ? root.theme().basics.errorColor
                                   : root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 14
                lineHeight: 1.2

                NumberAnimation on opacity {
                    id: fadeIn

                    from: 0.2
                    to: 1
                    duration: 600
                    running: false
                }
            }
        }
    }
    // The waiting texts follow one another while the summary is on its way.
    Timer {
        interval: 2500
        repeat: true
        running: root.waiting && root.visible
        onTriggered: {
            root.waitingIndex = (root.waitingIndex + 1) % root.waitingTexts.length
            fadeIn.restart()
        }
    }
}
