import QtQuick
import Styles
// The program registers these modules at run time; qmllint cannot read them.
// qmllint disable import
import zov.components
import zov.utility

// A bar that plays one sound file: play or pause, stop (which also closes the bar), and a
// track to seek on, with the time played.
ZOVPlayer {
    id: root

    function theme() { return CurrentStyle.object }

    signal close()

    height: 44
    implicitWidth: 320

    function toggle() {
        if (root.state === ZOVPlayer.Stopped)
            root.play()
        else if (root.state === ZOVPlayer.Paused)
            root.resume()
        else
            root.pause()
    }

    RoundButton {
        id: playButton
        objectName: "playerPlay"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: 34
        iconSource: root.state === ZOVPlayer.Paused || root.state === ZOVPlayer.Stopped
                    ? ZOVUtility.getImage("play.svg") : ZOVUtility.getImage("pause.svg")
        tip: root.state === ZOVPlayer.Playing ? qsTr("Pause") : qsTr("Play")
        onClicked: root.toggle()
    }
    RoundButton {
        id: stopButton
        objectName: "playerStop"
        anchors.left: playButton.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        size: 34
        iconSource: ZOVUtility.getImage("stop.svg")
        tip: qsTr("Stop")
        onClicked: {
            root.stop()
            root.close()
        }
    }
    PlayerTrack {
        id: track
        anchors.left: stopButton.right
        anchors.leftMargin: 8
        anchors.right: timeText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        progress: root.progress
        onSeekRequested: fraction => root.seek(Math.round(fraction * root.duration * 1000))
    }
    Label {
        id: timeText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: ZOVUtility.formatSecs(Math.round(root.progress * root.duration))
    }
}
