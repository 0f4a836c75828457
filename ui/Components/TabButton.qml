import QtQuick
import Styles
import "StateColor.js" as StateColor

// A text tab of a TabBar, with an unread dot at the text's top-right corner.
MouseArea {
    id: root

    property string text: ""
    property int fontPixelSize: 14
    property bool checked: false
    property string tip: ""
    // The room beside the text at either side; a compact bar narrows it.
    property int sidePadding: 14
    // The width that shows the whole text: the bar may size itself to its tabs' texts.
    readonly property real fitWidth: label.implicitWidth + 2 * sidePadding
                                     + additionalButtonsLoader.width
    property alias additionalButtons: additionalButtonsLoader.sourceComponent
    property alias unreadDot: dot

    readonly property QtObject __style: CurrentStyle.object.toolButton4

    implicitWidth: 100
    implicitHeight: 42
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: if (parent && parent.select) parent.select(root)
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTab
    Accessible.name: text !== "" ? text : tip
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked(null)
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) root.clicked(null) }

    Text {
        id: label

        anchors.fill: parent
        anchors.leftMargin: root.sidePadding
        anchors.rightMargin: root.sidePadding + additionalButtonsLoader.width
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text
        font.family: fontMedium.name
        font.weight: Font.Medium
        font.pixelSize: root.fontPixelSize
        color: StateColor.pick(root.enabled, root.pressed || root.checked, root.containsMouse,
                               root.__style.textDisabledColor, root.__style.textPressedColor,
                               root.__style.textHoveredColor, root.__style.textNormalColor)
    }
    CounterDot {
        id: dot

        x: label.x + (label.width + Math.min(label.contentWidth, label.width)) / 2
        animateInterval: 19000
    }
    Loader {
        id: additionalButtonsLoader

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
    FocusFrame {}
    ToolTip {
        visible: root.tip !== "" && root.containsMouse
        text: root.tip
    }
}
