// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Styles

// A link preview under a message: the page's picture (loaded into the cache by the program, or a
// stock picture), its title and description as plain text; a click opens the page's address in
// the browser when it is a web address.
Rectangle {
    id: root

    required property var preview
    property bool own: false

    objectName: "previewCard"
    width: 300
    height: 150 + texts.implicitHeight + 12
    radius: 6
    clip: true
    color: own ? Format.theme().chatMessage.ownBackgroundColor
               : Format.theme().chatMessage.userBackgroundColor
    Accessible.role: Accessible.Link
    Accessible.name: (preview ? preview.title : "") + ", " + (preview ? preview.url : "")
    Accessible.onPressAction: Format.openLink(root.preview.url)

    Image {
        id: picture

        width: parent.width
        height: 150
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: 600
        source: root.preview && root.preview.imageFile !== "" ? root.preview.imageFile
                : root.own ? "qrc:/ui/Images/noPreviewImageLight.png"
                : "qrc:/ui/Images/noPreviewImageDark.png"
    }
    ColumnLayout {
        id: texts

        anchors.top: picture.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 6
        spacing: 2

        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.preview ? root.preview.title : ""
            color: root.own ? Format.theme().chatMessage.ownTextColor
                            : Format.theme().chatMessage.userTextColor
            font.family: fontMedium.name
            font.pixelSize: 18
        }
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.preview ? root.preview.description : ""
            color: root.own ? Format.theme().chatMessage.ownTextColor
                            : Format.theme().chatMessage.userTextColor
            font.family: fontRegular.name
            font.pixelSize: 14
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: Format.openLink(root.preview.url)
    }
}
