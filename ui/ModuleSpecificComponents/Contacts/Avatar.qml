import QtQuick
import Styles
import ui
import ui.Components as Components
import ui.Effects as Effects

// A contact's round picture, or the initials while there is none; or an icon in the style's
// icon colour (a call of several parties). A party with neither picture nor initials (known by
// its number alone) gets the person symbol rather than an empty disc.
Item {
    id: root

    property string initials: ""
    property string source: ""
    property string iconSource: ""
    property bool showFrame: true

    signal clicked
    // The theme in force, read without qmllint knowing its members.
    function theme() { return CurrentStyle.object }

    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        objectName: "avatarFrame"
        anchors.fill: parent
        radius: width / 2
        color: root.theme().avatar.frameBackgroundColor
        border.color: root.theme().avatar.frameBorderColor
        border.width: root.showFrame ? 1 : 0
    }
    Text {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready && root.iconSource === ""
        text: root.initials
        color: root.theme().module.defaultTextColor
        font.family: fontMedium.name
        font.weight: Font.Medium
        font.pixelSize: Math.round(root.height * 0.36)
    }
    Components.SvgIcon {
        objectName: "avatarIcon"
        anchors.centerIn: parent
        iconSize: Math.round(root.height * 0.6)
        source: root.iconSource !== "" ? root.iconSource
              : root.initials === "" && picture.status !== Image.Ready ? Assets.icon("person.svg") : ""
        color: root.theme().module.defaultIconColor
    }
    Image {
        id: picture

        objectName: "avatarPicture"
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
