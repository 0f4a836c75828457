import QtQuick
import Styles

// A list section heading in a header bar, with an expander.
Rectangle {
    id: root

    property string text: ""
    property bool expanded: true
    property alias additionalButtons: additionalButtonsLoader.sourceComponent
    property int fontPixelSize: 14

    signal expandClicked

    height: 40
    radius: 5
    color: CurrentStyle.object.module.headerBackgroundColor

    // Only the top corners are round.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.radius
        color: root.color
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 14

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - additionalButtonsLoader.width - expander.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.text
            color: CurrentStyle.object.module.headerTextColor
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: root.fontPixelSize
        }
        Loader {
            id: additionalButtonsLoader

            anchors.verticalCenter: parent.verticalCenter
        }
        ExpandButton {
            id: expander

            anchors.verticalCenter: parent.verticalCenter
            height: Math.min(40, root.height)
            expanded: root.expanded
            onClicked: root.expandClicked()
        }
    }
}
