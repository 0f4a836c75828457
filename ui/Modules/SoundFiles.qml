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

// The company's sound files, each to be listened to in the player bar, searchable when there
// are many; a new one is made with the creator by those who may create sound files.
Components.ModuleBackground {
    id: root

    property string title: qsTr("Sound files")
    // The row a creator that just saved asks to show.
    property int initSoundFileIndex: -1

    signal close(string previousModuleName, var initData)

    objectName: "soundFiles"

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    Component.onCompleted: ZOVApplication.modules.soundFiles.searchText = ""

    content: Component {
        ColumnLayout {
            id: page

            readonly property var manager: ZOVApplication.modules.soundFiles
            readonly property var rights: ZOVApplication.permissions

            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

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
                Item { Layout.fillWidth: true }
                Components.RectButton {
                    objectName: "createSoundFileButton"
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 34
                    visible: page.rights.canCreate(page.rights.soundFilesPermission)
                    style: root.theme().primaryButton
                    text: qsTr("Create")
                    iconSource: Assets.icon("add.svg")
                    Accessible.name: text
                    onClicked: {
                        Assets.usage("companyView_soundFiles_createSoundFile")
                        globalSignals.soundFileCreatorRequest("soundFiles", null)
                    }
                }
            }
            Components.SearchBar {
                objectName: "soundFilesSearch"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                visible: !player.visible && ZOVApplication.models.soundFiles.count > 10
                onTextChanged: page.manager.searchText = text
            }
            ListView {
                id: list

                objectName: "soundFilesList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: page.manager.visibleSoundFiles
                currentIndex: root.initSoundFileIndex
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: root.title
                QQC.ScrollIndicator.vertical: Components.ScrollIndicator {}

                delegate: Rectangle {
                    id: row

                    required property var listItem
                    required property int index

                    objectName: "soundFile_" + index
                    width: list.width
                    height: 48
                    color: ListView.isCurrentItem ? root.theme().module.backgroundColor3
                                                  : "transparent"
                    radius: 5
                    Accessible.role: Accessible.ListItem
                    Accessible.name: listItem.name

                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: playButton.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: row.listItem.name
                        color: root.theme().module.defaultTextColor
                        font.family: fontMedium.name
                        font.weight: Font.Medium
                        font.pixelSize: 14
                    }
                    Components.RoundButton {
                        id: playButton

                        objectName: "playButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        size: 34
                        iconSize: 20
                        enabled: !row.listItem.locked
                        iconSource: Assets.icon("volume_up.svg")
                        tip: qsTr("Play")
                        Accessible.name: qsTr("Play") + " " + row.listItem.name
                        onClicked: player.listenTo(row.listItem)
                    }
                }
            }
            Company.SoundFileBar {
                id: player

                Layout.fillWidth: true
            }
        }
    }
}
