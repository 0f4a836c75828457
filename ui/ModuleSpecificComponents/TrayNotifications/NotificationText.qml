import QtQuick
import QtQuick.Layouts
import Styles
import "../../Components/Links.js" as Links

// The header, sub-header and (optionally) body text of a notification.
ColumnLayout {
    id: root

    property var content: ({})
    property bool bodyVisible: true
    // The texts are shown as they are, never as markup; only the body is HTML, and only when the
    // sender says that it hands HTML built from escaped pieces (a chat message's display form).
    readonly property int bodyFormat: content && content.html === true ? Text.RichText : Text.PlainText
    readonly property color textColor: CurrentStyle.object.trayNotification.textColor

    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    function text(key) {
        return content && content[key] !== undefined && content[key] !== null ? String(content[key]) : ""
    }

    spacing: 2

    Text {
        objectName: "headerText"
        Layout.fillWidth: true
        textFormat: Text.PlainText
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
        textFormat: Text.PlainText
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
        text: root.bodyFormat === Text.RichText
              ? Links.coloured(root.text("contentText"), root.theme().trayNotification.linkColor)
              : root.text("contentText")
        textFormat: root.bodyFormat
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
        color: root.textColor
        font.family: fontRegular.name
        font.pixelSize: 12
    }
}
