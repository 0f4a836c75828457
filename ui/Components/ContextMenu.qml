import QtQuick
import QtQuick.Controls as QQC
import Styles

// A context menu in the popup-list style. Give it Action entries, which its delegate draws.
QQC.Menu {
    id: root

    property QtObject style: CurrentStyle.object.popupListForLightBackground

    padding: 1

    delegate: QQC.MenuItem {
        id: item

        implicitWidth: 120
        implicitHeight: 42
        padding: 10
        hoverEnabled: true
        opacity: enabled ? 1 : 0.45

        contentItem: Text {
            textFormat: Text.PlainText
            text: item.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: fontRegular.name
            font.pixelSize: 14
            color: item.hovered ? root.style.buttonStyle.textPressedColor
                                : root.style.buttonStyle.textNormalColor
        }
        background: Rectangle {
            radius: 5
            color: item.hovered ? root.style.buttonStyle.backgroundPressedColor
                                : root.style.buttonStyle.backgroundNormalColor
        }
    }
    background: PopupBackground {
        implicitWidth: 120
        style: root.style.popupStyle
        radius: 5
    }
}
