import QtQuick
import QtQuick.Controls as QQC
import Styles
import zov.utility

// The window's one list popup, opened by the drop-downs (GlobalListPopupConnector) next to
// themselves. It grows to its widest row within the window and 300 px, and answers the
// connected control through that control's `connection`.
QQC.Popup {
    id: root

    property QtObject style: CurrentStyle.object.popupListForLightBackground
    property Item connectorItem: null
    property string callerButtonObjectName: ""
    readonly property int delegateHeight: 42
    readonly property int minimumWidth: 42
    readonly property int maximumWidth: 300
    readonly property int iconWidth: 30
    property int popupIconsSize: 18
    property int maxVisibleItems: 4
    property bool closeOnItemClicked: true
    property int fixedWidth: 0
    property int iconAlignment: Qt.AlignLeft
    property bool iconsVisible: true
    property bool highlightFollowsCurrentItem: false
    property int currentIndex: 0
    readonly property int count: list.count

    signal clicked(string itemId, int index, string text)

    function clear() {
        fixedWidth = 0
        width = minimumWidth
        list.model = []
        if (connectorItem) {
            connectorItem.connection.enabled = false
            connectorItem.connection.target = null
        }
        connectorItem = null
    }

    function initializeAndOpen(item) {
        clear()
        recreateConnections(item)
        updatePosition()
        open()
    }

    function recreateConnections(item) {
        connectorItem = item
        maxVisibleItems = item.maxVisibleItems
        iconsVisible = item.iconsVisible
        popupIconsSize = item.popupIconsSize
        fixedWidth = item.popupFixedWidth
        iconAlignment = item.iconAlignment
        highlightFollowsCurrentItem = item.highlightFollowsCurrentItem
        list.model = toListModel(item.popupModel)
        currentIndex = item.currentIndex
        closeOnItemClicked = item.closeOnItemClicked
        item.connection.target = root
        item.connection.enabled = true
        if (fixedWidth > 0)
            width = Math.min(fixedWidth, rootPage.width)
        if (highlightFollowsCurrentItem)
            list.positionViewAtIndex(currentIndex, ListView.Contain)
    }

    // Arrays become rows like those of the list models, so that one delegate serves both.
    function toListModel(model) {
        if (!Array.isArray(model))
            return model
        return model.map(entry => ({
            "listItem": {
                "id": entry.id,
                "displayText": entry.text,
                "displayIconName": entry.icon !== undefined ? entry.icon : "",
                "enabled": entry.enabled !== undefined ? entry.enabled : true
            }
        }))
    }

    function reportRowWidth(textWidth, withIcon) {
        if (fixedWidth > 0)
            return
        const wanted = textWidth + (withIcon ? iconWidth : 0) + 20
        width = Math.min(Math.max(width, wanted), rootPage.width, maximumWidth)
    }

    function updatePosition() {
        if (!connectorItem)
            return
        const p = connectorItem.mapToItem(rootPage, 0, 0)
        const spacing = connectorItem.popupSpacing
        y = connectorItem.verticalPopupDirection === GlobalListPopupConnector.Up
                ? p.y - height - spacing : p.y + connectorItem.height + spacing
        let left = connectorItem.horizontalPopupDirection === GlobalListPopupConnector.Left
                ? p.x + connectorItem.width - width : p.x
        left = Math.max(left, 0)
        if (left + width > rootPage.width)
            left = rootPage.width - width
        x = left
    }

    parent: rootPage
    width: minimumWidth
    height: Math.min(count, maxVisibleItems) * delegateHeight + topPadding + bottomPadding
    padding: 1
    closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnReleaseOutside

    onWidthChanged: updatePosition()
    onHeightChanged: updatePosition()
    onVisibleChanged: if (!visible) clear()
    // A connector destroyed while the popup is open closes it, unless a rebuilt one took over.
    onConnectorItemChanged: if (!connectorItem && visible) Qt.callLater(() => {
        if (!connectorItem)
            close()
    })

    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    background: Rectangle {
        color: root.style.popupStyle.backgroundColor
        border.width: 1
        border.color: root.style.popupStyle.borderColor
        radius: 5
    }

    contentItem: ListView {
        id: list

        clip: true
        boundsBehavior: Flickable.StopAtBounds
        QQC.ScrollIndicator.vertical: ScrollIndicator {}

        delegate: MouseArea {
            id: row

            required property int index
            required property var model
            readonly property var entry: model.listItem !== undefined ? model.listItem
                                                                      : model.modelData.listItem
            readonly property string iconSource: ZOVUtility.getImage(entry.displayIconName)
            readonly property bool iconShown: iconSource !== "" && root.iconsVisible
            readonly property bool iconLeft: root.iconAlignment !== Qt.AlignRight
            readonly property QtObject buttonStyle: root.style.buttonStyle

            width: ListView.view.width
            height: root.delegateHeight
            hoverEnabled: true
            cursorShape: entry.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (!entry.enabled)
                    return
                root.clicked(entry.id, index, entry.displayText)
                if (root.closeOnItemClicked)
                    root.close()
            }
            Component.onCompleted: root.reportRowWidth(label.textWidth, iconShown)

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: row.containsMouse ? row.buttonStyle.backgroundPressedColor
                                         : row.buttonStyle.backgroundNormalColor
            }
            SvgIcon {
                id: icon

                x: row.iconLeft ? 0 : row.width - root.iconWidth
                width: root.iconWidth
                height: row.height
                visible: row.iconShown
                iconSize: root.popupIconsSize
                source: row.iconSource
                color: row.entry.enabled ? row.buttonStyle.iconNormalColor
                                         : row.buttonStyle.iconDisabledColor
            }
            TextSlider {
                id: label

                readonly property real textWidth: contentWidth

                anchors.fill: parent
                anchors.leftMargin: row.iconShown && row.iconLeft ? root.iconWidth : 10
                anchors.rightMargin: row.iconShown && !row.iconLeft ? root.iconWidth : 10
                verticalAlignment: Text.AlignVCenter
                text: row.entry.displayText
                color: !row.entry.enabled ? row.buttonStyle.textDisabledColor
                     : row.containsMouse ? row.buttonStyle.textPressedColor
                     : row.buttonStyle.textNormalColor
            }
        }
    }
}
