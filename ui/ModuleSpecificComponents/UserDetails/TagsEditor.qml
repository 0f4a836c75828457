// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import Styles
import ui
import ui.Components as Components

// A contact's tags, each a link that searches for it, and "Edit tags", which opens the tags
// editor: the tags with their remove buttons and a line that adds a new one.
ColumnLayout {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }
    property var contact: null
    readonly property var manager: ZOVApplication.modules.userDetails

    signal tagClicked(string tag)

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8

        Text {
            Layout.fillWidth: true
            text: qsTr("Tags")
            color: root.theme().module.defaultTextColor
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 13
        }
        Components.RectButton {
            objectName: "editTagsButton"
            Layout.preferredHeight: 26
            text: qsTr("Edit tags")
            fontPixelSize: 12
            enabled: root.contact !== null
            Accessible.name: text
            onClicked: editor.open()
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6

        Repeater {
            model: root.contact ? root.contact.searchTags : null

            Components.RectButton {
                required property var listItem

                height: 24
                text: listItem.value
                fontPixelSize: 12
                leftRightPadding: 8
                Accessible.name: qsTr("Search for %1").arg(listItem.value)
                onClicked: root.tagClicked(listItem.value)
            }
        }
    }
    QQC.Popup {
        id: editor

        objectName: "tagsEditor"
        parent: QQC.Overlay.overlay
        anchors.centerIn: parent
        width: 320
        height: 360
        modal: true
        focus: true
        padding: 12
        closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutside
        background: Components.PopupBackground {}

        ColumnLayout {
            anchors.fill: parent
            spacing: 6

            Text {
                text: qsTr("Edit Tags")
                color: root.theme().module.defaultTextColor
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14
            }
            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: root.contact ? root.contact.searchTags : null
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Tags")

                delegate: RowLayout {
                    id: tag

                    required property var listItem

                    width: ListView.view.width
                    height: 32

                    Text {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: tag.listItem.value
                        color: root.theme().module.defaultTextColor
                        font.family: fontRegular.name
                        font.pixelSize: 13
                    }
                    Components.RoundButton {
                        size: 26
                        iconSize: 16
                        iconSource: Assets.icon("delete.svg")
                        tip: qsTr("Remove %1").arg(tag.listItem.value)
                        onClicked: root.manager.qmlRemoveField(root.contact, tag.listItem)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true

                Components.LineEdit {
                    id: newTag

                    objectName: "newTagInput"
                    Layout.fillWidth: true
                    placeholderText: qsTr("New tag")
                    onAccepted: addButton.clicked(null)
                }
                Components.RoundButton {
                    id: addButton

                    size: 26
                    iconSize: 16
                    enabled: newTag.text !== ""
                    iconSource: Assets.icon("add.svg")
                    tip: qsTr("Add tag")
                    onClicked: {
                        if (newTag.text === "")
                            return
                        root.manager.qmlCreateField(root.contact, "tag", newTag.text)
                        newTag.text = ""
                    }
                }
            }
        }
    }
}
