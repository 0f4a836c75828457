// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import ui.Components as Components

// Which desktop notifications and sounds the account gets.
Flickable {
    id: root

    readonly property var notifications: ZOVApplication.settings.selectedUserShared
                                         ? ZOVApplication.settings.selectedUserShared.notifications
                                         : null

    objectName: "notificationPreferences"
    clip: true
    contentHeight: grid.implicitHeight + 30
    boundsBehavior: Flickable.StopAtBounds
    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

    GridLayout {
        id: grid

        y: 30
        width: root.width
        columns: root.width < 600 ? 2 : 3
        columnSpacing: 32
        rowSpacing: 14

        Repeater {
            model: [
                { "property": "incomingCall", "text": qsTr("Incoming call") },
                { "property": "missedCall", "text": qsTr("Missed call") },
                { "property": "newVoicemail", "text": qsTr("New voicemail") },
                { "property": "newSharedVoicemail", "text": qsTr("New shared voicemail") },
                { "property": "newRecording", "text": qsTr("New recording") },
                { "property": "newCallInQueue",
                  "text": qsTr("New call in queue(s) you are a member of") },
                { "property": "callersWaiting",
                  "text": qsTr("Warn on callers exceeding SLA time in queue(s) you are a member of") },
                { "property": "newChatMessage", "text": qsTr("Chat message received") },
                { "property": "newWebchatMessage", "text": qsTr("Livechat message received") },
                { "property": "newWebchatQueueSession", "text": qsTr("New Livechat in queue") },
                { "property": "playSoundOnNewChatMessage",
                  "text": qsTr("Play sound on chat message received") },
                { "property": "audioDevicesChanges", "text": qsTr("Audio devices changes") }
            ]

            PreferenceCheckBox {
                required property var modelData

                objectName: modelData.property + "Box"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                target: root.notifications
                key: modelData.property
                text: modelData.text
            }
        }
    }
}
