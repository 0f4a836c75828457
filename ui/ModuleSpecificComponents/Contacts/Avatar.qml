import QtQuick
import Styles
import ui.Effects as Effects

// A contact's round picture, or the initials while there is none.
Item {
    id: root

    property string initials: ""
    property string source: ""
    property bool showFrame: true

    signal clicked

    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: CurrentStyle.object.avatar.frameBackgroundColor
        border.color: CurrentStyle.object.avatar.frameBorderColor
        border.width: root.showFrame ? 1 : 0
    }
    Text {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        text: root.initials
        color: CurrentStyle.object.module.defaultTextColor
        font.family: fontMedium.name
        font.weight: Font.Medium
        font.pixelSize: Math.round(root.height * 0.36)
    }
    Image {
        id: picture

        anchors.fill: parent
        anchors.margins: root.showFrame ? 1 : 0
        source: root.source
        sourceSize: Qt.size(width * 2, height * 2)
        fillMode: Image.PreserveAspectCrop
        visible: false
    }
    Effects.OpacityMask {
        anchors.fill: picture
        visible: picture.status === Image.Ready
        source: picture
        radius: width / 2
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
