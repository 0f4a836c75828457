// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import Styles
import ui.Components as Components

// The buttons of a live call's row: merge or conference with another call, recording, the dial
// pad, the user's automations, the microphone and speaker (mute, and the device in their menus)
// and the move to another phone device. In the slim window the buttons share the bar's width.
Rectangle {
    id: root

    required property var call
    // True when the buttons share the bar's width (the slim window's second line).
    property bool fillWidth: false
    // Opens the merge or the conference picker for the call.
    signal mergeRequested
    signal conferenceRequested

    readonly property var models: ZOVApplication.models
    readonly property var localUser: ZOVApplication.settings.selectedUserLocal
    readonly property bool selected: call !== null && models.selectedCall === call
    readonly property var inactiveCalls: ZOVApplication.modules.calls.inactiveCalls ?? null
    readonly property bool canPick: selected && inactiveCalls !== null && inactiveCalls.count > 0
    readonly property bool hasAutomations: localUser !== null && localUser.automations !== null
                                           && localUser.automations.count > 0
    readonly property bool sipCall: call !== null && call.isSipCall
    readonly property int buttonHeight: 30
    function theme() { return CurrentStyle.object }
    function buttonWidth(natural) {
        return fillWidth ? (width - 8 - (buttons.visibleChildren.length - 1) * buttons.spacing)
                           / Math.max(buttons.visibleChildren.length, 1)
                         : natural
    }

    objectName: "callButtonsBar"
    implicitWidth: buttons.implicitWidth + 8
    implicitHeight: buttonHeight + 4
    radius: 5
    color: theme().buttonsBar.backgroundColor

    Row {
        id: buttons

        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Components.ToolButton {
            style: root.theme().toolButton5
            id: mergeButton

            objectName: "mergeButton"
            visible: root.canPick
            width: root.buttonWidth(34)
            height: root.buttonHeight
            iconSource: Format.image("call_merge.svg")
            iconSize: 20
            tip: qsTr("Merge / Conference")
            onClicked: mergeMenu.popup(mergeButton, 0, mergeButton.height)

            Components.ContextMenu {
                id: mergeMenu

                objectName: "mergeMenu"

                QQC.Action {
                    text: qsTr("Merge call")
                    onTriggered: {
                        root.mergeRequested()
                        Format.report("movableCall_mergeCall")
                    }
                }
                QQC.Action {
                    id: conferenceAction

                    text: qsTr("Conference call")
                    onTriggered: {
                        root.conferenceRequested()
                        Format.report("movableCall_conferenceCall")
                    }
                }
                // A call of more than five parties takes no more.
                onAboutToShow: {
                    const full = root.call !== null && root.call.callContacts.count > 5
                    const listed = mergeMenu.actionAt(1) === conferenceAction
                    if (full && listed)
                        mergeMenu.removeAction(conferenceAction)
                    else if (!full && !listed)
                        mergeMenu.addAction(conferenceAction)
                }
            }
        }
        RecordingButton {
            width: root.fillWidth ? root.buttonWidth(0) : implicitWidth
            height: root.buttonHeight
            call: root.call
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            id: dialPadButton

            property bool padWasOpen: false

            objectName: "dialPadButton"
            width: root.buttonWidth(34)
            height: root.buttonHeight
            iconSource: Format.image("dialpad.svg")
            iconSize: 20
            tip: qsTr("Dial pad")
            checked: dialPad.opened
            onPressed: padWasOpen = dialPad.opened
            onClicked: {
                if (padWasOpen || dialPad.opened)
                    dialPad.close()
                else
                    dialPad.open()
                padWasOpen = false
                Format.report("movableCall_dialpad")
            }

            DialPad {
                id: dialPad

                y: dialPadButton.height + 4
                call: root.call
            }
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            id: automationsButton

            objectName: "automationsButton"
            visible: root.hasAutomations
            width: root.buttonWidth(34)
            height: root.buttonHeight
            iconSource: Format.image("navigation.svg")
            iconSize: 20
            tip: qsTr("Automations")
            onClicked: automationsMenu.popup(automationsButton, 0, automationsButton.height)

            Components.ContextMenu {
                id: automationsMenu

                objectName: "automationsMenu"

                Instantiator {
                    model: root.hasAutomations ? root.localUser.automations : null
                    delegate: QQC.Action {
                        required property var listItem

                        text: listItem.name
                        onTriggered: {
                            root.call.triggerAutomation(listItem.id)
                            Format.report("movableCall_automations")
                        }
                    }
                    onObjectAdded: (index, object) => automationsMenu.insertAction(index, object)
                    onObjectRemoved: (index, object) => automationsMenu.removeAction(object)
                }
            }
        }
        SplitButton {
            objectName: "microphoneButton"
            width: root.buttonWidth(implicitWidth)
            height: root.buttonHeight
            enabled: root.sipCall
            iconName: root.call && root.call.microphoneMuted ? "mic_off.svg" : "mic_on.svg"
            tip: root.call && root.call.microphoneMuted ? qsTr("Unmute the microphone")
                                                        : qsTr("Mute the microphone")
            menuTip: qsTr("Choose the microphone")
            devices: root.models.inputAudioDevices
            onClicked: {
                root.call.microphoneMuted = !root.call.microphoneMuted
                Format.report("movableCall_muteUnmuteAudioInput")
            }
            onDeviceChosen: id => {
                root.call.setMicrophone(id)
                Format.report("movableCall_changeAudioInput")
            }
        }
        SplitButton {
            objectName: "speakerButton"
            width: root.buttonWidth(implicitWidth)
            height: root.buttonHeight
            enabled: root.sipCall
            iconName: root.call && root.call.speakersMuted ? "volume_off.svg" : "volume_up.svg"
            tip: root.call && root.call.speakersMuted ? qsTr("Unmute the speaker")
                                                      : qsTr("Mute the speaker")
            menuTip: qsTr("Choose the speaker")
            devices: root.models.outputAudioDevices
            onClicked: {
                root.call.speakersMuted = !root.call.speakersMuted
                Format.report("movableCall_muteUnmuteAudioOutput")
            }
            onDeviceChosen: id => {
                root.call.setSpeakers(id)
                Format.report("movableCall_muteUnmuteAudioOutput")
            }
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            id: moveButton

            objectName: "moveButton"
            width: root.buttonWidth(34)
            height: root.buttonHeight
            iconSource: Format.image("transfer.svg")
            iconSize: 20
            tip: qsTr("Move the call to another phone")
            onClicked: moveMenu.popup(moveButton, 0, moveButton.height)

            Components.ContextMenu {
                id: moveMenu

                objectName: "moveMenu"

                Instantiator {
                    model: root.models.phoneDevices
                    delegate: QQC.Action {
                        required property var listItem

                        text: listItem.label
                        onTriggered: {
                            root.call.moveToDevice(listItem.id)
                            Format.report("movableCall_moveCalltoDevice")
                        }
                    }
                    onObjectAdded: (index, object) => moveMenu.insertAction(index, object)
                    onObjectRemoved: (index, object) => moveMenu.removeAction(object)
                }
            }
        }
    }
}
