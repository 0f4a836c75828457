import QtQuick
import QtQuick.Controls as QQC
import Styles

QQC.RadioButton {
    id: root

    property QtObject style: CurrentStyle.object.radioButton
    property string tip: ""

    spacing: 14
    leftPadding: 0
    hoverEnabled: true
    font.family: fontRegular.name
    font.pixelSize: 14

    indicator: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        border.width: 2
        color: !root.enabled ? root.style.indicatorBackgroundDisabledColor
             : root.checked ? root.style.indicatorBackgroundCheckedColor
             : root.style.indicatorBackgroundNormalColor
        border.color: !root.enabled ? root.style.indicatorBorderDisabledColor
                    : root.checked ? root.style.indicatorBorderCheckedColor
                    : root.style.indicatorBorderNormalColor

        Rectangle {
            anchors.centerIn: parent
            visible: root.checked
            width: 8
            height: 8
            radius: 4
            color: root.enabled ? root.style.indicatorIconNormalColor
                                : root.style.indicatorIconDisabledColor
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
        color: !root.enabled ? root.style.textDisabledColor
             : root.down || root.checked ? root.style.textCheckedColor
             : root.style.textNormalColor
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
