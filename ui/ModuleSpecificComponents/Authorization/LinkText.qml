import QtQuick
import Styles

// A text link of the login form that opens an address in the browser.
Text {
    id: root

    property string url: ""

    font.family: fontRegular.name
    font.pixelSize: 12
    font.underline: mouse.containsMouse
    color: CurrentStyle.object.module.defaultTextColor
    opacity: mouse.containsMouse ? 1 : 0.7

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Qt.openUrlExternally(root.url)
    }
}
