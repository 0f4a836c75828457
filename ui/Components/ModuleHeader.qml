import QtQuick
import Styles
import zov.utility

// The title bar of a module, with optional buttons and a close button at the right.
Rectangle {
    id: root

    property string text: ""
    property bool closeButtonVisible: false
    property alias additionalButtons: additionalButtonsLoader.sourceComponent
    readonly property real headerTextEndXPos: title.x + title.width

    signal closeClicked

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
    Text {
        id: title

        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, buttons.x - x - 14)
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 14
        color: CurrentStyle.object.module.headerTextColor
    }
    Row {
        id: buttons

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Loader {
            id: additionalButtonsLoader

            anchors.verticalCenter: parent.verticalCenter
        }
        ToolButton {
            width: 40
            height: 40
            visible: root.closeButtonVisible
            style: CurrentStyle.object.module.headerButtonStyle
            iconSource: ZOVUtility.getImage("close.svg")
            Accessible.name: qsTr("Close")
            onClicked: root.closeClicked()
        }
    }
}
