// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// Records a new sound from the microphone and uploads it under a name and a description:
// the recorder bar records into a WAV file of the cache folder (the service takes WAV uploads
// only), plays it back, and Save hands the file to `uploader` (the sound files manager or a
// call flow control) once something has been recorded and the sound has a name.
Item {
    id: root

    // An object with uploadRecording(name, description, fileName).
    property var uploader: null
    property int descriptionHeight: 150
    // Set once a recording has been stopped.
    property bool recorded: false
    readonly property string fileName: ZOVUtility.cacheDir() + "/record.wav"
    readonly property bool canSave: recorded && nameField.text !== "" && uploader !== null

    signal back()
    signal saved()

    function theme() { return CurrentStyle.object }

    function save() {
        if (!canSave)
            return
        recorder.stop()
        uploader.uploadRecording(nameField.text, descriptionField.text, recorder.fileName)
        saved()
    }

    objectName: "soundRecordingPanel"

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true

            Components.RectButton {
                objectName: "recordingBackButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                style: root.theme().secondaryButton
                text: qsTr("Back")
                iconSource: Assets.icon("arrow_back.svg")
                Accessible.name: text
                onClicked: {
                    recorder.stop()
                    root.back()
                }
            }
            Item { Layout.fillWidth: true }
            Components.RectButton {
                objectName: "recordingSaveButton"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 34
                enabled: root.canSave
                style: root.theme().primaryButton
                text: qsTr("Save")
                Accessible.name: text
                onClicked: root.save()
            }
        }
        Text {
            text: qsTr("Name")
            color: root.theme().module.defaultTextColor
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: 13
        }
        Components.LineEdit {
            id: nameField

            objectName: "recordingNameField"
            Layout.fillWidth: true
            placeholderText: qsTr("Name")
            Accessible.name: qsTr("Name")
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

            objectName: "recordingDescriptionField"
            Layout.fillWidth: true
            Layout.preferredHeight: root.descriptionHeight
            charactersLimit: 1000
            triggerAcceptedOnEnter: false
            placeholderText: qsTr("Description")
        }
        Item { Layout.fillHeight: true }
        Components.Recorder {
            id: recorder

            objectName: "recorderBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            fileName: root.fileName
            onRecordingStopped: root.recorded = true
        }
    }
}
