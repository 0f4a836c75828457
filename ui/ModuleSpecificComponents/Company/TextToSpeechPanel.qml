// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components

// Makes a sound file from a text: the text, a voice, its speed and pitch; Generate asks the
// service to speak it (and then may not be pressed again for a minute, unless no sound came),
// the generated sound comes back into the player bar to be listened to, and Save keeps it as a
// company sound file under a name and a description.
Item {
    id: root

    // The sound files manager: voices, defaultVoiceIndex, generateTTSSound, saveTTSSound and
    // their answers.
    property var manager: null
    // The id of the generated sound in the player bar; empty until one has arrived.
    property string soundId: ""
    // The generated sound's file in the cache folder.
    property string fileName: ""
    // The player bar, made once a sound has arrived.
    readonly property var playerBar: playerLoader.item
    // The lock after a Generate: seconds left, counted down once a tick.
    property int lockSeconds: 60
    property int tickInterval: 1000
    property int remainingSeconds: lockSeconds
    readonly property bool locked: lockTimer.running
    readonly property bool canSave: soundId !== "" && nameField.text !== ""

    signal back()

    function theme() { return CurrentStyle.object }

    function generate() {
        if (textField.text === "" || locked || !manager)
            return
        manager.generateTTSSound(speedSlider.value, pitchSlider.value, textField.text,
                                 voiceDropdown.currentIndex)
        remainingSeconds = lockSeconds
        lockTimer.start()
    }
    function unlock() {
        lockTimer.stop()
        remainingSeconds = lockSeconds
    }
    function stopPlayer() {
        if (playerBar)
            playerBar.stop()
    }
    function save() {
        if (!canSave || !manager)
            return
        stopPlayer()
        manager.saveTTSSound(nameField.text, descriptionField.text, soundId)
    }

    objectName: "textToSpeechPanel"

    Connections {
        target: root.manager
        ignoreUnknownSignals: true

        function onDownloadingTTSSoundFinished(fileName, soundId) {
            // A bar made now plays the file itself.
            const shown = root.playerBar
            root.soundId = soundId
            root.fileName = fileName
            if (shown)
                shown.play(fileName)
        }
        // No sound came: the text may be sent again at once, and the user hears why.
        function onGenerateFailed(message) {
            root.unlock()
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }
    Timer {
        id: lockTimer

        interval: root.tickInterval
        repeat: true
        onTriggered: {
            if (root.remainingSeconds > 0) {
                --root.remainingSeconds
                return
            }
            root.unlock()
        }
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Components.RectButton {
                objectName: "ttsBackButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                style: root.theme().secondaryButton
                text: qsTr("Back")
                iconSource: Assets.icon("arrow_back.svg")
                Accessible.name: text
                onClicked: {
                    root.stopPlayer()
                    root.back()
                }
            }
            Item { Layout.fillWidth: true }
            Components.RectButton {
                objectName: "ttsSaveButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                enabled: root.canSave
                style: root.theme().primaryButton
                text: qsTr("Save")
                Accessible.name: text
                onClicked: root.save()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                Text {
                    text: qsTr("Name")
                    color: root.theme().module.defaultTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 13
                }
                Components.LineEdit {
                    id: nameField

                    objectName: "ttsNameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Name")
                    Accessible.name: qsTr("Name")
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                Text {
                    text: qsTr("Voice")
                    color: root.theme().module.defaultTextColor
                    font.family: fontMedium.name
                    font.weight: Font.Medium
                    font.pixelSize: 13
                }
                Components.Dropdown {
                    id: voiceDropdown

                    objectName: "ttsVoiceDropdown"
                    Layout.fillWidth: true
                    popupModel: root.manager ? root.manager.voices : []
                    currentIndex: root.manager ? root.manager.defaultVoiceIndex : 0
                    // The default voice until the user chooses one for this text.
                    holdsChoice: true
                    Accessible.name: qsTr("Voice") + " " + displayText
                }
            }
        }
        Text {
            text: qsTr("Description")
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 13
        }
        Components.TextArea {
            id: descriptionField

            objectName: "ttsDescriptionField"
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            charactersLimit: 1000
            triggerAcceptedOnEnter: false
            placeholderText: qsTr("Description")
        }
        Text {
            text: qsTr("Voice settings")
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 13
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 12

            Text {
                text: qsTr("Speed")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
            Components.Slider {
                id: speedSlider

                objectName: "ttsSpeedSlider"
                Layout.fillWidth: true
                from: 0.25
                to: 4
                stepSize: 0.1
                value: 1
                Accessible.name: qsTr("Speed")
            }
            Text {
                Layout.preferredWidth: 36
                horizontalAlignment: Text.AlignRight
                text: speedSlider.value.toFixed(2)
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
            Text {
                text: qsTr("Pitch")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
            Components.Slider {
                id: pitchSlider

                objectName: "ttsPitchSlider"
                Layout.fillWidth: true
                from: -20
                to: 20
                stepSize: 1
                value: 1
                Accessible.name: qsTr("Pitch")
            }
            Text {
                Layout.preferredWidth: 36
                horizontalAlignment: Text.AlignRight
                text: Math.round(pitchSlider.value)
                color: root.theme().module.defaultTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
        }
        Text {
            text: qsTr("Text")
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 13
        }
        Components.TextArea {
            id: textField

            objectName: "ttsTextField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 60
            charactersLimit: 1000
            triggerAcceptedOnEnter: false
            placeholderText: qsTr("Text")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Components.RectButton {
                objectName: "ttsGenerateButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                enabled: textField.text !== "" && !root.locked
                style: root.theme().button2
                text: qsTr("Generate")
                iconSource: Assets.icon("rate_review.svg")
                Accessible.name: text
                onClicked: root.generate()
            }
            Text {
                objectName: "ttsLockText"
                Layout.fillWidth: true
                visible: root.locked
                wrapMode: Text.Wrap
                text: qsTr("Wait %1 seconds before you can create a new one").arg(root.remainingSeconds)
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
        }
        // The player bar is made once a sound has been generated: its sound items open the
        // machine's audio.
        Loader {
            id: playerLoader

            objectName: "ttsPlayerLoader"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            active: root.fileName !== ""
            sourceComponent: Component {
                Components.Recorder {
                    objectName: "ttsPlayerBar"
                    playerOnly: true
                    Component.onCompleted: play(root.fileName)
                }
            }
        }
    }
}
