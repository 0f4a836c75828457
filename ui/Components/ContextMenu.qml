import QtQuick
import QtQuick.Controls as QQC
import Styles

// A context menu in the popup-list style. Give it Action entries, which its delegate draws.
QQC.Menu {
    id: root

    property QtObject style: CurrentStyle.object.popupListForLightBackground
    // The narrowest an entry is; one whose text needs more room is wider.
    readonly property int entryMinimumWidth: 120

    padding: 1
    // Clear of the window's edges, which also bound its width.
    margins: 8
    // As wide as the widest entry, so that entries that differ only at their end (two desk
    // phones) are told apart; never wider than the window leaves room for.
    contentWidth: {
        let widest = entryMinimumWidth
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        const window = parent ? parent.Window.window : null
        return window ? Math.min(widest, window.width - 2 * margins - leftPadding - rightPadding)
                      : widest
    }

    delegate: QQC.MenuItem {
        id: item

        implicitWidth: Math.max(root.entryMinimumWidth, implicitContentWidth + leftPadding + rightPadding)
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
