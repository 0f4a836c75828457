import QtQuick
import QtQuick.Controls as QQC
import Styles
import zov.utility

QQC.CheckBox {
    id: root

    property QtObject style: CurrentStyle.object.checkBox
    property color textNormalColor: style.textNormalColor
    property color textCheckedColor: style.textCheckedColor
    property string tip: ""

    spacing: 14
    leftPadding: 0
    hoverEnabled: true
    font.family: fontRegular.name
    font.pixelSize: 13

    indicator: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 2
        color: root.checked ? root.style.indicatorBackgroundCheckedColor
                            : root.style.indicatorBackgroundNormalColor
        border.width: root.checked ? 0 : 2
        border.color: root.checked ? root.style.indicatorBorderCheckedColor
                                   : root.style.indicatorBorderNormalColor

        SvgIcon {
            anchors.centerIn: parent
            visible: root.checked
            iconSize: 16
            source: ZOVUtility.getImage("done.svg")
            color: root.style.indicatorIconNormalColor
        }
    }
    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        opacity: root.enabled ? 1 : 0.3
        color: root.down || root.checked ? root.textCheckedColor : root.textNormalColor
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
    Accessible.name: text
    Accessible.description: tip

    FocusFrame {
        shown: root.visualFocus
        controlRadius: 2
    }
    ToolTip {
        visible: root.tip !== "" && root.hovered
        text: root.tip
    }
}
