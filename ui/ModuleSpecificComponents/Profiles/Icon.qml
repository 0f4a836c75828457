import QtQuick

// A presence profile's icon in a circle of the profile's colour.
Rectangle {
    id: root

    property int size: 18
    property string source: ""

    width: size
    height: size
    radius: size / 2
    border.width: 1
    border.color: "#FFFFFF"

    Image {
        anchors.centerIn: parent
        width: root.size * 0.7
        height: root.size * 0.7
        source: root.source
        sourceSize: Qt.size(width * 2, height * 2)
        visible: root.source !== ""
    }
}
