// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Qt.labs.platform as Platform
import Styles
import ui.Components as Components

// The audio page: the softphone's microphone and speaker, the device that rings, their levels,
// the tones, the headset and the busy light of the local account. While it is open the
// microphone's level shows over its slider.
Flickable {
    id: root

    readonly property var audio: ZOVApplication.settings.selectedUserLocal
                                 ? ZOVApplication.settings.selectedUserLocal.audio : null
    readonly property var preferences: ZOVApplication.modules.audioPreferences
    readonly property var headsets: ZOVApplication.headsetsManager
    // The theme in force, read without qmllint knowing its members.
    readonly property var theme: CurrentStyle.object
    // Counts the device lists the preferences rebuilt, so that the drop-downs read them again.
    property int devicesRevision: 0
    property real microphoneLevel: 0
    // Two columns side by side where the page is wide enough.
    readonly property int columnWidth: Math.max(200, Math.min(260, (width - 24) / 2))

    readonly property var inputDevices: entries(ZOVApplication.models.inputAudioDevices, devicesRevision)
    readonly property var outputDevices: entries(ZOVApplication.models.outputAudioDevices, devicesRevision)
    readonly property var ringDevices: entries(ZOVApplication.models.qtRingAudioDevices, devicesRevision)
    readonly property var headsetTypes: [
        { "id": "useAutoDetectedHeadset", "text": qsTr("Auto Detect") },
        { "id": "useKelvorHeadset", "text": qsTr("Jabra") },
        { "id": "useUbrelHeadset", "text": qsTr("Yealink") },
        { "id": "useSennheiserHeadset", "text": qsTr("EPOS/Sennheiser") },
        { "id": "useSorvinHeadset", "text": qsTr("Sorvin/Poly (Requires Poly Hub)") }
    ]

    // A device list as drop-down entries.
    function entries(list, revision) {
        const rows = []
        for (let row = 0; list && row < list.count; ++row)
            rows.push({ "id": list.qmlGetIdByIndex(row), "text": list.displayText(row) })
        return rows
    }

    // The row of the device with that id, else the first.
    function rowOf(rows, id) {
        const index = rows.findIndex(entry => entry.id === String(id))
        return index < 0 ? 0 : index
    }

    function headsetIndex() {
        if (!audio)
            return 0
        const index = headsetTypes.findIndex(entry => audio[entry.id])
        return index < 0 ? 0 : index
    }

    // Exactly one headset kind is on.
    function chooseHeadset(kind) {
        for (const entry of headsetTypes)
            audio[entry.id] = entry.id === kind
    }

    function fileName(path) {
        const parts = String(path).split("/")
        return parts[parts.length - 1]
    }

    objectName: "audioPreferences"
    clip: true
    contentHeight: column.implicitHeight + 30
    boundsBehavior: Flickable.StopAtBounds
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

    // Keeps the control that has the keyboard in sight.
    function showFocused(item) {
        let inside = false
        for (let up = item; up; up = up.parent) {
            if (up === column) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const top = item.mapToItem(column, 0, 0).y + column.y
        if (top < contentY)
            contentY = Math.max(0, top - 8)
        else if (top + item.height > contentY + height)
            contentY = Math.min(contentHeight - height, top + item.height - height + 8)
    }

    Component.onCompleted: ZOVApplication.sip.setMicrophoneTesterEnabled(true)
    Component.onDestruction: ZOVApplication.sip.setMicrophoneTesterEnabled(false)

    Connections {
        target: root.Window.window

        function onActiveFocusItemChanged() {
            if (root.Window.activeFocusItem)
                root.showFocused(root.Window.activeFocusItem)
        }
    }
    Connections {
        target: root.preferences

        function onUpdateAudioDevices() { root.devicesRevision++ }
    }
    Connections {
        target: ZOVApplication.sip

        function onVoiceStrengthLevelChanged(level) { root.microphoneLevel = level }
    }
    Platform.FileDialog {
        id: ringToneDialog

        title: qsTr("Choose file")
        fileMode: Platform.FileDialog.OpenFile
        folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation)
        nameFilters: [qsTr("Sound file (*.wav)")]
        onAccepted: root.audio.ringToneFile = decodeURIComponent(String(file).replace(/^file:\/\//, ""))
    }

    ColumnLayout {
        id: column

        y: 30
        width: root.width
        spacing: 20

        Flow {
            Layout.fillWidth: true
            spacing: 24

            Column {
                width: root.columnWidth
                spacing: 6

                PageHeader { text: qsTr("Input device") }
                Components.Dropdown {
                    objectName: "inputDeviceDropdown"
                    width: parent.width
                    popupModel: root.inputDevices
                    currentIndex: root.rowOf(root.inputDevices, root.preferences.selectedInputDeviceId)
                    Accessible.name: qsTr("Input device") + ": " + displayText
                    onClicked: itemId => root.preferences.qmlSetDefaultInputAudioDevice(itemId)
                }
                Item {
                    width: parent.width
                    height: microphoneSlider.height

                    // What the microphone hears now: a level in the signal green just over the
                    // track, on the page, under the slider's knob. Laid in the track it had to
                    // be cut in the page's colour to show on the fill and on the empty part
                    // alike, and a slider at its maximum looked empty.
                    Rectangle {
                        objectName: "microphoneLevelBar"
                        x: microphoneSlider.leftPadding + 1
                        // 2 pixels over the track, which is 6 high in the middle.
                        anchors.bottom: parent.verticalCenter
                        anchors.bottomMargin: 5
                        width: root.microphoneLevel * (microphoneSlider.availableWidth - 2)
                        height: 3
                        radius: 1.5
                        color: root.theme.basics.successColor

                        Behavior on width {
                            NumberAnimation { duration: 75 }
                        }
                    }
                    Components.Slider {
                        id: microphoneSlider

                        objectName: "microphoneLevelSlider"
                        width: parent.width
                        value: root.audio ? root.audio.microphoneLevel : 1
                        Accessible.name: qsTr("Microphone level")
                        onMoved: root.audio.microphoneLevel = value
                    }
                }
            }
            Column {
                width: root.columnWidth
                spacing: 6

                PageHeader { text: qsTr("Output device") }
                Components.Dropdown {
                    objectName: "outputDeviceDropdown"
                    width: parent.width
                    popupModel: root.outputDevices
                    currentIndex: root.rowOf(root.outputDevices, root.preferences.selectedOutputDeviceId)
                    Accessible.name: qsTr("Output device") + ": " + displayText
                    onClicked: itemId => root.preferences.qmlSetDefaultOutputAudioDevice(itemId)
                }
                Components.Slider {
                    objectName: "speakerLevelSlider"
                    width: parent.width
                    value: root.audio ? root.audio.speakerLevel : 1
                    Accessible.name: qsTr("Speaker level")
                    onMoved: root.audio.speakerLevel = value
                }
            }
            Column {
                width: root.columnWidth
                spacing: 6

                PageHeader { text: qsTr("Ring device") }
                Components.Dropdown {
                    objectName: "ringDeviceDropdown"
                    width: parent.width
                    popupModel: root.ringDevices
                    currentIndex: root.rowOf(root.ringDevices, root.preferences.selectedQtRingDeviceId)
                    Accessible.name: qsTr("Ring device") + ": " + displayText
                    onClicked: itemId => root.preferences.qmlSetDefaultQtRingAudioDevice(itemId)
                }
                Components.Slider {
                    objectName: "ringToneLevelSlider"
                    width: parent.width
                    value: root.audio ? root.audio.ringToneSoundLevel : 0.5
                    Accessible.name: qsTr("Ring tone level")
                    onMoved: root.audio.ringToneSoundLevel = value
                }
                Row {
                    spacing: 8

                    Components.RectButton {
                        objectName: "ringTonePlayButton"
                        width: 90
                        height: 32
                        style: root.theme.button2
                        text: root.preferences.isRingTonePlaying ? qsTr("Stop") : qsTr("Play")
                        onClicked: root.preferences.isRingTonePlaying ? root.preferences.qmlStopRingTone()
                                                                      : root.preferences.qmlPlayRingTone()
                    }
                    Components.RectButton {
                        objectName: "ringToneFileButton"
                        width: 150
                        height: 32
                        style: root.theme.button2
                        text: qsTr("Choose file")
                        tip: qsTr("Ring tone: %1").arg(root.audio ? root.fileName(root.audio.ringToneFile) : "")
                        onClicked: ringToneDialog.open()
                    }
                }
                Text {
                    objectName: "ringToneFileName"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.audio ? root.fileName(root.audio.ringToneFile) : ""
                    color: root.theme.module.defaultTextColor
                    opacity: 0.7
                    font.family: fontRegular.name
                    font.pixelSize: 12
                    elide: Text.ElideMiddle
                }
            }
            Column {
                width: root.columnWidth
                spacing: 10

                PageHeader { text: qsTr("Other") }
                Repeater {
                    model: [
                        { "property": "playRingTone", "text": qsTr("Play ring tone") },
                        { "property": "playDisconnectTone", "text": qsTr("Play disconnect tone") },
                        { "property": "playWaitingTone", "text": qsTr("Play waiting tone") }
                    ]

                    PreferenceCheckBox {
                        required property var modelData

                        objectName: modelData.property + "Box"
                        target: root.audio
                        key: modelData.property
                        text: modelData.text
                    }
                }
            }
            Column {
                width: root.columnWidth
                spacing: 6

                PageHeader { text: qsTr("Headset") }
                Components.Dropdown {
                    objectName: "headsetDropdown"
                    width: parent.width
                    popupModel: root.headsetTypes
                    currentIndex: root.headsetIndex()
                    Accessible.name: qsTr("Headset") + ": " + displayText
                    onClicked: itemId => root.chooseHeadset(itemId)
                }
                Text {
                    objectName: "headsetConnection"
                    text: root.headsets && root.headsets.isHeadsetConnected ? qsTr("Connected")
                                                                            : qsTr("Not connected")
                    color: root.theme.module.defaultTextColor
                    opacity: 0.7
                    font.family: fontRegular.name
                    font.pixelSize: 12
                }
            }
            Column {
                width: root.columnWidth
                spacing: 10

                PageHeader { text: qsTr("Busy lights") }
                PreferenceCheckBox {
                    objectName: "useBusylightBox"
                    target: root.audio
                    key: "useBusylight"
                    text: qsTr("Embrava")
                }
            }
        }
    }
}
