import QtQuick
import QtQuick.Layouts
import Styles
import ui.Components as Components

// The own presence profiles to pick from; a click picks one for the time editor.
ColumnLayout {
    id: root

    property var model: null
    property var checkedProfile: null

    signal clicked(var profile)
    signal cancelClicked

    spacing: 0

    Repeater {
        model: root.model

        Rectangle {
            id: row

            required property var listItem

            Layout.fillWidth: true
            Layout.preferredHeight: 40
            color: mouse.containsMouse ? CurrentStyle.object.listDelegate.backgroundHoveredColor
                                       : "transparent"
            radius: 5

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 10

                Icon {
                    color: row.listItem.color
                    source: row.listItem.icon ? row.listItem.icon.cacheUrl : ""
                }
                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: row.listItem.name
                    color: CurrentStyle.object.sideMenu.textColor
                    font.family: fontRegular.name
                    font.pixelSize: 13
                }
            }
            MouseArea {
                id: mouse

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.checkedProfile = row.listItem
                    root.clicked(row.listItem)
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: !root.model || root.model.count === 0
        wrapMode: Text.Wrap
        text: qsTr("No profiles")
        color: CurrentStyle.object.sideMenu.textColor
        font.family: fontRegular.name
        font.pixelSize: 13
    }
}
