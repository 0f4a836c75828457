// The application's context properties exist at run time only, out of qmllint's sight.
// qmllint disable unqualified
import QtQuick

// A presence profile's icon in a circle of the profile's colour. A cached picture ("file://")
// loads as it is; any other source is a path on the service.
Rectangle {
    id: root

    property int size: 28
    property int margin: 2
    property string source: ""

    width: size
    height: size
    radius: size / 2
    border.width: 1
    border.color: "#FFFFFF"

    Image {
        anchors.fill: parent
        anchors.margins: root.margin + root.size * 0.12
        source: root.source === "" || root.source.startsWith("file://") ? root.source
                : ZOVApplication.serviceImage(root.source)
        sourceSize: Qt.size(width * 2, height * 2)
        visible: root.source !== ""
    }
}
