import QtQuick
import Styles
import "ButtonKeys.js" as ButtonKeys
import "StateColor.js" as StateColor

// A rounded text button, optionally with an icon before the text.
Item {
    id: root

    // Unless a screen says otherwise, a text button does what its form is for: the primary look.
    property QtObject style: CurrentStyle.object.primaryButton
    property string text: ""
    property int fontPixelSize: 14
    property alias font: label.font
    property int leftRightPadding: 18
    property bool checked: false
    property real radius: 5
    property string iconSource: ""
    property string iconNormal: iconSource
    property string iconPressed: iconSource
    property int iconSize: 24
    property real iconRotation: 0
    property bool textWithIconCentered: false
    property color iconNormalColor: style.iconNormalColor
    property color iconPressedColor: style.iconPressedColor
    property color iconHoveredColor: style.iconHoveredColor
    property color iconDisabledColor: style.iconDisabledColor
    property color backgroundNormalColor: style.backgroundNormalColor
    property color backgroundPressedColor: style.backgroundPressedColor
    property color backgroundHoveredColor: style.backgroundHoveredColor
    property color backgroundDisabledColor: style.backgroundDisabledColor
    property color textNormalColor: style.textNormalColor
    property color textPressedColor: style.textPressedColor
    property color textHoveredColor: style.textHoveredColor
    property color textDisabledColor: style.textDisabledColor
    property string tip: ""
    // Return and Enter press the focused button; a dialog that answers Enter itself turns it off.
    property bool enterActivates: true
    readonly property real contentWidth: label.implicitWidth
                                         + (icon.visible ? icon.width + row.spacing : 0)

    readonly property bool __down: mouseArea.pressed || checked

    signal clicked

    implicitWidth: contentWidth + 2 * leftRightPadding
    implicitHeight: 36
    height: 36
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : tip
    Accessible.description: text !== "" ? tip : ""
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onSpacePressed: event => { if (ButtonKeys.activates(event) && !event.isAutoRepeat) root.clicked() }
    Keys.onReturnPressed: event => root.__keyActivate(event)
    Keys.onEnterPressed: event => root.__keyActivate(event)
    // The focused button takes its keys, pressed alone, before any window shortcut on them.
    Keys.onShortcutOverride: event => event.accepted = ButtonKeys.activates(event)
                             && (event.key === Qt.Key_Space || root.enterActivates)

    function __keyActivate(event) {
        if (!ButtonKeys.activates(event))
            event.accepted = false
        else if (enterActivates && !event.isAutoRepeat)
            clicked()
        else
            event.accepted = enterActivates
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: StateColor.pick(root.enabled, root.__down, mouseArea.containsMouse,
                               root.backgroundDisabledColor, root.backgroundPressedColor,
                               root.backgroundHoveredColor, root.backgroundNormalColor)
        border.width: 1
        border.color: StateColor.pick(root.enabled, root.__down, mouseArea.containsMouse,
                                      root.style.borderDisabledColor, root.style.borderPressedColor,
                                      root.style.borderHoveredColor, root.style.borderNormalColor)
    }

    Row {
        id: row

        readonly property bool centered: !icon.visible || root.textWithIconCentered

        anchors.verticalCenter: parent.verticalCenter
        x: centered ? (root.width - implicitWidth) / 2 : root.leftRightPadding
        spacing: 8

        SvgIcon {
            id: icon

            anchors.verticalCenter: parent.verticalCenter
            iconSize: root.iconSize
            iconRotation: root.iconRotation
            source: mouseArea.pressed ? root.iconPressed : root.iconNormal
            color: StateColor.pick(root.enabled, root.__down, mouseArea.containsMouse,
                                   root.iconDisabledColor, root.iconPressedColor,
                                   root.iconHoveredColor, root.iconNormalColor)
        }
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 2 * root.leftRightPadding
                                           - (icon.visible ? icon.width + row.spacing : 0))
            textFormat: Text.PlainText
            text: root.text
            elide: Text.ElideRight
            // An inactive button is drawn in its style's disabled text colour, chosen to stay
            // legible; only a style whose disabled text is its normal one fades it.
            opacity: root.enabled || !Qt.colorEqual(root.textDisabledColor, root.textNormalColor) ? 1 : 0.3
            font.family: fontMedium.name
            font.weight: Font.Medium
            font.pixelSize: root.fontPixelSize
            color: StateColor.pick(root.enabled, root.__down, mouseArea.containsMouse,
                                   root.textDisabledColor, root.textPressedColor,
                                   root.textHoveredColor, root.textNormalColor)
        }
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    FocusFrame {
        controlRadius: root.radius
    }
    // A text cut short by a narrow place shows whole in the tip.
    ToolTip {
        visible: (root.tip !== "" || label.truncated) && mouseArea.containsMouse
        text: root.tip !== "" ? root.tip : root.text
    }
}
