// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import Styles
import ui.Components as Components

// Plays a company sound (a sound file or a call flow control's sound) at the bottom of a
// screen: listenTo fetches the sound's WAV file into the cache, and once it is written the bar
// shows and plays it. The bar goes away when closed or when the sound has played to its end.
// Its sound item is made only while the bar shows, as it opens the machine's audio output.
Rectangle {
    id: root

    property string fileName: ""
    // The sound whose download the bar waits for; it waits for one at a time.
    property var source: null
    readonly property var sound: soundLoader.item
    // Set once the sound has started, so that the stop at its end closes the bar and the stop
    // before the next file does not.
    property bool __started: false

    function theme() { return CurrentStyle.object }

    // Fetches the sound's file and plays it once it has arrived. A sound whose file is on its
    // way already is not asked again.
    function listenTo(item) {
        source = item
        if (!item.locked)
            item.download()
    }
    function play(file) {
        fileName = file
        __started = false
        visible = true
        if (sound)
            sound.play(file)
    }
    function hide() {
        source = null
        __started = false
        visible = false
    }

    objectName: "soundFileBar"
    visible: false
    implicitHeight: 52
    radius: 5
    color: theme().module.backgroundColor2
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Player")

    Connections {
        target: root.source
        ignoreUnknownSignals: true

        function onDownloadFinished(file) {
            root.source = null
            root.play(file)
        }
    }
    Loader {
        id: soundLoader

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 12
        active: root.visible
        sourceComponent: Component {
            Components.Player {
                fileName: root.fileName
                onClose: root.hide()
                onStateChanged: {
                    // 1 playing, 2 stopped (Unknown stays 0 without an audio output).
                    if (state === 1)
                        root.__started = true
                    else if (state === 2 && root.__started)
                        root.hide()
                }
            }
        }
    }
}
