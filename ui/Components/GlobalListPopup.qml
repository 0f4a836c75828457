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
    // The control that opened the list from the keyboard gets the focus back when it closes.
    property Item __returnFocusTo: null

    signal clicked(string itemId, int index, string text)

    function clear() {
        fixedWidth = 0
        width = minimumWidth
        list.model = []
        __rows = []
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

    // The arrows, Home and End move through the enabled rows; Return, Enter or Space choose.
    function takeKeyboard(item) {
        __returnFocusTo = item
        list.currentIndex = currentIndex >= 0 && currentIndex < count && __enabledAt(currentIndex)
                ? currentIndex : __nextEnabled(-1, 1)
        list.forceActiveFocus()
    }

    // What each row shows, by row index, as the rows report it when they are made.
    property var __rows: []

    function __enabledAt(index) {
        const row = __rows[index]
        return row === undefined || row.enabled
    }

    // The next enabled row from `index` in direction `step`, or `index` when there is none.
    function __nextEnabled(index, step) {
        for (let i = index + step; i >= 0 && i < count; i += step) {
            if (__enabledAt(i))
                return i
        }
        return index
    }

    // A row chosen from the keyboard.
    function __choose(index) {
        const row = __rows[index]
        if (row === undefined || !row.enabled)
            return
        clicked(row.id, index, row.text)
        if (closeOnItemClicked)
            close()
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

    // A row reports what it shows and its width when it is made.
    function rowMade(index, entry, textWidth, withIcon) {
        __rows[index] = { "id": entry.id, "text": entry.displayText, "enabled": entry.enabled }
        reportRowWidth(textWidth, withIcon)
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
    onClosed: {
        const item = __returnFocusTo
        __returnFocusTo = null
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(Qt.PopupFocusReason)
    }
    // A connector destroyed while the popup is open closes it, unless a rebuilt one took over.
    onConnectorItemChanged: if (!connectorItem && visible) Qt.callLater(() => {
        if (!connectorItem)
            close()
    })

    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    background: PopupBackground {
        style: root.style.popupStyle
        radius: 5
    }

    contentItem: ListView {
        id: list

        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightMoveDuration: 0
        QQC.ScrollIndicator.vertical: ScrollIndicator {}

        Accessible.role: Accessible.List
        Accessible.name: currentIndex >= 0 && root.__rows[currentIndex] !== undefined
                         ? root.__rows[currentIndex].text : ""
        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
                return
            switch (event.key) {
            case Qt.Key_Down:
                currentIndex = root.__nextEnabled(currentIndex, 1)
                break
            case Qt.Key_Up:
                currentIndex = root.__nextEnabled(currentIndex, -1)
                break
            case Qt.Key_Home:
                currentIndex = root.__nextEnabled(-1, 1)
                break
            case Qt.Key_End:
                currentIndex = root.__nextEnabled(count, -1)
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                root.__choose(currentIndex)
                break
            case Qt.Key_Escape:
                root.close()
                break
            default:
                return
            }
            event.accepted = true
        }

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
            readonly property bool highlighted: containsMouse
                                                || (ListView.isCurrentItem && ListView.view.activeFocus)

            cursorShape: entry.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (!entry.enabled)
                    return
                root.clicked(entry.id, index, entry.displayText)
                if (root.closeOnItemClicked)
                    root.close()
            }
            Accessible.role: Accessible.ListItem
            Accessible.name: entry.displayText
            Accessible.selected: ListView.isCurrentItem
            Component.onCompleted: root.rowMade(index, entry, label.textWidth, iconShown)

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: row.highlighted ? row.buttonStyle.backgroundPressedColor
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
                     : row.highlighted ? row.buttonStyle.textPressedColor
                     : row.buttonStyle.textNormalColor
            }
        }
    }
}
