import QtQuick
import QtQuick.Controls as QQC
import Styles

QQC.ToolTip {
    id: root

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    delay: 500
    timeout: 5000
    padding: 8

    contentItem: Text {
        textFormat: Text.PlainText
        text: root.text
        color: root.theme().module.backgroundColor1
        font.family: fontRegular.name
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        // Drawn in the window's colours swapped, so the tip stands apart from any pane under it.
        color: root.theme().module.defaultTextColor
        radius: 5
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
