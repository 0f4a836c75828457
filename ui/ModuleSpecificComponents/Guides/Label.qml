// The window's font loaders exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The text box of a tutorial page: title, forward arrow, text and "Exit Tutorial", with a tip
// on its top edge (or on its bottom edge when flipped).
Rectangle {
    id: root

    property string title: ""
    property string text: ""
    property bool flipped: false
    property bool tipVisible: true
    property string arrowIcon: ""

    signal nextClicked
    signal skipClicked

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    width: 300
    height: column.implicitHeight + 28
    radius: 5
    color: theme().branding.mainColor

    Rectangle {
        visible: root.tipVisible
        x: 10
        y: root.flipped ? root.height - height / 2 : -height / 2
        width: 10
        height: 10
        rotation: 45
        color: root.color
    }
    ColumnLayout {
        id: column

        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "guideTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.title
                color: "#FFFFFF"
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13
            }
            Components.ToolButton {
                objectName: "guideNextButton"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                iconSource: root.arrowIcon
                iconSize: 20
                iconNormalColor: "#FFFFFF"
                iconHoveredColor: "#FFFFFF"
                iconPressedColor: "#FFFFFF"
                backgroundNormalColor: "transparent"
                backgroundHoveredColor: Qt.rgba(1, 1, 1, 0.15)
                backgroundPressedColor: Qt.rgba(1, 1, 1, 0.25)
                tip: qsTr("Next")
                onClicked: root.nextClicked()
            }
        }
        Text {
            objectName: "guideText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            text: root.text
            color: "#FFFFFF"
            font.family: fontRegular.name
            font.pixelSize: 13
        }
        Components.RectButton {
            objectName: "guideSkipButton"
            height: 26
            fontPixelSize: 13
            style: root.theme().button3
            text: qsTr("Exit Tutorial")
            onClicked: root.skipClicked()
        }
    }
}
