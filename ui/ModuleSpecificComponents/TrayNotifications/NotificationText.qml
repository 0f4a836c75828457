import QtQuick
import QtQuick.Layouts
import Styles

// The header, sub-header and (optionally) body text of a notification.
ColumnLayout {
    id: root

    property var content: ({})
    property bool bodyVisible: true
    readonly property color textColor: CurrentStyle.object.trayNotification.textColor

    function text(key) {
        return content && content[key] !== undefined && content[key] !== null ? String(content[key]) : ""
    }

    spacing: 2

    Text {
        objectName: "headerText"
        Layout.fillWidth: true
        text: root.text("headerText")
        elide: Text.ElideRight
        color: root.textColor
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 14
    }
    Text {
        objectName: "subHeaderText"
        Layout.fillWidth: true
        text: root.text("subHeaderText")
        elide: Text.ElideRight
        color: root.textColor
        font.family: fontMedium.name
        font.weight: Font.Medium
        font.pixelSize: 12
    }
    Text {
        objectName: "contentText"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.maximumHeight: 36
        visible: root.bodyVisible && text !== ""
        text: root.text("contentText")
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
        color: root.textColor
        font.family: fontRegular.name
        font.pixelSize: 12
    }
}
