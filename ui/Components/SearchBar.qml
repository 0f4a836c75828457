import QtQuick
import Styles
import zov.utility

// The search field of the voicemail, history and recording lists, with a "Delete all" action.
Rectangle {
    id: root

    property alias text: input.text
    property bool removeAllVisible: true

    readonly property QtObject __style: CurrentStyle.object.searchBar

    signal removeAllClicked

    height: 44
    radius: 5
    color: __style.backgroundColor

    Row {
        anchors.fill: parent

        SvgIcon {
            width: 44
            height: 44
            source: ZOVUtility.getImage("search.svg")
            color: root.__style.iconColor
        }
        LineEdit {
            id: input

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44 - (root.removeAllVisible ? deleteAll.width + 44 : 0)
            bottomLineVisible: false
            placeholderText: qsTr("Search")
            Accessible.name: placeholderText
            color: root.__style.textColor
            placeholderTextColor: root.__style.iconColor
        }
        Text {
            id: deleteAll

            anchors.verticalCenter: parent.verticalCenter
            visible: root.removeAllVisible
            text: qsTr("Delete all")
            color: root.__style.iconColor
            font.family: fontRegular.name
            font.pixelSize: 13

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.removeAllClicked()
            }
        }
        ToolButton {
            objectName: "removeAllButton"
            width: 44
            height: 44
            visible: root.removeAllVisible
            iconSource: ZOVUtility.getImage("delete.svg")
            iconNormalColor: root.__style.iconColor
            iconPressedColor: root.__style.iconColor
            iconHoveredColor: root.__style.iconColor
            iconDisabledColor: root.__style.iconColor
            tip: qsTr("Delete all")
            Accessible.name: tip
            onClicked: root.removeAllClicked()
        }
    }
}
