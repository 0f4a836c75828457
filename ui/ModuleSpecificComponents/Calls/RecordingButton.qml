// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components

// Records the call: a red dot while it does not record, the recorded time in red while it does;
// a click starts or stops the recording.
Components.ToolButton {
    id: root

    required property var call
    readonly property bool recording: call !== null && call.recordingId !== ""
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    objectName: "recordButton"
    style: theme().toolButton5
    implicitWidth: Math.max(36, (recording ? timeMetrics.advanceWidth : 0) + 12)
    implicitHeight: 30
    tip: recording ? qsTr("Stop recording") : qsTr("Record the call")
    onClicked: {
        if (recording)
            call.stopRecording()
        else
            call.startRecording()
        Format.report("movableCall_recordButton")
    }

    TextMetrics {
        id: timeMetrics

        font.family: fontMedium.name
        font.pixelSize: 12
        text: root.call ? Format.secs(root.call.recordingDuration) : ""
    }

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            visible: !root.recording
            width: 12
            height: 12
            radius: 6
            color: root.theme().basics.hangupColor
        }
        Text {
            objectName: "recordingTime"
            anchors.centerIn: parent
            visible: root.recording
            text: root.call ? Format.secs(root.call.recordingDuration) : ""
            color: root.theme().basics.hangupColor
            font.family: fontMedium.name
            font.pixelSize: 12
        }
    }
}
