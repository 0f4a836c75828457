// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import Styles
import ui.Components as Components
import ui.ModuleSpecificComponents.Calls as CallsUi
import ui.ModuleSpecificComponents.Contacts as Contacts
import ui.ModuleSpecificComponents.Transcriptions as Transcriptions

// The selected call: answer (on a chosen leg), hold, hang-up (of one leg or all), the pending
// transfer's completion, the party and the talk time; the live transcript and the earlier calls
// with the party as tabs. The default module takes its place when no call is selected.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Call details")
    readonly property var call: ZOVApplication.models.selectedCall
    // 0: the live transcript, 1: the earlier calls.
    property int selectedTabIndex: call && call.transcriptionId !== "" ? 0 : 1
    function theme() { return CurrentStyle.object }

    // A leg of the call as the menus name it: its phone device, else its id, else (a softphone
    // leg the service has not reported yet) the softphone.
    function legName(leg) {
        const device = ZOVApplication.models.phoneDevices.qmlGetById(leg.phoneDeviceId)
        return device ? device.label : leg.id !== "" ? leg.id : leg.sipCallId !== -1 ? qsTr("Softphone") : ""
    }

    signal close(string previousModuleName, var initData)

    objectName: "callDetails"

    Connections {
        target: ZOVApplication.models

        function onSelectedCallChanged() {
            if (!ZOVApplication.models.selectedCall)
                globalSignals.requestDefaultModule()
        }
    }
    Connections {
        target: globalSignals

        function onRequestInteractionsTab() { root.selectedTabIndex = 1 }
    }
    Connections {
        target: root.call
        ignoreUnknownSignals: true

        function onDataChanged() {
            if (root.call.transcriptionId === "" && root.selectedTabIndex === 0)
                root.selectedTabIndex = 1
        }
    }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            visible: root.call !== null

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Contacts.Avatar {
                    objectName: "callDetailsAvatar"
                    Layout.preferredWidth: 52
                    Layout.preferredHeight: 52
                    initials: CallsUi.Format.initials(root.call)
                    source: CallsUi.Format.picture(root.call)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "callDetailsName"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: root.call ? root.call.contactNameOrNumber() : ""
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 18
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "callDetailsTalkTime"
                        // A call that rings here and has no leg up yet says so: a talk time
                        // of 00:00 beside a small answer button does not.
                        textFormat: Text.PlainText
                        text: !root.call ? ""
                              : root.call.activeChannel === null && root.call.ringChannels.count > 0
                                ? qsTr("Incoming call") : CallsUi.Format.secs(root.call.talktime)
                        color: root.theme().module.headerTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 13
                    }
                }
                LegButton {
                    objectName: "callDetailsAnswer"
                    visible: root.call !== null && root.call.ringChannels.count > 0
                    legs: root.call ? root.call.ringChannels : null
                    iconName: "call.svg"
                    color: root.theme().basics.answerColor
                    tip: qsTr("Answer")
                    menuTip: qsTr("Answer on")
                    onClicked: {
                        root.call.answer()
                        globalSignals.activateSearchBar()
                    }
                    onLegChosen: leg => {
                        root.call.answerLeg(leg)
                        globalSignals.activateSearchBar()
                    }
                }
                Components.RoundButton {
                    objectName: "callDetailsHold"
                    visible: root.call !== null && root.call.activeChannel !== null
                    size: 40
                    iconSize: 22
                    iconSource: CallsUi.Format.image(root.call && root.call.hold ? "play.svg"
                                                                                 : "pause.svg")
                    tip: root.call && root.call.hold ? qsTr("Resume") : qsTr("Hold")
                    onClicked: {
                        root.call.toggleHold()
                        CallsUi.Format.report("callTab_holdUnhold")
                    }
                }
                LegButton {
                    objectName: "callDetailsHangup"
                    visible: root.call !== null && root.call.channels.count > 0
                    legs: root.call ? root.call.channels : null
                    iconName: "call_end.svg"
                    color: root.theme().basics.hangupColor
                    tip: qsTr("Hang up")
                    menuTip: qsTr("Hang up a leg")
                    onClicked: root.call.hangup()
                    onLegChosen: leg => {
                        root.call.hangupLeg(leg)
                        CallsUi.Format.report("callTab_hangup")
                    }
                }
                Components.RectButton {
                    id: transferButton

                    objectName: "callDetailsTransfer"
                    visible: root.call !== null && root.call.atxferId !== ""
                    height: 36
                    iconSource: CallsUi.Format.image("call_forwarded.svg")
                    iconSize: 18
                    text: qsTr("Transfer")
                    onClicked: transferMenu.popup(transferButton, 0, transferButton.height)

                    Components.ContextMenu {
                        id: transferMenu

                        objectName: "callDetailsTransferMenu"

                        QQC.Action {
                            text: qsTr("Transfer")
                            onTriggered: {
                                root.call.acceptTransfer()
                                CallsUi.Format.report("attendedTransfer_transfer")
                            }
                        }
                        QQC.Action {
                            text: qsTr("Retake")
                            onTriggered: {
                                root.call.cancelTransfer()
                                CallsUi.Format.report("attendedTransfer_retake")
                            }
                        }
                    }
                }
            }
            Components.TabBar {
                objectName: "callDetailsTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                currentIndex: root.selectedTabIndex
                onCurrentIndexChanged: root.selectedTabIndex = currentIndex

                Components.TabButton {
                    objectName: "transcriptionTab"
                    visible: root.call !== null && root.call.transcriptionId !== ""
                    text: qsTr("AI Transcription")
                }
                Components.TabButton {
                    objectName: "interactionsTab"
                    text: qsTr("Interactions")
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: root.call !== null
                sourceComponent: root.selectedTabIndex === 0 ? transcript : interactions
            }
            Component {
                id: transcript

                Transcriptions.TranscriptionMessages {
                    messages: root.call.transcriptionMessages
                    live: true
                }
            }
            Component {
                id: interactions

                CallsUi.Interactions {
                    call: root.call
                }
            }
        }
    }

    // A round button that acts on the call, with a menu of its legs beside it when there is more
    // than one.
    component LegButton: Row {
        id: legButton

        property var legs: null
        property string iconName: ""
        property color color: "transparent"
        property string tip: ""
        property string menuTip: ""

        signal clicked
        // The chosen leg (a channel of the call).
        signal legChosen(var leg)

        spacing: 2

        Components.RoundButton {
            objectName: legButton.objectName + "Main"
            size: 40
            iconSize: 22
            iconSource: CallsUi.Format.image(legButton.iconName)
            iconNormalColor: "white"
            backgroundNormalColor: legButton.color
            tip: legButton.tip
            onClicked: legButton.clicked()
        }
        Components.ToolButton {
            style: root.theme().toolButton5
            id: arrow

            objectName: legButton.objectName + "Menu"
            anchors.verticalCenter: parent.verticalCenter
            visible: legButton.legs !== null && legButton.legs.count > 1
            width: 20
            height: 30
            iconSource: CallsUi.Format.image("arrow_drop_down.svg")
            iconSize: 18
            tip: legButton.menuTip
            // Under the whole row of call buttons, not over their lower edge.
            onClicked: legMenu.popup(legButton, 0, legButton.height + 4)

            Components.ContextMenu {
                id: legMenu

                objectName: legButton.objectName + "Legs"

                Instantiator {
                    model: legButton.legs
                    delegate: QQC.Action {
                        required property var listItem

                        text: root.legName(listItem)
                        onTriggered: legButton.legChosen(listItem)
                    }
                    onObjectAdded: (index, object) => legMenu.insertAction(index, object)
                    onObjectRemoved: (index, object) => legMenu.removeAction(object)
                }
            }
        }
    }
}
