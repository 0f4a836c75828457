// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components
import ui.ModuleSpecificComponents.Company as Company

// The sounds of the selected call flow control: the one played while on and the one played
// while off, each chosen among the control's sounds where its destination is a sound file and
// the user may change it, and listened to; Record makes a new sound for the control.
Components.ModuleBackground {
    id: root

    property string title: qsTr("CFC details")
    property int selectedTabIndex: 0
    // The recording panel stands in place of the screen.
    property bool recording: false

    signal close(string previousModuleName, var initData)

    objectName: "callFlowControlDetails"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    // A recording the control did not take is told, with the reason.
    Connections {
        target: ZOVApplication.models.selectedCfc

        function onUploadFailed(message) {
            messageBox.show(qsTr("Error"), message, true, false, null)
        }
    }

    content: Component {
        Item {
            ColumnLayout {
                id: page

                readonly property var control: ZOVApplication.models.selectedCfc
                readonly property bool active: root.selectedTabIndex === 0
                // Only a destination that is a sound file can get another sound here.
                readonly property bool usable: !control ? false
                    : active ? control.selectedSoundActive !== null && control.permissionUpdate
                             : control.selectedSoundInactive !== null
                               && control.permissionUpdateInactive

                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                visible: !root.recording

                RowLayout {
                    Layout.fillWidth: true

                    Components.RectButton {
                        objectName: "backButton"
                        Layout.preferredWidth: 150
                        Layout.preferredHeight: 34
                        style: root.theme().secondaryButton
                        text: qsTr("Back")
                        iconSource: Assets.icon("arrow_back.svg")
                        Accessible.name: text
                        onClicked: root.close("", {})
                    }
                    Text {
                        objectName: "cfcName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: page.control ? page.control.name : ""
                        color: root.theme().module.defaultTextColor
                        font.family: fontBold.name
                        font.bold: true
                        font.pixelSize: 16
                    }
                    Components.RectButton {
                        objectName: "recordButton"
                        Layout.preferredWidth: 150
                        Layout.preferredHeight: 34
                        text: qsTr("Record")
                        iconSource: Assets.icon("mic_on.svg")
                        Accessible.name: text
                        onClicked: {
                            player.hide()
                            root.recording = true
                        }
                    }
                }
                Components.TabBar {
                    objectName: "cfcTabs"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 42
                    currentIndex: root.selectedTabIndex
                    onCurrentIndexChanged: root.selectedTabIndex = currentIndex

                    Components.TabButton {
                        objectName: "activeTab"
                        text: qsTr("Destination when active")
                    }
                    Components.TabButton {
                        objectName: "inactiveTab"
                        text: qsTr("Destination when inactive")
                    }
                }
                ListView {
                    id: sounds

                    objectName: "cfcSounds"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: page.control ? page.control.sounds : null
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: page.active ? qsTr("Destination when active")
                                                 : qsTr("Destination when inactive")
                    QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                    delegate: Item {
                        id: row

                        required property var listItem
                        required property int index

                        objectName: "cfcSound_" + index
                        width: sounds.width
                        height: 48

                        Components.RadioButton {
                            objectName: "cfcSoundChoice"
                            anchors.left: parent.left
                            anchors.right: playButton.left
                            anchors.rightMargin: 8
                            height: parent.height
                            text: row.listItem.displayText
                            enabled: page.usable
                            checked: page.control && (page.active ? page.control.selectedSoundActive
                                                                  : page.control.selectedSoundInactive)
                                     === row.listItem
                            onClicked: {
                                if (page.active)
                                    page.control.selectedSoundActive = row.listItem
                                else
                                    page.control.selectedSoundInactive = row.listItem
                                page.control.patchSounds()
                            }
                        }
                        Components.RoundButton {
                            id: playButton

                            objectName: "playButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            size: 34
                            iconSize: 20
                            enabled: page.usable && !row.listItem.locked
                            iconSource: Assets.icon("volume_up.svg")
                            tip: qsTr("Play")
                            Accessible.name: qsTr("Play") + " " + row.listItem.displayText
                            onClicked: player.listenTo(row.listItem)
                        }
                    }
                }
                Company.SoundFileBar {
                    id: player

                    Layout.fillWidth: true
                }
            }
            Loader {
                objectName: "recordingLoader"
                anchors.fill: parent
                anchors.margins: 16
                active: root.recording
                sourceComponent: Component {
                    Company.SoundRecordingPanel {
                        uploader: ZOVApplication.models.selectedCfc
                        onBack: root.recording = false
                        onSaved: root.recording = false
                    }
                }
            }
        }
    }
}
