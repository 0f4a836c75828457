// The window's message box (an id of the main window) exists at run time only, out of
// qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
// The program registers these modules at run time; qmllint cannot read them.
// qmllint disable import
import zov.components
import zov.utility

// Records a sound from the microphone into a file and plays it back: play or pause, record,
// and stop while recording. With playerOnly it only plays.
Item {
    id: root

    property string fileName: ZOVUtility.cacheDir() + "/record.mp3"
    property bool playerOnly: false
    readonly property bool recording: recorder.state === ZOVRecorder.Recording

    signal recordingStopped()

    function play(name) {
        root.fileName = name
        player.play(name)
    }
    function stop() {
        player.stop()
        recorder.stop()
    }

    height: 44
    implicitWidth: 320

    ZOVPlayer {
        id: player
        fileName: root.fileName
    }
    ZOVRecorder {
        id: recorder
        objectName: "recorder"
        fileName: root.fileName
        onFailed: message => messageBox.show(qsTr("Error"), message, true, false, null)
    }

    Row {
        id: buttons
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        RoundButton {
            objectName: "recorderPlay"
            size: 34
            enabled: !root.recording && root.fileName !== ""
            iconSource: player.state === ZOVPlayer.Paused || player.state === ZOVPlayer.Stopped
                        ? ZOVUtility.getImage("play.svg") : ZOVUtility.getImage("pause.svg")
            tip: player.state === ZOVPlayer.Playing ? qsTr("Pause") : qsTr("Play")
            onClicked: {
                if (player.state === ZOVPlayer.Stopped)
                    player.play()
                else if (player.state === ZOVPlayer.Paused)
                    player.resume()
                else
                    player.pause()
            }
        }
        RoundButton {
            objectName: "recorderRecord"
            size: 34
            visible: !root.recording && !root.playerOnly
            iconSource: ZOVUtility.getImage("record.svg")
            tip: qsTr("Record")
            onClicked: recorder.start()
        }
        RoundButton {
            objectName: "recorderStop"
            size: 34
            visible: root.recording
            iconSource: ZOVUtility.getImage("stop.svg")
            tip: qsTr("Stop")
            onClicked: {
                if (player.state === ZOVPlayer.Playing)
                    player.stop()
                recorder.stop()
                root.recordingStopped()
            }
        }
    }
    PlayerTrack {
        anchors.left: buttons.right
        anchors.leftMargin: 8
        anchors.right: timeText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        progress: player.progress
        greyed: root.recording
        onSeekRequested: fraction => player.seek(Math.round(fraction * player.duration * 1000))
    }
    Label {
        id: timeText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: ZOVUtility.formatSecs(Math.round(player.progress * player.duration))
    }
}
