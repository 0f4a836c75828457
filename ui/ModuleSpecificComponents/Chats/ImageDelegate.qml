// The window's font loaders (ids of the main window) exist at run time only, out of qmllint's
// sight.
// qmllint disable unqualified
import QtQuick
import Styles

// A link that is an image, shown from the copy the program loaded into the cache, in a 3-pixel
// frame of the bubble colour; at most `maxWidth` wide, in its own proportions.
Rectangle {
    id: root

    required property var image
    property bool own: false
    property real maxWidth: 300

    objectName: "imageCard"
    width: Math.min(picture.implicitWidth + 6, maxWidth)
    height: picture.implicitWidth > 0
            ? (width - 6) * picture.implicitHeight / picture.implicitWidth + 6 : 0
    radius: 4
    color: own ? Format.theme().chatMessage.ownBackgroundColor
               : Format.theme().chatMessage.userBackgroundColor
    Accessible.role: Accessible.Graphic
    Accessible.name: root.image ? root.image.url : ""

    Image {
        id: picture

        anchors.fill: parent
        anchors.margins: 3
        asynchronous: true
        // The card keeps the picture's proportions, so it is stretched over the card. A fitting
        // fill would have the loader enlarge a smaller picture to the 1200 pixels asked for here,
        // which only caps a larger one.
        sourceSize.width: 1200
        source: root.image ? root.image.source : ""
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: Format.openLink(root.image.url)
    }
}
