// The window's shared objects (ids of the main window) and the application's context
// properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components

// The company's call flow controls: each switched on or off where the user may, with the sound
// it plays now, and opened for choosing its sounds.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Call flow control")

    signal close(string previousModuleName, var initData)

    objectName: "callFlowControl"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    content: Component {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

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
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTr("Keep in mind that using desktop client you can only set sound files as destinations. If you wish to change destination to something else, please visit web portal.")
                color: root.theme().module.headerTextColor
                font.family: fontRegular.name
                font.pixelSize: 13
            }
            ListView {
                id: list

                objectName: "cfcList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: ZOVApplication.models.cfc
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: root.title
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                delegate: Item {
                    id: row

                    required property var listItem
                    required property int index
                    // The sound the control plays in its present state, if it is a sound file.
                    readonly property var playing: listItem.isOff ? listItem.selectedSoundInactive
                                                                  : listItem.selectedSoundActive

                    objectName: "cfc_" + index
                    width: list.width
                    height: 48

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        spacing: 12

                        Components.Switcher {
                            id: switcher

                            objectName: "cfcSwitch"
                            Layout.preferredWidth: 34
                            checked: row.listItem.state !== 0
                            enabled: checked ? row.listItem.permissionClose
                                             : row.listItem.permissionOpen
                            tip: row.listItem.name
                            onClicked: {
                                row.listItem.state = checked ? 1 : 0
                                row.listItem.patchState()
                                // Follows the control again, which the feed may change.
                                checked = Qt.binding(() => row.listItem.state !== 0)
                            }
                        }
                        Text {
                            objectName: "cfcName"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: row.listItem.name
                            color: root.theme().module.defaultTextColor
                            font.family: fontMedium.name
                            font.weight: Font.Medium
                            font.pixelSize: 14
                        }
                        Components.SvgIcon {
                            Layout.preferredWidth: 42
                            iconSize: 20
                            source: Assets.icon("music_note.svg")
                            color: row.playing ? root.theme().module.defaultIconColor
                                               : root.theme().basics.errorColor
                        }
                        Text {
                            objectName: "cfcSoundName"
                            // As wide as the sound's name, at most 240: the control's name
                            // takes what is left.
                            Layout.preferredWidth: Math.min(implicitWidth, 240)
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: row.playing ? row.playing.name : qsTr("Not a sound file")
                            color: root.theme().module.defaultTextColor
                            font.family: fontRegular.name
                            font.pixelSize: 13
                        }
                        Components.ToolButton {
                            objectName: "cfcEditButton"
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            iconSource: Assets.icon("edit.svg")
                            iconSize: 20
                            tip: qsTr("Edit")
                            Accessible.name: qsTr("Edit") + " " + row.listItem.name
                            onClicked: {
                                ZOVApplication.models.selectedCfc = row.listItem
                                globalSignals.cfcClicked()
                            }
                        }
                    }
                }
            }
        }
    }
}
