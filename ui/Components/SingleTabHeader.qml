import QtQuick
import Styles

// The header of a page that has a single tab, drawn like a tab bar.
Item {
    id: root

    property string text: ""
    property string tip: ""

    implicitWidth: 100
    implicitHeight: 42

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text
        font.family: fontRegular.name
        font.pixelSize: 14
        color: CurrentStyle.object.toolButton4.textNormalColor
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: CurrentStyle.object.toolButton4.backgroundNormalColor
    }
    HoverHandler {
        id: hover
    }
    ToolTip {
        visible: root.tip !== "" && hover.hovered
        text: root.tip
    }
}
