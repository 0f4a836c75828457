import QtQuick
import QtQuick.Controls as QQC

QQC.ToolTip {
    id: root

    delay: 500
    timeout: 5000
    padding: 8

    contentItem: Text {
        text: root.text
        color: "#FFFFFF"
        font.family: fontRegular.name
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: "#222222"
        radius: 5
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
