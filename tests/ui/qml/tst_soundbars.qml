import QtQuick
import QtTest
import Styles
import "qrc:/ui/Components" as Components

// The sound bars on a machine without sound devices: their items stay inactive, and the bars'
// own controls still work.
Item {
    id: page

    width: 600
    height: 200

    // The window's message box, where the bars tell their failures.
    Components.MessageBox {
        id: messageBox
    }
    Component {
        id: playerComponent
        Components.Player { width: 400 }
    }
    Component {
        id: recorderComponent
        Components.Recorder { width: 400 }
    }
    Component {
        id: trackComponent
        Components.PlayerTrack { width: 200 }
    }

    TestCase {
        name: "SoundBars"
        when: windowShown

        function findChild(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChild(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        SignalSpy { id: closeSpy; signalName: "close" }
        SignalSpy { id: seekSpy; signalName: "seekRequested" }

        function test_stopClosesThePlayer() {
            const player = createTemporaryObject(playerComponent, page)
            verify(player)
            compare(player.height, 44)
            closeSpy.target = player
            closeSpy.clear()
            mouseClick(findChild(player, "playerStop"))
            compare(closeSpy.count, 1)
        }

        function test_trackSeeksWhereClicked() {
            const track = createTemporaryObject(trackComponent, page)
            seekSpy.target = track
            seekSpy.clear()
            mouseClick(track, 50, track.height / 2)
            compare(seekSpy.count, 1)
            fuzzyCompare(seekSpy.signalArguments[0][0], 0.25, 0.01)
            track.greyed = true
            mouseClick(track, 150, track.height / 2)
            compare(seekSpy.count, 1)
        }

        function test_recorderButtons() {
            const recorder = createTemporaryObject(recorderComponent, page)
            verify(recorder.fileName.endsWith("/record.mp3"))
            verify(!recorder.recording)
            verify(findChild(recorder, "recorderRecord").visible)
            verify(!findChild(recorder, "recorderStop").visible)
            verify(findChild(recorder, "recorderPlay").enabled)
            recorder.playerOnly = true
            verify(!findChild(recorder, "recorderRecord").visible)
            recorder.fileName = ""
            verify(!findChild(recorder, "recorderPlay").enabled)
        }

        function test_recorderFailureIsTold() {
            const recorder = createTemporaryObject(recorderComponent, page)
            findChild(recorder, "recorder").failed("No sound arrives from the microphone.")
            tryCompare(messageBox, "opened", true)
            compare(messageBox.header, "Error")
            compare(messageBox.text, "No sound arrives from the microphone.")
            messageBox.close()
            tryCompare(messageBox, "visible", false)
        }
    }
}
