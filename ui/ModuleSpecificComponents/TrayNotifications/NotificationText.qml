import QtQuick
import QtQuick.Layouts
import Styles

// The header, sub-header and (optionally) body text of a notification.
ColumnLayout {
    id: root

    property var content: ({})
    property bool bodyVisible: true
    // Texts of outside people (a web-chat visitor) are shown as they are, never as markup.
    readonly property int textFormat: content && content.plainText === true ? Text.PlainText : Text.AutoText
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
        textFormat: root.textFormat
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
        textFormat: root.textFormat
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
        color: root.textColor
        font.family: fontRegular.name
        font.pixelSize: 12
    }
}
