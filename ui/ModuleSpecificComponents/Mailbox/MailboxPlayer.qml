// The window's shared objects (ids of the main window) exist at run time only, out of
// qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components
// The program registers these modules at run time; qmllint cannot read them.
// qmllint disable import
import zov.utility
import zov.components

// Plays a downloaded voicemail or recording: play and pause, the position to seek, the elapsed
// and whole time, and a close button. It plays the file of the entry it listens to once that
// entry's download for playing has finished.
Rectangle {
    id: root

    property string fileName: ""
    // The sound item is made only while the player shows: it opens the machine's audio.
    readonly property var sound: soundLoader.item
    // The sound item's state: 0 unknown (no audio output), 1 playing, 2 stopped, 3 paused.
    readonly property int playState: sound ? sound.state : 0
    readonly property real progress: sound ? sound.progress : 0
    readonly property int duration: sound ? sound.duration : 0
    // The entry whose download the player waits for; it listens to one at a time.
    property var entry: null
    function theme() { return CurrentStyle.object }

    signal close

    function listenTo(item) { entry = item }
    function play(file) {
        fileName = file
        visible = true
        if (sound)
            root.sound.play(file)
    }
    function stop() {
        if (sound)
            root.sound.stop()
        visible = false
        close()
    }

    objectName: "mailboxPlayer"
    visible: false
    height: 52
    radius: 5
    color: theme().module.backgroundColor1
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Player")

    Connections {
        target: root.entry
        ignoreUnknownSignals: true

        function onDownloadFinished(autoplay, file) {
            if (!autoplay)
                return
            root.entry = null
            root.play(file)
        }
    }
    Loader {
        id: soundLoader

        active: root.visible
        sourceComponent: Component {
            ZOVPlayer {
                fileName: root.fileName
            }
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        Components.ToolButton {

            Layout.preferredWidth: 36

            Layout.preferredHeight: 36

            iconNormalColor: root.theme().module.defaultTextColor

            iconHoveredColor: root.theme().branding.mainColor
            objectName: "playPauseButton"
            iconSource: ZOVUtility.getImage(root.playState === 1 ? "pause.svg" : "play.svg")
            iconSize: 22
            tip: root.playState === 1 ? qsTr("Pause") : qsTr("Play")
            onClicked: {
                if (!root.sound)
                    return
                if (root.playState === 1)
                    root.sound.pause()
                else if (root.playState === 3)
                    root.sound.resume()
                else
                    root.sound.play()
            }
        }
        Components.Slider {
            objectName: "seekSlider"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.progress
            Accessible.name: qsTr("Position")
            onMoved: if (root.sound) root.sound.seek(value * root.duration * 1000)
        }
        Components.Label {
            objectName: "playerTime"
            text: ZOVUtility.formatSecs(Math.round(root.progress * root.duration)) + " / "
                  + ZOVUtility.formatSecs(root.duration)
        }
        Components.ToolButton {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            iconNormalColor: root.theme().module.defaultTextColor
            iconHoveredColor: root.theme().branding.mainColor
            objectName: "closePlayerButton"
            iconSource: ZOVUtility.getImage("close.svg")
            iconSize: 20
            tip: qsTr("Close")
            onClicked: root.stop()
        }
    }
}
