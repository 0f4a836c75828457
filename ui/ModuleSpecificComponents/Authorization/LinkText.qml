import QtQuick
import Styles
import ui.Components as Components

// A text link of the login form that opens an address in the browser.
Text {
    id: root

    property string url: ""

    font.family: fontRegular.name
    font.pixelSize: 12
    font.underline: mouse.containsMouse || activeFocus
    color: CurrentStyle.object.module.defaultTextColor
    opacity: mouse.containsMouse || activeFocus ? 1 : 0.7
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: Qt.openUrlExternally(url)
    Keys.onSpacePressed: Qt.openUrlExternally(url)
    Keys.onReturnPressed: Qt.openUrlExternally(url)
    Keys.onEnterPressed: Qt.openUrlExternally(url)
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return
                                                       || event.key === Qt.Key_Enter

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Qt.openUrlExternally(root.url)
    }
    Components.FocusFrame {}
}
