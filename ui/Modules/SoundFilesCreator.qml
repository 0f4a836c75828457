// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Company as Company

// Makes a new company sound file, recorded from the microphone or spoken by the service's
// text-to-speech. It goes back to the screen that opened it with that screen's state; after a
// sound file was made, with the new one (the first row) chosen.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Create soundfile")
    // The screen that opened the creator and the state it gets back.
    property string parentModuleObjectName
    property var parentState
    // The panel shown instead of the cards: "", "recording" or "textToSpeech".
    property string panel: ""
    // Set when the shown panel has handed a sound over and waits for the service's answer.
    property bool saving: false

    signal close(string previousModuleName, var initData)

    objectName: "soundFilesCreator"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    function leave() { close(parentModuleObjectName, parentState) }

    // Back to the parent, its state telling it to choose the new sound file. The state is
    // copied by hand: the parent's object stays as it was.
    function leaveWithNewSound() {
        const state = {}
        if (parentState) {
            for (const key in parentState)
                state[key] = parentState[key]
        }
        state["initSoundFileIndex"] = 0
        close(parentModuleObjectName, state)
    }

    function showPanel(name) {
        Assets.usage(name === "recording" ? "companyView_soundFiles_createSoundFile_createRecording"
                                          : "companyView_soundFiles_createSoundFile_createTTS")
        panel = name
    }

    Connections {
        target: ZOVApplication.modules.soundFiles

        function onRecordingUploadingFinished() {
            if (root.panel === "recording" && root.saving)
                root.leaveWithNewSound()
        }
        function onTtsSoundSaveFinished() {
            if (root.panel === "textToSpeech")
                root.leaveWithNewSound()
        }
        // The creator stays open with what the user made, and says why it was not saved.
        function onSaveFailed(message) {
            if (root.panel === "")
                return
            root.saving = false
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }

    content: Component {
        Item {
            id: page

            anchors.fill: parent
            anchors.margins: 16

            ColumnLayout {
                objectName: "creatorCards"
                anchors.fill: parent
                spacing: 12
                visible: root.panel === ""

                Components.RectButton {
                    objectName: "backButton"
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 34
                    style: root.theme().secondaryButton
                    text: qsTr("Back")
                    iconSource: Assets.icon("arrow_back.svg")
                    Accessible.name: text
                    onClicked: root.leave()
                }
                Repeater {
                    model: [
                        { "name": "recordingCard", "panel": "recording", "icon": "mic_on.svg",
                          "header": qsTr("Recording"),
                          "text": qsTr("Create a recording using microphone") },
                        { "name": "textToSpeechCard", "panel": "textToSpeech",
                          "icon": "rate_review.svg", "header": qsTr("Text-to-Speech"),
                          "text": qsTr("Create a recording using text to speech") }
                    ]

                    delegate: Rectangle {
                        id: card

                        required property var modelData

                        objectName: modelData.name
                        Layout.fillWidth: true
                        Layout.preferredHeight: 64
                        radius: 8
                        color: hover.containsMouse ? root.theme().module.backgroundColor3
                                                   : root.theme().module.backgroundColor2
                        border.width: activeFocus ? 2 : 1
                        border.color: activeFocus ? root.theme().module.defaultIconColor
                                                  : root.theme().module.backgroundColor3
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.header
                        Accessible.description: modelData.text
                        Accessible.onPressAction: root.showPanel(modelData.panel)
                        Keys.onSpacePressed: root.showPanel(modelData.panel)
                        Keys.onReturnPressed: root.showPanel(modelData.panel)
                        Keys.onEnterPressed: root.showPanel(modelData.panel)

                        MouseArea {
                            id: hover

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.showPanel(card.modelData.panel)
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 16

                            Components.SvgIcon {
                                iconSize: 32
                                source: Assets.icon(card.modelData.icon)
                                color: root.theme().module.defaultIconColor
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: 2

                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: card.modelData.header
                                    color: root.theme().module.defaultTextColor
                                    font.family: fontBold.name
                                    font.bold: true
                                    font.pixelSize: 14
                                }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: card.modelData.text
                                    color: root.theme().module.headerTextColor
                                    font.family: fontRegular.name
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }
                Item { Layout.fillHeight: true }
            }
            // The panels are made when first asked for: the recording one opens the microphone.
            Loader {
                objectName: "recordingLoader"
                anchors.fill: parent
                active: root.panel === "recording"
                sourceComponent: Component {
                    Company.SoundRecordingPanel {
                        uploader: ZOVApplication.modules.soundFiles
                        onBack: root.leave()
                        onSaved: root.saving = true
                    }
                }
            }
            Loader {
                objectName: "textToSpeechLoader"
                anchors.fill: parent
                active: root.panel === "textToSpeech"
                sourceComponent: Component {
                    Company.TextToSpeechPanel {
                        manager: ZOVApplication.modules.soundFiles
                        onBack: root.leave()
                    }
                }
            }
        }
    }
}
