// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import ui.Components as Components

// A 300 x 300 popup with the names of the emoji categories over a grid of six columns; a click
// chooses one.
QQC.Popup {
    id: root

    property int categoryIndex: 0

    signal chosen(string emoji)

    objectName: "emojiPicker"
    width: 300
    height: 300
    padding: 8
    focus: true
    background: Components.PopupBackground {}

    // The tabs and the grid are made when the picker opens and dropped when it closes: a chat
    // view that never opens it pays nothing, and the grid makes only the rows in sight.
    Loader {
        anchors.fill: parent
        active: root.visible
        sourceComponent: ColumnLayout {
            spacing: 6

            // Every category's name in sight: the names wrap onto further lines where one line
            // of the popup cannot hold them all, rather than run on past its edge.
            Flow {
                id: tabs

                objectName: "emojiCategories"
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: EmojiModel.categories
                    delegate: Text {
                        required property var modelData
                        required property int index

                        objectName: "emojiCategory_" + index
                        textFormat: Text.PlainText
                        text: modelData.zov_categoryName
                        color: Format.theme().module.defaultTextColor
                        font.family: fontMedium.name
                        font.pixelSize: 12
                        font.underline: index === root.categoryIndex
                        Accessible.role: Accessible.PageTab
                        Accessible.name: text

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.categoryIndex = parent.index
                        }
                    }
                }
            }
            GridView {
                id: grid

                objectName: "emojiGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                cellWidth: Math.floor(width / 6)
                cellHeight: 40
                activeFocusOnTab: true
                keyNavigationEnabled: true
                model: EmojiModel.categories[root.categoryIndex].zov_emoticons
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Emoji")
                Keys.onReturnPressed: (currentItem as EmojiCell)?.chosen()
                delegate: EmojiCell {
                    width: grid.cellWidth
                    height: grid.cellHeight
                    onChosen: root.chosen(zov_icon)
                }
            }
        }
    }

    component EmojiCell: Item {
        required property string zov_icon
        required property string zov_note

        signal chosen

        Accessible.role: Accessible.Button
        Accessible.name: zov_note

        Text {
            objectName: "emojiGlyph"
            anchors.centerIn: parent
            text: parent.zov_icon
            font.family: EmojiModel.fontFamily !== "" ? EmojiModel.fontFamily : fontRegular.name
            font.pixelSize: 24
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: parent.chosen()
        }
    }
}
