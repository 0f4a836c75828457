import QtQuick
import Styles

// A list section heading over a thin line, with an optional expander.
Item {
    id: root

    property QtObject style: CurrentStyle.object.listSection
    property string text: ""
    property int fontSize: 14
    property bool expanded: true
    property bool expandable: true
    property alias additionalButtons: additionalButtonsLoader.sourceComponent

    signal expandClicked

    height: 42

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: expander.visible ? 0 : 12

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - additionalButtonsLoader.width
                   - (expander.visible ? expander.width : 0)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.text
            color: root.style.textColor
            font.family: fontRegular.name
            font.pixelSize: root.fontSize
        }
        Loader {
            id: additionalButtonsLoader

            anchors.verticalCenter: parent.verticalCenter
        }
        ExpandButton {
            id: expander

            anchors.verticalCenter: parent.verticalCenter
            visible: root.expandable
            expanded: root.expanded
            onClicked: root.expandClicked()
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 1
        color: root.style.headlightLineColor
    }
}
