// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// One call of a queue history: missed or received, the caller, the outcome, the time, talk and
// wait times, the AI summary of a transcribed call and the call-back button. A missed or
// followed-up call asks for its "Handle Call" form, which the list pops up beside the row.
Rectangle {
    id: root

    required property var listItem
    required property int index
    property bool focused: false
    property bool showQueue: false
    // The row's "Handle Call" form is open.
    property bool expanded: false
    function theme() { return CurrentStyle.object }

    readonly property bool isAnswered: listItem !== null && listItem.disposition === "ANSWERED"
    readonly property bool expandable: listItem !== null && (!isAnswered || listItem.containsHandled)
    readonly property string callerText: !listItem ? ""
        : listItem.srcContact ? (listItem.srcContact.name + " " + listItem.srcContact.surname).trim()
        : listItem.srcNumber !== "" ? listItem.srcNumber : qsTr("Missing")
    readonly property var reasons: ({
        "EXIT_WITH_RINGBACK": qsTr("Ringback chosen"),
        "EXITEMPTY": qsTr("Empty queue"),
        "EXITWITHKEY": qsTr("Left with key"),
        "EXITWITHTIMEOUT": qsTr("Timeout")
    })
    readonly property string outcomeText: !listItem ? ""
        : listItem.answeredBy !== "" ? listItem.answeredBy
        : isAnswered ? qsTr("Answered")
        : reasons[listItem.reason] !== undefined ? reasons[listItem.reason]
        : listItem.handledStatus === "handled" ? qsTr("Missed Handled")
        : qsTr("Missed call")

    readonly property bool hasSummary: listItem !== null && listItem.transcriptionId !== ""
                                       && listItem.transcriptionStatus !== "error"

    // The row's AI summary was asked for: the transcript is on its way.
    signal summaryRequested
    // The row's "Handle Call" form was asked for.
    signal taskRequested
    // The service refused the follow-up sent from the form (the window tells it).
    signal taskRefused

    function toggle() { if (expandable) taskRequested() }

    objectName: "historyRow_" + index
    height: row.height
    color: focused || expanded ? root.theme().module.backgroundColor3 : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: callerText + ", " + outcomeText + ", " + timeText.text

    Connections {
        target: root.listItem
        ignoreUnknownSignals: true

        function onHandledUpdateFailed() { root.taskRefused() }
    }
    MouseArea {
        // The form was open at the press: the click closes it (the release outside the form
        // does) rather than open it again.
        property bool formWasOpen: false

        anchors.fill: parent
        cursorShape: root.expandable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: formWasOpen = root.expanded
        onClicked: if (!formWasOpen) root.toggle()
    }
    RowLayout {
        id: row

        width: parent.width
        height: 48
        anchors.leftMargin: 12
        spacing: 10

        Components.SvgIcon {
            Layout.leftMargin: 12
            iconSize: 18
            source: Format.image(root.isAnswered ? "call_received.svg" : "call_missed.svg")
            color: root.isAnswered ? root.theme().basics.answerColor : root.theme().basics.errorColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "historyCaller"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.callerText
                color: root.theme().module.defaultTextColor
                font.family: fontMedium.name
                font.pixelSize: 13
            }
            Text {
                objectName: "historyOutcome"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: (root.showQueue && root.listItem && root.listItem.queue
                       ? root.listItem.queue.name + " · " : "") + root.outcomeText
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 11
            }
        }
        Text {
            id: timeText

            readonly property string tip: root.isAnswered ? qsTr("Answered time") : qsTr("Missed time")

            objectName: "callTimeText"
            text: root.listItem && !isNaN(root.listItem.callDate)
                  ? Qt.formatTime(root.listItem.callDate, "hh:mm") : ""
            color: root.theme().module.defaultTextColor
            font.family: fontRegular.name
            font.pixelSize: 12

            HoverHandler {
                id: timeHover
            }
            Components.ToolTip {
                visible: timeHover.hovered
                text: timeText.tip
            }
        }
        Text {
            text: root.listItem ? Format.secs(Math.max(0, root.listItem.talkTime)) + " / "
                                  + Format.secs(Math.max(0, root.listItem.waitTime)) : ""
            color: root.theme().module.headerTextColor
            font.family: fontRegular.name
            font.pixelSize: 11
        }
        Components.ToolButton {
            objectName: "summaryButton"
            visible: root.hasSummary
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            iconSource: Format.image("assignment.svg")
            iconSize: 18
            iconNormalColor: root.theme().module.defaultIconColor
            tip: qsTr("AI Summary")
            Accessible.name: tip
            focusPolicy: Qt.NoFocus
            onClicked: {
                Assets.usage("queueHistory_transcriptSummary")
                ZOVApplication.modules.transcriptions.requestTranscription(root.listItem.transcriptionId)
                root.summaryRequested()
            }
        }
        Components.ToolButton {
            objectName: "callBackButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            Layout.rightMargin: 8
            iconSource: Format.image("call.svg")
            iconSize: 18
            iconNormalColor: root.theme().module.defaultIconColor
            tip: qsTr("Call back")
            focusPolicy: Qt.NoFocus
            onClicked: ZOVApplication.modules.calls.call(root.listItem.srcNumber, null)
        }
    }
}
